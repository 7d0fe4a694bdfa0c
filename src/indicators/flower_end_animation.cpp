/*
 * Runs the icon's closing animation from one named timer. Each firing calls step(), which advances
 * the tick, has endAnimationStepAt work out the picture from mode and tick alone, and hands it to
 * the view. The resend delay uses the same timer and counter: ticks up to zero draw nothing, and
 * reaching zero reports the resend and stops the timer.
 */
#include "indicators/flower_end_animation.h"

#include "indicators/mode_icon_shape.h"
#include "screen/screen_layout.h"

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
    // The callback holds a bare `this`, so the timer must be stopped before this object goes away.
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

EndAnimationStep endAnimationStepAt(WorkMode mode, int tick) {
    EndAnimationStep s;
    s.tick = tick;
    if (tick <= 0) {
        // The resend delay draws nothing.
        s.resendNow = tick == 0;
        return s;
    }
    s.playDia = tick == EndAnimation::kDiaTick;
    if (tick >= EndAnimation::kFirstDrawnTick) {
        const int turns = tick - EndAnimation::kFirstDrawnTick;
        // Computed from the tick, not added up, so any step can be worked out without the ones
        // before it.
        const double before = modeIconStartAngle(mode) + turns * kTurn;
        // Tested before this tick's turn, so the hint follows one tick after the icon passes the
        // angle.
        s.showHint = before > kBlinkAngle;
        s.angle = before + kTurn;
        s.drawIcon = true;
        s.fill = modeIconFill(mode);
        // This is angle × π / 2, so each turn adds about 0.31 and the fill changes roughly every
        // three ticks.
        if (s.angle > kBlinkAngle && roundHalfEven(s.angle / 2.0 * kPi) % 2 == 0) {
            s.fill = modeIconBlinkFill(mode);
            s.blinkOn = true;
        }
    }
    return s;
}

EndAnimationStep EndAnimation::step() {
    ++tick_;
    const EndAnimationStep s = endAnimationStepAt(mode_, tick_);
    if (s.drawIcon)
        angle_ = s.angle;
    // Stopped before the view is told, so a timer the view starts in reply is not cancelled here.
    if (s.resendNow || tick_ == 0)
        scheduler_.stop(kTimerName);
    if (s.playDia && sounds_)
        sounds_->playSound("Dia");
    view_.showStep(s);
    return s;
}

} // namespace zv
