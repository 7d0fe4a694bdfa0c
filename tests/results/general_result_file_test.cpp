/*
 * Checks the file to which finished attempts are appended as records of 140 bytes: a header, then
 * a record for each task's per cent, then one for each task's answer letters. The fixture records
 * an attempt through the output object into a temporary program folder, and the tests read the
 * bytes back, either at fixed offsets or through the parser. Other tests cover which attempts are
 * stored, how the file gets its name, and what is left when an append fails. The tests at the end
 * call the parser and the per cent calculation directly.
 */
#include "results/general_result_file.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "result_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace zv {
namespace {

using namespace zv::fixtures;
namespace fs = std::filesystem;

// A fixed clock, so the date and time in the records can be compared as the texts "21.12.26" and
// "09:05:07".
constexpr LocalTime kNow{2026, 12, 21, 9, 5, 7};

// The last argument alternates 0 and 1 errors, so tasks 1, 3 and 5 are right and tasks 2 and 4 are
// wrong. The answers all differ, which lets a test see from the letters which task went where.
std::vector<JudgedTask> fiveTasks() {
    std::vector<JudgedTask> tasks;
    const char* answers[] = {"A", "B", "AC", "D", "E"};
    for (int i = 0; i < 5; ++i)
        tasks.push_back(choiceTask(TaskFormat::SingleChoice, "Q" + std::to_string(i + 1), {"x", "y", "z"},
                                   "100", answers[i], i % 2));
    return tasks;
}

// Reads four bytes, lowest first. The cast to unsigned char keeps a byte above 127 from spreading
// its sign into the higher bits. For example, 38 01 00 00 in hex gives 56 + 256 = 312.
int intAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(
                 static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]))
             << (8 * i);
    return static_cast<int>(u);
}

// A string field: its length byte, then that many characters.
std::string textAt(const std::string& bytes, std::size_t offset) {
    return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
}

// The members depend on their order: the temporary folder must exist before the output and the
// attempt take its path. Tests change the design after the output is built and expect the next
// record to follow the change, so the output must keep seeing this very object.
class GeneralResultFile : public ::testing::Test {
protected:
    TempFolder program;
    DesignSettings design;
    GeneralResultOutput output{program.path(), design, [] { return kNow; }};
    Attempt attempt = [this] {
        Attempt a = attemptOf(WorkMode::ControlWork, fiveTasks());
        // The empty last part gives the path a closing separator. The name of the last folder is
        // what the records carry as the test's name.
        a.test.folder = (program.path() / "Base_I" / "Set" / "Алгебра" / "").string();
        a.session.resultName = "k417";
        return a;
    }();
    AttemptScore score{87, 10, 20, true, "10"};

    bool record(std::string* error = nullptr) {
        return output.record(attempt.test, attempt.session, attempt.card, score, error);
    }
    // Gives nothing when either the folder or the file is missing, so a test can tell "never
    // written" from "empty". The folder is looked up through findEntry because it may be spelled
    // in another case on disk.
    std::optional<std::string> fileBytes(const std::string& name) const {
        const auto folder = findEntry(program.path(), "REZULT");
        const auto file = folder ? findEntry(*folder, name) : std::nullopt;
        return file ? readWholeFile(*file, FileKind::GeneralResult) : std::nullopt;
    }
};

// An attempt of five tasks takes 1 + 5 + 5 = 11 records, so two attempts take 22 × 140 = 3080
// bytes. The design holds the file name in code page 1251, while on disk it is UTF-8.
TEST_F(GeneralResultFile, TwoAttemptsOfFiveTasksAppendTwentyTwoRecords) {
    design.resultsFile = cp("9-А");
    ASSERT_TRUE(record());
    attempt.session.resultName = "b200";
    ASSERT_TRUE(record());
    const auto bytes = fileBytes(cp1251ToUtf8(cp("9-А")) + ".Db");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3080u);
    const auto attempts = parseGeneralFile(*bytes, nullptr);
    ASSERT_TRUE(attempts);
    ASSERT_EQ(attempts->size(), 2u);
    EXPECT_EQ((*attempts)[0].resultName, "k417");
    EXPECT_EQ((*attempts)[1].resultName, "b200");
}

