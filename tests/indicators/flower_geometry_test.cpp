/*
 * Checks how a task count and a screen scale become the flower's radius, petal centres, hit radius
 * and outlines, and how a click is matched to a petal or to the mode icon. The geometry is held in
 * threefold pixels, three to one panel pixel, while the hit functions take panel pixels, so the
 * tests multiply or divide by 3 between the two. Petal numbers start at 1, and 0 means no petal.
 */
#include "indicators/flower_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;
const ScreenScale kBase{};
const ScreenScale k1024{1.28, 1.28, 1.28};

// The pairs hold both ends of each band, such as 10 and 15 for radius 50, so a limit moved by one
// task fails.
TEST(FlowerGeometry, BaseRadiusFollowsTheNumberOfTasks) {
    const std::pair<int, int> cases[] = {{1, 45},  {9, 45},  {10, 50}, {15, 50}, {16, 55},
                                         {31, 55}, {32, 60}, {40, 60}, {41, 65}, {50, 65}};
    for (auto [n, r] : cases)
        EXPECT_EQ(flowerBaseRadius(n), r) << n;
}

TEST(FlowerGeometry, RadiusIsRoundedByItselfThenTripled) {
    // 65 × 1.28 = 83.2 → 83, tripled; 45 × 1.28 = 57.6 → 58.
    EXPECT_EQ(flowerGeometry(50, k1024).radius, 249);
    EXPECT_EQ(flowerGeometry(5, k1024).radius, 174);
    const FlowerGeometry g = flowerGeometry(8, kBase);
    EXPECT_EQ(g.radius, 135);
    EXPECT_EQ(g.discRadius, 108);
    // sin(π/8) × 135 = 51.7, so 52. This is half the distance between neighbouring petal centres,
    // so the petal circles just touch.
    EXPECT_EQ(g.petalRadius, roundHalfEven(std::sin(kPi / 8) * 135));
    EXPECT_DOUBLE_EQ(g.cx, 450.0);
    EXPECT_DOUBLE_EQ(g.cy, 264.0);
}

TEST(FlowerGeometry, PetalOneLiesJustClockwiseOfThreeOClock) {
    const FlowerGeometry g = flowerGeometry(4, kBase);
    // ASSERT stops the test here, because the indexing below would read past the end of a shorter
    // list.
    ASSERT_EQ(g.petalPoints.size(), 4u);
    // a/2 = 45°: below and right of the centre (y grows downwards); then clockwise.
    const double r = 135 / std::sqrt(2.0);
    EXPECT_EQ(g.petalPoints[0], (PixelPoint{roundHalfEven(450 + r), roundHalfEven(264 + r)}));
    EXPECT_EQ(g.petalPoints[1], (PixelPoint{roundHalfEven(450 - r), roundHalfEven(264 + r)}));
    EXPECT_EQ(g.petalPoints[2], (PixelPoint{roundHalfEven(450 - r), roundHalfEven(264 - r)}));
    EXPECT_EQ(g.petalPoints[3], (PixelPoint{roundHalfEven(450 + r), roundHalfEven(264 - r)}));
    EXPECT_EQ(g.outlines.size(), 5u); // n + 1, the last repeating the first
    EXPECT_EQ(g.outlines[4].front(), g.outlines[0].front());
}

TEST(FlowerGeometry, PetalAtFindsThePetalUnderAPanelPoint) {
    const FlowerGeometry g = flowerGeometry(4, kBase);
    // Panel pixels: the centre is (150, 88), petals at radius 45.
    EXPECT_EQ(petalAt(g, 150 + 32, 88 + 32), 1);
    EXPECT_EQ(petalAt(g, 150 - 32, 88 + 32), 2);
    EXPECT_EQ(petalAt(g, 150 - 32, 88 - 32), 3);
    EXPECT_EQ(petalAt(g, 150 + 32, 88 - 32), 4);
    EXPECT_EQ(petalAt(g, 150, 88), 0); // the centre is no petal
    EXPECT_EQ(petalAt(g, 10, 10), 0);  // far outside
}

