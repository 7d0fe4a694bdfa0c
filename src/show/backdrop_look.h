#pragma once

#include "screen/rgb.h"
#include "screen/screen_layout.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <string>

namespace zv {

// One text of the backdrop window: where it stands (window pixels, its top-left), its look and whether it
// shows.
struct BackdropText {
    QString text;
    QPoint at;
    int pixelSize = 12;
    QColor colour;
    bool visible = false;
    int width = 0; // as the font measures the text
};

// What the backdrop is created for.
struct BackdropSetting {
    int screenWidth = 800;
    int screenHeight = 600;
    bool proportional = false; // the design's "Пропорційно"
    PixelRect mainWindow;      // the main window on the screen
    Rgb frameColour;
    std::string cp1251UserLine;
    bool desktopLock = false; // already set when the backdrop is created
    Rgb desktopLockColour;
};

// How the backdrop window (TForm4) looks and where it stands: 12 pixels wider than a centred 800 × 600
// main window on each side, 30 above and 6 below, with rounded corners, in the frame colour, carrying
// "Користувач:" and the installation's user line. With the proportional layout it covers the screen with
// the desktop and two frame lines beside the main window; under the desktop lock it covers the screen
// with the desktop and a rounded plate round the main window.
struct BackdropLook {
    BackdropSetting setting;
    QRect geometry; // on the screen
    bool visible =
        true; // false where the main window covers all of it (an 800-pixel-wide screen, a full one)
    bool shaped = false; // the rounded corners (40 × 40 ellipses) cut the window
    bool locked = false; // the desktop lock is set
    Rgb colour;          // the frame colour
    Rgb lockColour;      // the plate's colour under the lock
    // 0 and 1 "Користувач:" (black, and its light copy), 2 and 3 the user line (navy, and its silver copy).
    std::array<BackdropText, 4> texts;
};

// The backdrop as it is created for `setting`.
BackdropLook backdropLook(const BackdropSetting& setting);
// The options dialog's desktop lock: the backdrop covers the screen and its texts stand just above the
// main window.
void lockBackdrop(BackdropLook& look, Rgb colourAtLock);
// The options dialog's OK with "Пропорційно" off: the backdrop takes `frameColour` and the rounded shape at
// its current size, or stays without a shape once the desktop is locked.
void roundBackdrop(BackdropLook& look, Rgb frameColour);
// The start-up animation's step: the user line shows, centred between its old left and x = 800.
void showBackdropUserLine(BackdropLook& look, const std::string& cp1251UserLine);

// Paints the backdrop over its whole window; `desktop` is the desktop's picture (or null).
void paintBackdrop(QPainter& p, const BackdropLook& look, const QImage& desktop);
// The backdrop as a picture of its window's size.
QImage backdropPicture(const BackdropLook& look, const QImage& desktop);

} // namespace zv
