#pragma once

#include "text/text_display_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The task-text layout engine: lays a text written in the task markup (Windows-1251, see
// docs/text-markup.md) out on a fixed-pitch grid in a box, at the largest font size at which it fits,
// and describes the result as a display list. Every character takes one cell of g = s − s/4 pixels for a
// font of s points; what the markup adds (scripts, fractions, roots, braces, symbols) is placed on that
// grid. The engine only computes: painting the list is text_painter.h's job.

struct TextLayoutRequest {
    std::string_view text; // the markup, Windows-1251
    int width = 0;         // the box in pixels
    int height = 0;
    bool bold = false; // the whole text bold
    bool draw = true;  // false: only find the size, build no list
    int offset = 0;    // added to both coordinates of every glyph (−4: the title's light layer)
    int maxSize = 64;  // the largest font size tried, in points
    std::vector<std::string> gapTexts; // the current text of the list of each gap, gap 1 first
};

struct TextLayout {
    int cellSize = 0;  // g of the size chosen; callers turn it back into points as g + g/3
    int fontSize = 0;  // s, in points
    bool fits = false; // false only when even the smallest size could not hold the text
    TextDisplayList ops;
    GapPositions gaps; // filled by a drawing layout that met gaps (count 0 otherwise)
    int gapsInUse = 0; // how many gap lists the text uses
};

// The smallest font size tried; a text that does not fit even there is drawn at this size as far as it
// goes, so that the search always ends.
inline constexpr int minTextFontSize = 4;
// The largest font size honoured; a larger maxSize is taken as this.
inline constexpr int maxTextFontSize = 512;

inline int cellSizeOf(int points) {
    return points - points / 4;
}

TextLayout layoutText(const TextLayoutRequest& request);

} // namespace zv
