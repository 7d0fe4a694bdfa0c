#pragma once

#include "attempt/session_screen.h"
#include "attempt/session_state.h"
#include "content/test_model.h"

#include <memory>

namespace zv {

class Random;

// What a format works on while its task is on screen.
struct FormatContext {
    SessionState& session;
    Task& task;
    TaskOutcome& outcome;
    WorkMode mode;
    SessionScreen& screen;
};

// What a click in the answer area did.
enum class AnswerClick {
    Refused,      // nothing changed
    Changed,      // the answer changed
    PresentAgain, // the click cleared hint marks: the driver presents the current task again
};

// The part of the session that depends on a task's format. The driver owns the order of the steps; a
// format sets up its answer area, answers the pupil's clicks, counts a skip, judges and shows hints.
class TaskFormatLogic {
public:
    virtual ~TaskFormatLogic() = default;

    // Sets up the answer area of the task and the readiness flags (`answerReady`, `confirmArmed`).
    virtual void present(FormatContext& ctx) = 0;
    // The pupil released the mouse button at (x, y) of the answer area.
    virtual AnswerClick clickAt(FormatContext& ctx, int x, int y) = 0;
    // The skip button was used: counts the task's elements as wrong, before the judge step runs.
    virtual void countSkip(FormatContext& ctx) = 0;
    // The judge step: adds to the counters and the outcome and colours the answer as the mode allows.
    // `skipped` when the task was skipped (already counted). May set `feedbackPending` (a hint was shown).
    virtual void evaluate(FormatContext& ctx, bool skipped) = 0;
    // A free hint: shows the right answer and leaves hint marks.
    virtual void showFreeHint(FormatContext& ctx) = 0;
    // A task postponed by a free hint comes back with its options in a new order.
    virtual void reshuffleOnPostpone(Task& task, Random& random) = 0;

    // The skip button is offered for the format (in the modes that have it).
    virtual bool offersSkip() const { return true; }
    // OK is armed from the start of the task (so a free hint is possible after arming).
    virtual bool armsOkFromStart() const { return false; }
    // Some answer place of the task is marked (a move by petal is then refused).
    virtual bool anyPlaceMarked(const TaskOutcome& outcome) const;
};

// The logic of a format code, or nullptr for a format that is not built. Each instance keeps only the
// state of the task on screen.
std::unique_ptr<TaskFormatLogic> makeFormatLogic(TaskFormat format);

} // namespace zv
