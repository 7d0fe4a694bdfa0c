/*
 * Runs the "tune" command as a separate tool run and judges it by its exit code, its JSON report
 * and the wave it writes.
 */
#include "platform/wave_file.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

const std::filesystem::path kStartTune = std::filesystem::path(ZV_DEMO) / "Sound" / "Start.Mid";

TEST(TuneTool, RendersTheFirstSecondsOfATuneIntoAWave) {
    testing::TempFolder root{"tune_tool"};
    const auto run = testing::runTool({"tune", kStartTune, "--out", root / "Start.wav", "--seconds", 3});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // Three seconds at 44100 frames a second are 132300 frames; a frame counts once, though it
    // holds a sample for both channels.
    EXPECT_EQ(report["frames"], 3 * 44100);
    EXPECT_GT(report["rms"].get<double>(), 0.02);
    const auto wave = readWave(root / "Start.wav");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->frames(), 3 * 44100);
    EXPECT_DOUBLE_EQ(rootMeanSquare(wave->samples), report["rms"].get<double>());
}

// Exit code 1 means the input is no tune, and 2 means a bad command line: here no --out, or a
// length of 0 seconds.
TEST(TuneTool, RefusesWhatIsNoTuneAndABadCommandLine) {
    testing::TempFolder root{"tune_tool"};
    const auto notTune = root.write("x.Mid", "RIFF....");
    EXPECT_EQ(testing::runTool({"tune", notTune, "--out", root / "x.wav"}).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(root / "x.wav"));
    EXPECT_EQ(testing::runTool({"tune", kStartTune}).exitCode, 2);
    EXPECT_EQ(testing::runTool({"tune", kStartTune, "--out", root / "y.wav", "--seconds", 0}).exitCode, 2);
}

} // namespace
} // namespace zv
