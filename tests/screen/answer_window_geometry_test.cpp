/*
 * Checks how the answer windows are placed and how a click is matched to them. A scale, an answer
 * area, a window count and a kind give one geometry of left, width, top, height and step, from
 * which the rectangle of each window follows; a hit test then turns a point into the numbers of
 * the windows around it. Most expected values are the 800 × 600 measures multiplied by the scale
 * and rounded.
 */
#include "screen/answer_window_geometry.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(AnswerWindows, HitsNeedTheStrictInsideAndFindBothWindowsOnAnOverlap) {
    const std::vector<PixelRect> five = baseAnswerWindows(5);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0], (PixelRect{30, 30, 315, 103}));
    EXPECT_EQ(five[1].top, 131);
    // Window 1 spans 30 to 133 and window 2 begins at 131, as the step of 101 is 2 less than the
    // height of 103. Row 132 is therefore inside both, and both numbers come back in ascending
    // order.
    EXPECT_EQ(windowsAt(five, 100, 132), (std::vector<int>{1, 2}));
    EXPECT_EQ(windowsAt(five, 100, 80), (std::vector<int>{1}));
    EXPECT_TRUE(windowsAt(five, 30, 80).empty()) << "the edge is outside";
    EXPECT_TRUE(windowsAt(five, 100, 30).empty());
    EXPECT_TRUE(windowsAt(five, 360, 80).empty());
    // With four windows the first ends at 30 + 120 = 150 and the second starts at 30 + 130 = 160,
    // so row 155 belongs to neither.
    EXPECT_EQ(windowsAt(baseAnswerWindows(4), 100, 155), std::vector<int>{}) << "four windows leave gaps";
    EXPECT_TRUE(baseAnswerWindows(0).empty());
    EXPECT_TRUE(baseAnswerWindows(8).empty());
}

TEST(AnswerWindows, TableRowsAtScale) {
    const ScreenLayout l = computeScreenLayout(1024, 768, true, false);
    const AnswerWindowGeometry none;
    const auto g3 = answerWindowGeometry(l.scale, l.answerArea, 3, AnswerWindowKind::Ordinary, 0, none);
    // At scale 1.28 the left edge is 30 × 1.28 = 38.4, so 38, and the height 140 × 1.28 = 179.2,
    // so 179. The width is what remains of the 493 wide area after both margins: 493 - 38 - 51 =
    // 404.
    EXPECT_EQ(g3, (AnswerWindowGeometry{38, 493 - 38 - 51, 38, 179, 224}));
    EXPECT_EQ(g3.window(3), (PixelRect{38, 38 + 2 * 224, 404, 179}));
    const auto base = baseScreenLayout();
    // Each row holds top, height and step for 1 to 7 windows; left and width stay 30 and 315. From
    // five windows on the step is smaller than the height, so neighbours overlap by 2.
    const int rows[7][3] = {{95, 250, 230}, {65, 170, 230}, {30, 140, 175}, {30, 120, 130},
                            {30, 103, 101}, {25, 87, 85},   {25, 75, 73}};
    for (int n = 1; n <= 7; ++n) {
        const auto g =
            answerWindowGeometry(base.scale, base.answerArea, n, AnswerWindowKind::Ordinary, 0, none);
        EXPECT_EQ(g, (AnswerWindowGeometry{30, 315, rows[n - 1][0], rows[n - 1][1], rows[n - 1][2]})) << n;
    }
}

TEST(AnswerWindows, WindowsInWindowPixelsAndHitTesting) {
    const ScreenLayout l = computeScreenLayout(1024, 768, true, false);
    const auto g = answerWindowGeometry(l.scale, l.answerArea, 3, AnswerWindowKind::Ordinary, 0, {});
    // Given the answer area, the rectangle is shifted by the area's corner (19, 32); without it,
    // coordinates are relative to the area.
    EXPECT_EQ(g.window(2, l.answerArea), (PixelRect{19 + 38, 32 + 38 + 224, 404, 179}));
    const std::vector<PixelRect> three = g.windows(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1], g.window(2));
    EXPECT_EQ(windowsAt(three, 39, 39), std::vector<int>{1});
    EXPECT_TRUE(windowsAt(three, 38, 39).empty()) << "the edge is outside";
    EXPECT_EQ(windowsAt(three, 38 + 403, 38 + 178), std::vector<int>{1}); // the last pixel inside
    EXPECT_TRUE(windowsAt(three, 38 + 404, 39).empty());                  // right of the windows
    EXPECT_TRUE(windowsAt(three, 100, 38 + 200).empty()); // in the gap between windows 1 and 2
    EXPECT_EQ(windowsAt(three, 100, 38 + 449), std::vector<int>{3});
    EXPECT_TRUE(windowsAt(g.windows(2), 100, 38 + 449).empty()); // only two windows are shown
}

TEST(AnswerWindows, OtherCountsKeepThePreviousGeometry) {
    const auto base = baseScreenLayout();
    // Five different values, so that a field reset or swapped on the way through would show.
    const AnswerWindowGeometry previous{1, 2, 3, 4, 5};
    for (int n : {0, 8, -1})
        EXPECT_EQ(
            answerWindowGeometry(base.scale, base.answerArea, n, AnswerWindowKind::Ordinary, 0, previous),
            previous);
}

TEST(AnswerWindows, CompletionHeightFollowsTheTextLength) {
    const auto base = baseScreenLayout();
    const AnswerWindowGeometry none;
    auto shortText =
        answerWindowGeometry(base.scale, base.answerArea, 1, AnswerWindowKind::Completion, 249, none);
    auto longText =
        answerWindowGeometry(base.scale, base.answerArea, 1, AnswerWindowKind::Completion, 250, none);
    EXPECT_EQ(shortText.top, 35);
    EXPECT_EQ(shortText.height, 330);
    EXPECT_EQ(longText.height, 500);
    EXPECT_EQ(longText.width, 315);
}

TEST(AnswerWindows, RestorationIsCentredAndProportional) {
    const AnswerWindowGeometry none;
    const ScreenLayout wide = computeScreenLayout(1920, 1080, true, false); // sx 2.4, sy 1.8, u 1.8
    auto g = answerWindowGeometry(wide.scale, wide.answerArea, 1, AnswerWindowKind::Restoration, 0, none);
    // Width follows u while the area follows sx: 385 × 1.8 = 693 inside 385 × 2.4 = 924. The spare
    // 231 is halved to 115 on the left.
    EXPECT_EQ(g.width, 693);
    EXPECT_EQ(g.top, 45);
    EXPECT_EQ(g.height, 558);
    EXPECT_EQ(g.left, (924 - 693) / 2);
    // On a tall screen the proportional width exceeds the scaled area: the margin becomes 0.
    const ScreenLayout tall = computeScreenLayout(800, 1200, true, false); // sx 1, sy 2, u 1
    ScreenScale s = tall.scale;
    // The layout gives u 1 here, so it is raised by hand: 385 × 1.2 = 462 is wider than the area
    // of 385, and centring alone would give a negative left edge.
    s.u = 1.2;
    g = answerWindowGeometry(s, tall.answerArea, 1, AnswerWindowKind::Restoration, 0, none);
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.width, 462);
}

} // namespace
} // namespace zv
