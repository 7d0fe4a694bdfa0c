/*
 * Plays the closing animations of the flower panel, and the redrawing of the clock panel, on
 * simulated time. The scheduler moves only when advance is called, so a test knows how many frames
 * have run: one per 50 ms while the mode icon spins, one per 10 ms for the 69 frames in which the
 * grade grows. A flower test typically sets up the panel's diagram, calls recompose to bring the
 * picture in line, starts the animation and then looks at the picture, the sounds and the
 * callbacks.
 */
#include "indicators/clock_panel.h"
#include "indicators/flower_panel.h"
#include "indicators/indicator_fixtures.h"
#include "platform/sound_log.h"
#include "platform/virtual_scheduler.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

const ScreenScale kBase{};
const QSize kPanel{227, 165};

using Sounds = SoundLog;

// Only pure yellow counts; a blended edge pixel does not, so the tests ask for a lower bound and
// not an exact number.
int yellowPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 255, 0);
    return n;
}

TEST(FlowerPanel, FromTheEndOfATestToTheGradeInTheCentre) {
    VirtualScheduler scheduler;
    Sounds sounds;
    FlowerPanel panel(scheduler, &sounds, kBase, kPanel);
    int changes = 0;
    std::vector<bool> hints;
    std::vector<int> grades;
    panel.changed = [&] { ++changes; };
    panel.clickHint = [&](bool shown) { hints.push_back(shown); };
    panel.gradeShown = [&](const AttemptScore& a) { grades.push_back(a.grade); };

    panel.diagram().mode = WorkMode::Hint;
    panel.diagram().drawFlower(4, 4, false);
    panel.recompose();

    panel.startEndAnimation();
    EXPECT_TRUE(panel.iconClickable());
    scheduler.advance(50 * 100); // the icon turns and blinks
    EXPECT_TRUE(panel.endAnimationRunning());
    // A hundred frames have run by now, yet the sound was played just once.
    EXPECT_EQ(sounds.played, std::vector<std::string>{"Dia"});
    ASSERT_FALSE(hints.empty());
    EXPECT_TRUE(hints.back());
    // The pupil clicks the icon: the hint label goes, the session records and shows the result.
    EXPECT_EQ(panel.hitAt(40, 135), (DiagramHit{0, true}));
    EXPECT_FALSE(hints.back());
    // Taken here to leave out the changes caused by the spinning icon; the 70 asked for below are
    // the 69 grade frames and at least one more.
    const int before = changes;
    panel.showResult(graded(9, true, "9"), 12);
    EXPECT_FALSE(panel.endAnimationRunning());
    EXPECT_FALSE(panel.iconClickable());
    // This is frame 68 of 69: the grade is still growing and gradeShown has not been called. The
    // next 10 ms bring the last frame, which sets the final mark and reports the grade.
    scheduler.advance(10 * 68);
    EXPECT_TRUE(panel.gradeAnimationRunning());
    EXPECT_GT(yellowPixels(panel.picture()), 20); // the growing grade
    EXPECT_TRUE(grades.empty());
    scheduler.advance(10);
    EXPECT_FALSE(panel.gradeAnimationRunning());
    EXPECT_EQ(grades, std::vector<int>{9});
    EXPECT_EQ(panel.diagram().finalMark, FinalMark::Grade);
    EXPECT_GT(yellowPixels(panel.picture()), 100); // the final grade
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"Dia", "9", "see"}));
    EXPECT_GE(changes - before, 70); // every frame reached the screen
}

TEST(FlowerPanel, FramesRunFromTheSessionsOwnTimersGiveTheSamePictures) {
    VirtualScheduler scheduler;
    Sounds timed, framed;
    FlowerPanel byTimer(scheduler, &timed, kBase, kPanel);
    FlowerPanel byFrame(scheduler, &framed, kBase, kPanel);
    std::vector<int> finished;
    byFrame.gradeShown = [&](const AttemptScore& a) { finished.push_back(a.grade); };
    for (FlowerPanel* p : {&byTimer, &byFrame}) {
        p->diagram().mode = WorkMode::Training;
        p->diagram().drawFlower(6, 6, false);
        p->recompose();
    }
    // Only byTimer is started; byFrame gets no start call and must reach the same pictures from
    // the frame numbers handed to it.
    byTimer.startEndAnimation();
    for (int frame = 1; frame <= 90; ++frame) {
        // Time moves first, so that both panels have drawn the same frame when they are compared.
        scheduler.advance(50);
        byFrame.endAnimationFrame(frame);
        ASSERT_EQ(byFrame.picture(), byTimer.picture()) << frame;
    }
    const AttemptScore result = graded(8, true, "8");
    byTimer.showResult(result, 12);
    for (int frame = 1; frame <= 69; ++frame) {
        scheduler.advance(10);
        byFrame.resultAnimationFrame(frame, result, 12);
        ASSERT_EQ(byFrame.picture(), byTimer.picture()) << frame;
    }
    EXPECT_EQ(finished, std::vector<int>{8});
    EXPECT_EQ(byFrame.diagram().finalMark, FinalMark::Grade);
    EXPECT_EQ(framed.played, (std::vector<std::string>{"Dia", "see"})); // the grade's sound is the session's
    EXPECT_EQ(timed.played, (std::vector<std::string>{"Dia", "8", "see"}));
}

