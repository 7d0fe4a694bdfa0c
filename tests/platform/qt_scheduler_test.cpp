#include "platform/qt_scheduler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Runs the event loop until `done` holds or the time is up; true when it held.
template <typename Done> bool runUntil(Done done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The program holds its timers until its first frame: a timer started meanwhile counts as running, fires
// only after the release, and one stopped before the release never fires.
TEST(QtScheduler, HeldTimersStartAtTheRelease) {
    QtScheduler scheduler;
    scheduler.hold();
    int fired = 0, stopped = 0;
    scheduler.start("first", 1, true, [&fired] { ++fired; });
    scheduler.start("dropped", 1, true, [&stopped] { ++stopped; });
    scheduler.stop("dropped");
    EXPECT_TRUE(scheduler.isActive("first"));
    EXPECT_FALSE(scheduler.isActive("dropped"));
    EXPECT_FALSE(runUntil([&fired] { return fired > 0; }, 30));

    scheduler.release();
    EXPECT_TRUE(runUntil([&fired] { return fired > 0; }, 2000));
    EXPECT_FALSE(scheduler.isActive("first")); // a single shot, done
    EXPECT_EQ(stopped, 0);

    // After the release timers run at once.
    int later = 0;
    scheduler.start("later", 1, true, [&later] { ++later; });
    EXPECT_TRUE(runUntil([&later] { return later > 0; }, 2000));
}

} // namespace
} // namespace zv
