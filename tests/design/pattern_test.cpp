#include "design/pattern.h"

#include "platform/random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace zv {
namespace {

// Draws lo + 5 every time and counts the draws.
class FixedRandom : public Random {
public:
    int uniform(int lo, int hi) override {
        ++draws;
        EXPECT_LE(lo + 5, hi);
        return lo + 5;
    }
    int draws = 0;
};

constexpr Rgb kA{200, 100, 50};
constexpr Rgb kB{0, 20, 250};

QImage paint(int style, bool textured, Random& random) {
    QImage canvas(100, 80, QImage::Format_RGB32);
    paintPattern(canvas, kA, kB, style, textured, random);
    return canvas;
}

struct PixelCase {
    int style;
    int x, y;
    int r, g, b;
};

class TexturedPattern : public testing::TestWithParam<PixelCase> {};

TEST_P(TexturedPattern, PixelAtChosenPoint) {
    const PixelCase& c = GetParam();
    FixedRandom random;
    const QImage image = paint(c.style, true, random);
    EXPECT_EQ(image.pixel(c.x, c.y), qRgb(c.r, c.g, c.b))
        << "style " << c.style << " at " << c.x << "," << c.y;
}

// W = 100, H = 80; the gradient at y = 40 is (100, 60, 150).
INSTANTIATE_TEST_SUITE_P(
    Styles, TexturedPattern,
    testing::Values(
        // 1: red rises by 512/W, negated outside the left quarter except right of the middle; noisy green.
        PixelCase{1, 10, 40, 51, 105, 255}, PixelCase{1, 40, 40, 52, 105, 255},
        PixelCase{1, 60, 40, 51, 105, 255}, PixelCase{1, 90, 40, 52, 105, 255},
        // 2: the gradient with noisy blue.
        PixelCase{2, 30, 40, 100, 60, 5},
        // 3: noisy red, full green, blue by the longer side.
        PixelCase{3, 70, 40, 5, 255, 102},
        // 4: red by rows, bright band in the middle, green noise below zero wraps.
        PixelCase{4, 20, 10, 63, 165, 255}, PixelCase{4, 20, 70, 66, 165, 255},
        PixelCase{4, 20, 44, 255, 165, 255}, PixelCase{4, 20, 46, 255 & -(46 * 510 / 80), 165, 255},
        // 5: red falls to the right, blue wraps below zero from the third row.
        PixelCase{5, 30, 40, 140, 60, 246}, PixelCase{5, 30, 2, 140, 100 - 2 * 80 / 80, 0},
        // 6: red and blue across the width, scaled by the height.
        PixelCase{6, 30, 40, 125, 60, 125},
        // 7: full red and blue; green by columns with its middle band.
        PixelCase{7, 50, 40, 255, 255, 255}, PixelCase{7, 10, 40, 255, 51, 255},
        PixelCase{7, 30, 0, 255, 153, 255}, PixelCase{7, 60, 40, 255, 254, 255},
        PixelCase{7, 90, 40, 255, 53, 255}));

TEST(PlainPattern, EveryStyleIsTheVerticalGradient) {
    for (int style = 1; style <= 7; ++style) {
        FixedRandom random;
        const QImage image = paint(style, false, random);
        EXPECT_EQ(image.pixel(0, 0), qRgb(200, 100, 50)) << style;
        EXPECT_EQ(image.pixel(77, 40), qRgb(100, 60, 150)) << style;
        EXPECT_EQ(image.pixel(5, 79), qRgb(200 - 79 * 200 / 80, 100 - 79 * 80 / 80, 50 + 79 * 200 / 80))
            << style;
        EXPECT_EQ(random.draws, 0) << style;
    }
}

TEST(TexturedPattern, NoiseComesFromTheProgramsGenerator) {
    for (int style : {1, 2, 3, 4}) {
        FixedRandom fixed;
        paint(style, true, fixed);
        EXPECT_EQ(fixed.draws, 100 * 80) << style;
        Random a(7), b(8);
        EXPECT_NE(paint(style, true, a), paint(style, true, b)) << style;
        Random c(7), d(7);
        EXPECT_EQ(paint(style, true, c), paint(style, true, d)) << style;
    }
    for (int style : {5, 6, 7}) {
        FixedRandom fixed;
        paint(style, true, fixed);
        EXPECT_EQ(fixed.draws, 0) << style;
    }
}

TEST(PatternPicture, SizeAndEmptyCanvas) {
    Random random;
    EXPECT_EQ(patternPicture(30, 20, {3, kA, kB, true}, random).size(), QSize(30, 20));
    EXPECT_TRUE(patternPicture(0, 20, {3, kA, kB, true}, random).isNull());
    QImage empty;
    paintPattern(empty, kA, kB, 1, true, random); // nothing to paint, nothing breaks
    EXPECT_TRUE(empty.isNull());
}

TEST(PatternPicture, DrawsChanceExactlyWhenItSaysSo) {
    for (int style = 0; style <= 8; ++style)
        for (bool textured : {false, true}) {
            FixedRandom fixed;
            paint(style, textured, fixed);
            EXPECT_EQ(patternDrawsChance({style, kA, kB, textured}), fixed.draws > 0) << style << textured;
        }
}

// Made a row at a time, in any order and more than once, a pattern without noise has the whole
// picture's rows: every theme's strip and each style without noise, plain and textured, at sizes where
// the column and row rules reach their ends.
TEST(PatternRows, EachRowIsTheWholePatternsLine) {
    std::vector<PatternRecipe> recipes;
    for (const ColourTheme& theme : colourThemes())
        recipes.push_back(theme.strip);
    for (int style = 0; style <= 7; ++style)
        for (bool textured : {false, true})
            if (!patternDrawsChance({style, kA, kB, textured}))
                recipes.push_back({style, kA, kB, textured});
    for (const PatternRecipe& recipe : recipes) {
        ASSERT_FALSE(patternDrawsChance(recipe)) << recipe.style;
        for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(100, 80), QSize(3, 50), QSize(5760, 12)}) {
            Random random;
            const QImage whole = patternPicture(size.width(), size.height(), recipe, random);
            PatternRows rows(size.width(), size.height(), recipe);
            ASSERT_EQ(rows.width(), size.width());
            ASSERT_EQ(rows.height(), size.height());
            const int h = size.height();
            // Down, up, and the composer's order: row 3y, then 3y + 2, the first again.
            std::vector<int> order;
            for (int y = 0; y < h; ++y)
                order.push_back(y);
            for (int y = h - 1; y >= 0; --y)
                order.push_back(y);
            for (int y = 0; y + 2 < h; y += 3)
                order.insert(order.end(), {y, y + 2, y, y + 2});
            for (int y : order) {
                const QRgb* row = rows.row(y);
                ASSERT_NE(row, nullptr);
                const auto* line = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
                ASSERT_TRUE(std::equal(line, line + size.width(), row))
                    << "style " << recipe.style << " textured " << recipe.textured << " size " << size.width()
                    << "x" << h << " row " << y;
            }
            // Two rows asked for in turn both stay as they were made.
            if (h >= 3) {
                const QRgb* first = rows.row(0);
                const QRgb* third = rows.row(2);
                EXPECT_TRUE(std::equal(first, first + size.width(),
                                       reinterpret_cast<const QRgb*>(whole.constScanLine(0))));
                EXPECT_TRUE(std::equal(third, third + size.width(),
                                       reinterpret_cast<const QRgb*>(whole.constScanLine(2))));
            }
        }
    }
}

TEST(PatternRows, NoRowOutsideThePattern) {
    PatternRows rows(10, 4, {5, kA, kB, true});
    EXPECT_EQ(rows.row(-1), nullptr);
    EXPECT_EQ(rows.row(4), nullptr);
    PatternRows empty(0, 4, {5, kA, kB, true});
    EXPECT_EQ(empty.row(0), nullptr);
}

} // namespace
} // namespace zv
