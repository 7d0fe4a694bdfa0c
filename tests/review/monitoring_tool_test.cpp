// zevirud-tool simulate appends to Monitor.dm at "record" and replays the recorded answers in review;
// zevirud-tool monitoring reports the charts and refuses damaged data.
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace zv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing::runTool;

// The demo test "Механіка" (six tasks, Monitoring mode, a name asked) in a scratch folder.
fs::path copyMechanics(const testing::TempFolder& root) {
    // Each test works on its own copy, because the tool writes Monitor.dm and result files into
    // the test folder and the demo must stay unchanged.
    const fs::path to = root / "test";
    fs::copy(testing::utf8Path(std::string(ZV_DEMO) + "/Base_I/Фізика/Механіка"), to,
             fs::copy_options::recursive);
    return to;
}

// Answers the six tasks in turn: the second is skipped, which later gives its 0 per cent bar, and
// the fifth picks option 2, which the review must show as "B".
constexpr const char* kAttempt = "ok\nname Петренко\nok\nwait 1\n"
                                 "select ньютон\nok\n"
                                 "skip\n"
                                 "select #1\nselect #2\nselect #3\nok\n"
                                 "select #1\nok\n"
                                 "select #2\nok\n"
                                 "select #1\nok\n"
                                 "record\n";

TEST(MonitoringTool, SimulateRecordsMonitoringDataAndReviewsTheRecordedAnswers) {
    testing::TempFolder root("tool");
    const fs::path test = copyMechanics(root);
    // The lines after "record" act on the review, not on the attempt. "petal 5" comes last, so the
    // review in the output stands on the fifth task.
    const fs::path script = root.write("script.txt", std::string(kAttempt) + "skip\nskip\npetal 5\n");
    const testing::ToolRun sim = runTool({"simulate", test, "--script", script});
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    const json out = json::parse(sim.out);
    EXPECT_TRUE(out["refused"].empty()) << out["refused"];
    const json& review = out["review"];
    EXPECT_EQ(review["position"], 5);
    EXPECT_EQ(review["fileNumber"], 5);
    EXPECT_EQ(review["format"], 0);
    EXPECT_EQ(review["answerText"], "B");
    ASSERT_EQ(review["marks"].size(), 13u);
    // Marks and selections count from 0 in the output, so index 1 is the option picked with
    // "select #2".
    EXPECT_EQ(review["marks"][1], int('1'));
    EXPECT_EQ(review["selected"][1], true);
    EXPECT_EQ(review["selected"][0], false);
    // Three groups of six task records and one record of names make 19 records, 836 bytes, for one
    // attempt.
    EXPECT_EQ(fs::file_size(test / "Monitor.dm"), 44u * (3 * 6 + 1));

    // A second attempt: two rows, each kept while its result file is there.
    ASSERT_EQ(runTool({"simulate", test, "--script", script, "--seed", 5}).exitCode, 0);
    testing::ToolRun report = runTool({"monitoring", test});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    json charts = json::parse(report.out);
    EXPECT_EQ(charts["caption"], "Моніторинг");
    ASSERT_EQ(charts["rows"].size(), 2u);
    EXPECT_EQ(charts["rows"][0]["name"], "Петренко");
    EXPECT_EQ(charts["taskPercents"].size(), 6u);
    EXPECT_EQ(charts["taskPercents"][1], 0) << "the skipped task";
    // Copied out as a string because charts is replaced below, while the name is still needed to
    // pick the result and to delete its file.
    const std::string first = charts["rows"][0]["resultName"];

    report = runTool({"monitoring", test, "--result", first});
    charts = json::parse(report.out);
    EXPECT_EQ(charts["caption"], "Результат тесту");
    EXPECT_EQ(charts["rows"].size(), 1u);

    // Monitor.dm still holds both attempts. Deleting the .rez file alone takes the first one out
    // of the charts, and the row left must be the other.
    fs::remove(test / (first + ".rez"));
    charts = json::parse(runTool({"monitoring", test}).out);
    ASSERT_EQ(charts["rows"].size(), 1u);
    EXPECT_NE(charts["rows"][0]["resultName"], first);
}

TEST(MonitoringTool, DamagedOrMissingDataIsRefused) {
    testing::TempFolder root("tool");
    const fs::path test = copyMechanics(root);
    // The demo comes without monitoring data, so before any attempt the tool must fail with its
    // message about opening the file rather than show empty charts.
    testing::ToolRun run = runTool({"monitoring", test});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Ошибка открытия файла БД."), std::string::npos);
    // 45 bytes is no whole number of records. 44 x 18 is, but an attempt at six tasks needs 19, so
    // that file is one record short.
    for (std::size_t size : {45u, 44u * 18}) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the tool starts; opening it also replaces the file of the previous round.
        std::ofstream(test / "Monitor.dm", std::ios::binary) << std::string(size, '\0');
        run = runTool({"monitoring", test});
        EXPECT_EQ(run.exitCode, 1) << size;
        EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    }
    // A wrong argument exits with 2 and bad data with 1. The damaged file of the loop is still
    // there, so the argument is what decides here.
    EXPECT_EQ(runTool({"monitoring", test, "--chart", "pie"}).exitCode, 2);
}

} // namespace
} // namespace zv
