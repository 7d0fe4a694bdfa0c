/*
 * Runs the tool's transition command as a child process and judges it from outside, by its exit
 * code, its JSON output and the step pictures it leaves in a temporary folder.
 */
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

using testing::runTool;

TEST(TransitionTool, WritesEveryStepOfTheBox) {
    testing::TempFolder dir("transition-tool");
    const auto run =
        runTool({"transition", "Жалюзі", "--screen", "800x600", "--out", dir.path(), "--seed", 3});
    // Stops here on a failed run and prints the tool's own message; parse would throw on output
    // that isn't JSON.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    // 352 / 14 = 25 growing steps and the one that ends.
    EXPECT_EQ(j["steps"], 26);
    EXPECT_EQ(j["box"], nlohmann::json::array({352, 192}));
    EXPECT_EQ(j["stepMs"].size(), 26u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "step-0001.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "step-0026.png"));
    // Step files are numbered from 1, so 26 steps end at 0026 and a 27th would mean one picture
    // too many.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "step-0027.png"));
}

TEST(TransitionTool, RefusesABadCommandLine) {
    testing::TempFolder dir("transition-tool-usage");
    // In turn: no screen size, a size without its height, and no effect name.
    for (const std::vector<testing::ToolArg>& args :
         {std::vector<testing::ToolArg>{"transition", "Нема", "--out", dir.path()},
          std::vector<testing::ToolArg>{"transition", "Нема", "--screen", "800", "--out", dir.path()},
          std::vector<testing::ToolArg>{"transition", "--screen", "800x600", "--out", dir.path()}}) {
        const auto run = runTool(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
}

} // namespace
} // namespace zv
