/*
 * Works out the clock's numbers, angles and tints without drawing anything or keeping state, so
 * equal arguments give equal results. The tint steps feed the colour functions, and both wrap
 * before a colour part could pass 255.
 */
#include "indicators/clock_face.h"

#include <numbers>

namespace zv {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kTintStep = 25;
constexpr int kClockTintMax = 250;
constexpr int kScoreTintMax = 100;
constexpr int kCountdownMinutes = 2;
} // namespace

int clockTint(bool clockBackground, bool clockColour, bool transparentTheme) {
    if (!clockBackground)
        return clockColour ? 0 : kClockTintMax;
    return transparentTheme ? kClockTintMax : 0;
}

int nextClockTint(int tint) {
    const int next = tint + kTintStep;
    return next > kClockTintMax ? 0 : next;
}

Rgb dialColour(int tint) {
    return {0, tint, 255};
}

int nextScoreTint(int tint) {
    const int next = tint + kTintStep;
    return next > kScoreTintMax ? 0 : next;
}

Rgb scoreColour(int tint) {
    return {0, tint + 125, tint};
}

// Whole minutes are cut off before the subtraction. With a limit of 30, second 1739 still leaves 2
// minutes and no countdown, while second 1740 leaves 1 and starts the countdown at 60. Past the
// limit `secondsLeft` is negative and the countdown stays empty.
ClockReading clockReading(int timeLimitMinutes, int elapsedSeconds, bool showCountdown) {
    ClockReading r;
    const int minutes = elapsedSeconds / 60;
    r.remainingMinutes = timeLimitMinutes - minutes;
    r.remainingBold = r.remainingMinutes == 1 || r.remainingMinutes == 0;
    const int secondsLeft = 60 * timeLimitMinutes - elapsedSeconds;
    if (showCountdown && r.remainingMinutes < kCountdownMinutes && secondsLeft >= 0)
        r.countdownSeconds = secondsLeft;
    r.minuteAngle = minutes * kPi / 30.0 - kPi / 2.0;
    r.secondAngle = (elapsedSeconds - 1) * kPi / 30.0 - kPi / 2.0;
    r.fullMinute = elapsedSeconds % 60 == 0;
    return r;
}

PixelPoint countdownPosition(const ScreenScale& scale, int seconds) {
    return {scale.x(seconds < 10 ? 29 : 23), scale.y(41)};
}

} // namespace zv
