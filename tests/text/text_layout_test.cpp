/*
 * Lays out marked-up texts with layoutText and compares the resulting operations with positions
 * worked out by hand; nothing is painted. lay() converts the text, runs the layout and returns
 * both, then glyphs(), lines() and drawnChars() pick out the part of the list a test looks at.
 * Expected positions are written in terms of the cell size g taken from the result itself, using
 * integer division, so the order of multiplying and dividing matters. The last tests turn to
 * limits: wrapping, shrinking, the number of gaps and groups, and arbitrary bytes.
 */
#include "text/text_layout.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zv {
namespace {

// Texts are written here in UTF-8 and handed to the engine as the Windows-1251 bytes of a test file.
struct Laid {
    std::string bytes;
    TextLayout layout;
    // The cell is the unit of the expected positions: an ordinary character advances by one, text
    // starts one cell from the left edge, and a plain line is two cells high.
    int g() const { return layout.cellSize; }
    int s() const { return layout.fontSize; }
};

// With the default box and largest size, a short text keeps size 64 and thus a cell of 48, which
// many tests rely on.
Laid lay(std::string_view utf8, int w = 600, int h = 400, int maxSize = 64, bool bold = false,
         bool draw = true, std::vector<std::string> gaps = {}) {
    Laid l;
    // A Cyrillic letter or ¶ takes two bytes in UTF-8 but one here, so the glyph counts below
    // equal the numbers of characters.
    l.bytes = utf8ToCp1251(utf8);
    TextLayoutRequest r;
    r.text = l.bytes;
    r.width = w;
    r.height = h;
    r.maxSize = maxSize;
    r.bold = bold;
    r.draw = draw;
    r.gapTexts = std::move(gaps);
    l.layout = layoutText(r);
    return l;
}

// Keeps the order of the list, which is the drawing order and can differ from the reading order,
// as in a fraction with a short first part.
std::vector<GlyphOp> glyphs(const TextLayout& l) {
    std::vector<GlyphOp> out;
    for (const auto& op : l.ops)
        if (const auto* g = std::get_if<GlyphOp>(&op))
            out.push_back(*g);
    return out;
}

// Straight lines only; curves are PolylineOp or ArcOp, and tests look for those themselves.
std::vector<LineOp> lines(const TextLayout& l) {
    std::vector<LineOp> out;
    for (const auto& op : l.ops)
        if (const auto* g = std::get_if<LineOp>(&op))
            out.push_back(*g);
    return out;
}

// Reads each byte as Windows-1251 whatever its face, so a glyph of the Symbol face would show up
// as the letter with the same code.
std::string drawnChars(const TextLayout& l) {
    std::string s;
    for (const auto& g : glyphs(l))
        s += static_cast<char>(g.byte);
    return cp1251ToUtf8(s);
}

// The expected glyph of unstyled text: the normal face with the three style flags off.
GlyphOp plain(unsigned char c, int size, int x, int y) {
    return GlyphOp{TextFace::CourierNew, c, size, false, false, false, x, y};
}

// Top of the first line for line factor `lf`: 1 for plain text, 2 when a fraction or integral
// makes lines taller. With g = 48 this gives 24 and 64.
int topOfFirstLine(int g, int lf) {
    return lf == 1 ? g - g / 2 : (g - g / 3) * lf;
}

TEST(TextLayout, EmptyTextDrawsNothingAndReturnsTheCellOfTheLargestSize) {
    const Laid l = lay("");
    EXPECT_EQ(l.g(), 48); // 64 − 64/4
    EXPECT_TRUE(l.layout.ops.empty());
    EXPECT_TRUE(l.layout.fits);
}

TEST(TextLayout, LineBreakAtTheStartOrTwiceGivesNoEmptyLine) {
    const Laid l = lay("¶a¶¶b");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 1);
    // The letters are exactly one line pitch, 2g, apart: with g = 48, a is at 24 and b at 120.
    // Neither the leading ¶ nor the doubled one adds to that.
    EXPECT_EQ(glyphs(l.layout), (std::vector{plain('a', 64, g, y0), plain('b', 64, g, y0 + 2 * g)}));
}

