#pragma once

#include "indicators/clock_render.h"

#include <QImage>
#include <functional>

namespace zv {

// The clock panel as the test window holds it: the dial, recomposed at every full minute and when the
// tint changes, and the picture of the current second over it. A widget paints `picture()` whenever
// `changed` fires.
class ClockPanel {
public:
    ClockPanel(const ScreenScale& scale, QSize panelSize);

    // The design's part: the backdrop, the dial's tint and text colour, the theme's clock background.
    void setDesign(const IndicatorBackdrop& backdrop, int tint, const QColor& textColour,
                   bool themeBackground, bool transparentTheme);

    // A new attempt with its limit: the dial at 0 seconds.
    void start(int timeLimitMinutes);
    // Once a second while the test clock runs (and with t + 1 when the panel repaints while it stands).
    void tick(int elapsedSeconds, bool showCountdown);
    // The hot key's tint step (25 more, back to 0 above 250); the dial is recomposed.
    void nextTint();

    int tint() const { return inputs_.tint; }
    const QImage& picture() const { return picture_; }
    std::function<void()> changed;

private:
    void composeDial();

    DialInputs inputs_;
    bool showCountdown_ = false;
    int dialMinute_ = -1; // the elapsed minute the dial shows
    QImage dial_;
    QImage picture_;
};

} // namespace zv
