#pragma once

#include "attempt/result_output.h"
#include "platform/scheduler.h"
#include "platform/sound_player.h"
#include "screen/screen_layout.h"

namespace zv {

// What grows in the flower's centre during the grade animation.
enum class GradeFigure : unsigned char {
    Grade,      // a grade of 1 to 99, turning, drawn from its top-left corner at `at`
    LargeGrade, // a grade of 100 or more, centred on `at`
    Mark,       // the finishing mark, centred on `at`
};

// One frame of the grade animation, at panel size.
struct GradeFrame {
    int tick = 0; // k, 0 to 68
    int drift = 0;
    GradeFigure figure = GradeFigure::Mark;
    int grade = 0;
    int fontSize = 0;         // points: the grade's "Arial", or the mark's "Wingdings"
    int markFallbackSize = 0; // points of the "X" in "Comic Sans MS" where "Wingdings" is missing
    int rotationTenths = 0;   // counter-clockwise, tenths of a degree (turning grades only)
    PixelPoint at;
    bool operator==(const GradeFrame&) const = default;
};

// The drift at frame k: it grows by 1 a frame up to frame 34 (35) and shrinks back to 1 at frame 68.
int gradeDrift(int k);

// Frame k of the animation for `result`, with the drift already stepped and the turning counter.
GradeFrame gradeFrame(int k, int drift, int counter, const AttemptScore& result, const ScreenScale& scale);

// The screen side of the grade animation.
class GradeAnimationView {
public:
    virtual ~GradeAnimationView() = default;
    // Draw the saved panel copy back and the frame over it.
    virtual void showFrame(const GradeFrame& frame) = 0;
    // After the last frame: the final picture (grade or mark) goes into the diagram.
    virtual void finish(const AttemptScore& result) = 0;
};

// The grade growing and turning in the flower's centre: 69 frames on the named timer kTimerName, then the
// final picture. The turning counter lives as long as the animation object and is never reset, so each
// finished test starts the figure at a different turn.
class GradeAnimation {
public:
    static constexpr const char* kTimerName = "grade animation";
    static constexpr int kIntervalMs = 10;
    static constexpr int kFrames = 69;
    static constexpr int kTurnPeak = 35; // the drift grows before this frame and shrinks from it on

    // sounds may be null (no sound). start plays the grade's sound, the end "see".
    GradeAnimation(Scheduler& scheduler, GradeAnimationView& view, SoundPlayer* sounds = nullptr);

    void start(const AttemptScore& result, const ScreenScale& scale);
    // For a caller that runs the frames from its own timer: the result to animate, without a timer or
    // the grade's sound; then frameAt(0) to frameAt(68), the last of which finishes.
    void prepare(const AttemptScore& result, const ScreenScale& scale);
    GradeFrame frameAt(int k);
    bool running() const;
    int tick() const { return tick_; }
    int drift() const { return drift_; }
    int counter() const { return counter_; }

    // One frame; after the last the timer stops and the view finishes. Called by the timer.
    GradeFrame step();

private:
    Scheduler& scheduler_;
    GradeAnimationView& view_;
    SoundPlayer* sounds_;
    AttemptScore result_;
    ScreenScale scale_;
    int tick_ = 0;
    int drift_ = 0;
    int counter_ = 0;
};

} // namespace zv