TEST(TextLayout, SuperscriptIsRaisedByAFifthOfTheCellAndDrawnSmaller) {
    const Laid l = lay("a]2[b");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 1);
    // With g = 48, 3g/5 is 28, so the script glyph has size 64 − 28 = 36 and its cell is 48 − 18 =
    // 30. The b therefore starts at 96 + 30 = 126.
    const int script = g - 2 * (3 * g / 5) / 3; // the cell of a script character
    EXPECT_EQ(glyphs(l.layout),
              (std::vector{plain('a', 64, g, y0), plain('2', 64 - 3 * g / 5, 2 * g, y0 - g / 5),
                           plain('b', 64, 2 * g + script, y0)}));
}

TEST(TextLayout, SubscriptGlyphTopIsThreeQuartersOfACellBelowTheLineTop) {
    // The order of the brackets decides: `[2]` lowers the run, while `]2[` raises it.
    const Laid l = lay("H[2]O");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 1);
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(gl.size(), 3u);
    EXPECT_EQ(gl[1], plain('2', 64 - 3 * g / 5, 2 * g, y0 + g - g / 4));
    // The closing bracket brings the following character back to the normal line top.
    EXPECT_EQ(gl[2].y, y0);
}

TEST(TextLayout, TildeStandsTheNextScriptRunUnderThePreviousOne) {
    const Laid l = lay("x]2[~[1]");
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(gl.size(), 3u);
    // After `~` the second run starts at the same x as the first instead of following it.
    EXPECT_EQ(gl[1].x, gl[2].x);
    EXPECT_LT(gl[1].y, gl[0].y);
    EXPECT_GT(gl[2].y, gl[0].y);
}

TEST(TextLayout, FractionStandsOneOverTheOtherWithItsBarAndDoublesTheLinePitch) {
    const Laid l = lay("{1\\2}¶x");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 2);
    // The parts of a construct start half a cell further right than plain text would, leaving room
    // at its left end.
    const int m = g + g / 2;
    EXPECT_EQ(glyphs(l.layout), (std::vector{plain('1', l.s(), m, y0 - g), plain('2', l.s(), m, y0 + g),
                                             plain('x', l.s(), g, y0 + 4 * g)}));
    // The bar is as wide as the wider part, here one cell, and 2 pixels thick only when the cell
    // is larger than 18.
    EXPECT_EQ(lines(l.layout),
              (std::vector{LineOp{{m, y0 + 5 * g / 6}, {m + g, y0 + 5 * g / 6}, g > 18 ? 2 : 1}}));
}

TEST(TextLayout, ShorterFirstPartIsDrawnAfterTheSecondCentredOverIt) {
    const Laid l = lay("{1\\234}");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 2);
    const int m = g + g / 2;
    // The wider part is drawn first, so the list does not follow the text.
    EXPECT_EQ(drawnChars(l.layout), "2341");
    const auto gl = glyphs(l.layout);
    EXPECT_EQ(gl[0].y, y0 + g);
    // Centring shifts the shorter part by half the difference in width: (3 − 1) / 2 = 1 cell.
    EXPECT_EQ(gl[3], plain('1', l.s(), m + g, y0 - g));
}

TEST(TextLayout, DoubleArrowUnderAFormula) {
    // A second part consisting only of `=` is no denominator but asks for the double arrow, so no
    // glyph is drawn for it.
    const Laid l = lay("{H2O\\=}");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 2);
    const int m = g + g / 2;
    const int n = m + 3 * g;
    EXPECT_EQ(drawnChars(l.layout), "H2O");
    EXPECT_EQ(glyphs(l.layout)[0].y, y0 - g);
    const int p = g > 18 ? 2 : 1;
    const int yb = y0 + 5 * g / 6;
    const int yb2 = y0 + 5 * g / 4;
    // First the upper shaft, pointing right, with its two head strokes, then the lower shaft,
    // drawn from right to left, with its head at the left end.
    EXPECT_EQ(lines(l.layout), (std::vector<LineOp>{{{m, yb}, {n, yb}, p},
                                                    {{n, yb}, {n - g / 3, yb - g / 4}, p},
                                                    {{n, yb}, {n - g / 3, yb + g / 4}, p},
                                                    {{n, yb2}, {m, yb2}, p},
                                                    {{m, yb2}, {m + g / 3, yb2 + g / 4}, p},
                                                    {{m, yb2}, {m + g / 3, yb2 - g / 4}, p}}));
}

