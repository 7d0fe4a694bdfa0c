/*
 * Runs the tool's design command on the demo folder and checks its exit code, the JSON it prints
 * and the pictures it writes to a temporary folder. The exit codes tell failures apart: 2 for an
 * argument that cannot be read, 1 for a design folder that does not exist.
 */
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace zv {
namespace {

struct DesignRun {
    int exitCode = -1;
    nlohmann::json json;
};

// `zevirud-tool ARGS`, its JSON read when it succeeded.
DesignRun runDesign(const std::vector<testing::ToolArg>& args) {
    const testing::ToolRun r = testing::runTool(args);
    DesignRun run;
    run.exitCode = r.exitCode;
    // Output is parsed only on success, since parse throws on text that is not JSON. After a
    // failure json stays null, so tests assert the exit code before they read keys.
    if (r.exitCode == 0)
        run.json = nlohmann::json::parse(r.out);
    return run;
}

class DesignTool : public ::testing::Test {
protected:
    testing::TempFolder out{"design"};
};

TEST_F(DesignTool, DemoDesignAt1024x768) {
    const DesignRun run = runDesign({"design", ZV_DEMO, "--screen", "1024x768", "--out", out.path()});
    ASSERT_EQ(run.exitCode, 0);
    const auto& j = run.json;
    EXPECT_DOUBLE_EQ(j["scale"]["u"].get<double>(), 1.28);
    EXPECT_EQ(j["window"]["width"], 1024);
    EXPECT_EQ(j["areas"]["okButton"]["width"], 100);
    EXPECT_EQ(j["areas"]["okButton"]["height"], 78);
    for (const char* area : {"topStrip", "bottomStrip", "answerArea", "titleImage", "pupilStrip", "clock",
                             "flowerDiagram", "questionBox", "okButton", "skipButton"})
        EXPECT_TRUE(j["areas"].contains(area)) << area;
    // The demo folder's own pictures are in use.
    EXPECT_EQ(j["design"]["screenBackground"], "Світанок");
    EXPECT_EQ(j["design"]["questionBackground"], "Зошит");
    EXPECT_EQ(j["design"]["theme"], "Морська");
    for (const auto& file : j["files"])
        EXPECT_TRUE(fs::exists(out / file.get<std::string>())) << file;
    // The loop above would pass on an empty list, so two pictures are also checked by name.
    EXPECT_TRUE(fs::exists(out / "screenBackground.png"));
    EXPECT_TRUE(fs::exists(out / "questionBackground.png"));
}

TEST_F(DesignTool, OptionsOverrideTheDesignFile) {
    const DesignRun run =
        runDesign({"design", ZV_DEMO, "--screen", "1280x1024", "--out", out.path(), "--full-screen", "0"});
    ASSERT_EQ(run.exitCode, 0);
    // The 800 × 600 window is centred: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
    EXPECT_EQ(run.json["window"],
              (nlohmann::json{{"left", 240}, {"top", 212}, {"width", 800}, {"height", 600}}));
    const DesignRun prop =
        runDesign({"design", ZV_DEMO, "--screen", "1920x1080", "--out", out.path(), "--proportional", "1"});
    ASSERT_EQ(prop.exitCode, 0);
    // Proportional keeps 4:3 at full height: 1080 · 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 =
    // 240 on the left.
    EXPECT_EQ(prop.json["window"]["left"], 240);
    EXPECT_EQ(prop.json["window"]["width"], 1440);
}

TEST_F(DesignTool, BadArgumentsAreRefused) {
    EXPECT_EQ(runDesign({"design", ZV_DEMO, "--screen", "huge", "--out", out.path()}).exitCode, 2);
    EXPECT_EQ(
        runDesign({"design", ZV_DEMO, "--screen", "1024x768", "--out", out.path(), "--full-screen", "yes"})
            .exitCode,
        2);
    EXPECT_EQ(runDesign({"design", "/nonexistent/zv", "--screen", "1024x768", "--out", out.path()}).exitCode,
              1);
}

} // namespace
} // namespace zv
