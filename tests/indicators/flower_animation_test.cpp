/*
 * Drives the end-of-test icon animation and the grade animation on a virtual scheduler, with
 * recorders in place of the views. Advancing the time by one timer interval yields one recorded
 * step or frame, so list sizes show how many ticks ran and an index gives the tick. Sounds go to a
 * log that is passed by pointer and may be left out. The expectations cover start, the moment of
 * each change, and what remains after the animation ends.
 */
#include "indicators/flower_end_animation.h"
#include "indicators/grade_animation.h"
#include "indicators/indicator_fixtures.h"
#include "platform/sound_log.h"
#include "platform/virtual_scheduler.h"

#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;

using Sounds = SoundLog;

// Keeps the steps in order of arrival, so after a plain start() index t − 1 holds tick t.
struct EndRecorder : EndAnimationView {
    std::vector<EndAnimationStep> steps;
    void showStep(const EndAnimationStep& s) override { steps.push_back(s); }
};

TEST(EndAnimation, SpinsFromTickElevenPlaysDiaAndBlinksAfterTwoTurns) {
    VirtualScheduler scheduler;
    EndRecorder view;
    Sounds sounds;
    EndAnimation animation(scheduler, view, &sounds);
    animation.start(WorkMode::ControlWork);
    EXPECT_TRUE(animation.iconClickable());
    EXPECT_EQ(scheduler.intervalOf(EndAnimation::kTimerName), 50);

    // Ten ticks pass with steps reported but no icon drawn; the next one is the first with an
    // icon.
    scheduler.advance(50 * 10);
    ASSERT_EQ(view.steps.size(), 10u);
    for (const auto& s : view.steps)
        EXPECT_FALSE(s.drawIcon);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"Dia"}); // at tick 8

    scheduler.advance(50);
    EXPECT_TRUE(view.steps.back().drawIcon);
    // The first visible step has already turned once by π/16 from the start angle 2π.
    EXPECT_NEAR(view.steps.back().angle, 2 * kPi + kPi / 16, 1e-9);
    EXPECT_EQ(view.steps.back().fill, (Rgb{128, 100, 255}));

    // The angle passes 6π after 64 turns (tick 74); the hint shows from the tick after.
    scheduler.advance(50 * 63);
    EXPECT_FALSE(view.steps.back().showHint);
    EXPECT_FALSE(view.steps.back().blinkOn);
    // The flags are gathered over twelve ticks, so the test demands that the icon blinks without
    // fixing the tick on which it switches.
    bool blinked = false, steady = false;
    for (int i = 0; i < 12; ++i) {
        scheduler.advance(50);
        blinked = blinked || view.steps.back().blinkOn;
        steady = steady || !view.steps.back().blinkOn;
        if (view.steps.back().blinkOn) {
            EXPECT_EQ(view.steps.back().fill, (Rgb{255, 64, 0}));
        }
    }
    EXPECT_TRUE(view.steps.back().showHint);
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(steady);
    EXPECT_TRUE(animation.running());

    animation.stop();
    EXPECT_FALSE(animation.running());
    EXPECT_FALSE(animation.iconClickable());
    // The count is taken after stop(); a timer left running would add 20 steps in the next 1000
    // ms.
    const auto count = view.steps.size();
    scheduler.advance(1000);
    EXPECT_EQ(view.steps.size(), count);
}

TEST(EndAnimation, EachTickIsAFunctionOfTheTickAlone) {
    VirtualScheduler scheduler;
    EndRecorder view;
    EndAnimation animation(scheduler, view);
    animation.start(WorkMode::Hint);
    scheduler.advance(50 * 120);
    ASSERT_EQ(view.steps.size(), 120u);
    // The recorded steps must equal those computed directly from mode and tick number, so no tick
    // may depend on the ones before it.
    for (int t = 1; t <= 120; ++t)
        EXPECT_EQ(view.steps[static_cast<std::size_t>(t - 1)], endAnimationStepAt(WorkMode::Hint, t)) << t;
    // Tick 0 carries the resend signal. start() does not report it, as its first recorded step is
    // tick 1.
    EXPECT_TRUE(endAnimationStepAt(WorkMode::Hint, 0).resendNow);
}

TEST(EndAnimation, TheCreditCrownStartsAtItsOwnAngle) {
    VirtualScheduler scheduler;
    EndRecorder view;
    EndAnimation animation(scheduler, view);
    animation.start(WorkMode::Credit);
    scheduler.advance(50 * 11);
    // The crown starts from 1.8π instead of 2π; tick 11 is again the first turn of π/16.
    EXPECT_NEAR(view.steps.back().angle, 1.8 * kPi + kPi / 16, 1e-9);
}

TEST(EndAnimation, ResendDelayWaitsOneSecondDrawingNothing) {
    VirtualScheduler scheduler;
    EndRecorder view;
    EndAnimation animation(scheduler, view);
    animation.startResendDelay();
    // 950 ms are 19 ticks of 50 ms. The twentieth carries the resend signal and stops the timer,
    // so later time adds no step.
    scheduler.advance(950);
    ASSERT_EQ(view.steps.size(), 19u);
    for (const auto& s : view.steps)
        EXPECT_FALSE(s.drawIcon || s.resendNow || s.playDia);
    scheduler.advance(50);
    EXPECT_TRUE(view.steps.back().resendNow);
    EXPECT_FALSE(animation.running());
    scheduler.advance(500);
    EXPECT_EQ(view.steps.size(), 20u);
}