TEST(TextLayout, SingleArrowHasOneHeadAndNoSecondLine) {
    // A blank second part asks for the single arrow: one shaft and two head strokes.
    const Laid l = lay("{t\\ }");
    EXPECT_EQ(lines(l.layout).size(), 3u);
}

TEST(TextLayout, SystemOfEquationsGetsATallLeftBrace) {
    // `^` separates the two equations, where `\` would make a fraction.
    const Laid l = lay("{x+y=3^x-y=1}");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 2);
    const int m = g + g / 2;
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(gl.size(), 10u);
    EXPECT_EQ(gl[0], plain('x', l.s(), m, y0 - g));
    EXPECT_EQ(gl[5], plain('x', l.s(), m, y0 + g)); // left-aligned, not centred
    // The x of the brace's straight stretches, slightly left of where the equations begin.
    const int u = m + g / 6 - g / 3;
    // Two vertical stretches with a space between them, from 2g/3 to g + g/3 below the line top,
    // where the middle of the brace is left to the curves.
    EXPECT_EQ(lines(l.layout), (std::vector<LineOp>{{{u, y0 - g / 3}, {u, y0 + 2 * g / 3}, 1},
                                                    {{u, y0 + g + g / 3}, {u, y0 + 2 * g + g / 3 + 1}, 1}}));
    int curves = 0;
    for (const auto& op : l.layout.ops)
        if (const auto* p = std::get_if<PolylineOp>(&op)) {
            ++curves;
            EXPECT_GE(p->points.size(), 2u);
        }
    EXPECT_EQ(curves, 4);
    // The four curves close the list, so the first of them is fourth from the end. It starts
    // exactly where the upper stretch begins, which joins the two.
    const auto& top = std::get<PolylineOp>(l.layout.ops[l.layout.ops.size() - 4]);
    EXPECT_EQ(top.points.front(), (TextPoint{m + g / 6 - g / 3, y0 - g / 3})); // angle π: the left end
}

TEST(TextLayout, RootWithIndexAndSquareRootWithout) {
    // A digit right after the opening `#` is the index of the root.
    const Laid l = lay("#3x+1#");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 1);
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(gl.size(), 4u);
    EXPECT_EQ(gl[0], plain('3', 4 * g / 5, g + g / 2, y0 - (g <= 16 ? g / 3 : g / 5)));
    EXPECT_EQ(gl[1], plain('x', l.s(), 3 * g, y0)); // the index and its `#` take two blank cells
    const int a = g;
    // Two blank cells and the three of "x+1" after the start at g end at 6g, where the bar over
    // the root has to stop just short.
    const int b = 6 * g;
    const int hook = g > 16 ? 2 : 1;
    // Strokes in drawing order: the short lead-in, the way down, the long way up and the bar over
    // the content.
    EXPECT_EQ(lines(l.layout),
              (std::vector<LineOp>{{{a + 2 * g / 3, y0 + 27 * g / 28}, {a + g, y0 + 4 * g / 5}, hook},
                                   {{a + g, y0 + 4 * g / 5}, {a + 4 * g / 3, y0 + 3 * g / 2}, hook},
                                   {{a + 4 * g / 3, y0 + 3 * g / 2}, {a + 7 * g / 4, y0 - g / 15}, 1},
                                   {{a + 7 * g / 4, y0 - g / 15}, {b - g / 10, y0 - g / 15}, 1}}));
    // An index of 2 is a plain square root, so the digit is not drawn.
    EXPECT_EQ(drawnChars(lay("#2x#").layout), "x");
}

