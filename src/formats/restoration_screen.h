#pragma once

#include "content/restoration_grid.h"
#include "content/test_model.h"
#include "formats/symbol_keyboard.h"
#include "screen/rgb.h"
#include "screen/screen_layout.h"

#include <string>

namespace zv {

// Where the restoration pointer is and how it is turned.
struct PointerPose {
    int x = 0; // top-left of its 24 u × 40 u picture, in answer-area pixels
    int y = 0;
    int phase = 0; // 0..20
    double angle = 0;
    bool operator==(const PointerPose&) const = default;
};

// What the restoration format shows in the answer area. Coordinates are answer-area pixels; (x, y) of a
// gap is the pointer's resting place there, the top-left of the gap's 24 u × 40 u cell.
class RestorationScreen {
public:
    virtual ~RestorationScreen() = default;

    // The scale and width of the answer area the format lays its text window and keyboard out in.
    virtual ScreenScale restorationScale() const = 0;
    virtual int restorationAreaWidth() const = 0;

    // The text window: the task's picture or the grid text, an ellipsis at every gap; with `record` (a
    // review) the symbol entered at each gap instead. Typing tasks also set the keyboard layout here.
    virtual void showRestorationText(const Task& task, const RestorationGrid& grid,
                                     const std::string* record) = 0;
    virtual void showSymbolKeyboard(const SymbolKeyboard& keyboard) = 0;
    virtual void showKeyPressed(const SymbolKeyboard& keyboard, int key) = 0;

    // The pointer in the shape of the mode, over the area (what it covered stays as it was).
    virtual void showPointer(const PointerPose& pose, WorkMode mode) = 0;
    virtual void hidePointer() = 0;
    // The gap's cell back to the answer-area background, `height` high.
    virtual void clearGapCell(int x, int y, int height) = 0;
    // A symbol entered (or blinked as a hint) at a gap.
    virtual void showGapSymbol(int x, int y, unsigned char code, CellKind kind, Rgb colour,
                               bool spaceAsUnderscore) = 0;
    // The gap-closing arrow: the rest of the row moves one cell left over the gap at (x, y); in Training
    // a wrongly closed gap gets a small red arrow under it.
    virtual void closeGap(int x, int y, bool redArrow) = 0;
    // A free hint: every gap's expected symbol in blue in its own cell.
    virtual void showFreeHintSymbols(const RestorationGrid& grid, int windowLeft) = 0;
};

} // namespace zv
