/*
 * Keeps the diagram's picture up to date and lets two animations paint straight onto it. A change
 * of the diagram only marks the picture, and picture() composes it when asked; animation steps
 * arrive through the private view methods and are lost at the next composition. Both paths add to
 * one changed region, which the painter collects.
 */
#include "indicators/flower_panel.h"

#include "indicators/grade_render.h"

#include <utility>

namespace zv {

FlowerPanel::FlowerPanel(Scheduler& scheduler, SoundPlayer* sounds, const ScreenScale& scale, QSize panelSize)
    : sounds_(sounds), scale_(scale), size_(panelSize), end_(scheduler, *this, sounds),
      grade_(scheduler, *this, sounds) {
    recompose();
}

void FlowerPanel::setBackdrop(const IndicatorBackdrop& backdrop, const QImage& iconBackground) {
    backdrop_ = backdrop;
    iconBackground_ = iconBackground;
    recompose();
}

void FlowerPanel::notify() {
    if (changed)
        changed();
}

void FlowerPanel::recompose() {
    dirty_ = true;
    notify();
}

void FlowerPanel::compose() {
    // The composer draws only what changed into its last picture; holding that picture here meanwhile
    // would make it copy the whole of it first.
    picture_ = QImage();
    picture_ = composer_.compose(diagram_, scale_, size_, backdrop_);
    // The composer reports changes against its own last picture, so it can't know what an
    // animation painted on this one; after such painting the whole picture counts as changed.
    changed_ += std::exchange(drawnOver_, false) ? QRegion(picture_.rect()) : composer_.lastChanged();
    dirty_ = false;
}

QRegion FlowerPanel::takeChangedRegion() {
    // Composes first, so that a pending change is in the region before it is handed over and
    // emptied.
    picture();
    return std::exchange(changed_, QRegion()) & picture_.rect();
}

const QImage& FlowerPanel::picture() {
    if (dirty_)
        compose();
    return picture_;
}

DiagramHit FlowerPanel::hitAt(int x, int y) {
    if (clickHint)
        clickHint(false);
    return diagramHitAt(flowerGeometry(diagram_.taskCount, scale_), scale_, x, y);
}

void FlowerPanel::startEndAnimation() {
    prepareEraser();
    end_.start(diagram_.mode);
}

void FlowerPanel::prepareEraser() {
    eraser_ = iconBackground_;
    if (eraser_.isNull()) {
        FlowerDiagram bare = diagram_;
        bare.iconShown = false;
        const QImage ground = composer_.compose(bare, scale_, size_, backdrop_);
        // The composer's last picture is now the one without the icon, so its next report of
        // changes would not fit picture_.
        drawnOver_ = true;
        const PixelRect r = modeIconBackgroundRect(scale_);
        eraser_ = ground.copy(r.left, r.top, r.width, r.height);
    }
}

void FlowerPanel::endAnimationFrame(int frame) {
    if (frame == 1 || eraser_.isNull())
        prepareEraser();
    const EndAnimationStep step = endAnimationStepAt(diagram_.mode, frame);
    if (step.playDia && sounds_)
        sounds_->playSound("Dia");
    showStep(step);
}

void FlowerPanel::startResendDelay() {
    end_.startResendDelay();
}

// The order matters: the end animation stops before the still icon returns, and picture() composes
// at once so that saved_ holds the panel before any grade frame. Later painting on picture_ leaves
// saved_ alone, as QImage copies shared pixels on writing.
void FlowerPanel::prepareResult(const AttemptScore& result, int gradingScale) {
    end_.stop();
    diagram_.iconShown = true;
    diagram_.showGrade(result, gradingScale);
    recompose();
    saved_ = picture();
}

void FlowerPanel::showResult(const AttemptScore& result, int gradingScale) {
    prepareResult(result, gradingScale);
    grade_.start(result, scale_);
}

void FlowerPanel::resultAnimationFrame(int frame, const AttemptScore& result, int gradingScale) {
    if (frame < 1 || frame > GradeAnimation::kFrames)
        return;
    // Frame 1 does the setup that later frames rely on; they ignore the result and scale passed
    // with them.
    if (frame == 1) {
        prepareResult(result, gradingScale);
        grade_.prepare(result, scale_);
    }
    // Frames count from 1 here and from 0 in the animation: frame 69 becomes 68.
    grade_.frameAt(frame - 1);
}

void FlowerPanel::showStep(const EndAnimationStep& step) {
    if (step.resendNow && resend)
        resend();
    if (step.showHint && clickHint)
        clickHint(true);
    if (!step.drawIcon)
        return;
    picture(); // the step draws on the composed picture
    drawEndAnimationStep(picture_, eraser_, scale_, diagram_.mode, diagram_.hintsUsed, step);
    changed_ += picture_.rect();
    drawnOver_ = true;
    notify();
}

void FlowerPanel::showFrame(const GradeFrame& frame) {
    picture(); // a change of the diagram before the frame is composed under it
    drawGradeFrame(picture_, saved_, frame);
    changed_ += picture_.rect();
    drawnOver_ = true;
    notify();
}

// The diagram takes the final picture before gradeShown fires, so a handler that asks for the
// picture gets the finished one.
void FlowerPanel::finish(const AttemptScore& result) {
    diagram_.showFinalPicture(result);
    recompose();
    if (gradeShown)
        gradeShown(result);
}

} // namespace zv