TEST(TextLayout, BackQuoteSymbolsComeFromTheSymbolFace) {
    const Laid l = lay("`a`b`р`г");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 1);
    ASSERT_EQ(g, 48);
    const int tall = g / 6 - 4; // g from 28 to 64
    const int other = g / 6 - 6;
    // With g = 48 the Greek letters get size 51 and rise by 4, and the ∞ gets 47 and rises by 2.
    // The last pair is no symbol: it gives ґ in the normal face at full size.
    EXPECT_EQ(glyphs(l.layout),
              (std::vector<GlyphOp>{{TextFace::Symbol, 0x61, g + 3, false, false, false, g, y0 - tall},
                                    {TextFace::Symbol, 0x62, g + 3, false, false, false, 2 * g, y0 - tall},
                                    {TextFace::Symbol, 0xA5, g - 1, false, false, false, 3 * g, y0 - other},
                                    {TextFace::CourierNew, 0xB4, 64, false, false, false, 4 * g, y0}}));
}

TEST(TextLayout, SymbolNudgesFollowTheCellSize) {
    // g = 19 (s = 25): α is raised by 19/6 + 0, a digit by 19/6 + 5 − 9, a comma by a whole cell more.
    const Laid l = lay("`a`1`,", 600, 400, 25);
    ASSERT_EQ(l.g(), 19);
    const int y0 = topOfFirstLine(19, 1);
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(gl.size(), 3u);
    EXPECT_EQ(gl[0].y, y0 - 3);
    // 3 + 5 − 9 is −1, so the digit ends up one pixel below the line top, while the comma rises by
    // 18.
    EXPECT_EQ(gl[1].y, y0 - (3 + 5 - 9));
    EXPECT_EQ(gl[2].y, y0 - (3 + 5 + 19 - 9));
    EXPECT_EQ(gl[1].size, 18);
    // The arrows are drawn smaller: → from м.
    EXPECT_EQ(glyphs(lay("`м", 600, 400, 25).layout)[0].size, 19 - 5);
    // Size 16 gives a cell of 12, and the arrow loses 3 here instead of 5.
    EXPECT_EQ(glyphs(lay("`м", 600, 400, 16).layout)[0].size, 12 - 3);
}

TEST(TextLayout, SymbolsInsideAFractionFollowTheirOwnPart) {
    // The first part is the shorter one and is drawn second: its symbol must still be its own.
    const auto gl = glyphs(lay("{`a\\`b`c}").layout);
    ASSERT_EQ(gl.size(), 3u);
    EXPECT_EQ(gl[0].byte, 'b');
    EXPECT_EQ(gl[1].byte, 'c');
    EXPECT_EQ(gl[2].byte, 'a');
}

TEST(TextLayout, BoldMarkerLastsForTheWord) {
    const auto gl = glyphs(lay("¤важливо слово").layout);
    // Seven letters and five: the space between the words ends the marker and draws no glyph
    // itself.
    ASSERT_EQ(gl.size(), 12u);
    for (std::size_t i = 0; i < gl.size(); ++i)
        EXPECT_EQ(gl[i].bold, i < 7) << i;
}

TEST(TextLayout, WithTheWholeTextBoldABoldWordTurnsBoldItalic) {
    const auto gl = glyphs(lay("¤a b ўc", 600, 400, 64, true).layout);
    ASSERT_EQ(gl.size(), 3u);
    EXPECT_TRUE(gl[0].bold && gl[0].italic);
    EXPECT_TRUE(gl[1].bold && !gl[1].italic);
    EXPECT_TRUE(gl[2].bold && !gl[2].italic && !gl[2].underline); // every other style: plain bold
}

TEST(TextLayout, MarkersTakeNoCellAndStackInTheirOrderOnly) {
    const Laid l = lay("¤ўџab");
    const int g = l.g();
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(gl.size(), 2u);
    EXPECT_EQ(gl[0], (GlyphOp{TextFace::CourierNew, 'a', 64, true, true, true, g, topOfFirstLine(g, 1)}));
    // Three markers precede the a, yet it stands at g and the b directly after it at 2g.
    EXPECT_EQ(gl[1].x, 2 * g);
    // Out of order the second marker is an ordinary character.
    EXPECT_EQ(drawnChars(lay("ў¤a").layout), "¤a");
    // A bracket right after a marker is a plain glyph, not a script.
    EXPECT_EQ(drawnChars(lay("¤[2]").layout), "[2");
}