TEST(FlowerGeometry, WhereTwoPetalsOverlapTheLargerNumberWins) {
    // Filled by hand to force an overlap: two centres 6 apart with a hit radius of 10, where
    // computed petals would only touch.
    FlowerGeometry g;
    g.petalPoints = {{300, 300}, {306, 300}, {600, 600}};
    g.hitRadius = 10;
    EXPECT_EQ(petalAt(g, 101, 100), 2); // (303, 300): 3 from both
    EXPECT_EQ(petalAt(g, 99, 100), 2);  // (297, 300): 3 and 9, both inside
    EXPECT_EQ(petalAt(g, 98, 100), 1);  // (294, 300): 6 and 12
    EXPECT_EQ(petalAt(g, 100, 103), 1); // (300, 309): 9 from petal 1, 10.8 (rounded 11) from petal 2
    EXPECT_EQ(petalAt(g, 100, 104), 0); // (300, 312): 12 and 13.4
}

TEST(FlowerGeometry, HitRadiusIsSinPiOverNTimesR) {
    const FlowerGeometry g = flowerGeometry(50, kBase);
    EXPECT_EQ(g.hitRadius, roundHalfEven(std::sin(kPi / 50) * 195));
    // A point just inside petal 1's hit circle and one just outside.
    const PixelPoint p = g.petalPoints[0];
    // Dividing by 3 drops up to 2 threefold pixels on each axis, at most 2.8 in all, well within
    // the hit radius of 12.
    EXPECT_EQ(petalAt(g, p.left / 3, p.top / 3), 1);
}

// sin(π/1) is 0, so the usual hit radius would vanish for one task; the whole circle of radius 135
// counts instead. 40 panel pixels are 120, inside; 50 are 150, outside.
TEST(FlowerGeometry, ASingleTaskIsAFullCircleHitAnywhereInside) {
    const FlowerGeometry g = flowerGeometry(1, kBase);
    EXPECT_EQ(g.petalPoints.size(), 1u);
    EXPECT_EQ(petalAt(g, 150 + 40, 88), 1);
    EXPECT_EQ(petalAt(g, 150 - 40, 88 + 10), 1);
    EXPECT_EQ(petalAt(g, 150 + 50, 88), 0);
}

TEST(FlowerGeometry, NoTasksNoPetals) {
    const FlowerGeometry g = flowerGeometry(0, kBase);
    EXPECT_TRUE(g.petalPoints.empty());
    EXPECT_EQ(petalAt(g, 150, 88), 0);
}

TEST(FlowerGeometry, ModeIconTakesClicksInsideItsRectangleOnly) {
    EXPECT_TRUE(modeIconHit(kBase, 40, 135));
    EXPECT_TRUE(modeIconHit(kBase, 21, 116));
    EXPECT_FALSE(modeIconHit(kBase, 20, 135)); // bounds excluded
    EXPECT_FALSE(modeIconHit(kBase, 60, 135));
    EXPECT_FALSE(modeIconHit(kBase, 40, 155));
    // Scaled: 20 × 1.28 = 25.6 … 76.8; 115 × 1.28 = 147.2 … 198.4.
    EXPECT_TRUE(modeIconHit(k1024, 26, 148));
    // The bounds are compared unrounded: with 25.6 rounded to 26, the hit at x = 26 above would be
    // lost.
    EXPECT_FALSE(modeIconHit(k1024, 25, 148));
    EXPECT_TRUE(modeIconHit(k1024, 76, 198));
    EXPECT_FALSE(modeIconHit(k1024, 77, 198));
    const FlowerGeometry g = flowerGeometry(10, k1024);
    EXPECT_EQ(diagramHitAt(g, k1024, 51, 173), (DiagramHit{0, true}));
    EXPECT_EQ(diagramHitAt(g, k1024, 5, 5), (DiagramHit{0, false}));
    // Index 6 is petal 7, as petals are numbered from 1.
    const PixelPoint p = g.petalPoints[6];
    EXPECT_EQ(diagramHitAt(g, k1024, p.left / 3, p.top / 3), (DiagramHit{7, false}));
    EXPECT_EQ(modeIconCentre(k1024), (PixelPoint{51, 173}));
    EXPECT_EQ(modeIconBackgroundRect(k1024), (PixelRect{23, 143, 58, 58}));
}

} // namespace
} // namespace zv
