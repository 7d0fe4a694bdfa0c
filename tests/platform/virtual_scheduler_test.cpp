/*
 * Drives named timers on a clock that moves only when a test moves it, so due times, repeats and
 * stops can be checked exactly and without waiting.
 */
#include "platform/virtual_scheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zv {
namespace {

TEST(VirtualScheduler, FiresInDueOrderAndRepeats) {
    VirtualScheduler s;
    std::vector<std::string> log;
    s.start("clock", 1000, false, [&] { log.push_back("clock@" + std::to_string(s.now())); });
    s.start("judge", 200, true, [&] { log.push_back("judge@" + std::to_string(s.now())); });
    // The single-shot judge fires once at 200; the clock's third tick would be due at 3000, past
    // the 2500 reached here.
    s.advance(2500);
    EXPECT_EQ(log, (std::vector<std::string>{"judge@200", "clock@1000", "clock@2000"}));
    EXPECT_FALSE(s.isActive("judge"));
    EXPECT_TRUE(s.isActive("clock"));
    EXPECT_EQ(s.now(), 2500);
}

TEST(VirtualScheduler, RestartAndStopFromInsideACallback) {
    VirtualScheduler s;
    int ticks = 0;
    s.start("anim", 50, false, [&] {
        if (++ticks == 3)
            s.stop("anim");
    });
    s.advance(1000);
    EXPECT_EQ(ticks, 3);
}

// Setup fires at 1 and starts judge, due at 201, so timers born in a callback must run too. Only
// the held clock is then left, which counts as idle.
TEST(VirtualScheduler, RunUntilIdleHoldsTheClockBack) {
    VirtualScheduler s;
    int clock = 0;
    int steps = 0;
    s.start("clock", 1000, false, [&] { ++clock; });
    s.start("setup", 1, true, [&] {
        ++steps;
        s.start("judge", 200, true, [&] { ++steps; });
    });
    EXPECT_TRUE(s.runUntilIdle(60000, "clock"));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(clock, 0);
    s.advance(1000);
    EXPECT_EQ(clock, 1);
}

TEST(VirtualScheduler, RunUntilIdleReportsATimerThatNeverStops) {
    VirtualScheduler s;
    s.start("blink", 50, false, [] {});
    EXPECT_FALSE(s.runUntilIdle(500));
}

} // namespace
} // namespace zv
