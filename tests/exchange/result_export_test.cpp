// A test's results as a spreadsheet: one row per result file, the tasks in test.txt order, CSV quoted as
// RFC 4180 says and a workbook with both sheets.
#include "content/test_loader.h"
#include "content/test_writer.h"
#include "exchange/result_export.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/random.h"
#include "results/result_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

namespace zv {
namespace {

// The tasks differ only in their question, so a test tells them apart by position and not by
// content.
FileTask choice(const char* question) {
    FileTask t;
    t.format = static_cast<unsigned char>(TaskFormat::SingleChoice);
    t.text = question;
    t.options = {"a", "b", "c"};
    t.correctOption = 1;
    return t;
}

// A three-task test with results written as the program writes them.
class ResultsFolder : public ::testing::Test {
protected:
    // The test goes through disk and back, so record works on a loaded test with its fileNumber
    // mapping. A failed assertion here keeps the test body from running.
    void SetUp() override {
        TestFile file{"Export", {choice("one"), choice("two"), choice("three")}};
        std::string error;
        ASSERT_TRUE(writeTestFile(folder / "test.txt", file, &error)) << error;
        // The fixed seed gives the loader the same random draws on each run.
        Random random(3);
        ASSERT_TRUE(loadTest(folder, test, random).loaded());
    }

    // An attempt in `mode` where task f (test.txt number) got `errors[f-1]` wrong of one element.
    void record(const std::string& name, WorkMode mode, std::vector<int> errors, const std::string& pupil) {
        // The mode reaches the result file through the test's settings, not through the session,
        // so it must be set before formatResultFile. It stays set until the next record call
        // overwrites it.
        test.settings.workMode = static_cast<int>(mode);
        SessionState s;
        s.elapsedSeconds = 75;
        s.attempt = 1;
        s.answeredCount = test.taskCount;
        // The session counts tasks by position p from 1, while `errors` follows test.txt. If
        // fileNumber[1] is 2, position 1 takes errors[1]. `errors` needs an entry for each task,
        // as the index is not checked.
        for (int p = 1; p <= test.taskCount; ++p) {
            TaskOutcome& o = s.outcomes[p];
            o.answered = true;
            o.elements = 1;
            o.errors = errors[std::size_t(test.fileNumber[p] - 1)];
            o.answerErrors = o.errors;
            o.answerText = o.errors ? "B" : "A";
            s.elementsTotal += 1;
            s.errorsTotal += o.errors;
        }
        PupilCard card{utf8ToCp1251(pupil), 7, utf8ToCp1251("А")};
        const std::string bytes = formatResultFile(test, s, card, name, LocalTime{2026, 12, 21, 10, 5, 0});
        folder.write(name + ".rez", bytes);
    }

    testing::TempFolder folder{"export"};
    // Qualified because inside the fixture plain Test names the base class ::testing::Test.
    zv::Test test;
};

// Reads the text in one pass, with `quoted` telling whether commas and line ends are content or
// separators. Rows come back without padding, so a missing cell shows up as a shorter row.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote must be tested before a single one, or it would end the field.
            // Inside quotes, "" gives one quote character and the extra ++i skips its twin.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            // A lone CR or LF lands here as field content, so a file with bare LF line ends yields
            // no rows and fails the row count.
            field += c;
        }
    }
    // Each CR LF opens a new row, so the last one leaves an empty row behind. Text without a
    // closing CR LF would lose its last row here.
    rows.pop_back(); // after the last CR LF
    return rows;
}

TEST_F(ResultsFolder, OneRowPerResultFileWithTaskColumnsInFileOrder) {
    record("Y101", WorkMode::Training, {0, 1, 0}, "Петренко, \"Іван\"");
    record("a202", WorkMode::ControlWork, {1, 1, 1}, "Коваль");
    record("X303", WorkMode::Hint, {0, 0, 0}, "Ліна");
    std::string error;
    const auto table = collectResults(folder, &error);
    ASSERT_TRUE(table) << error;
    const auto rows = parseCsv(resultsCsv(*table, false));
    // The header and three result files.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"resultName", "name", "class", "date", "time", "mode",
                                                 "elapsedSeconds", "score", "grade", "percentCorrect",
                                                 "task1", "task2", "task3"}));
    // Looked up by result name, so the test does not depend on the order in which the files are
    // collected.
    std::map<std::string, std::vector<std::string>> byName;
    for (std::size_t r = 1; r < rows.size(); ++r)
        byName[rows[r][0]] = rows[r];
    const auto& y = byName.at("Y101");
    EXPECT_EQ(y[1], "Петренко, \"Іван\"");
    EXPECT_EQ(y[2], "7-А");
    EXPECT_EQ(y[5], "Training");
    EXPECT_EQ(y[6], "75");
    EXPECT_EQ(y[9], "67"); // one element of three wrong
    // Ten columns precede the tasks, so index 10 is task1. The errors {0, 1, 0} give 100, 0, 100
    // whatever order the session had.
    EXPECT_EQ((std::vector<std::string>(y.begin() + 10, y.end())),
              (std::vector<std::string>{"100", "0", "100"}));
    const auto& a = byName.at("a202");
    EXPECT_EQ(a[9], "0");
    EXPECT_EQ(a[7], "0");
    // A Hint file holds no task records: its task cells stay empty.
    const auto& x = byName.at("X303");
    EXPECT_EQ((std::vector<std::string>(x.begin() + 10, x.end())), (std::vector<std::string>{"", "", ""}));

    const auto answers = parseCsv(resultsCsv(*table, true));
    EXPECT_EQ(answers[0], (std::vector<std::string>{"resultName", "task1", "task2", "task3"}));
    for (const auto& row : answers) {
        if (row[0] == "Y101") {
            EXPECT_EQ(row, (std::vector<std::string>{"Y101", "A", "B", "A"}));
        }
    }
}

