#pragma once

#include "attempt/session_screen.h"
#include "attempt/session_state.h"
#include "content/test_model.h"
#include "formats/format_screens.h"

#include <memory>
#include <string>

namespace zv {

class Random;
class Scheduler;
struct FormatOptions;

// What a format works on while its task is on screen.
struct FormatContext {
    SessionState& session;
    Task& task;
    TaskOutcome& outcome;
    WorkMode mode;
    SessionScreen& screen;
    FormatScreens screens{}; // the controls of the formats that have more than answer windows
    bool delay = false;      // the test waits for OK after each judged answer in Training
};

// What a click in the answer area did.
enum class AnswerClick {
    Refused,      // nothing changed
    Changed,      // the answer changed
    PresentAgain, // the click cleared hint marks: the driver presents the current task again
    Evaluate,     // an entry is complete: the driver runs the evaluation step for it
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
    // Review: shows the recorded answer of the task (ctx.outcome: answerText, marks, and the task's
    // recorded pupil part) read-only in the answer area; no click or key changes it afterwards.
    virtual void presentRecorded(FormatContext& ctx);

    // The timers and the design's options, given once by the driver (restoration moves its pointer).
    virtual void attach(Scheduler& /*scheduler*/, const FormatOptions& /*options*/) {}
    // A character typed on the computer keyboard (Windows-1251; 8 for Backspace).
    virtual AnswerClick typeKey(FormatContext& /*ctx*/, unsigned char /*code*/) {
        return AnswerClick::Refused;
    }
    // Input line `line` takes the keyboard focus (a click into it).
    virtual bool focusLine(FormatContext& /*ctx*/, int /*line*/) { return false; }
    // After an evaluation the task stays on screen for more entries (restoration: the next gap).
    virtual bool takesMoreEntries() const { return false; }
    // The task leaves the screen (another is presented, the attempt is interrupted): whatever runs for it
    // stops.
    virtual void leave() {}
    // Matching: the selector of concept `conceptNo` chose the letter of counterpart row `row` (1 = "А").
    // Completion: field `field` chose `text` (Windows-1251). False when the format has no such control
    // or refused the choice (a letter that another concept shows is refused and empties the selector).
    virtual bool chooseLetter(FormatContext& ctx, int conceptNo, int row);
    virtual bool chooseFieldText(FormatContext& ctx, int field, const std::string& text);

    // The skip button is offered for the format (in the modes that have it).
    virtual bool offersSkip() const { return true; }
    // The format keeps the skip flag set after presenting in every mode, also where the button does
    // nothing: its judging reads the flag as "the task was confirmed untouched".
    virtual bool keepsSkipFlagInEveryMode() const { return false; }
    // OK is armed from the start of the task (so a free hint is possible after arming).
    virtual bool armsOkFromStart() const { return false; }
    // Some answer place of the task is marked (a move by petal is then refused).
    virtual bool anyPlaceMarked(const TaskOutcome& outcome) const;
};

// The logic of a format code, or nullptr for a format that is not built. Each instance keeps only the
// state of the task on screen.
std::unique_ptr<TaskFormatLogic> makeFormatLogic(TaskFormat format);

} // namespace zv
