/*
 * Computes and plays the figure that grows in the flower's centre. gradeDrift and gradeFrame are
 * pure functions of their arguments, while GradeAnimation holds the tick, drift and turning
 * counter between frames. Control runs from start through the timer to step, which passes its tick
 * to frameAt. A caller with its own timer calls prepare and then frameAt directly.
 */
#include "indicators/grade_animation.h"

#include "indicators/flower_geometry.h"

namespace zv {

namespace {
constexpr int kRotationPerTick = 53; // tenths of a degree
} // namespace

int gradeDrift(int k) {
    // The two ramps meet without repeating the peak: 34 gives 35, 35 gives 69 - 35 = 34, and 68
    // gives 1.
    return k < GradeAnimation::kTurnPeak ? k + 1 : 2 * GradeAnimation::kTurnPeak - 1 - k;
}

GradeFrame gradeFrame(int k, int drift, int counter, const AttemptScore& result, const ScreenScale& scale) {
    GradeFrame f;
    f.tick = k;
    f.drift = drift;
    f.grade = result.grade;
    const auto [cx, cy] = flowerCentre(scale);
    // The figure drifts from the centre towards the lower right and back, rising as it grows.
    const PixelPoint drifting{cx + drift - scale.uniform(k / 4), cy + drift - scale.uniform(k / 2)};
    // A shown grade below 1 matches neither range and ends up as the mark.
    if (result.gradeShown && result.grade >= 1 && result.grade <= 99) {
        f.figure = GradeFigure::Grade;
        f.fontSize = result.grade > 9 ? scale.uniform(2 * k / 5 + 5) : scale.uniform(2 * k / 4 + 5);
        // Over 69 frames the turn grows by 69 × 53 = 3657 tenths, so the next run starts 5.7
        // degrees further round.
        f.rotationTenths = roundHalfEven(counter * static_cast<double>(kRotationPerTick));
        f.at = drifting;
    } else if (result.gradeShown && result.grade >= 100) {
        f.figure = GradeFigure::LargeGrade;
        f.fontSize = scale.uniform(2 * k / 6 + 5);
        f.at = {cx, cy};
    } else {
        f.figure = GradeFigure::Mark;
        f.fontSize = scale.uniform(3 * k / 4 + 5);
        f.markFallbackSize = scale.uniform(k / 3 + 5);
        f.at = drifting;
    }
    return f;
}

GradeAnimation::GradeAnimation(Scheduler& scheduler, GradeAnimationView& view, SoundPlayer* sounds)
    : scheduler_(scheduler), view_(view), sounds_(sounds) {}

void GradeAnimation::prepare(const AttemptScore& result, const ScreenScale& scale) {
    result_ = result;
    scale_ = scale;
    tick_ = 0;
    drift_ = 0;
}

void GradeAnimation::start(const AttemptScore& result, const ScreenScale& scale) {
    prepare(result, scale);
    if (sounds_ && !result.gradeSound.empty())
        sounds_->playSound(result.gradeSound);
    scheduler_.start(kTimerName, kIntervalMs, false, [this] { step(); });
}

bool GradeAnimation::running() const {
    return scheduler_.isActive(kTimerName);
}

GradeFrame GradeAnimation::frameAt(int k) {
    ++counter_;
    drift_ = gradeDrift(k);
    const GradeFrame frame = gradeFrame(k, drift_, counter_, result_, scale_);
    view_.showFrame(frame);
    if (k == kFrames - 1) {
        // Cleared before finish, so the view already reads tick and drift as 0 there; the returned
        // frame keeps the last values.
        tick_ = 0;
        drift_ = 0;
        view_.finish(result_);
        if (sounds_)
            sounds_->playSound("see");
    }
    return frame;
}

GradeFrame GradeAnimation::step() {
    const int k = tick_;
    // Stopping before frameAt means that an animation started again from the view's finish is not
    // stopped by this call.
    if (k == kFrames - 1)
        scheduler_.stop(kTimerName);
    const GradeFrame frame = frameAt(k);
    if (k < kFrames - 1)
        tick_ = k + 1;
    return frame;
}

} // namespace zv
