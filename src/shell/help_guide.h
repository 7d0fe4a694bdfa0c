#pragma once

#include "screen/rgb.h"

#include <string>
#include <vector>

namespace zv {

// The user guide of the help window: its formatting, its section links and its size steps. The text
// itself is the resource src/shell/help/guide.txt (UTF-8, one line a line).

inline constexpr int kHelpLines = 290;

// One entry of the formatting applied at every opening: the line (from 1), the size in points, the style
// code and the colour.
//   0 regular, 1 bold, 2 italic, 3 underline, 4 bold and underline, 5 bold and italic: the whole line;
//   6 the first 2 characters, 9 the first 4: colour, the symbol font and size (marker characters);
//   7 the whole line in "Comic Sans MS"; 8 the first 14 characters: colour, bold and size.
// The whole line takes the colour except for codes 6, 8 and 9.
struct HelpFormat {
    int line = 0;
    int size = 0;
    int style = 0;
    Rgb colour;
};
const std::vector<HelpFormat>& helpFormatting();

// How many characters at the start of the line a style code formats (0: the whole line).
int helpFormatSpan(int style);

// The section links above the text, in their order on the panel.
enum class HelpSection { Menu, Formats, Working, HotKeys, Results };
inline constexpr int kHelpSections = 5;
// The link's caption (UTF-8).
std::string helpSectionCaption(HelpSection section);
// The line (from 1) the text is scrolled to so that the section's heading ends near the top, for the
// window's size step 0, 1 or 2.
int helpSectionLine(HelpSection section, int helpSize);
// The line of the section's heading.
int helpHeadingLine(HelpSection section);

// The window's size steps: each step is 95 pixels of height; the minimise request shrinks by one step
// while above 0, the maximise request grows by one while below 2. False when the request is ignored.
inline constexpr int kHelpSizeStep = 95;
inline constexpr int kHelpLargestSize = 2;
bool shrinkHelp(int& helpSize);
bool growHelp(int& helpSize);

// The window's colour and the text area's colour for the design's theme.
struct HelpColours {
    Rgb window;
    Rgb text;
};
HelpColours helpColours(const std::string& theme);

} // namespace zv
