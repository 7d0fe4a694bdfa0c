#include "show/card_marks.h"

#include "platform/rounding.h"

namespace zv {

CardMarks cardMarks(int w, int h, int classDropDownWidth) {
    const int w3 = 3 * w, h3 = 3 * h;
    CardMarks m;
    m.classMark = {roundHalfEven(0.24 * w3), roundHalfEven(0.72 * h3)};
    // The letter's drop-down stands right of the class number's, six of its widths along.
    m.letterMark = {m.classMark.x + 6 * classDropDownWidth, m.classMark.y};
    m.nameMark = {roundHalfEven(0.08 * w3), roundHalfEven(0.54 * h3)};
    return m;
}

} // namespace zv