TEST(TextLayout, AccentMarkersDrawOverTheirCharacter) {
    const Laid o = lay("Ўa");
    const int g = o.g();
    const int y0 = topOfFirstLine(g, 1);
    EXPECT_EQ(lines(o.layout), (std::vector<LineOp>{{{g, y0 + g / 6}, {2 * g, y0 + g / 6}, 1}}));
    const Laid s = lay("ќa");
    EXPECT_EQ(lines(s.layout),
              (std::vector<LineOp>{{{g + g / 2, y0 + g / 4}, {2 * g - g / 6, y0 - g / 6}, 2}}));
    const Laid a = lay("™AB");
    // The arc is second in the list, before the operations of the text are complete, so it is
    // fetched by position.
    const auto& arc = std::get<ArcOp>(a.layout.ops.at(1));
    const int yd = y0 + g - 2 * (g / 3);
    // With g = 48 the box spans x from 60 to 132, but the end point is at −60. It cannot lie on
    // the curve, so the two points give directions in which the arc starts and ends.
    EXPECT_EQ(arc,
              (ArcOp{g + g / 4, y0, g + 7 * g / 4, y0 + g, {g + 7 * g / 4, yd}, {g - 9 * g / 4, yd}, 2}));
}

TEST(TextLayout, ComparisonSignsGetTheirBar) {
    const Laid l = lay("x>=1");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 1);
    // The `=` after a comparison sign is taken up by it and becomes a bar instead of a glyph.
    EXPECT_EQ(drawnChars(l.layout), "x>1");
    const int after = 3 * g;
    // Two lines one pixel apart make the bar two pixels thick. It keeps a tenth of a cell free on
    // both sides of the sign.
    EXPECT_EQ(lines(l.layout),
              (std::vector<LineOp>{
                  {{after - 9 * g / 10, y0 + 3 * g / 2}, {after - g / 10, y0 + 3 * g / 2}, 1},
                  {{after - 9 * g / 10, y0 + 3 * g / 2 - 1}, {after - g / 10, y0 + 3 * g / 2 - 1}, 1}}));
    EXPECT_EQ(lines(lay("a<=").layout).size(), 2u); // a sign that ends the text keeps its bar
}

TEST(TextLayout, IntegralWithLimitsAndTheLineFactor) {
    const Laid l = lay("a$]2[~[0]x");
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 2);
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(drawnChars(l.layout), "a20x");
    // Both limits keep the usual script offsets, g/5 up and g − g/4 down, and are moved a further
    // 5g/4 away from the line to clear the integral.
    EXPECT_EQ(gl[1].y, y0 - (g / 5 + 5 * g / 4));
    EXPECT_EQ(gl[2].y, y0 + g + 5 * g / 4 - g / 4);
    EXPECT_EQ(gl[1].x, gl[2].x);
    EXPECT_EQ(gl[3].y, y0);
    // The stem runs down the middle of the integral's cell, which is the second one, and reaches
    // beyond the line at both ends.
    EXPECT_EQ(lines(l.layout).front(),
              (LineOp{{2 * g + g / 2, y0 - g / 4}, {2 * g + g / 2, y0 + 2 * g + g / 4 + 1}, g > 18 ? 2 : 1}));
    // A `$` followed by `_` and one at the very start do not make the lines taller.
    EXPECT_EQ(lay("$a").layout.cellSize, 48);
    EXPECT_EQ(glyphs(lay("a$_b").layout)[0].y, topOfFirstLine(48, 1));
}

TEST(TextLayout, LiteralBracketsAreGlyphs) {
    // A doubled bracket stands for one literal bracket, so no script starts here.
    EXPECT_EQ(drawnChars(lay("[[a]]").layout), "[a]");
}

TEST(TextLayout, WordsWrapAtSpacesOnly) {
    // Width 10 cells of 48: cells from x = g must end before width − g.
    const Laid l = lay("aaa bbb_ccc", 48 * 10, 400);
    const int g = l.g();
    ASSERT_EQ(g, 48);
    const auto gl = glyphs(l.layout);
    // The `_` holds its word together and takes part in the wrapping, but draws no glyph, so 9 are
    // left.
    ASSERT_EQ(gl.size(), 9u);
    EXPECT_EQ(gl[2].y, gl[0].y);
    EXPECT_EQ(gl[3], plain('b', 64, g, gl[0].y + 2 * g)); // "bbb_ccc" is one word
    EXPECT_EQ(gl[8].y, gl[3].y);
}

