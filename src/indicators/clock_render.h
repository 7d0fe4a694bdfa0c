#pragma once

#include "indicators/clock_face.h"
#include "indicators/flower_render.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace zv {

// Everything the clock's dial is drawn from.
struct DialInputs {
    QSize panelSize{100, 100};
    ScreenScale scale;
    int timeLimitMinutes = 30;
    int elapsedSeconds = 0;
    int tint = 0;                  // c of the dial colour RGB(0, c, 255)
    QColor textColour = Qt::black; // the colour last chosen for questions in the design dialog
    bool themeBackground = false;  // a theme is active and its clock background is on
    bool transparentTheme = true;  // the theme is "Прозорий"
    IndicatorBackdrop backdrop;
};

// The dial for the remaining minutes, composed at panel size (drawn threefold and reduced).
QImage renderDial(const DialInputs& inputs);

// The clock panel at a tick: the dial, the countdown in the last two minutes (when asked for) and the
// second hand.
QImage renderClock(const QImage& dial, const DialInputs& inputs, bool showCountdown);

} // namespace zv
