// zevirud-tool result against a test folder written here and a result file written by the program's own
// writer.
#include "content/config_file.h"
#include "content/test_loader.h"
#include "content/test_writer.h"
#include "platform/file_lookup.h"
#include "result_fixtures.h"
#include "results/result_file.h"
#include "results/scoring.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

using namespace zv::fixtures;
using testing::runTool;
using testing::ToolRun;
using json = nlohmann::json;

// GoogleTest builds a new fixture for each test, so files written by one test are not in the
// folder of the next.
class ResultTool : public ::testing::Test {
protected:
    TempFolder folder;

    // `name` goes without its extension: "Y123" stands for Y123.rez in the folder.
    ToolRun run(const std::string& name) const { return runTool({"result", folder.path(), name}); }

    // A control work of three tasks: single choice, multiple choice (2 of 4), matching (3 concepts).
    void writeTest(WorkMode mode) const {
        TestFile file;
        file.title = "Demo";
        FileTask single;
        single.text = cp("Столиця?");
        single.options = {cp("Київ"), cp("Львів"), cp("Одеса")};
        FileTask multiple;
        multiple.format = 1;
        multiple.text = "Even?";
        multiple.options = {"2", "3", "4", "5"};
        // The first keyCount entries of the key are the right options: 1 and 3, the texts "2" and
        // "4". The wrong ones follow.
        multiple.keyCount = 2;
        multiple.key = {1, 3, 2, 4};
        FileTask matching;
        matching.format = 4;
        matching.text = "Match";
        matching.options = {"dog", "cat", "cow"};
        // Concept n belongs to right line n; the fourth line, "oink", has no concept.
        matching.key = {1, 2, 3, 4};
        matching.rightLines = {"woof", "meow", "moo", "oink"};
        file.tasks = {single, multiple, matching};
        std::string error;
        // A failed ASSERT leaves only this helper, which must return void for that; the calling
        // test still goes on.
        ASSERT_TRUE(writeTestFile(folder.path() / "test.txt", file, &error)) << error;
        TestSettings settings = defaultSettings(3);
        settings.workMode = static_cast<int>(mode);
        // Code 0 turns the guessing correction on, so the tool has to apply it as well to reach
        // the same score.
        settings.guessingCode = 0;
        ASSERT_TRUE(writeConfig(folder.path(), settings, 3).ok);
    }
};

