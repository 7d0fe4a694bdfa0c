/*
 * Drives the about window on a virtual clock, so its caption turns only when a test advances the
 * time, and checks its colours on a grabbed image.
 */
#include "shell/about_window.h"

#include "platform/virtual_scheduler.h"
#include "shell/shell_timers.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(AboutWindow, ItsCaptionTurnsThirteenTimesAndStops) {
    VirtualScheduler scheduler;
    AboutWindow about(scheduler);
    about.present(QPoint(100, 200), {240, 192, 64}, QImage());
    EXPECT_EQ(about.pos(), QPoint(100, 200));
    EXPECT_EQ(about.size(), QSize(318, 216));
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("Про програму "));
    scheduler.advance(200);
    // One turn moves the first letter to the end; the trailing space is the thirteenth character
    // and now parts "у" from "П".
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("ро програму П"));
    scheduler.advance(12 * 200);
    // Thirteen turns of a thirteen-letter caption bring it back, and the timer is done.
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("Про програму "));
    // The caption reads the same after every full round, so only the timer shows that the turning
    // ended.
    EXPECT_FALSE(scheduler.isActive(kCaptionAnimationTimer));
}

TEST(AboutWindow, ShowsAWhiteCardOnThePanelColour) {
    VirtualScheduler scheduler;
    AboutWindow about(scheduler);
    about.present(QPoint(0, 0), {240, 192, 64}, QImage());
    const QImage image = about.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(240, 192, 64));
    // Column 159 is the middle of the 318-pixel width.
    EXPECT_EQ(image.pixelColor(159, 150), QColor(255, 255, 255));
}

} // namespace
} // namespace zv
