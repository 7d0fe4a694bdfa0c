// The transition effects in the real window: each effect, set through the design file, brings in the
// questions of a demo test, which is then taken to its end and recorded.
#include "shell/pupil_driver.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::DemoProgram;
using testing::Pupil;
using testing::u;

struct EffectCase {
    const char* name;
    int steps; // set-up ticks of one transition in the 352 × 192 question box of an 800 × 600 window
};

// Ticks of the set-up timer from the start of the first task's transition to its end.
int firstTransitionTicks(Pupil& pupil) {
    Session& s = *pupil.session();
    for (int guard = 0; guard < 50 && !s.transitionRunning(); ++guard) {
        pupil.clock.advance(1);
        QCoreApplication::processEvents();
    }
    int ticks = 0;
    while (s.transitionRunning() && ticks < 1000) {
        EXPECT_FALSE(s.answerAreaOpen()) << "the answer area waits for the transition";
        EXPECT_FALSE(s.clickPetal(2)) << "no move while the question comes in";
        pupil.clock.advance(1);
        ++ticks;
    }
    return ticks;
}

TEST(TransitionWindow, EveryEffectBringsInTheQuestionsOfATestTakenToItsEnd) {
    const EffectCase cases[] = {
        {"Відрив", 18},  {"Розчинення", 30}, {"Жалюзі", 26},      {"Нема", 16},  {"В`їзд", 33},
        {"Падіння", 18}, {"Поява", 18},      {"Проявлення", 101}, {"Вибух", 16}, // unknown: "Нема"
    };
    int n = 0;
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Training without the delay: the judged colours stay on screen only while the next question
        // comes in.
        DemoProgram demo("transition-window-" + std::to_string(++n), WorkMode::Training, false, c.name, 0);
        Pupil pupil(demo.folder.path());
        ASSERT_TRUE(pupil.openTest(u("Геометрія")));
        pupil.clickOk();
        EXPECT_EQ(firstTransitionTicks(pupil), c.steps);
        ASSERT_TRUE(pupil.start());
        Session& s = *pupil.session();

        // The first task answered right: once judged, its windows keep their colours while the second
        // question comes in, and are cleared when it has.
        const Task& task = pupil.program->test().tasks[1];
        int right = 1;
        while (!ChoiceFormat::isRight(task, right))
            ++right;
        pupil.clickWindow(right);
        ASSERT_TRUE(pupil.waitUntil([&] { return pupil.screen().okLook() == OkLook::Active; }));
        const QImage selected = pupil.screen().answerWindows()->windowPicture(right);
        pupil.clickOk();
        for (int guard = 0; guard < 400 && !s.answered(1); ++guard) {
            pupil.clock.advance(1);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(s.answered(1));
        EXPECT_TRUE(s.transitionRunning());
        ASSERT_FALSE(pupil.screen().windowRects().empty()) << "the judged windows are still shown";
        EXPECT_NE(pupil.screen().answerWindows()->windowPicture(right), selected) << "marked right";
        ASSERT_TRUE(pupil.waitUntil([&] { return s.answerAreaOpen(); }));
        EXPECT_EQ(s.position, 2);

        ASSERT_TRUE(pupil.answerAll({}));
        ASSERT_TRUE(pupil.waitUntil([&] { return s.endAnimationRunning(); }));
        EXPECT_FALSE(pupil.window->questionTransitionActive());
        pupil.clickModeIcon();
        EXPECT_TRUE(pupil.waitUntil([&] { return s.reviewing; }));
    }
}

TEST(TransitionWindow, TheSlowEffectsAskForLongerBetweenMovesByPetal) {
    const std::pair<const char*, int> cases[] = {{"Проявлення", 3}, {"Падіння", 2}, {"Відрив", 1}};
    int n = 0;
    for (const auto& [effect, gap] : cases) {
        SCOPED_TRACE(effect);
        DemoProgram demo("transition-gap-" + std::to_string(++n), WorkMode::ControlWork, false, effect);
        Pupil pupil(demo.folder.path());
        ASSERT_TRUE(pupil.openTest(u("Геометрія")));
        ASSERT_TRUE(pupil.start());
        Session& s = *pupil.session();
        ASSERT_TRUE(pupil.waitUntil([&] { return s.elapsedSeconds >= 5 && s.answerAreaOpen(); }, 10000));
        ASSERT_TRUE(s.clickPetal(3));
        ASSERT_TRUE(pupil.waitUntil([&] { return s.answerAreaOpen(); }));
        const int moved = s.lastMoveSecond;
        // One second short of the gap the petal does nothing; at the gap it moves.
        ASSERT_TRUE(pupil.waitUntil([&] { return s.elapsedSeconds >= moved + gap - 1; }, 10000));
        if (gap > 1) {
            EXPECT_FALSE(s.clickPetal(4));
        }
        ASSERT_TRUE(pupil.waitUntil([&] { return s.elapsedSeconds >= moved + gap; }, 10000));
        EXPECT_TRUE(s.clickPetal(4));
    }
}

TEST(TransitionWindow, AnAnnouncementShownAfterStartUpComesInOnItsOwn) {
    DemoProgram demo("transition-announcement", WorkMode::Training, false, "Жалюзі");
    Pupil pupil(demo.folder.path());
    MainWindow& window = *pupil.window;
    ASSERT_TRUE(pupil.waitUntil([&] { return !window.questionTransitionActive(); }));
    const QSize box = window.questionBox()->size();
    QImage picture(box, QImage::Format_RGB32);
    picture.fill(qRgb(20, 200, 40));
    // As a design applied again shows it: nobody else runs the set-up timer now.
    window.showAnnouncementPicture(picture);
    EXPECT_TRUE(window.questionTransitionActive());
    ASSERT_TRUE(pupil.waitUntil([&] { return !window.questionTransitionActive(); }));
    EXPECT_EQ(window.questionBox()->image().pixel(box.width() / 2, box.height() / 2), qRgb(20, 200, 40));
    EXPECT_FALSE(pupil.clock.isActive("announcement"));
}

} // namespace
} // namespace zv
