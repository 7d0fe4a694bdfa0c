/*
 * Checks the arithmetic of the clock without drawing: what the dial reads, when the countdown
 * appears, where the hands point and how the tints cycle. Inputs are the limit in minutes, the
 * elapsed seconds and whether a countdown is wanted. Each expectation stands alone, with no state
 * carried between calls.
 */
#include "indicators/clock_face.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(ClockFace, RemainingMinutesAndTheLastMinuteInBold) {
    struct Case {
        int limit, elapsed, remaining;
        bool bold;
    };
    // Only full elapsed minutes are taken off: at 59 seconds the dial still reads 30, at 60 it
    // reads 29. With a limit of 90, 5399 seconds are 89 full minutes, so 1 remains and turns bold.
    const Case cases[] = {{30, 0, 30, false}, {30, 59, 30, false}, {30, 60, 29, false}, {2, 61, 1, true},
                          {1, 0, 1, true},    {1, 60, 0, true},    {90, 5399, 1, true}, {10, 125, 8, false}};
    for (const Case& c : cases) {
        const ClockReading r = clockReading(c.limit, c.elapsed, true);
        EXPECT_EQ(r.remainingMinutes, c.remaining) << c.limit << " " << c.elapsed;
        EXPECT_EQ(r.remainingBold, c.bold) << c.limit << " " << c.elapsed;
    }
}

TEST(ClockFace, CountdownInTheLastTwoMinutesWhenAskedFor) {
    // The countdown starts when the dial reads 1.
    EXPECT_FALSE(clockReading(5, 239, true).countdownSeconds);
    // Five minutes are 300 seconds, so 240 elapsed leaves 60. At 300 the countdown is present with
    // the value 0, while at 301 there is none.
    EXPECT_EQ(clockReading(5, 240, true).countdownSeconds, 60);
    EXPECT_EQ(clockReading(5, 295, true).countdownSeconds, 5);
    EXPECT_EQ(clockReading(5, 300, true).countdownSeconds, 0);
    EXPECT_FALSE(clockReading(5, 301, true).countdownSeconds); // past the end
    EXPECT_FALSE(clockReading(5, 250, false).countdownSeconds);
    const ScreenScale scale{1.28, 1.28, 1.28};
    // A single digit starts 8 pixels further right than two digits.
    EXPECT_EQ(countdownPosition(scale, 9), (PixelPoint{37, 52}));
    EXPECT_EQ(countdownPosition(scale, 10), (PixelPoint{29, 52}));
}

TEST(ClockFace, HandsTurnClockwiseFromTwelve) {
    const ClockReading start = clockReading(30, 1, false);
    // Angle 0 is three o'clock, so twelve is −π/2. The second hand stands there at second 1, not
    // 0, which is why second 16 below means a quarter turn.
    EXPECT_NEAR(start.minuteAngle, -kPi / 2, 1e-12);
    EXPECT_NEAR(start.secondAngle, -kPi / 2, 1e-12);
    const ClockReading later = clockReading(30, 15 * 60 + 16, false);
    EXPECT_NEAR(later.minuteAngle, 15 * kPi / 30 - kPi / 2, 1e-12); // 3 o'clock
    // Comparing cosine and sine instead of the angle lets whole extra turns pass.
    EXPECT_NEAR(std::cos(later.secondAngle), 1.0, 1e-9);            // 15 seconds past: 3 o'clock
    EXPECT_NEAR(std::sin(later.secondAngle), 0.0, 1e-9);
    EXPECT_TRUE(clockReading(30, 120, false).fullMinute);
    EXPECT_FALSE(clockReading(30, 121, false).fullMinute);
}

TEST(ClockFace, TintsFollowTheDesignAndWrap) {
    EXPECT_EQ(clockTint(false, true, false), 0);
    EXPECT_EQ(clockTint(false, false, false), 250);
    EXPECT_EQ(clockTint(true, false, true), 250);
    EXPECT_EQ(clockTint(true, true, false), 0);
    // Tints go up in steps of 25; the clock's wraps to 0 after 250, the score's after 100.
    EXPECT_EQ(nextClockTint(225), 250);
    EXPECT_EQ(nextClockTint(250), 0);
    EXPECT_EQ(dialColour(100), (Rgb{0, 100, 255}));
    EXPECT_EQ(nextScoreTint(75), 100);
    EXPECT_EQ(nextScoreTint(100), 0);
    EXPECT_EQ(scoreColour(25), (Rgb{0, 150, 25}));
}

} // namespace
} // namespace zv
