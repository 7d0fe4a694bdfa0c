#pragma once

#include "text/text_box.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

namespace zv {

// The background of the counterparts window "Відповідники".
inline const QColor kCounterpartsBackground(144, 192, 255);

// What the counterparts window shows: the counterparts of a matching task, one row each, lettered.
struct CounterpartsRequest {
    std::vector<std::string> texts; // Windows-1251 markup (or a picture name), row 1 first
    std::filesystem::path folder;   // the test folder, where a counterpart may name a picture
    int width = 0;                  // W, the window's width: 9/10 of the answer area's
    int listHeight = 0;             // the list area's starting height: the answer area's height
    QColor colour = QColor(8, 8, 8);
    bool bold = false;
    QImage answersBackground;    // the answer-area background picture; null for "Прозорий"
    std::vector<int> underlined; // rows whose letters some selector shows
};

struct CounterpartsPicture {
    QImage image;                // W × (R × rowHeight)
    int letterColumn = 0;        // W / 12: the letters' column, the divider line at its right edge
    int listWidth = 0;           // W − W / 12 − 20
    int rowHeight = 0;           // h', the pitch of the rows
    int cellSize = 0;            // m, the smallest cell size the texts were measured at
    std::vector<int> letterTops; // the top of each row's letter
};

// Draws the letter column, the dividers and the counterparts measured and drawn by the text engine at one
// common size, as the counterparts window shows them (slot 16 of `canvases` is used and released).
CounterpartsPicture drawCounterparts(CanvasSlots& canvases, const CounterpartsRequest& request);

} // namespace zv