TEST(TextLayout, AWordWiderThanTheBoxLowersTheSize) {
    const std::string word = "абвгдеєжзиійклмнопрст"; // 21 letters
    const Laid l = lay(word, 500, 400);
    const int g = l.g();
    EXPECT_LT(g, 48);
    EXPECT_LT(21 * g, 500 - 2 * g); // fits at this size
    // Worked out: 21 letters at g = 21 need 441 of the 458 available, which fits. Size 28 gives
    // that cell, and size 29 gives 22, which needs 462 of 456.
    const int bigger = cellSizeOf(l.s() + 1);
    EXPECT_GE(21 * bigger, 500 - 2 * bigger); // and not one point larger
    const auto gl = glyphs(l.layout);
    ASSERT_EQ(gl.size(), 21u);
    EXPECT_EQ(gl.back().y, gl.front().y);
}

TEST(TextLayout, MeasuringBuildsNoListButFindsTheSameSize) {
    const std::string text = "Скільки буде {1\\2} + #3x# і `a?";
    const Laid drawn = lay(text, 300, 200);
    // The same text, box and largest size as before; only `draw` differs.
    const Laid measured = lay(text, 300, 200, 64, false, false);
    EXPECT_TRUE(measured.layout.ops.empty());
    EXPECT_EQ(measured.g(), drawn.g());
}

TEST(TextLayout, GapsGetFillerCellsAndRecordTheirPlace) {
    const Laid l = lay("a‹ b‹c", 800, 400, 64, false, true, {"abc", "de"});
    const int g = l.g();
    const int y0 = topOfFirstLine(g, 1);
    EXPECT_EQ(l.layout.gapsInUse, 2);
    EXPECT_EQ(l.layout.gaps.count, 2);
    EXPECT_EQ(l.layout.gaps.cellSize, g);
    EXPECT_EQ(l.layout.gaps.at[0], (TextPoint{2 * g, y0}));
    // Counted in cells: a at 1, the mark at 2, its filler for "abc" at 3 to 5, the space at 6, b
    // at 7 and the second mark at 8.
    EXPECT_EQ(l.layout.gaps.at[1], (TextPoint{(2 + 1 + 3 + 1 + 1) * g, y0}));
    EXPECT_EQ(glyphs(l.layout).back().x, 11 * g); // c after the second gap's two filler cells
}

TEST(TextLayout, GappedLinesGetExtraRoom) {
    // Mark, filler, space and a need 4 cells from x = 48 and would end at 240. That is not before
    // the limit 288 − 48 = 240, so the a wraps to a second line.
    const Laid l = lay("‹ a", 48 * 6, 600, 64, false, true, {"x"});
    const int g = l.g();
    ASSERT_EQ(g, 48);
    EXPECT_EQ(glyphs(l.layout).back().y, topOfFirstLine(g, 1) + 2 * g + 19); // round(48 × 0.4)
}

TEST(TextLayout, OnlyTheFirstTenGapsAreGaps) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "‹ ";
    // The wide box and the small size keep all marks on one line; otherwise the differences in x
    // below would mean nothing.
    const Laid l = lay(text, 2000, 2000, 20, false, true, std::vector<std::string>(12, "ab"));
    EXPECT_EQ(l.layout.gapsInUse, 10);
    EXPECT_EQ(l.layout.gaps.count, 10);
    std::string marks;
    for (int i = 0; i < 12; ++i)
        marks += "‹";
    EXPECT_EQ(drawnChars(l.layout), marks);
    const auto gl = glyphs(l.layout);
    const int g = l.g();
    EXPECT_EQ(gl[11].x - gl[10].x, 2 * g); // the eleventh gap got no filler
    // A real gap takes its mark, two filler cells for "ab" and the space: 4 cells to the next
    // mark.
    EXPECT_EQ(gl[10].x - gl[9].x, 4 * g);
}

