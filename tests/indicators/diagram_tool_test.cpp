// zevirud-tool diagram, run as someone who wants to look at the panel runs it.
#include "indicators/flower_colours.h"
#include "indicators/flower_geometry.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

class DiagramTool : public ::testing::Test {
protected:
    // The exit code of `zevirud-tool diagram ARGS`.
    static int run(std::vector<testing::ToolArg> args) {
        // The subcommand goes first, so the tests list only its options.
        args.insert(args.begin(), "diagram");
        return testing::runTool(args).exitCode;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own folder.
    testing::TempFolder dir{"diagram"};
};

TEST_F(DiagramTool, WritesThePanelAtItsScaledSize) {
    const fs::path png = dir / "d.png";
    // A failure must stop the test here, because the checks below read the file this run writes.
    ASSERT_EQ(run({"--tasks", "6", "--answered", "1,2", "--current", "3", "--mode", "2", "--screen",
                   "1024x768", "--out", png}),
              0);
    QImage image(QString::fromStdString(testing::pathUtf8(png)));
    // 227 · 1.28 = 290.56 and 165 · 1.28 = 211.2, each rounded to the nearest pixel. A file that
    // fails to load gives an empty image and stops the test too.
    ASSERT_EQ(image.size(), QSize(291, 211)); // 227 × 165 by 1.28
    const ScreenScale scale{1.28, 1.28, 1.28};
    const FlowerGeometry g = flowerGeometry(6, scale);
    // Petals are numbered from 1, the points from 0. The points lie on a grid three times finer
    // than the image, hence the division by 3; the icon centre below needs none.
    const auto at = [&](int petal) {
        const PixelPoint p = g.petalPoints[static_cast<std::size_t>(petal - 1)];
        return image.pixel(p.left / 3, p.top / 3);
    };
    EXPECT_EQ(at(1), qRgb(kPetalAnswered.r, kPetalAnswered.g, kPetalAnswered.b));
    EXPECT_EQ(at(3), qRgb(kPetalCurrent.r, kPetalCurrent.g, kPetalCurrent.b));
    EXPECT_EQ(at(4), qRgb(kPetalNotAnswered.r, kPetalNotAnswered.g, kPetalNotAnswered.b));
    const PixelPoint icon = modeIconCentre(scale);
    EXPECT_NE(image.pixel(icon.left, icon.top), qRgb(255, 255, 255));
}

TEST_F(DiagramTool, RefusesWhatItCannotDraw) {
    const fs::path out = dir / "x.png";
    // Code 2 answers arguments that are refused; code 1, in the last run, answers valid arguments
    // whose output folder does not exist.
    EXPECT_EQ(run({"--screen", "800x600", "--out", out}), 2); // no --tasks
    EXPECT_EQ(run({"--tasks", "51", "--screen", "800x600", "--out", out}), 2);
    EXPECT_EQ(run({"--tasks", "5", "--answered", "6", "--screen", "800x600", "--out", out}), 2);
    EXPECT_EQ(run({"--tasks", "5", "--mode", "5", "--screen", "800x600", "--out", out}), 2);
    EXPECT_EQ(run({"--tasks", "5", "--screen", "800", "--out", out}), 2);
    EXPECT_EQ(run({"--tasks", "5", "--screen", "800x600", "--out", dir / "no" / "such" / "x.png"}), 1);
    // Checked after the runs above, so it covers each of those that named this file.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

} // namespace
} // namespace zv