// Scores the attempt in memory, then gives the tool just the folder and the result name. Equal
// numbers show that the settings and outcomes survived the trip through the files.
TEST_F(ResultTool, PrintsWhatTheProgramWroteWithTheSameScoreAndGrade) {
    writeTest(WorkMode::ControlWork);
    zv::Test test;
    Random random(5);
    ASSERT_TRUE(loadTest(folder.path(), test, random).loaded());
    ASSERT_EQ(test.taskCount, 3);
    ASSERT_EQ(test.settings.guessingCode, 0);

    // The attempt as the formats would leave it: positions 1, 2, 3 show file tasks 3, 1, 2.
    std::swap(test.tasks[1], test.tasks[3]); // 3, 2, 1
    std::swap(test.tasks[2], test.tasks[3]); // 3, 1, 2
    // The swaps moved the tasks alone, so the file numbers are set to match the new order. Without
    // them the result would point at the wrong tasks in test.txt.
    test.fileNumber[1] = 3;
    test.fileNumber[2] = 1;
    test.fileNumber[3] = 2;
    SessionState session;
    session.outcomes[1] = outcomeOf(0, 1, "BA");
    session.outcomes[1].marks[1] = 14;
    session.outcomes[1].marks[2] = 13;
    session.outcomes[1].marks[3] = 15;
    session.outcomes[2] = outcomeOf(0, 0, "A");
    session.outcomes[3] = outcomeOf(1, 1, "AB");
    session.outcomes[3].elements = 3;
    // Matching has 3 elements, single choice 1, and multiple choice counts the 3 it judged.
    session.elementsTotal = 3 + 1 + 3;
    session.errorsTotal = 2;
    session.answeredCount = 3;
    session.bestCorrect = 1;
    session.elapsedSeconds = 95;
    session.resultName = "f250";
    PupilCard card{.name = cp("Іван Коваль"), .classNumber = 9, .classLetter = cp("А")};
    std::string name, error;
    // The time runs from year to second and comes back below as "21.12.26" and "10:01:02". The
    // call also fills in `name`, which the tool needs to find the file.
    ASSERT_TRUE(writeResultFile(test, session, card, random, {2026, 12, 21, 10, 1, 2}, &name, &error))
        << error;
    const AttemptScore expected = scoreAttempt(test, session);

    const ToolRun r = run(name);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["workMode"], 2);
    EXPECT_EQ(j["taskCount"], 3);
    EXPECT_EQ(j["answeredCount"], 3);
    EXPECT_EQ(j["answered"], json::array({true, true, true}));
    EXPECT_EQ(j["elementsTotal"], 7);
    // session.attempt was left at its default.
    EXPECT_EQ(j["attempt"], 0);
    EXPECT_EQ(j["bestCorrect"], 1);
    EXPECT_EQ(j["errorsTotal"], 2);
    EXPECT_EQ(j["elapsedSeconds"], 95);
    EXPECT_EQ(j["sorting"], false);
    // The card holds CP1251, but the tool prints UTF-8, so a plain literal is right here.
    EXPECT_EQ(j["name"], "Іван Коваль");
    EXPECT_EQ(j["class"], "9-А");
    EXPECT_EQ(j["date"], "21.12.26");
    EXPECT_EQ(j["time"], "10:01:02");
    EXPECT_EQ(j["score"], expected.score);
    EXPECT_EQ(j["grade"], expected.grade);
    // 2 errors of 7 elements are 28.57 per cent, cut down and not rounded.
    EXPECT_EQ(j["errorPercent"], 28);
    // An ASSERT, because indexing a const json array past its end is undefined.
    ASSERT_EQ(j["tasks"].size(), 3u);
    // Compares the whole object, so a key added to or missing from the tool's output fails here
    // too.
    EXPECT_EQ(
        j["tasks"][0],
        json({{"fileNumber", 3}, {"format", 4}, {"answerErrors", 0}, {"errors", 1}, {"answerText", "BA"}}));
    EXPECT_EQ(j["tasks"][1]["fileNumber"], 1);
    EXPECT_EQ(j["tasks"][2]["fileNumber"], 2);
    EXPECT_EQ(j["tasks"][2]["answerText"], "AB");
    EXPECT_LT(expected.score, 120); // the attempt was not faultless: the comparison is not trivial
    EXPECT_GT(expected.score, 0);
}

TEST_F(ResultTool, AFileThatCannotBeOpenedIsAnAccessError) {
    writeTest(WorkMode::Training);
    // Missing, a folder of that name, or a link out of the test folder.
    std::filesystem::create_directories(folder.path() / "Y500.rez");
    // Creating the link does not need its target to exist.
    std::filesystem::create_symlink("/etc/hostname", folder.path() / "Y501.rez");
    for (const char* name : {"Y123", "Y500", "Y501"}) {
        const ToolRun r = run(name);
        EXPECT_EQ(r.exitCode, 1) << name;
        // The space before the line break is part of the expected message.
        EXPECT_EQ(r.err, "Ошибка доступа \n") << name;
        EXPECT_TRUE(r.out.empty()) << name;
    }
}

TEST_F(ResultTool, ADamagedFileIsRefusedWithItsOwnMessage) {
    writeTest(WorkMode::Training);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the tool runs. Binary mode keeps the line ends exactly as written.
    std::ofstream(folder.path() / "Y123.rez", std::ios::binary) << "Y\x01\x02\x03\r\n\x01\r\nlots\r\n";
    const ToolRun r = run("Y123");
    EXPECT_EQ(r.exitCode, 1);
    // The message is kept in CP1251 and reaches the error stream as UTF-8.
    EXPECT_EQ(r.err, cp1251ToUtf8(damagedFileMessage()) + "\n");
}

} // namespace
} // namespace zv