TEST(TextLayout, OnlyTheFirstTwentyBraceGroupsAreConstructs) {
    std::string text;
    for (int i = 0; i < 21; ++i)
        text += "{1\\2}";
    const Laid l = lay(text, 4000, 400, 10);
    int bars = 0;
    // A fraction bar is the horizontal line here, so counting those counts the groups treated as
    // fractions.
    for (const auto& ln : lines(l.layout))
        bars += ln.from.y == ln.to.y;
    EXPECT_EQ(bars, 20);
    // The last group keeps its braces and backslash as ordinary glyphs.
    EXPECT_EQ(drawnChars(l.layout).substr(drawnChars(l.layout).size() - 5), "{1\\2}");
}

TEST(TextLayout, BraceGroupsWithoutSeparatorOrNestedAreOrdinaryText) {
    EXPECT_EQ(drawnChars(lay("{ab}").layout), "{ab}");
    EXPECT_EQ(drawnChars(lay("{a\\b").layout), "{a\\b");
    const Laid nested = lay("{a{1\\2}\\b}");
    // The inner group still becomes a fraction and loses its markup; only the outer one falls back
    // to plain characters.
    EXPECT_EQ(drawnChars(nested.layout), "{a12\\b}");
}

TEST(TextLayout, ATextThatFitsNowhereStopsAtTheSmallestSize) {
    const Laid l = lay("слово", 10, 10);
    EXPECT_EQ(l.s(), minTextFontSize);
    // The smallest size is still laid out, and `fits` tells the caller that the text does not go
    // into the box.
    EXPECT_FALSE(l.layout.fits);
    const Laid many = lay(std::string(3000, 'a') + " b", 100, 100);
    EXPECT_EQ(many.s(), minTextFontSize);
}

TEST(TextLayout, OversizedAndNonsenseSizesAreBounded) {
    // A request far above the limit is cut down to it, yet may still exceed the 64 used elsewhere.
    const int huge = lay("a", 600, 400, 100000).s();
    EXPECT_LE(huge, maxTextFontSize);
    EXPECT_GT(huge, 64);
    // Negative sizes and boxes without room all end at the smallest size instead of failing.
    EXPECT_EQ(lay("a", 600, 400, -5).s(), minTextFontSize);
    EXPECT_EQ(lay("a", 0, 0).s(), minTextFontSize);
    EXPECT_EQ(lay("a", -100, 50).s(), minTextFontSize);
}

TEST(TextLayout, HostileTextsEndAndStayBounded) {
    // Arbitrary bytes, rich in markup characters, at several box sizes: every layout ends, every glyph has
    // a size, and a measuring call agrees with its drawing call.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::string alphabet = utf8ToCp1251("[]{}\\^#$~`_ ¶¤ўџЎ™ќ‹<>=ab1г");
    for (int round = 0; round < 400; ++round) {
        std::string t;
        const int n = static_cast<int>(next() % 80);
        // One byte in four is arbitrary and the others come from the markup characters, so that
        // constructs open, close and break off often.
        for (int i = 0; i < n; ++i)
            t += next() % 4 == 0 ? static_cast<char>(next() % 256) : alphabet[next() % alphabet.size()];
        TextLayoutRequest r;
        r.text = t;
        r.width = 20 + static_cast<int>(next() % 500);
        r.height = 10 + static_cast<int>(next() % 300);
        r.bold = next() % 2;
        // The empty entry tests a gap that has no text to make room for.
        r.gapTexts = {"abc", "", "d"};
        const TextLayout drawn = layoutText(r);
        // Only this field changes between the two calls, so a difference in cell size comes from
        // drawing against measuring.
        r.draw = false;
        const TextLayout measured = layoutText(r);
        EXPECT_LE(drawn.cellSize, measured.cellSize); // a drawing pass may only find less room
        for (const auto& g : glyphs(drawn))
            EXPECT_GE(g.size, 1);
        EXPECT_LE(drawn.gaps.count, 10);
    }
    // Long runs that a word test scanning whole words would make quadratic.
    TextLayoutRequest r;
    const std::string brackets(60000, '[');
    r.text = brackets;
    r.width = 600;
    r.height = 400;
    // So many characters cannot fit into 600 × 400, so the outcome is the smallest size; the test
    // also has to get there in reasonable time.
    EXPECT_EQ(layoutText(r).fontSize, minTextFontSize);
}

} // namespace
} // namespace zv
