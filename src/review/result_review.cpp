/*
 * Replays a recorded attempt from its result file. openReview or attachRecorded reads the file
 * into copies of the test and session and adopts them on success; file_ then marks the review as
 * active. openReview also runs the timed set-up, and steps are refused until it ends. stepReview
 * and showReviewTask set session.position and call present, whose timer plays the transition and
 * then has showRecordedAnswer draw the answer. The session and test are shared with the rest of
 * the program, so the timers that are running decide what is allowed.
 */
#include "review/result_review.h"

#include "platform/scheduler.h"
#include "results/journal_resend.h"
#include "results/scoring.h"
#include "review/monitoring_data.h"
#include "session/session.h"
#include "settings/password_prompt.h"

#include <algorithm>

namespace zv {

namespace {

// Turns a position into the slot that holds its task. Both clamps keep the index within 1 to
// kTaskSlots, so position 0, held before the first step, reads as position 1.
int slotOf(const Test& test, int position) {
    const int p = std::clamp(position, 1, kTaskSlots);
    return std::clamp(test.fileNumber[p], 1, kTaskSlots);
}

// An attempt leaves the tasks in the order they were given; the result file keeps each task under its
// number in test.txt. Before a file is read the tasks go back to test.txt order, so that what the file
// does not hold (points, key sizes, weights) is taken from the right task.
void restoreFileOrder(Test& test) {
    const int n = std::clamp(test.taskCount, 0, kTaskSlots);
    // The work is done on a copy, so the early return below leaves the test untouched. With file
    // numbers 3, 1, 2 the task at position 1 goes to slot 3, the one at 2 to slot 1 and the one at
    // 3 to slot 2, each with its weight and links.
    Test ordered = test;
    for (int p = 1; p <= n; ++p) {
        const int f = test.fileNumber[p];
        if (f < 1 || f > n)
            return; // not a permutation of the tasks: leave them as they are
        ordered.tasks[f] = test.tasks[p];
        ordered.settings.weights[f] = test.settings.weights[p];
        ordered.settings.links[f] = test.settings.links[p];
    }
    // The tasks now lie in file order, so each position has to name its own slot; the old numbers
    // would point to the wrong tasks.
    for (int p = 1; p <= n; ++p)
        ordered.fileNumber[p] = p;
    test = std::move(ordered);
}

} // namespace

Task& reviewedTask(Test& test, int position) {
    return test.tasks[slotOf(test, position)];
}

TaskOutcome& reviewedOutcome(const Test& test, SessionState& session, int position) {
    return session.outcomes[slotOf(test, position)];
}

ResultReview::ResultReview(Seams seams) : s_(std::move(seams)) {
    for (int code = 0; code < 8; ++code)
        formats_[static_cast<std::size_t>(code)] = makeFormatLogic(static_cast<TaskFormat>(code));
}

ResultReview::~ResultReview() {
    s_.scheduler.stop(kReviewSetUpTimer);
}

// Ends the review but keeps passwordGiven_, so opening another result does not by itself ask for
// the password again.
void ResultReview::reset() {
    s_.scheduler.stop(kReviewSetUpTimer);
    file_.reset();
    reviewed_ = 0;
    step_ = 0;
    chartAfterSetUp_ = false;
}

bool ResultReview::settingUp() const {
    return s_.scheduler.isActive(kReviewSetUpTimer);
}

bool ResultReview::passwordIsDefault() const {
    return s_.test.settings.password == kDefaultPassword;
}

bool ResultReview::openReview(const std::string& name) {
    if (!s_.test.isOpen() || s_.scheduler.isActive(kClockTimer) || s_.scheduler.isActive(kSetUpTimer))
        return false;
    // The file is read into copies, so a failed read leaves the test, the session and a review
    // already active as they were.
    Test test = s_.test;
    SessionState session = s_.session;
    // An active review already has its tasks in file order, with fileNumber leading from positions
    // to slots; moving them again by those numbers could displace them.
    if (!active())
        restoreFileOrder(test);
    ResultFile file;
    std::string error;
    if (!readResultFile(test, session, name, &file, &error)) {
        if (s_.showMessage)
            s_.showMessage(error);
        return false;
    }
    // Has to come before file_ is set, since reset() clears it.
    reset();
    s_.test = std::move(test);
    s_.session = std::move(session);
    file_ = std::move(file);
    s_.session.reviewing = true;
    s_.session.skipOffered = false;
    startSetUp(false);
    return true;
}

// Called by the review events when no file is loaded yet. It needs a session already marked as
// reviewing, a result name, a finished result animation and a work mode that keeps task records;
// openReview does not ask for the last.
bool ResultReview::attachRecorded() {
    if (active())
        return true;
    if (!s_.session.reviewing || s_.session.resultName.empty() ||
        s_.scheduler.isActive(kResultAnimationTimer))
        return false;
    if (!keepsTaskRecords(s_.test.settings.workMode))
        return false;
    Test test = s_.test;
    SessionState session = s_.session;
    restoreFileOrder(test);
    ResultFile file;
    std::string error;
    if (!readResultFile(test, session, session.resultName, &file, &error)) {
        if (s_.showMessage)
            s_.showMessage(error);
        return false;
    }
    s_.test = std::move(test);
    s_.session = std::move(session);
    s_.session.reviewing = true;
    s_.session.skipOffered = true;
    file_ = std::move(file);
    return true;
}

void ResultReview::startSetUp(bool thenChart) {
    step_ = 0;
    chartAfterSetUp_ = thenChart;
    // Position 0 means no task is shown yet, so the first stepReview goes to task 1.
    s_.session.position = 0;
    s_.scheduler.start(kReviewSetUpTimer, 1, false, [this] { setUpStep(); });
}

void ResultReview::setUpStep() {
    SessionState& session = s_.session;
    const int mode = s_.test.settings.workMode;
    // Each tick runs one step: step_ goes from 0 to 1 on the first, and the sixth reaches the
    // default branch, which stops the timer.
    switch (++step_) {
    case 1:
        s_.screen.showOk(OkLook::Hidden);
        break;
    case 2:
        s_.screen.showSkip(keepsTaskRecords(mode) && session.answeredCount >= 1 ? SkipLook::Active
                                                                                : SkipLook::Neutral);
        break;
    case 3: {
        if (mode != static_cast<int>(WorkMode::Credit))
            session.bestCorrect = 1;
        const AttemptScore score = scoreAttempt(s_.test, session);
        s_.reviewScreen.showReviewedDiagram(s_.test, session, *file_, score,
                                            mode != static_cast<int>(WorkMode::Monitoring));
        break;
    }
    case 4:
        break; // the diagram has been composed again by the step before
    case 5:
        s_.screen.showClock(session.elapsedSeconds, s_.test.settings.timeLimit);
        session.skipOffered = true;
        break;
    default:
        // Stopped before the chart is asked for, so that settingUp() is already false when
        // showResultChart runs.
        s_.scheduler.stop(kReviewSetUpTimer);
        if (chartAfterSetUp_ && s_.showResultChart) {
            chartAfterSetUp_ = false;
            s_.showResultChart(file_->name);
        }
        break;
    }
}

// The common condition for moving to a task. A running kSetUpTimer means the previous task's
// transition is still playing, so a quick second press is refused and session.position cannot
// change under it.
bool ResultReview::stepsAllowed() const {
    if (!active() || settingUp())
        return false;
    const Scheduler& timers = s_.scheduler;
    if (timers.isActive(kSetUpTimer) || timers.isActive(kClockTimer) ||
        timers.isActive(kResultAnimationTimer))
        return false;
    const SessionState& session = s_.session;
    return session.elapsedSeconds > 0 && session.errorsTotal != -1 &&
           keepsTaskRecords(s_.test.settings.workMode) && !file_->records.empty();
}

bool ResultReview::stepReview() {
    if (!active() && !attachRecorded())
        return false;
    if (!stepsAllowed() || s_.session.position >= s_.test.taskCount)
        return false;
    SessionState& session = s_.session;
    // Withdrawn while the transition plays; showRecordedAnswer offers it again unless this is the
    // last task.
    session.skipOffered = false;
    s_.screen.showSkip(SkipLook::Inactive);
    ++session.position;
    // Only grows: after task 5, a petal back to 2 and a step to 3 leave it at 5.
    reviewed_ = std::max(reviewed_, session.position);
    s_.reviewScreen.markReviewTask(session.position, reviewed_);
    present(session.position);
    return true;
}

bool ResultReview::showReviewTask(int position) {
    if (!active() && !attachRecorded())
        return false;
    if (!stepsAllowed() || position < 1 || position > s_.test.taskCount)
        return false;
    // A jump leaves reviewed_ alone: with 3 reviewed, choosing petal 7 keeps 3, and the next step,
    // to 8, raises it to 8.
    s_.session.position = position;
    s_.reviewScreen.markReviewTask(position, reviewed_);
    present(position);
    return true;
}

// Shows the question at once and the answer only after the transition. Each tick advances it until
// transitionStep() returns true; the timer is then stopped first, so the answer is drawn once.
void ResultReview::present(int position) {
    s_.screen.showQuestion(reviewedTask(s_.test, position), position);
    s_.screen.startTransition();
    s_.scheduler.start(kSetUpTimer, 1, false, [this] {
        if (!s_.screen.transitionStep())
            return;
        s_.scheduler.stop(kSetUpTimer);
        showRecordedAnswer();
    });
}

TaskFormatLogic* ResultReview::formatOf(const Task& task) {
    return task.format < formats_.size() ? formats_[task.format].get() : nullptr;
}

void ResultReview::showRecordedAnswer() {
    SessionState& session = s_.session;
    const int position = session.position;
    Task& task = reviewedTask(s_.test, position);
    s_.screen.clearAnswerArea();
    s_.screen.showCaption(formatCaption(task));
    // A format code outside the table gives null; the caption is then shown without an answer.
    if (TaskFormatLogic* format = formatOf(task)) {
        FormatContext ctx{session,
                          task,
                          reviewedOutcome(s_.test, session, position),
                          static_cast<WorkMode>(s_.test.settings.workMode),
                          s_.screen,
                          formatScreens_};
        format->presentRecorded(ctx);
    }
    // The way on: "=>" until the last task, or another petal.
    session.skipOffered = position < s_.test.taskCount;
    s_.screen.showSkip(session.skipOffered ? SkipLook::Active : SkipLook::Inactive);
}

bool ResultReview::resendFromReview() {
    // Uses the mode stored in the file, because showReviewDiagram may change the mode in the
    // test's settings from Monitoring to ControlWork.
    if (!active() || !keepsTaskRecords(file_->workMode) || !s_.resend)
        return false;
    s_.resend->resendFromReview(s_.test, *file_);
    return true;
}

// Returns true also when it has only asked for the password; the chart then follows from the
// callback, after a new set-up.
bool ResultReview::showReviewDiagram() {
    if (!active() && !attachRecorded())
        return false;
    if (settingUp() || !keepsTaskRecords(file_->workMode))
        return false;
    if (passwordIsDefault() || passwordGiven_ || !s_.prompt) {
        if (s_.showResultChart)
            s_.showResultChart(file_->name);
        return true;
    }
    s_.prompt->ask(PasswordPurpose::ReviewDiagram, [this] {
        passwordGiven_ = true;
        // The review may have been reset while the prompt was open. The password still counts as
        // given, but there is nothing to draw.
        if (!active())
            return;
        // A Monitoring result shows nothing of itself while it runs; under the password it is shown as
        // control work, with its result in the diagram, before its chart.
        if (s_.test.settings.workMode == static_cast<int>(WorkMode::Monitoring))
            s_.test.settings.workMode = static_cast<int>(WorkMode::ControlWork);
        // Runs the set-up again from position 0, so the diagram is drawn under the new mode before
        // the chart opens.
        startSetUp(true);
    });
    return true;
}

} // namespace zv
