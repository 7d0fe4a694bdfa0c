#pragma once

#include "indicators/flower_colours.h"
#include "screen/screen_layout.h"

#include <optional>

namespace zv {

// The clock's tint c (0 to 250) as the design sets it: without the theme's clock background, 0 for a
// coloured clock and 250 for a plain one; with it, 250 under "Прозорий" and 0 under the other themes.
int clockTint(bool clockBackground, bool clockColour, bool transparentTheme);
// The hot key's step: 25 more, back to 0 above 250.
int nextClockTint(int tint);
// The dial's colour RGB(0, c, 255).
Rgb dialColour(int tint);

// The score's tint v (0 to 100): 25 more per hot key, back to 0 above 100; the score's colour
// RGB(0, v + 125, v).
int nextScoreTint(int tint);
Rgb scoreColour(int tint);

// What the clock shows for a time limit of L minutes after t elapsed seconds.
struct ClockReading {
    int remainingMinutes = 0;            // L − t div 60, written on the dial
    bool remainingBold = false;          // the last minute: "1" and "0" stand out
    std::optional<int> countdownSeconds; // 60L − t, in the last two minutes when asked for
    double minuteAngle = 0.0;            // radians, clockwise from 3 o'clock: (t div 60) × π/30 − π/2
    double secondAngle = 0.0;            // (t − 1) × π/30 − π/2
    bool fullMinute = false;             // t mod 60 = 0: the dial is recomposed
    bool operator==(const ClockReading&) const = default;
};

ClockReading clockReading(int timeLimitMinutes, int elapsedSeconds, bool showCountdown);

// Where the countdown is written on the clock panel: further right for a single digit.
PixelPoint countdownPosition(const ScreenScale& scale, int seconds);

} // namespace zv