TEST(FlowerPanel, TheSpinningIconIsErasedToThePanelsOwnGround) {
    VirtualScheduler scheduler;
    FlowerPanel panel(scheduler, nullptr, kBase, kPanel);
    IndicatorBackdrop backdrop;
    backdrop.themeActive = true;
    backdrop.threefoldPattern = QImage(kPanel * 3, QImage::Format_RGB32);
    // On a plain ground a patch cut from the wrong place would look right; here it shows.
    for (int y = 0; y < backdrop.threefoldPattern.height(); ++y)
        for (int x = 0; x < backdrop.threefoldPattern.width(); ++x)
            backdrop.threefoldPattern.setPixel(x, y, qRgb(x % 256, y % 256, 90)); // a ground that varies
    panel.setBackdrop(backdrop);
    panel.diagram().mode = WorkMode::ControlWork;
    panel.diagram().drawFlower(5, 0, true);
    panel.recompose();
    // A copy, so hiding the icon leaves the panel's own diagram as it is.
    FlowerDiagram bare = panel.diagram();
    bare.iconShown = false;
    const QImage ground = renderDiagram(bare, kBase, kPanel, backdrop);
    panel.startEndAnimation();
    scheduler.advance(50 * 11);
    // The still star is gone: what shows is the ground with the small turned star on it.
    QImage expected = ground;
    const PixelRect r = modeIconBackgroundRect(kBase);
    drawEndAnimationStep(expected, ground.copy(r.left, r.top, r.width, r.height), kBase,
                         WorkMode::ControlWork, 0, endAnimationStepAt(WorkMode::ControlWork, 11));
    EXPECT_EQ(panel.picture(), expected);
    // Without this check, a frame that draws no star at all could pass the comparison above.
    EXPECT_NE(panel.picture().pixel(40, 135), ground.pixel(40, 135)); // the small star
}

TEST(FlowerPanel, ResendDelayFiresOnceAfterASecond) {
    VirtualScheduler scheduler;
    FlowerPanel panel(scheduler, nullptr, kBase, kPanel);
    int resent = 0;
    panel.resend = [&] { ++resent; };
    panel.startResendDelay();
    // advance adds to the time already gone, so the two checks stand at 999 ms and 1999 ms.
    scheduler.advance(999);
    EXPECT_EQ(resent, 0);
    scheduler.advance(1000);
    EXPECT_EQ(resent, 1);
}

TEST(ClockPanel, RecomposesTheDialAtFullMinutesAndOnTheTintKey) {
    ClockPanel clock(kBase, QSize(100, 100));
    int changes = 0;
    clock.changed = [&] { ++changes; };
    clock.start(3);
    const QImage atStart = clock.picture();
    clock.tick(59, true);
    const QImage late = clock.picture();
    EXPECT_NE(late, atStart); // the second hand moved
    clock.tick(60, true);
    // Only a strip below the middle is compared, as the moving second hand makes whole pictures
    // differ even when the minutes stay the same.
    EXPECT_NE(clock.picture().copy(20, 55, 60, 30), late.copy(20, 55, 60, 30)); // "3" became "2"
    clock.tick(125, true);
    EXPECT_EQ(clock.picture().pixel(50, 50), qRgb(0, 0, 255)); // tint 0: RGB(0, 0, 255)
    clock.nextTint();
    EXPECT_EQ(clock.tint(), 25);
    EXPECT_EQ(clock.picture().pixel(50, 50), qRgb(0, 25, 255));
    // One change each for start, the three ticks and nextTint.
    EXPECT_EQ(changes, 5);
}

} // namespace
} // namespace zv