// Pins the layout byte by byte without the parser, so a mistake made alike in writer and reader
// still shows.
TEST_F(GeneralResultFile, HeaderFieldsStandAtTheirOffsets) {
    ASSERT_TRUE(record());
    const auto bytes = fileBytes("k417_" + cp1251ToUtf8(cp("Алгебра")) + ".Db");
    ASSERT_TRUE(bytes);
    const std::string& b = *bytes;
    ASSERT_EQ(b.size(), 11u * 140);
    std::string name = "k417";
    // The result name is stored with its characters shifted down by a constant, while the pupil's
    // name, class and date are stored as they are.
    for (char& c : name)
        c = static_cast<char>(c - kGeneralByteOffset);
    EXPECT_EQ(textAt(b, 0), name);
    EXPECT_EQ(textAt(b, 5), "001"); // no password outside Monitoring
    EXPECT_EQ(intAt(b, 16), 312);
    EXPECT_EQ(textAt(b, 20), "09:05:07");
    EXPECT_EQ(intAt(b, 32), 2);
    EXPECT_EQ(b[36], 0);
    EXPECT_EQ(b[37], 1);
    EXPECT_EQ(textAt(b, 38), cp("Коваль І.П."));
    EXPECT_EQ(textAt(b, 59), cp("7-Б"));
    EXPECT_EQ(textAt(b, 64), "21.12.26");
    EXPECT_EQ(textAt(b, 73), cp("Алгебра"));
    // The per cent stored is that of correct work: 100 less the 20 per cent of errors in the
    // fixture's score.
    EXPECT_EQ(intAt(b, 100), 80);
    EXPECT_EQ(intAt(b, 104), 87);
    EXPECT_EQ(intAt(b, 108), 5);
    EXPECT_EQ(b.substr(112, 28), std::string(28, '\0')); // unused fields of the header are zeros
    // Task records carry the per cent, letter records the answer; nothing else.
    EXPECT_EQ(intAt(b, 140 + 112), 100);
    EXPECT_EQ(intAt(b, 2 * 140 + 112), 0);
    EXPECT_EQ(b.substr(140, 112), std::string(112, '\0'));
    // Record 0 is the header, 1 to 5 hold the per cents and 6 to 10 the letters, so the first
    // answer is in record 6 and the third in record 8.
    EXPECT_EQ(textAt(b, 6 * 140 + 116), "A");
    EXPECT_EQ(textAt(b, 8 * 140 + 116), "AC");
    EXPECT_EQ(b.substr(6 * 140, 116), std::string(116, '\0'));
}

// Each text here is longer than its field: 25 characters go into 20 for the name, 30 into 25 for
// the test and 30 into 20 for the letters. A class number of 0 is written as " -".
TEST_F(GeneralResultFile, LongTextsAreCutToTheirFieldsAndTheNameLosesOneTrailingBlank) {
    attempt.card.name = std::string(25, 'N');
    attempt.card.classNumber = 0;
    // Outcomes count from 1, so this one comes back as the first element of the parsed tasks.
    attempt.session.outcomes[1].answerText = std::string(30, 'L');
    attempt.test.folder = (program.path() / "Base_I" / "Set" / std::string(30, 'T') / "").string();
    design.resultsFile = "all";
    ASSERT_TRUE(record());
    const auto a = parseGeneralFile(*fileBytes("all.Db"), nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[0].name, std::string(20, 'N'));
    EXPECT_EQ((*a)[0].className, " -");
    EXPECT_EQ((*a)[0].testName, std::string(25, 'T'));
    EXPECT_EQ((*a)[0].tasks[0].letters, std::string(20, 'L'));

    attempt.card.name = cp("Бондар О. ");
    ASSERT_TRUE(record());
    EXPECT_EQ((*parseGeneralFile(*fileBytes("all.Db"), nullptr))[1].name, cp("Бондар О."));
}

