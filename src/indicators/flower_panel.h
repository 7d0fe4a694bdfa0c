#pragma once

#include "indicators/flower_diagram.h"
#include "indicators/flower_end_animation.h"
#include "indicators/flower_geometry.h"
#include "indicators/flower_render.h"
#include "indicators/grade_animation.h"
#include "platform/scheduler.h"
#include "platform/sound_player.h"

#include <QImage>
#include <QRegion>
#include <functional>

namespace zv {

// The flower diagram panel as the test window holds it: the diagram's state, its composed picture, and
// the two animations that draw on that picture. A widget paints `picture()` whenever `changed` fires and
// hands clicks to `hitAt`; the session changes `diagram()` and calls `recompose()`.
class FlowerPanel : private EndAnimationView, private GradeAnimationView {
public:
    FlowerPanel(Scheduler& scheduler, SoundPlayer* sounds, const ScreenScale& scale, QSize panelSize);

    // The design's pieces: the backdrop of the composition and, optionally, the picture that erases the
    // small icon. Without one the eraser is cut from the panel composed without its icon, so that it
    // matches the panel's ground whatever the theme.
    void setBackdrop(const IndicatorBackdrop& backdrop, const QImage& iconBackground = QImage());

    FlowerDiagram& diagram() { return diagram_; }
    const FlowerDiagram& diagram() const { return diagram_; }
    // Marks the picture for composing again after a change of the diagram and tells `changed`. Several
    // changes in a row cost one composition: it is done when the picture is next asked for, which the
    // window does when it paints.
    void recompose();
    const QImage& picture();
    // The part of the picture (in its pixels) that changed since the last call, composing it first if it
    // is due: whoever shows the picture paints only that part again.
    QRegion takeChangedRegion();

    // The click at (x, y) of the panel. The label "Натисніть -->" goes away at every click.
    DiagramHit hitAt(int x, int y);

    // The test has ended: the icon spins and blinks until it is clicked.
    void startEndAnimation();
    bool endAnimationRunning() const { return end_.running(); }
    bool iconClickable() const { return end_.iconClickable(); }
    // The one-second delay before the result is sent again from review; `resend` fires at its end.
    void startResendDelay();

    // The final click on the icon: the end animation stops, the still icon comes back with the grading
    // scale over it, the panel is saved and the grade grows in the centre; at its end the grade (or the
    // mark) stays in the diagram and `gradeShown` fires.
    void showResult(const AttemptScore& result, int gradingScale);
    bool gradeAnimationRunning() const { return grade_.running(); }

    // For a session that runs the two animations on its own timers, one call per frame: the end animation
    // from frame 1 until the click, the result from frame 1 to 69 (the last leaves the final picture).
    // "Dia" and "see" are played here; the grade's own sound is the session's.
    void endAnimationFrame(int frame);
    void resultAnimationFrame(int frame, const AttemptScore& result, int gradingScale);

    std::function<void()> changed;                       // the picture changed
    std::function<void(bool)> clickHint;                 // show or hide "Натисніть -->"
    std::function<void()> resend;                        // the resend delay has run out
    std::function<void(const AttemptScore&)> gradeShown; // the grade animation has ended

private:
    void showStep(const EndAnimationStep& step) override;
    void showFrame(const GradeFrame& frame) override;
    void finish(const AttemptScore& result) override;
    void notify();
    void compose();
    void prepareEraser();
    void prepareResult(const AttemptScore& result, int gradingScale);

    SoundPlayer* sounds_;
    ScreenScale scale_;
    QSize size_;
    FlowerDiagram diagram_;
    DiagramComposer composer_;
    IndicatorBackdrop backdrop_;
    QImage iconBackground_; // as given by the design; may be null
    QImage eraser_;         // what erases the small icon during the end animation
    QImage picture_;
    bool dirty_ = true; // the diagram changed since picture_ was composed
    QRegion changed_;   // what changed in picture_ since takeChangedRegion
    // The picture was drawn on besides the composer (or the composer used for another picture): the next
    // composition counts as changing all of it.
    bool drawnOver_ = false;
    QImage saved_; // the panel after the final click, under the grade animation's frames
    EndAnimation end_;
    GradeAnimation grade_;
};

} // namespace zv
