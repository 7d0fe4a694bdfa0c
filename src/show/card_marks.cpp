#include "show/card_marks.h"

#include "platform/rounding.h"

namespace zv {

CardMarks cardMarks(int w, int h, int classDropDownWidth) {
    // The picture is drawn at three times its size, so the marks are in its threefold pixels; the letter
    // follows the class by six class widths (two in the finished card), leaving room for the dash.
    const int w3 = 3 * w;
    const int h3 = 3 * h;
    CardMarks marks;
    marks.classMark = {roundHalfEven(0.24 * w3), roundHalfEven(0.72 * h3)};
    marks.letterMark = {marks.classMark.x + 6 * classDropDownWidth, marks.classMark.y};
    marks.nameMark = {roundHalfEven(0.08 * w3), roundHalfEven(0.54 * h3)};
    return marks;
}

CardPoint cardFieldAt(const ScreenScale& scale, const PixelRect& answerArea, CardPoint mark, int fontSize) {
    return {scale.x(25) + answerArea.left + mark.x / 3 + fontSize,
            scale.y(100) + mark.y / 3 + answerArea.top - 2};
}

} // namespace zv
