#pragma once

#include "screen/screen_layout.h"

namespace zv {

struct CardPoint {
    int x = 0;
    int y = 0;
};

// Where the card picture wants its three entry fields: points in the threefold card picture of w x h
// (w = answer area width - round(50 sx), h = answer area height - round(220 sy)).
struct CardMarks {
    CardPoint classMark, letterMark, nameMark;
};
CardMarks cardMarks(int w, int h, int classDropDownWidth);

// The three entry fields as the card picture makes room for them (font size in points, size in pixels).
struct CardFieldSize {
    int fontSize = 0;
    int width = 0;
    int height = 0;
};
struct CardFields {
    CardFieldSize classNumber, classLetter, name;
};

// Where the entry field of a mark goes on the window: the card is drawn at (25 sx, 100 sy) of the answer
// area, the mark is in its threefold picture, and the field starts one font size to the right of it and
// two pixels above.
CardPoint cardFieldAt(const ScreenScale& scale, const PixelRect& answerArea, CardPoint mark, int fontSize);

} // namespace zv
