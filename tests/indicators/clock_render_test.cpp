/*
 * Renders the dial and the full clock into images and checks chosen pixels or counts of pixels.
 * renderDial() gives the face, and renderClock() adds the second hand and the countdown on top of
 * it. Counts are compared with thresholds where text or hands are involved, so the exact glyph
 * shapes do not matter.
 */
#include "indicators/clock_render.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// QRect's bottom() and right() are the last row and column inside the area, hence <=. Only exact
// matches count, so blended edge pixels are left out.
int pixelsOf(const QImage& image, QRgb colour, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Walks over the size of `a`, so `b` must be at least as large.
int pixelsUnlike(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(ClockRender, DialShowsCentreDiscTintAndMinuteHand) {
    DialInputs in;
    in.tint = 100;
    in.elapsedSeconds = 15 * 60; // the minute hand at 3 o'clock
    const QImage dial = renderDial(in);
    ASSERT_EQ(dial.size(), QSize(100, 100));
    EXPECT_EQ(dial.pixel(50, 50), qRgb(0, 100, 255));
    EXPECT_EQ(dial.pixel(65, 50), qRgb(0, 100, 255)); // along the hand
    EXPECT_EQ(dial.pixel(50, 35), qRgb(255, 255, 255));
    // Hour disc at 12 o'clock, on the ellipse of 7/9 of the half size.
    EXPECT_EQ(dial.pixel(50, 50 - 39), qRgb(0, 100, 255));
}

TEST(ClockRender, RemainingMinutesChangeTheDialText) {
    DialInputs in;
    in.timeLimitMinutes = 30;
    const QImage thirty = renderDial(in);
    in.elapsedSeconds = 60;
    const QImage twentyNine = renderDial(in);
    // This area begins below the centre, while the minute hand points upwards at minutes 0 and 1,
    // so the differences counted come from the text.
    const QRect text(20, 55, 60, 30);
    EXPECT_GT(pixelsUnlike(thirty.copy(text), twentyNine.copy(text)), 20);
}

TEST(ClockRender, SecondHandAndCountdownOnlyInTheLastTwoMinutes) {
    DialInputs in;
    in.timeLimitMinutes = 5;
    in.elapsedSeconds = 60;
    const QImage dial = renderDial(in);
    // Four minutes remain here, so no countdown appears although it is asked for.
    const QImage early = renderClock(dial, in, true);
    const QRect countdown(20, 38, 30, 20);
    EXPECT_EQ(pixelsOf(early, qRgb(128, 0, 0), countdown), 0);
    EXPECT_GT(pixelsUnlike(early, dial), 10); // the second hand
    // 300 − 250 leaves 50 seconds, inside the countdown's range; the last argument then decides
    // whether it is drawn.
    in.elapsedSeconds = 250;
    const QImage late = renderClock(renderDial(in), in, true);
    EXPECT_GT(pixelsOf(late, qRgb(128, 0, 0), countdown), 10);
    const QImage quiet = renderClock(renderDial(in), in, false);
    EXPECT_EQ(pixelsOf(quiet, qRgb(128, 0, 0), countdown), 0);
}

} // namespace
} // namespace zv
