#include "session/session.h"
#include "shell/shell_timers.h"

#include <gtest/gtest.h>
#include <string_view>

namespace zv {
namespace {

// The shell refuses commands while the session's timers run; it must look at the timers by their names.
TEST(ShellTimers, NameTheSessionsTimersAsTheSessionDoes) {
    EXPECT_EQ(std::string_view(kSessionSetUpTimer), kSetUpTimer);
    EXPECT_EQ(std::string_view(kSessionClockTimer), kClockTimer);
    EXPECT_EQ(std::string_view(kSessionEndAnimationTimer), kEndAnimationTimer);
}

} // namespace
} // namespace zv
