/*
 * Checks how a screen size and two flags, full screen and proportional, become scale factors, a
 * window rectangle and the places of the parts inside it. The expected numbers come from an 800 ×
 * 600 design: each measure is multiplied by its factor and rounded with ties to even. The OK and
 * skip buttons are the exception, as they can take a fixed face size and are then centred again.
 */
#include "screen/screen_layout.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(RoundEven, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    // 97.28 and 75.52 are the OK button's 76 × 59 at scale 1.28.
    EXPECT_EQ(roundHalfEven(97.28), 97);
    EXPECT_EQ(roundHalfEven(75.52), 76);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
}

// The screen size and flags go in; the factors, the window and whether it covers the screen are
// expected back.
struct ScaleCase {
    int screenW, screenH;
    bool fullScreen, proportional;
    double sx, sy, u;
    PixelRect window;
    bool covers;
};

class ScreenScaleCases : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScreenScaleCases, FactorsAndWindow) {
    const ScaleCase& c = GetParam();
    const ScreenLayout l = computeScreenLayout(c.screenW, c.screenH, c.fullScreen, c.proportional);
    EXPECT_DOUBLE_EQ(l.scale.sx, c.sx);
    EXPECT_DOUBLE_EQ(l.scale.sy, c.sy);
    EXPECT_DOUBLE_EQ(l.scale.u, c.u);
    EXPECT_EQ(l.window, c.window);
    EXPECT_EQ(l.coversScreen, c.covers);
}

// At 1280 × 1024 the factors are 1280 / 800 = 1.6 and 1024 / 600, about 1.707, and u is the
// smaller. Proportional scaling uses the smaller for both axes: the window becomes 1280 × 960 and
// stays at the top, while spare width is split, as in (1920 - 1440) / 2 = 240.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenScaleCases,
    testing::Values(ScaleCase{1024, 768, true, false, 1.28, 1.28, 1.28, {0, 0, 1024, 768}, true},
                    ScaleCase{1280, 1024, true, false, 1.6, 1024 / 600.0, 1.6, {0, 0, 1280, 1024}, true},
                    ScaleCase{1280, 1024, true, true, 1.6, 1.6, 1.6, {0, 0, 1280, 960}, true},
                    ScaleCase{1920, 1080, true, true, 1.8, 1.8, 1.8, {240, 0, 1440, 1080}, true},
                    // An 800-wide screen always covers the screen, whatever the design says.
                    ScaleCase{800, 600, false, false, 1.0, 1.0, 1.0, {0, 0, 800, 600}, true},
                    ScaleCase{800, 480, false, true, 0.8, 0.8, 0.8, {80, 0, 640, 480}, true},
                    // Without full screen the window keeps the base size, centred.
                    ScaleCase{1280, 1024, false, false, 1.0, 1.0, 1.0, {240, 212, 800, 600}, false},
                    ScaleCase{1920, 1080, false, true, 1.0, 1.0, 1.0, {560, 240, 800, 600}, false}));

TEST(ScreenLayout, BaseLayoutAreasAndButtons) {
    const ScreenLayout l = computeScreenLayout(800, 600, true, false);
    EXPECT_EQ(l.topStrip, (PixelRect{0, 0, 800, 24}));
    EXPECT_EQ(l.bottomStrip, (PixelRect{0, 580, 800, 20}));
    EXPECT_EQ(l.answerArea, (PixelRect{15, 25, 385, 545}));
    EXPECT_EQ(l.clock, (PixelRect{424, 201, 100, 100}));
    EXPECT_EQ(l.questionBox, (PixelRect{423, 374, 352, 192}));
    // 76 × 59 stays: centred under the clock (474), half-way between 301 and 374.
    EXPECT_EQ(l.okButton, (PixelRect{436, 308, 76, 59}));
    EXPECT_EQ(l.skipButton, (PixelRect{454, 172, 40, 20}));
    // The label starts 5 to the right of the OK button, 436 + 76 + 5 = 517, level with its top.
    EXPECT_EQ(l.hintLabel, (PixelPoint{517, 308}));
}

TEST(ScreenLayout, At1024x768TheOkButtonSnapsToItsFaceSize) {
    const ScreenLayout l = computeScreenLayout(1024, 768, true, false);
    // 76 × 59 × 1.28 = 97 × 76, within 5 of the 100 × 78 face.
    EXPECT_EQ(l.okButton.width, 100);
    EXPECT_EQ(l.okButton.height, 78);
    EXPECT_EQ(l.clock, (PixelRect{543, 257, 128, 128}));
    // The clock's centre is 543 + 64 = 607. The button is centred there by its snapped width, so
    // half of 100 is taken off, not half of 97.
    EXPECT_EQ(l.okButton.left, 543 + 64 - 50);
    EXPECT_EQ(l.okButton.top, (257 + 128 + 479) / 2 - 39);
    // The skip button takes its own face size once the OK button has taken its.
    EXPECT_EQ(l.skipButton, (PixelRect{607 - 32, 220, 64, 27}));
}

struct OkCase {
    int screenW, screenH;
    int width, height;
};
class OkButtonSnapping : public testing::TestWithParam<OkCase> {};

// Width and height are compared separately because each side snaps by itself: a button may take
// the face height and keep its scaled width.
TEST_P(OkButtonSnapping, Size) {
    const OkCase& c = GetParam();
    const ScreenLayout l = computeScreenLayout(c.screenW, c.screenH, true, false);
    EXPECT_EQ(l.okButton.width, c.width);
    EXPECT_EQ(l.okButton.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, OkButtonSnapping,
                         testing::Values(OkCase{960, 720, 91, 71},    // u 1.2: neither rule applies
                                         OkCase{976, 732, 93, 72},    // u 1.22: 7 and 6 short, unchanged
                                         OkCase{992, 744, 94, 78},    // u 1.24: 73 is within 5, 94 is not
                                         OkCase{1000, 750, 100, 78},  // u 1.25: 95 is within 5
                                         OkCase{1920, 1200, 100, 78}, // u 2: far above, both capped
                                         OkCase{640, 480, 61, 47}));  // below base size

TEST(ScreenLayout, BottomStripHugsTheWindowBottom) {
    const ScreenLayout l = computeScreenLayout(1280, 1024, true, false);
    EXPECT_EQ(l.bottomStrip, (PixelRect{0, 1024 - 34, 1280, 34}));
    EXPECT_EQ(l.answerArea, (PixelRect{24, 43, 616, 930}));
    // The proportional window is only 960 high, so the strip ends there and not at the screen's
    // bottom edge of 1024.
    const ScreenLayout p = computeScreenLayout(1280, 1024, true, true);
    EXPECT_EQ(p.bottomStrip, (PixelRect{0, 960 - 32, 1280, 32}));
}

} // namespace
} // namespace zv
