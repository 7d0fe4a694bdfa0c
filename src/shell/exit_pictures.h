#pragma once

#include "design/design_theme.h"
#include "screen/screen_layout.h"

#include <QImage>

namespace zv {

// The pictures of the exit confirmation on the top-right panel: the window as it is ("stay") and the
// desktop the program took over ("leave"), with the words "Tak" and "Hi" that appear under the pointer.
struct ExitPictures {
    QImage panel;     // the confirmation as first shown, the panel's size
    QImage tak;       // "Tak" on a transparent 60 sx × 40 sy picture, drawn at (190 sx, 20 sy)
    QImage hi;        // "Hi", drawn at (90 sx, 20 sy)
    QImage keptLeave; // the panel under "Tak", drawn back when the pointer leaves
    QImage keptStay;
    QPoint leaveAt;
    QPoint stayAt;
};

struct ExitPictureSources {
    QImage idlePanel;    // the panel's idle picture, its size is the panel's
    QImage window;       // the window's client area as it is now
    QImage desktop;      // the desktop taken at start
    QImage element;      // the framed picture element at (75 sx, 15 sy), scaled by sx and sy
    PixelRect panelRect; // the panel's place in the window
    Rgb panelColour;
};

ExitPictures buildExitPictures(const ExitPictureSources& sources, const ScreenScale& scale);

} // namespace zv
