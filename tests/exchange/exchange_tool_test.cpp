// zevirud-tool import and export as a teacher runs them: the exit status says what happened, the report
// names what was left out, and nothing is written when the file cannot be read.
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

using testing::runTool;
using testing::TempFolder;

std::filesystem::path data(const char* name) {
    return testing::utf8Path(std::string(ZV_EXCHANGE_DATA) + "/" + name);
}

// Status 0 means that everything was imported, 3 that the test was written but something was left
// out. inspect must open the test in both cases.
TEST(ImportCommand, ExitStatusTellsWhatHappened) {
    struct Case {
        const char* file;
        int exitCode;
    };
    // Aiken loses nothing; the Moodle and GIFT fixtures hold feedback, partial credit and an essay.
    for (const Case c : {Case{"bank.aiken.txt", 0}, Case{"bank.xml", 3}, Case{"bank.gift", 3}}) {
        // Each bank gets a new folder, so no T is left over from the one before.
        TempFolder dir("import");
        const auto run = runTool({"import", data(c.file), "--to", dir / "T", "--mode", 2, "--time", 15});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << run.err;
        const auto inspect = runTool({"inspect", dir / "T"});
        // parse throws on text that is not JSON, so a failed inspect stops here first.
        ASSERT_EQ(inspect.exitCode, 0) << c.file << inspect.err;
        const auto json = nlohmann::json::parse(inspect.out);
        EXPECT_EQ(json["settings"]["workMode"], 2) << c.file;
        EXPECT_EQ(json["settings"]["timeLimit"], 15) << c.file;
    }
}

TEST(ImportCommand, ReportsEachQuestionLeftOut) {
    TempFolder dir("import");
    const auto run = runTool({"import", data("bank.xml"), "--to", dir / "T", "--title", "Фізика"});
    EXPECT_EQ(run.exitCode, 3);
    // The report is expected in err, away from the normal output.
    EXPECT_NE(run.err.find("question \"Твір\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("essay"), std::string::npos) << run.err;
    const auto inspect = nlohmann::json::parse(runTool({"inspect", dir / "T"}).out);
    EXPECT_EQ(inspect["title"], "Фізика");
    // This run sets neither --mode nor --time, and no config.ini may appear.
    EXPECT_FALSE(std::filesystem::exists(dir / "T" / "config.ini"));
}

TEST(ImportCommand, ABadFileWritesNothing) {
    struct Case {
        const char* content;
        const char* format;
        const char* message;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<quiz>\n<question>\n", "moodle", "line "},
        {"Q {=a ~b\n", "gift", "line 1: the answer block"},
        {"Q?\nA. a\nB. b\n", "aiken", "line 1: the question has no ANSWER: line"},
        {"", "", "neither Moodle XML, GIFT nor Aiken"},
    };
    for (const Case& c : cases) {
        TempFolder dir("import");
        const auto bank = dir.write("bank.txt", c.content);
        // A vector, because --format is added only when the case names one; the last case leaves
        // it out and gets the message of the format detection.
        std::vector<testing::ToolArg> args{"import", bank, "--to", dir / "T"};
        if (*c.format) {
            args.emplace_back("--format");
            args.emplace_back(c.format);
        }
        const auto run = runTool(args);
        EXPECT_EQ(run.exitCode, 1) << c.content;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A refused bank must not leave even an empty target folder behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "T")) << c.content;
    }
}

TEST(ImportCommand, SplitsALargeBankIntoSeveralTests) {
    TempFolder dir("import");
    std::string bank;
    for (int i = 1; i <= 120; ++i)
        bank += "Q" + std::to_string(i) + "?\nA. yes\nB. no\nANSWER: A\n\n";
    const auto file = dir.write("bank.txt", bank);
    // 120 questions are over the limit of 50 for one test, so without --split the import fails.
    EXPECT_EQ(runTool({"import", file, "--to", dir / "T"}).exitCode, 1);
    const auto run = runTool({"import", file, "--to", dir / "T", "--split"});
    // Splitting loses nothing, so the status is 0 and not 3.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With --split the name given with --to gets a number: T-1 and T-2 take 50 questions each and
    // T-3 the remaining 20.
    for (const char* part : {"T-1", "T-2", "T-3"})
        EXPECT_EQ(runTool({"inspect", dir / part}).exitCode, 0) << part;
    EXPECT_EQ(nlohmann::json::parse(runTool({"inspect", dir / "T-3"}).out)["taskCount"], 20);
}

TEST(ExportCommand, WritesResultsAndAnswersBesideEachOther) {
    TempFolder dir("export");
    ASSERT_EQ(runTool({"import", data("bank.aiken.txt"), "--to", dir / "T"}).exitCode, 0);
    const auto run = runTool({"export", dir / "T", "--out", dir / "r.csv"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Nobody has taken the test yet, so the files hold only their header line. The bank has two
    // questions, hence task1 and task2.
    EXPECT_EQ(readWholeFile(dir / "r.csv", FileKind::SmallText),
              std::string("resultName,name,class,date,time,mode,elapsedSeconds,"
                          "score,grade,percentCorrect,task1,task2\r\n"));
    // The second file takes its name from --out: r.csv gives r-answers.csv.
    EXPECT_EQ(readWholeFile(dir / "r-answers.csv", FileKind::SmallText),
              std::string("resultName,task1,task2\r\n"));
    // The extension chooses the format. One that is not supported gives status 2, a test folder
    // that does not exist gives 1.
    EXPECT_EQ(runTool({"export", dir / "T", "--out", dir / "r.xlsx"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "r.xlsx"));
    EXPECT_EQ(runTool({"export", dir / "T", "--out", dir / "r.txt"}).exitCode, 2);
    EXPECT_EQ(runTool({"export", dir / "missing", "--out", dir / "m.csv"}).exitCode, 1);
}

} // namespace
} // namespace zv
