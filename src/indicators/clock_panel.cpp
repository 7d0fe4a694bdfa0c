/*
 * Keeps the clock as two cached pictures: the dial, which is redrawn when its minute or its look
 * changes, and the finished panel, which is built from it at every tick. Setters store their
 * values in `inputs_` first and then compose, because both renderers read from there. `changed`
 * runs after `picture_` is replaced.
 */
#include "indicators/clock_panel.h"

namespace zv {

ClockPanel::ClockPanel(const ScreenScale& scale, QSize panelSize) {
    inputs_.scale = scale;
    inputs_.panelSize = panelSize;
    composeDial();
}

void ClockPanel::setDesign(const IndicatorBackdrop& backdrop, int tint, const QColor& textColour,
                           bool themeBackground, bool transparentTheme) {
    inputs_.backdrop = backdrop;
    inputs_.tint = tint;
    inputs_.textColour = textColour;
    inputs_.themeBackground = themeBackground;
    inputs_.transparentTheme = transparentTheme;
    composeDial();
}

void ClockPanel::start(int timeLimitMinutes) {
    inputs_.timeLimitMinutes = timeLimitMinutes;
    inputs_.elapsedSeconds = 0;
    showCountdown_ = false;
    composeDial();
}

void ClockPanel::tick(int elapsedSeconds, bool showCountdown) {
    inputs_.elapsedSeconds = elapsedSeconds;
    showCountdown_ = showCountdown;
    // Comparing minutes instead of testing for a multiple of 60 also catches a jump: going from
    // second 59 to 61 still recomposes the dial.
    if (elapsedSeconds / 60 != dialMinute_) {
        composeDial();
        return;
    }
    picture_ = renderClock(dial_, inputs_, showCountdown_);
    if (changed)
        changed();
}

void ClockPanel::nextTint() {
    inputs_.tint = nextClockTint(inputs_.tint);
    composeDial();
}

void ClockPanel::composeDial() {
    dialMinute_ = inputs_.elapsedSeconds / 60;
    dial_ = renderDial(inputs_);
    picture_ = renderClock(dial_, inputs_, showCountdown_);
    // The constructor composes before an owner can set `changed`, and calling an empty
    // std::function throws.
    if (changed)
        changed();
}

} // namespace zv
