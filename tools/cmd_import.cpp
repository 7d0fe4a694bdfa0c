// zevirud-tool import FILE --to TESTDIR: makes a test of a question bank (Moodle XML, GIFT, Aiken).
// Exit status: 0 everything imported, 3 written with something left out (listed on standard error),
// 1 nothing written, 2 wrong arguments.
#include "tool_command.h"

#include "content/config_file.h"
#include "content/test_writer.h"
#include "exchange/bank_import.h"
#include "exchange/question_bank.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <ostream>
#include <system_error>

namespace zv::tool {

namespace {

// The names are matched exactly and in lower case. An empty result means an unknown name, which
// the caller answers with the usage line.
std::optional<BankFormat> formatNamed(const std::string& name) {
    if (name == "moodle")
        return BankFormat::Moodle;
    if (name == "gift")
        return BankFormat::Gift;
    if (name == "aiken")
        return BankFormat::Aiken;
    return std::nullopt;
}

// Writes one imported test into `folder`: its pictures, test.txt and, when asked, config.ini.
bool writeImported(const std::filesystem::path& folder, const ImportedTest& test,
                   const TestSettings* settings, std::string* error) {
    // An existing folder is no error here, and missing parent folders are made as well.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    // Pictures go first, so test.txt is not written unless all the pictures it may refer to are in
    // place. After a failure the pictures already written remain.
    for (const ImportedPicture& picture : test.pictures)
        if (!writeFileAtomically(folder / picture.fileName, picture.bytes, error))
            return false;
    // test.txt and config.ini go together, so that the folder never holds one without the other.
    const auto bytes = testFileBytes(test.file, error);
    // If the test could not be turned into bytes, the && stops here with the error already set and
    // the folder writer is not called. A null settings pointer becomes an empty optional, meaning
    // no config.ini was asked for.
    return bytes &&
           writeTestFolder(folder, *bytes, settings ? std::optional<TestSettings>(*settings) : std::nullopt,
                           static_cast<int>(test.file.tasks.size()), error);
}

// Checks all arguments before touching the file, then reads, detects the format, parses, converts
// and writes one folder per resulting test. Each stage returns on failure, so nothing is written
// before the whole bank has been converted.
int import(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = given;
    std::string to, formatName, title, mode, time;
    const bool haveTo = takeOption(args, "--to", to);
    const bool haveFormat = takeOption(args, "--format", formatName);
    takeOption(args, "--title", title);
    const bool haveMode = takeOption(args, "--mode", mode);
    const bool haveTime = takeOption(args, "--time", time);
    const bool split = takeFlag(args, "--split");
    const char* usage =
        "usage: zevirud-tool import FILE --to TESTDIR [--format moodle|gift|aiken] [--title TEXT] "
        "[--mode N] [--time MINUTES] [--split]\n";
    if (args.size() != 1 || !haveTo || to.empty()) {
        err << usage;
        return 2;
    }
    // These values stand in for whichever of the two options is missing: --mode 3 alone writes
    // work mode 3 with a limit of 30 minutes, and --time 45 alone writes mode 1 with 45.
    int modeCode = 1, minutes = 30;
    // Each value is parsed only if its option was given, which leaves the defaults above untouched
    // otherwise.
    if ((haveMode && (!parseInt(mode, modeCode) || modeCode < 0 || modeCode > 4)) ||
        (haveTime && (!parseInt(time, minutes) || minutes < 1 || minutes > 90))) {
        err << "zevirud-tool import: --mode takes 0 to 4, --time 1 to 90\n";
        return 2;
    }
    std::optional<BankFormat> format;
    // A named format takes precedence over detection, and a wrong name is refused before the file
    // is read.
    if (haveFormat) {
        format = formatNamed(formatName);
        if (!format) {
            err << usage;
            return 2;
        }
    }
    // A bank becomes a test.txt and is read within the same cap.
    std::string readError;
    const std::optional<std::string> content =
        readWholeFile(utf8Path(args[0]), FileKind::TestText, &readError);
    if (!content) {
        err << "zevirud-tool import: " << readError << "\n";
        return 1;
    }
    // Guesses from the content only when no format was named.
    if (!format)
        format = detectBankFormat(*content);
    if (!format) {
        err << "zevirud-tool import: " << args[0]
            << ": neither Moodle XML, GIFT nor Aiken (name the format with --format)\n";
        return 1;
    }
    const BankReadResult bank = readBank(*content, *format);
    if (!bank.ok()) {
        err << "zevirud-tool import: " << args[0] << ": " << bank.error << "\n";
        return 1;
    }
    // Notes and the error are separate: notes list what was left out and do not stop the import,
    // while a non-empty error does. Notes are printed first, so they are seen even when the import
    // then fails.
    const ImportResult imported = importBank(bank.questions, {title, split});
    for (const ImportNote& note : imported.notes) {
        err << "question \"" << note.question << "\"";
        // A line number of 0 or less means the place is not known, and is not printed.
        if (note.line > 0)
            err << " (line " << note.line << ")";
        err << ": " << note.what << "\n";
    }
    if (!imported.error.empty()) {
        err << "zevirud-tool import: " << args[0] << ": " << imported.error << "; nothing written\n";
        return 1;
    }
    const bool withSettings = haveMode || haveTime;
    for (std::size_t i = 0; i < imported.tests.size(); ++i) {
        // A single test goes into the folder as named. With --to bank and three tests, the folders
        // are bank-1, bank-2 and bank-3, and no plain bank is written.
        const std::filesystem::path folder =
            imported.tests.size() == 1 ? utf8Path(to) : utf8Path(to + "-" + std::to_string(i + 1));
        // The defaults are made anew for each test because they depend on its own number of tasks,
        // which can differ between the parts. They are used only when --mode or --time was given.
        TestSettings own = defaultSettings(static_cast<int>(imported.tests[i].file.tasks.size()));
        own.workMode = modeCode;
        own.timeLimit = minutes;
        std::string error;
        // The first failure ends the run. Folders finished before it stay on disk and have already
        // been listed on the output.
        if (!writeImported(folder, imported.tests[i], withSettings ? &own : nullptr, &error)) {
            err << "zevirud-tool import: " << fileNameOf(folder) << ": " << cp1251ToUtf8(error) << "\n";
            return 1;
        }
        out << fileNameOf(folder) << ": " << imported.tests[i].file.tasks.size() << " tasks\n";
    }
    return imported.anythingLeftOut() ? 3 : 0;
}

const CommandRegistration registration{
    {"import", "import FILE --to TESTDIR [...] make a test of a Moodle XML, GIFT or Aiken question bank",
     import}};

} // namespace

} // namespace zv::tool
