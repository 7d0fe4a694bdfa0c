#pragma once

#include "screen/rgb.h"
#include "screen/screen_layout.h"

#include <string>

namespace zv {

// Where input line i stands, in window pixels: under prompt window i (`promptWindow` in answer-area
// pixels), at the left and of the size of the layout's input field i.
PixelRect inputLineRect(const ScreenLayout& layout, int line, const PixelRect& promptWindow);

// The input lines of a direct-input task, one under each prompt window. Texts are Windows-1251.
class DirectInputScreen {
public:
    virtual ~DirectInputScreen() = default;

    // Lines 1..count shown empty and editable on their yellow background, line 1 with the focus; the
    // others hidden. Typing tasks also set the keyboard layout here. Count 0 hides every line.
    virtual void showInputLines(int count) = 0;
    virtual void setLineText(int line, const std::string& text) = 0;
    virtual void focusInputLine(int line) = 0;
    virtual void colourLine(int line, Rgb colour) = 0;
    virtual void setLinesReadOnly(bool readOnly) = 0;
};

} // namespace zv
