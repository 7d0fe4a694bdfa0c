#pragma once

#include "content/test_model.h"
#include "indicators/flower_colours.h"
#include "platform/scheduler.h"
#include "platform/sound_player.h"

#include <string>

namespace zv {

// What the end-of-test animation asks of the screen at one tick.
struct EndAnimationStep {
    int tick = 0;
    bool playDia = false;  // the sound "Dia"
    bool showHint = false; // the label "Натисніть -->" next to the panel
    bool drawIcon = false; // erase the icon and draw it small at `angle`, filled with `fill`
    double angle = 0.0;
    Rgb fill;
    bool blinkOn = false;   // `fill` is the blink colour
    bool resendNow = false; // the one-second delay before sending the result again has run out
    bool operator==(const EndAnimationStep&) const = default;
};

// What tick `tick` of the end-of-test animation shows for the icon of `mode` (ticks from 1; ticks up to 0
// are the resend delay's). The icon turns by π/16 a tick from tick 11 on, from its still angle.
EndAnimationStep endAnimationStepAt(WorkMode mode, int tick);

// The screen side of the end-of-test animation (implemented by the diagram panel).
class EndAnimationView {
public:
    virtual ~EndAnimationView() = default;
    virtual void showStep(const EndAnimationStep& step) = 0;
};

// The end of a test: the mode icon spins, after about four seconds it blinks and the hint "Натисніть -->"
// appears, until the pupil clicks it. The same timer gives the one-second delay before a result message
// is sent again from review. Stepped by the named timer kTimerName of the scheduler.
class EndAnimation {
public:
    static constexpr const char* kTimerName = "end animation";
    static constexpr int kIntervalMs = 50;
    static constexpr int kDiaTick = 8;
    static constexpr int kFirstDrawnTick = 11;
    static constexpr int kResendStart = -20;

    // sounds may be null (no sound).
    EndAnimation(Scheduler& scheduler, EndAnimationView& view, SoundPlayer* sounds = nullptr);

    // The test has ended: the icon becomes clickable and starts to spin from its still angle.
    void start(WorkMode mode);
    // Waits one second, then reports resendNow once and stops.
    void startResendDelay();
    // Stops the timer (the click on the icon); the icon stops being clickable.
    void stop();

    bool running() const;
    bool iconClickable() const { return clickable_; }
    double angle() const { return angle_; }
    int tick() const { return tick_; }

    // One tick: advances the state, tells the view and returns what was asked. Called by the timer.
    EndAnimationStep step();

private:
    Scheduler& scheduler_;
    EndAnimationView& view_;
    SoundPlayer* sounds_;
    WorkMode mode_ = WorkMode::Training;
    double angle_ = 0.0;
    int tick_ = 0;
    bool clickable_ = false;
};

} // namespace zv