// Keeps frames and final calls apart, so a test can check that finish() came once and not before
// the last frame.
struct GradeRecorder : GradeAnimationView {
    std::vector<GradeFrame> frames;
    std::vector<AttemptScore> finished;
    void showFrame(const GradeFrame& f) override { frames.push_back(f); }
    void finish(const AttemptScore& d) override { finished.push_back(d); }
};

TEST(GradeAnimation, SixtyNineFramesThenTheFinalPicture) {
    VirtualScheduler scheduler;
    GradeRecorder view;
    Sounds sounds;
    GradeAnimation animation(scheduler, view, &sounds);
    const AttemptScore grade = graded(7, true, "7");
    animation.start(grade, ScreenScale{});
    // The sound named in the score plays at start, before the first frame; "see" follows by the
    // time the animation ends.
    EXPECT_EQ(sounds.played, std::vector<std::string>{"7"});
    EXPECT_EQ(scheduler.intervalOf(GradeAnimation::kTimerName), 10);
    // One tick short of the end: 68 frames are in and finish() has not been called. The next tick
    // delivers both the last frame and the final call.
    scheduler.advance(68 * 10);
    EXPECT_EQ(view.frames.size(), 68u);
    EXPECT_TRUE(view.finished.empty());
    scheduler.advance(10);
    ASSERT_EQ(view.frames.size(), 69u);
    EXPECT_FALSE(animation.running());
    ASSERT_EQ(view.finished.size(), 1u);
    EXPECT_EQ(view.finished[0].grade, 7);
    EXPECT_EQ((std::vector<std::string>{"7", "see"}), sounds.played);
    scheduler.advance(1000);
    EXPECT_EQ(view.frames.size(), 69u);

    // The drift rises to 35 and comes back to 1; the figure grows from 5 points to 2 × 68 div 4 + 5.
    EXPECT_EQ(view.frames[0].drift, 1);
    EXPECT_EQ(view.frames[34].drift, 35);
    EXPECT_EQ(view.frames[68].drift, 1);
    EXPECT_EQ(view.frames[0].fontSize, 5);
    EXPECT_EQ(view.frames[68].fontSize, 39);
    EXPECT_EQ(view.frames[68].figure, GradeFigure::Grade);
    // At frame 68: (150 + 1 − 17, 88 + 1 − 34); turned by 69 × 53 tenths.
    EXPECT_EQ(view.frames[68].at, (PixelPoint{134, 55}));
    // Each frame adds 53 to the turn, the first one included, so frame index 68 stands at 69 · 53
    // = 3657.
    EXPECT_EQ(view.frames[68].rotationTenths, 69 * 53);
    for (int k = 0; k < 69; ++k)
        EXPECT_EQ(view.frames[static_cast<std::size_t>(k)].drift, gradeDrift(k));
    // Drift and tick are back at 0 after the end, ready for another start.
    EXPECT_EQ(animation.drift(), 0);
    EXPECT_EQ(animation.tick(), 0);
}

TEST(GradeAnimation, TheTurnIsNeverReset) {
    VirtualScheduler scheduler;
    GradeRecorder view;
    GradeAnimation animation(scheduler, view);
    animation.start(graded(7, true, "7"), ScreenScale{});
    scheduler.advance(690);
    animation.start(graded(7, true, "7"), ScreenScale{});
    scheduler.advance(10);
    // The first run used 69 frames, so the first frame of the second run is the 70th turn: 70 · 53
    // = 3710. The drift does begin again at 1.
    EXPECT_EQ(view.frames.back().rotationTenths, 70 * 53);
    EXPECT_EQ(view.frames.back().drift, 1);
}

TEST(GradeAnimation, FiguresByGrade) {
    const ScreenScale scale{1.28, 1.28, 1.28};
    // The divisor depends on the figure: 5 for this two-digit grade, 6 for the large one, 4 for a
    // single digit. The division is whole and comes before scaling: 40 / 5 + 5 = 13, times 1.28 is
    // 16.64, so 17.
    const GradeFrame two = gradeFrame(20, 21, 1, graded(12, true, "12"), scale);
    EXPECT_EQ(two.figure, GradeFigure::Grade);
    EXPECT_EQ(two.fontSize, roundHalfEven((2 * 20 / 5 + 5) * 1.28));
    // 40 / 6 is cut to 6, so the size is 11 · 1.28 = 14.08, rounded to 14.
    const GradeFrame wide = gradeFrame(20, 21, 1, graded(110, true, "11"), scale);
    EXPECT_EQ(wide.figure, GradeFigure::LargeGrade);
    EXPECT_EQ(wide.fontSize, roundHalfEven((2 * 20 / 6 + 5) * 1.28));
    EXPECT_EQ(wide.at, (PixelPoint{192, 113}));
    const GradeFrame mark = gradeFrame(20, 21, 1, graded(0, false, "Last"), scale);
    EXPECT_EQ(mark.figure, GradeFigure::Mark);
    // 60 / 4 + 5 = 20 gives 25.6, so 26. The fallback size is 20 / 3, cut to 6, plus 5, which
    // gives 14 after scaling.
    EXPECT_EQ(mark.fontSize, roundHalfEven((3 * 20 / 4 + 5) * 1.28));
    EXPECT_EQ(mark.markFallbackSize, roundHalfEven((20 / 3 + 5) * 1.28));
    // A grade that is not shown draws the mark even when it is a number.
    EXPECT_EQ(gradeFrame(20, 21, 1, graded(5, false, "Last"), scale).figure, GradeFigure::Mark);
}

} // namespace
} // namespace zv
