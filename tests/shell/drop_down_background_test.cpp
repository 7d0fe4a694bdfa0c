/*
 * Renders theme backgrounds into images and compares chosen pixels with colours worked out from
 * integer arithmetic. Each test builds its own seeded Random, so no test depends on the draws of
 * another. The theme name goes in as CP1251 bytes and selects the pattern, and the frame lies over
 * it, so pattern samples are taken clear of the edges.
 */
#include "shell/drop_down_background.h"

#include "platform/cp1251.h"
#include "platform/random.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// QColor equality includes alpha, so an expected colour given as three components also requires an
// opaque pixel.
QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

TEST(DropDownBackground, PlainThemesAreAVerticalGradientWithTruncatedSteps) {
    Random random(1);
    const QImage image = dropDownBackground(utf8ToCp1251("Гарбуз"), 100, 100, kFrameColour, random);
    // T (240, 192, 64), B (200, 200, 128): at row 5 the green step -40 / 100 truncates to 0 and the
    // blue step -320 / 100 to -3.
    EXPECT_EQ(at(image, 50, 5), QColor(238, 192, 67));
    // Truncation again: red 240 - 38 = 202, green 192 + 7 = 199, blue 64 + 62 = 126. Rounding to
    // nearest would give 201 and 200 for red and green.
    EXPECT_EQ(at(image, 50, 97), QColor(202, 199, 126));
}

TEST(DropDownBackground, HasATwoPixelFrame) {
    Random random(1);
    const QImage image = dropDownBackground(utf8ToCp1251("Ялиця"), 60, 40, kFrameColour, random);
    EXPECT_EQ(at(image, 1, 20), QColor(96, 96, 96));
    EXPECT_EQ(at(image, 30, 1), QColor(96, 96, 96));
    EXPECT_NE(at(image, 30, 20), QColor(96, 96, 96));
}

TEST(DropDownBackground, SeaThemeRedIsATriangleWaveAcrossTheWidth) {
    Random random(1);
    const QImage image = dropDownBackground(utf8ToCp1251("Морська"), 100, 50, kFrameColour, random);
    // Out-of-range reds wrap instead of being clamped: -153 + 256 = 103 and 307 - 256 = 51.
    EXPECT_EQ(at(image, 10, 20), QColor(51, 192, 255));
    EXPECT_EQ(at(image, 30, 20), QColor(103, 192, 255)); // -153 kept modulo 256
    EXPECT_EQ(at(image, 60, 20), QColor(51, 192, 255));  // 307 modulo 256
}

TEST(DropDownBackground, SlateThemeHasNoisyGreenAndABrightMiddleBand) {
    Random random(3);
    const QImage image = dropDownBackground(utf8ToCp1251("Сланець"), 80, 100, kFrameColour, random);
    for (int x = 3; x < 77; x += 7) {
        // The noise is checked as a range, so the result does not hang on the exact numbers that
        // seed 3 yields.
        EXPECT_GE(at(image, x, 30).green(), 200);
        EXPECT_LE(at(image, x, 30).green(), 219);
        EXPECT_EQ(at(image, x, 52).red(), 255);
    }
    EXPECT_EQ(at(image, 10, 20).red(), 102);
}

TEST(DropDownBackground, SpringThemeRunsAcrossTheWidthWithBandedBlue) {
    Random random(1);
    // Width and height differ to show the divisor: at x = 10, 10 × 200 / 50 = 40 leaves red 160,
    // whereas dividing by the width would leave 180.
    const QImage image = dropDownBackground(utf8ToCp1251("Весна"), 100, 50, kFrameColour, random);
    // red 200 - x (200 - 0) / H; blue 0 on rows 0 to 2, then (y / 3) × 255 modulo 256.
    EXPECT_EQ(at(image, 10, 2).red(), 160);
    EXPECT_EQ(at(image, 10, 2).blue(), 0);
    EXPECT_EQ(at(image, 10, 7).blue(), 254); // 2 × 255 = 510, modulo 256
}

TEST(DropDownBackground, TransparentKeepsWhatIsUnderneath) {
    Random random(1);
    QImage under(40, 30, QImage::Format_RGB32);
    under.fill(QColor(10, 20, 30));
    const QImage image = dropDownBackground(utf8ToCp1251("Прозорий"), 40, 30, kFrameColour, random, under);
    EXPECT_EQ(at(image, 20, 15), QColor(10, 20, 30));
    EXPECT_EQ(at(image, 1, 15), QColor(96, 96, 96));
}

} // namespace
} // namespace zv
