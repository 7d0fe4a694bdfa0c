// The hot keys in the real window: taken before the controls, acting on the running test's clock, texts
// and backgrounds, and on the about window.
#include "shell/hot_keys.h"

#include "design/design_theme.h"
#include "formats/counterparts_window.h"
#include "optics_demo.h"
#include "platform/cp1251.h"
#include "pupil_driver.h"
#include "session/session.h"
#include "shell/about_window.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"
#include "shell/session_commands.h"
#include "window_driver.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::DemoProgram;
using testing::Pupil;
using testing::u;

// The key goes straight to the answer area as a press and a release, so a case passes only if the
// key is caught on its way to a child control.
void key(Pupil& pupil, Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    // The focus may be on any control of the main window: the keys reach the window first all the same.
    QTest::keyClick(pupil.window->answerArea(), k, modifiers);
}

struct RunningTest : ::testing::Test {
    DemoProgram demo{"zv_hot_keys", WorkMode::Training, false};
    // Declared after demo because it takes that folder's path; members are destroyed in reverse,
    // so the pupil's program is gone before the folder it runs in.
    Pupil pupil{demo.folder.path()};

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the cases can dereference
        // session() without asking first.
        ASSERT_TRUE(pupil.openTest(u("Геометрія")));
        ASSERT_TRUE(pupil.start());
    }
    WindowSessionScreen& screen() { return pupil.screen(); }
    const DesignPictures& design() { return pupil.window->designPictures(); }
};

TEST_F(RunningTest, F3StepsTheClockTintBy25AndBackToZeroAbove250) {
    ASSERT_EQ(screen().clockPanel()->tint(), 0);
    const QImage before = pupil.window->clockPanel()->image();
    std::vector<int> tints;
    // Ten steps of 25 reach 250; the eleventh would give 275, above the limit, and so returns to
    // 0.
    for (int i = 0; i < 11; ++i) {
        key(pupil, Qt::Key_F3);
        tints.push_back(screen().clockPanel()->tint());
    }
    EXPECT_EQ(tints, (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 0}));
    // The loop ended on tint 0, the tint `before` was taken with, so one more press is needed
    // before the pictures can differ.
    key(pupil, Qt::Key_F3);
    EXPECT_NE(pupil.window->clockPanel()->image(), before); // the dial is drawn in the new tint
}

TEST_F(RunningTest, TheArrowsChangeThePointerSpeedWithinItsRange) {
    Session& s = *pupil.session();
    ShellState& state = pupil.program->state();
    // The speed is held twice, in the program's design and in the session's format options. Both
    // start from 1 here, and a key has to change them together.
    state.design.pointerSpeed = 1;
    s.formatOptions().pointerSpeed = 1;
    key(pupil, Qt::Key_Left);
    EXPECT_EQ(state.design.pointerSpeed, 2);
    EXPECT_EQ(s.formatOptions().pointerSpeed, 2);
    // From 2 the first press gives 3 and the second must stay there, as 3 is the upper end.
    key(pupil, Qt::Key_Left);
    key(pupil, Qt::Key_Left);
    EXPECT_EQ(s.formatOptions().pointerSpeed, 3);
    // Three presses bring 3 down to 0; the other two show that it does not go below.
    for (int i = 0; i < 5; ++i)
        key(pupil, Qt::Key_Right);
    EXPECT_EQ(s.formatOptions().pointerSpeed, 0);
}