TEST_F(ResultsFolder, ADamagedResultFileIsSkippedAndNamed) {
    record("Y101", WorkMode::Training, {0, 0, 0}, "Іван");
    folder.write("Y999.rez", "damaged");
    std::string error;
    const auto table = collectResults(folder, &error);
    // One bad file does not fail the whole collection: a table still comes back with the good row.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows.size(), 1u);
    ASSERT_EQ(table->skipped.size(), 1u);
    // rfind from position 0 tests for a prefix, so the entry may go on after the file name.
    EXPECT_EQ(table->skipped[0].rfind("Y999.rez", 0), 0u);
}

// One member of a zip archive, inflated: what a spreadsheet program reads first of a workbook.
std::string zipMember(const std::string& zip, const std::string& name) {
    // The casts keep bytes of 0x80 and above from turning negative where char is signed.
    auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(zip[at])) | unsigned(std::uint8_t(zip[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::size_t at = 0;
    // The walk ends at the first record that is not a local file header, such as the central
    // directory after the last member.
    while (at + 30 <= zip.size() && u32(at) == 0x04034b50u) {
        const unsigned method = u16(at + 8), packed = u32(at + 18), size = u32(at + 22);
        const unsigned nameLength = u16(at + 26), extra = u16(at + 28);
        const std::string member = zip.substr(at + 30, nameLength);
        // The fixed header takes 30 bytes, then come the name and the extra field. For
        // "xl/workbook.xml" at offset 0 with no extra field, the data starts at 45.
        const std::size_t data = at + 30 + nameLength + extra;
        if (member == name) {
            // Method 0 is a stored member, whose bytes are taken as they are.
            if (method == 0)
                return zip.substr(data, size);
            std::string out(size, '\0');
            z_stream z{};
            // Negative window bits select raw deflate, since zip members have no zlib header.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            // One call is enough because the whole input and an output buffer of the full size are
            // given.
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return out;
        }
        at = data + packed;
    }
    return {};
}

TEST_F(ResultsFolder, TheWorkbookHoldsBothSheets) {
    record("Y101", WorkMode::Training, {0, 1, 0}, "Іван");
    std::string error;
    const auto table = collectResults(folder, &error);
    ASSERT_TRUE(table);
    const auto out = folder / "results.xlsx";
    ASSERT_TRUE(writeResultsXlsx(out, *table, &error)) << error;
    // An unreadable file becomes an empty string and fails the size check below.
    const std::string bytes = readWholeFile(out, FileKind::SmallText).value_or("");
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 2), "PK"); // a zip archive, as every workbook is
    const std::string workbook = zipMember(bytes, "xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"Результати\""), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("name=\"Відповіді\""), std::string::npos);
    // Cell texts are looked for in the shared table, as the sheet refers to them by index.
    const std::string strings = zipMember(bytes, "xl/sharedStrings.xml");
    for (const char* text : {"percentCorrect", "task3", "Іван", "Y101", "Training"})
        EXPECT_NE(strings.find(text), std::string::npos) << text;
    // The per cent correct of the row, 67, is a number cell (column J of row 2).
    const std::string sheet = zipMember(bytes, "xl/worksheets/sheet1.xml");
    // The exact match also rules out a cell marked as text, which would carry a type attribute.
    EXPECT_NE(sheet.find("<c r=\"J2\"><v>67</v></c>"), std::string::npos) << sheet;
    // After a successful write no partial file may remain beside the workbook.
    EXPECT_FALSE(std::filesystem::exists(folder / "results.xlsx.part"));
}

} // namespace
} // namespace zv
