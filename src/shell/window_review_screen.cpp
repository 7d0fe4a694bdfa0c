/*
 * Rebuilds the flower diagram of a finished attempt from its result file and marks the task being
 * looked at. The session screen draws a fresh flower first; petals, totals, name and grade are
 * then laid on it, and one `recompose` at the end brings them into the picture. Both methods stop
 * early when there is no flower panel.
 */
#include "shell/window_review_screen.h"

#include "indicators/flower_panel.h"
#include "session/session.h"
#include "shell/window_session_screen.h"

namespace zv {

void WindowReviewScreen::showReviewedDiagram(const Test& test, const SessionState& session,
                                             const ResultFile& file, const AttemptScore& score,
                                             bool resultFill) {
    const auto mode = static_cast<WorkMode>(test.settings.workMode);
    screen_.showDiagram(test, mode);
    FlowerPanel* panel = screen_.flowerPanel();
    if (!panel)
        return;
    FlowerDiagram& d = panel->diagram();
    // Petals count from 1 and `answered` from 0, so petal 1 reads entry 0. With 10 tasks and 8
    // entries, petals 9 and 10 stay as drawn.
    for (int p = 1; p <= test.taskCount && p <= static_cast<int>(file.answered.size()); ++p)
        if (file.answered[static_cast<std::size_t>(p - 1)])
            d.setPetal(p, PetalState::Answered);
    if (resultFill) {
        TaskDoneContext context;
        context.markPetal = false;
        context.clockRunning = false;
        context.showPercent = test.settings.showPercent;
        d.markTaskDone(session.elementsTotal, session.errorsTotal, context);
    }
    d.resultName = file.name;
    d.resultNameWavy = file.sorting;
    // The grade as the end of the result animation leaves it, without the animation.
    panel->resultAnimationFrame(1, score, test.settings.gradingScale);
    panel->resultAnimationFrame(kResultAnimationFrames, score, test.settings.gradingScale);
    panel->recompose();
    screen_.showGrade(score);
}

void WindowReviewScreen::markReviewTask(int chosen, int reviewed) {
    FlowerPanel* panel = screen_.flowerPanel();
    if (!panel)
        return;
    panel->diagram().markReviewTask(chosen, reviewed);
    panel->diagram().showTaskNumber(chosen);
    panel->recompose();
}

} // namespace zv
