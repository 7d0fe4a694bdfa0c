#pragma once

#include "attempt/session_screen.h"
#include "content/restoration_grid.h"
#include "formats/answer_windows.h"
#include "formats/restoration_screen.h"
#include "formats/symbol_keyboard.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>

namespace zv {

// What the restoration pictures are drawn with, taken from the applied design.
struct RestorationLook {
    ScreenScale scale;
    QImage areaBackground;            // the answer area's background, of the area's size
    bool ownAnswerBackground = false; // a separate answer-area picture is in use: no aqua shadows
    QColor frameColour = QColor(96, 96, 96);
    QImage keyFace; // the design's key picture; null: a plain face
    QColor controlColour = QColor(192, 192, 192);
};

// The look of the applied design for a restoration task drawn over `areaBackground` (the answer area as
// it is before the task: the background and no windows).
RestorationLook restorationLook(const AnswerAreaDesign& design, const DesignPictures& pictures,
                                const QImage& areaBackground);

// The picture a restoration task names in its first option, from the test folder; null when it names
// none or the file cannot be read (the grid text is drawn then).
QImage restorationPicture(const Task& task, const std::filesystem::path& testFolder);

// The restoration's drawing in the answer area's picture. Every function draws in place, in answer-area
// pixels, antialiasing off.
class RestorationDrawing {
public:
    explicit RestorationDrawing(RestorationLook look) : look_(std::move(look)) {}

    // The text window at (left, top): the picture stretched over it, or the grid text; then each gap's
    // ellipsis, or with `record` the symbol entered there in blue; then the rounded outline.
    void drawText(QImage& area, int left, int top, const RestorationGrid& grid, const QImage& picture,
                  const std::string* record) const;
    void drawKeyboard(QImage& area, const SymbolKeyboard& keyboard, bool themeFrame) const;
    void drawKey(QImage& area, const SymbolKeyboard& keyboard, int key, bool pressed) const;
    void clearCell(QImage& area, int x, int y, int height) const;
    void drawSymbol(QImage& area, int x, int y, unsigned char code, CellKind kind, QColor colour,
                    bool underscore) const;
    // The rest of the row right of (x, y) moves one cell left over the gap; `rowEnd` is the window's
    // right edge less 3 u.
    void closeGap(QImage& area, int x, int y, int rowEnd, bool redArrow) const;
    void drawFreeHint(QImage& area, int windowLeft, const RestorationGrid& grid) const;

    // The pointer's 24 u × 40 u picture for the mode, on a transparent background.
    QImage pointer(WorkMode mode, int phase, double angle) const;

    const RestorationLook& look() const { return look_; }

private:
    RestorationLook look_;
};

} // namespace zv