TEST_F(RunningTest, QuestionKeysRedrawTheQuestionAtOnce) {
    const QImage plain = pupil.window->questionBox()->image();
    key(pupil, Qt::Key_F8);
    // The flag is checked in both places: the settings the window draws from and the program's own
    // state.
    EXPECT_TRUE(design().settings.questionBold);
    EXPECT_TRUE(pupil.program->state().design.questionBold);
    const QImage bold = pupil.window->questionBox()->image();
    EXPECT_NE(bold, plain);
    key(pupil, Qt::Key_F8);
    EXPECT_FALSE(design().settings.questionBold);
    // The second press must restore the picture pixel for pixel, not merely clear the flag.
    EXPECT_EQ(pupil.window->questionBox()->image(), plain);

    // F6: a palette colour drawn at random.
    for (int i = 0; i < 6; ++i) {
        key(pupil, Qt::Key_F6);
        const int index = pupil.program->state().design.questionColour;
        // The colour is random, so the test can check just its range and that the design took the
        // matching palette entry. The fatal checks keep an index outside 0 to 7 from reaching
        // textColour.
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 7);
        EXPECT_EQ(design().questionColour, textColour(index));
    }

    // F9: the plain light blue background and the effect "Поява"; again: the design's own.
    key(pupil, Qt::Key_F9);
    const QImage blue = pupil.window->questionBox()->image();
    // The sample is taken at mid-width, ten pixels above the lower edge; it has to miss the
    // question's text for an exact colour to hold.
    EXPECT_EQ(blue.pixelColor(blue.width() / 2, blue.height() - 10), QColor(128, 255, 255));
    EXPECT_EQ(cp1251ToUtf8(pupil.program->state().design.effect), "Поява");
    key(pupil, Qt::Key_F9);
    const QImage back = pupil.window->questionBox()->image();
    // The design's own background is not tied to a colour here, so the check is that the light
    // blue has gone.
    EXPECT_NE(back.pixelColor(back.width() / 2, back.height() - 10), QColor(128, 255, 255));
}

TEST_F(RunningTest, AnswerKeysRedrawTheAnswerWindowsAtOnce) {
    const QImage before = pupil.window->answerArea()->image();
    key(pupil, Qt::Key_F7);
    EXPECT_TRUE(design().settings.answersBold);
    EXPECT_NE(pupil.window->answerArea()->image(), before);
    key(pupil, Qt::Key_F7);
    EXPECT_FALSE(design().settings.answersBold);

    key(pupil, Qt::Key_F10);
    // A copy of the first answer window's place, used for both samples: 12 pixels in from its
    // right edge, at half its height. The second sample relies on F10 leaving the windows where
    // they are.
    const PixelRect first = screen().windowRects().at(0);
    const QImage yellow = pupil.window->answerArea()->image();
    EXPECT_EQ(yellow.pixelColor(first.left + first.width - 12, first.top + first.height / 2),
              QColor(255, 255, 128));
    key(pupil, Qt::Key_F10);
    const QImage back = pupil.window->answerArea()->image();
    EXPECT_NE(back.pixelColor(first.left + first.width - 12, first.top + first.height / 2),
              QColor(255, 255, 128));

    // With a window selected F5 and F7 leave the choice task's windows alone.
    pupil.clickWindow(1);
    // Without this the last check could mislead: if the click selected nothing, F7 would switch
    // bold on and the failure would point at the key.
    ASSERT_TRUE(pupil.session()->outcomes[pupil.session()->position].selected[1]);
    key(pupil, Qt::Key_F7);
    EXPECT_FALSE(design().settings.answersBold);
}

TEST_F(RunningTest, F2OpensAboutDuringTheTestAndAltF4ClosesNothing) {
    key(pupil, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(pupil.window->isVisible());
    EXPECT_EQ(pupil.quits, 0);
    key(pupil, Qt::Key_F2);
    // No waiting is needed: the about window is already up when key() returns.
    EXPECT_TRUE(pupil.window->aboutWindow()->isVisible());
    pupil.window->aboutWindow()->close();
}

TEST(HotKeysOnMatching, AnswerKeysRedrawTheCounterpartsListToo) {
    testing::OpticsDemo demo("zv_hot_keys_matching");
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Оптика")));
    ASSERT_TRUE(pupil.start());
    // This is the number of the task in the test file, not its position in the session; showTask
    // looks the position up.
    ASSERT_TRUE(testing::showTask(pupil, 3)); // the matching task
    CounterpartsWindow* list = pupil.program->sessionCommands()->matchingScreen().counterpartsWindow();
    // The list must have finished unrolling before its picture is taken. Otherwise the animation
    // alone would change the picture and the last check would pass without F7.
    ASSERT_TRUE(pupil.waitUntil([&] { return list->isVisible() && !list->unrolling(); }));
    const QImage before = list->picture();
    key(pupil, Qt::Key_F7);
    EXPECT_TRUE(pupil.window->designPictures().settings.answersBold);
    EXPECT_NE(list->picture(), before);
}

} // namespace
} // namespace zv