// With 100 per cent of errors the stored score must be 0, whatever score was passed in; -12 must
// not reach the file.
TEST_F(GeneralResultFile, NoCorrectElementsStoresScoreZero) {
    score.errorPercent = 100;
    score.score = -12; // the guessing correction may leave a score below zero
    design.resultsFile = "all";
    ASSERT_TRUE(record());
    const auto a = parseGeneralFile(*fileBytes("all.Db"), nullptr);
    EXPECT_EQ((*a)[0].percentCorrect, 0);
    EXPECT_EQ((*a)[0].score, 0);
}

TEST_F(GeneralResultFile, SortedTasksAreStoredInTestFileOrder) {
    std::vector<JudgedTask> tasks = fiveTasks();
    // The list gives the task number at each position: position 1 holds task 3, position 2 task 5,
    // and so on. Letters and errors stay with the position, only the order of storing follows the
    // numbers.
    attempt = attemptOf(WorkMode::ControlWork, tasks, {3, 5, 1, 2, 4});
    attempt.test.folder = (program.path() / "Base_I" / "Set" / "T" / "").string();
    attempt.test.settings.sorting = true;
    design.resultsFile = "all";
    ASSERT_TRUE(record());
    const auto a = parseGeneralFile(*fileBytes("all.Db"), nullptr);
    ASSERT_TRUE(a);
    EXPECT_TRUE((*a)[0].sorted);
    std::vector<std::string> letters;
    for (const RecordedTask& t : (*a)[0].tasks)
        letters.push_back(t.letters);
    // Positions 3, 4, 1, 5, 2 hold the tasks numbered 1 to 5.
    EXPECT_EQ(letters, (std::vector<std::string>{"AC", "D", "A", "E", "B"}));
    // Task 1 stood at position 3, which was answered without an error; task 2 stood at position 4,
    // which had one.
    EXPECT_EQ((*a)[0].tasks[0].percent, 100);
    EXPECT_EQ((*a)[0].tasks[1].percent, 0);
}

// The site code and the dash stay readable and only the password's digits are shifted. The parser
// must undo the shift and split the two parts again.
TEST_F(GeneralResultFile, MonitoringCarriesThePasswordDigitsLowered) {
    attempt.test.settings.workMode = static_cast<int>(WorkMode::Monitoring);
    attempt.test.settings.password = 47305;
    design.siteCode = "S12";
    design.resultsFile = "all";
    ASSERT_TRUE(record());
    const auto bytes = fileBytes("all.Db");
    std::string digits = "47305";
    for (char& c : digits)
        c = static_cast<char>(c - kGeneralByteOffset);
    EXPECT_EQ(textAt(*bytes, 5), "S12-" + digits);
    const auto a = parseGeneralFile(*bytes, nullptr);
    EXPECT_EQ((*a)[0].siteCode, "S12");
    EXPECT_EQ((*a)[0].password, "47305");
}

// An attempt that is not stored still counts as a success, so record() returns true in every row.
// The file grows by 1540 bytes only for the two named attempts in ControlWork and Monitoring; the
// rows before them expect no file at all.
TEST_F(GeneralResultFile, OnlyControlWorkAndMonitoringWithANameAreAppended) {
    const struct {
        WorkMode mode;
        bool named;
        bool appended;
    } cases[] = {
        {WorkMode::Hint, true, false},        {WorkMode::Training, true, false},
        {WorkMode::Credit, true, false},      {WorkMode::ControlWork, false, false},
        {WorkMode::ControlWork, true, true},  {WorkMode::Monitoring, true, true},
        {WorkMode::Monitoring, false, false},
    };
    design.resultsFile = "all";
    std::size_t expected = 0;
    for (const auto& c : cases) {
        attempt.test.settings.workMode = static_cast<int>(c.mode);
        attempt.card.name = c.named ? "Ivan" : "";
        ASSERT_TRUE(record());
        expected += c.appended ? 11 * 140 : 0;
        const auto bytes = fileBytes("all.Db");
        EXPECT_EQ(bytes ? bytes->size() : 0, expected) << static_cast<int>(c.mode) << " " << c.named;
    }
}

