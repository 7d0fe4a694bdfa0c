/*
 * Runs the end animation and the resend delay on one timer and one tick counter, whose sign tells
 * them apart. Each tick goes through step(), which hands the view a filled-in EndAnimationStep.
 * Ticks up to zero belong to the delay, later ones to the animation.
 */
#include "presentation/flower_end_animation.h"

#include "presentation/mode_icon_shape.h"
#include "presentation/screen_layout.h"

#include <numbers>

namespace zv {

namespace {
constexpr double kPi = std::numbers::pi;
// The icon turns this far at each tick and blinks once it has turned twice round.
constexpr double kTurn = kPi / 16.0;
constexpr double kBlinkAngle = 6.0 * kPi;
} // namespace

EndAnimation::EndAnimation(Scheduler& scheduler, EndAnimationView& view, SoundPlayer* sounds)
    : scheduler_(scheduler), view_(view), sounds_(sounds) {}

void EndAnimation::start(WorkMode mode) {
    mode_ = mode;
    angle_ = modeIconStartAngle(mode);
    tick_ = 0;
    clickable_ = true;
    // The callback holds `this`, so the object must outlive the running timer.
    scheduler_.start(kTimerName, kIntervalMs, false, [this] { step(); });
}

void EndAnimation::startResendDelay() {
    tick_ = kResendStart;
    scheduler_.start(kTimerName, kIntervalMs, false, [this] { step(); });
}

void EndAnimation::stop() {
    scheduler_.stop(kTimerName);
    clickable_ = false;
    tick_ = 0;
}

bool EndAnimation::running() const {
    return scheduler_.isActive(kTimerName);
}

EndAnimationStep EndAnimation::step() {
    ++tick_;
    EndAnimationStep s;
    s.tick = tick_;
    if (tick_ <= 0) {
        // The resend delay draws nothing.
        if (tick_ == 0) {
            s.resendNow = true;
            // Stopped before the view is told, so a timer the view starts in response is not
            // cancelled.
            scheduler_.stop(kTimerName);
        }
        view_.showStep(s);
        return s;
    }
    s.playDia = tick_ == kDiaTick;
    if (s.playDia && sounds_)
        sounds_->play("Dia");
    if (tick_ >= kFirstDrawnTick) {
        // Tested before this tick's turn, so the hint comes one tick after the blink range is
        // entered.
        s.showHint = angle_ > kBlinkAngle;
        angle_ += kTurn;
        s.drawIcon = true;
        s.angle = angle_;
        s.fill = modeIconFill(mode_);
        // At angle 19.05 the product is about 29.92, rounded to 30: even, so the blink fill shows.
        // It grows by about 0.31 a tick, so the fill changes every three or four ticks.
        if (angle_ > kBlinkAngle && roundEven(angle_ / 2.0 * kPi) % 2 == 0) {
            s.fill = modeIconBlinkFill(mode_);
            s.blinkOn = true;
        }
    }
    view_.showStep(s);
    return s;
}

} // namespace zv
