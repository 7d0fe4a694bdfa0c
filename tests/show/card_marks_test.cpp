#include "show/card_marks.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(CardMarks, MarksStandAtTheirShareOfTheThreefoldCard) {
    struct Case {
        int w, h, classWidth;
        CardPoint classMark, letterMark, nameMark;
    } cases[] = {
        // 800 x 600 base: the card of 750 x 380 and a class drop-down 45 wide.
        {750, 380, 45, {540, 821}, {810, 821}, {180, 616}},
        // 0.54 x 75 = 40.5 and 0.54 x 225 = 121.5: halves go to the even neighbour.
        {25, 25, 9, {18, 54}, {72, 54}, {6, 40}},
        {25, 75, 9, {18, 162}, {72, 162}, {6, 122}},
        {0, 0, 0, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const CardMarks m = cardMarks(c.w, c.h, c.classWidth);
        const auto at = [&](CardPoint p) { return std::pair(p.x, p.y); };
        EXPECT_EQ(at(m.classMark), at(c.classMark)) << c.w << "x" << c.h;
        EXPECT_EQ(at(m.letterMark), at(c.letterMark)) << c.w << "x" << c.h;
        EXPECT_EQ(at(m.nameMark), at(c.nameMark)) << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace zv