// The second attempt has another result name and another test, yet it must land in the file named
// by the first. The folder in lower case must be used as found, without a second one beside it.
TEST_F(GeneralResultFile, WithoutADesignNameTheFirstAttemptNamesTheFileForTheRun) {
    fs::create_directories(program.path() / "rezult"); // the folder as another machine spelled it
    ASSERT_TRUE(record());
    attempt.session.resultName = "c555";
    attempt.test.folder = (program.path() / "Base_I" / "Set" / "Other" / "").string();
    ASSERT_TRUE(record());
    // The run's name is kept in code page 1251, so it is compared without the conversion that the
    // name on disk needs.
    EXPECT_EQ(output.runName(), "k417_" + cp("Алгебра"));
    EXPECT_EQ(listEntries(program.path(), EntryKind::Folder), (std::vector<std::string>{"rezult"}));
    const auto bytes = fileBytes("k417_" + cp1251ToUtf8(cp("Алгебра")) + ".Db");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 22u * 140);
}

TEST_F(GeneralResultFile, ANameThatWouldLeaveTheFolderIsRefused) {
    design.resultsFile = "../escape";
    std::string error;
    EXPECT_FALSE(record(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(program.path() / "escape.Db"));
}

#ifdef RLIMIT_FSIZE
// A full disk in the middle of an append: the file is cut back to the attempts it held.
TEST_F(GeneralResultFile, AFailedAppendLeavesTheEarlierRecordsAndNoPartOfTheNewOnes) {
    design.resultsFile = "all";
    ASSERT_TRUE(record());
    const auto before = fileBytes("all.Db");
    ASSERT_TRUE(before);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the size limit raises a signal that would end the process by default. Ignored, it
    // lets the write fail with an error the code can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = before->size() + 500; // room for less than the next attempt's 1540 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool appended = record(&error);
    // Limit and handler belong to the whole process, so both are put back before the checks, whose
    // outcome may write or leave the test early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(appended);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fileBytes("all.Db"), before);
}
#endif

TEST(GeneralFileReader, RefusesFilesWhoseRecordsDoNotAddUp) {
    RecordedAttempt a;
    a.resultName = "a100";
    a.tasks = {{50, "A"}, {100, "B"}};
    const std::string whole = formatGeneralRecords(a);
    // Two tasks make 1 + 2 + 2 = 5 records, 700 bytes. The cut lengths below follow from that: 699
    // breaks a record and 560 is four whole records.
    ASSERT_EQ(whole.size(), 5u * 140);
    const struct {
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"", true},
        {whole, true},
        {whole + whole, true},
        {whole.substr(0, 699), false},         // not a multiple of 140
        {whole.substr(0, 560), false},         // the last letter record is missing
        {whole + whole.substr(0, 140), false}, // a header without its tasks
    };
    for (const auto& c : cases) {
        std::string error;
        const auto read = parseGeneralFile(c.bytes, &error);
        EXPECT_EQ(read.has_value(), c.accepted) << c.bytes.size();
        EXPECT_EQ(error.empty(), c.accepted);
    }
    // Bytes 108 to 111 of the header hold the number of tasks; all bits set make it -1, which must
    // be refused before it is used as a count.
    std::string negative = whole;
    negative[108] = '\xff';
    negative[109] = negative[110] = negative[111] = '\xff';
    EXPECT_FALSE(parseGeneralFile(negative, nullptr));
    const auto back = parseGeneralFile(whole, nullptr);
    EXPECT_EQ(back->front().tasks, a.tasks);
}

// The result is the correct part times 100, divided and rounded down: 3 of 4 give 75, and 2 of 3
// give 66. Taking a rounded error share from 100 would give 67 in the second case.
TEST(TaskPercent, FallsBackToTheTasksOwnElementsAndNeverDividesByZero) {
    const struct {
        int judged, errors, elements, percent;
    } cases[] = {
        {4, 1, 2, 75}, // the elements judged count, not the task's own
        {0, 1, 3, 66}, // nothing judged: the task's own elements
        {3, 3, 3, 0},
        {0, 0, 0, 100}, // a task without elements has nothing to get wrong
    };
    for (const auto& c : cases)
        EXPECT_EQ(taskPercentCorrect(c.judged, c.errors, c.elements), c.percent)
            << c.judged << " " << c.errors;
}

} // namespace
} // namespace zv
