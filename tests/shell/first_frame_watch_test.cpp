#include "shell/first_frame_watch.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Lets the event loop turn until `done` holds, a bounded number of turns: the paints come from the
// platform's expose events, not from a timer.
bool turnUntil(const std::function<bool()>& done) {
    for (int turn = 0; turn < 1000; ++turn) {
        if (done())
            return true;
        QCoreApplication::processEvents();
    }
    return done();
}

// A window whose only child covers it, as the main window's panels cover it.
struct CoveredWindow {
    QWidget window;
    QLabel* child = new QLabel(QStringLiteral("x"), &window);
    CoveredWindow() {
        window.resize(200, 100);
        child->setAutoFillBackground(true);
        child->setGeometry(0, 0, 200, 100);
    }
};

TEST(FirstFrameWatch, ReportsTheFirstFrameOfItsWindowOnce) {
    CoveredWindow covered;
    int calls = 0;
    auto* watch = new FirstFrameWatch(&covered.window, [&calls] { ++calls; });
    covered.window.show();
    ASSERT_TRUE(turnUntil([&calls] { return calls > 0; }));
    covered.child->repaint();
    covered.window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    delete watch;
}

TEST(FirstFrameWatch, OtherWindowsDoNotCount) {
    QWidget watched;
    QWidget other;
    int calls = 0;
    auto* watch = new FirstFrameWatch(&watched, [&calls] { ++calls; });
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    watched.show();
    EXPECT_TRUE(turnUntil([&calls] { return calls > 0; }));
    delete watch;
}

} // namespace
} // namespace zv
