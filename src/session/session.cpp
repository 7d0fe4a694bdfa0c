/*
 * Runs one attempt at a test, from opening it through presenting and judging each task to
 * recording the result. Control moves by named scheduler timers: present chooses a task or an
 * ending, startTransition brings it in, setUp opens it for input, a delayed judge step evaluates
 * the answer, and goOn returns to present. Which input is accepted depends on the timers running
 * and on flags such as answerAreaOpen_, inProgress and feedbackPending. The format objects handle
 * the details of an answer through a context built for each call. An errorsTotal of -1 marks an
 * interrupted attempt and is not a count.
 */
#include "session/session.h"

#include "attempt/card_name.h"
#include "formats/task_attachment.h"
#include "platform/cp1251.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/sound_player.h"
#include "results/result_file.h"
#include "results/scoring.h"
#include "session/task_order.h"

#include <algorithm>
#include <filesystem>

namespace zv {

namespace {

// The conversion to CP1251 runs once, on first use. The static keeps the returned reference valid
// afterwards, and the texts below work the same way.
const std::string& cardRequestText() {
    static const std::string text = utf8ToCp1251("____Заповніть¶ _реєстраційну¶ ____картку:");
    return text;
}
const std::string& timeOutText() {
    static const std::string text = utf8ToCp1251("Час закінчено");
    return text;
}
const std::string& failedText() {
    static const std::string text = utf8ToCp1251("Спроба невдала");
    return text;
}
const std::string& completedText() {
    static const std::string text = utf8ToCp1251(" Тест завершено");
    return text;
}
const std::string& interruptedText() {
    static const std::string text = utf8ToCp1251(" Тест перервано");
    return text;
}

// Looks at the format alone. The work mode is tested by modeHasSkip, and setUp needs both to agree
// before it offers a working button.
bool formatOffersSkip(const Task& task) {
    return task.taskFormat() != TaskFormat::DirectInput && task.taskFormat() != TaskFormat::Completion;
}

} // namespace

Session::Session(Test& test, PupilCard& card, Scheduler& scheduler, SessionScreen& screen, SoundPlayer& sound,
                 Random& random, ResultOutput& output)
    : test_(test), card_(card), scheduler_(scheduler), screen_(screen), sound_(sound), random_(random),
      output_(output) {
    // A code for which makeFormatLogic gives nothing leaves a null entry, so users of formats_ and
    // formatAt must check for null.
    for (int code = 0; code < 8; ++code) {
        auto& format = formats_[static_cast<std::size_t>(code)];
        format = makeFormatLogic(static_cast<TaskFormat>(code));
        if (format)
            format->attach(scheduler_, formatOptions_);
    }
    // openSession passes this letter to chooseResultName; interrupt draws it again.
    monitoringLetter_ = drawMonitoringLetter(random_, false);
}

// The timer callbacks capture this, so none may stay scheduled once the session is gone.
Session::~Session() {
    leaveFormats();
    for (const char* name : {kJudgeTimer, kSetUpTimer, kClockTimer, kStartTimer, kStartScreenTimer,
                             kEndAnimationTimer, kResultAnimationTimer})
        scheduler_.stop(name);
}

// A code outside 0 to 4 is read as Training, so the cast never yields a value outside that range:
// 7 gives Training, and so does -1.
WorkMode Session::mode() const {
    const int code = test_.settings.workMode;
    return code >= 0 && code <= 4 ? static_cast<WorkMode>(code) : WorkMode::Training;
}

// These queries take their answer from the scheduler instead of separate flags, so starting or
// stopping one of these timers also changes which input the session accepts.
bool Session::clockRunning() const {
    return scheduler_.isActive(kClockTimer);
}
bool Session::transitionRunning() const {
    return scheduler_.isActive(kSetUpTimer);
}
bool Session::judging() const {
    return scheduler_.isActive(kJudgeTimer);
}
bool Session::endAnimationRunning() const {
    return scheduler_.isActive(kEndAnimationTimer);
}

// Besides the skip button, this decides whether clickPetal may move to another task.
bool Session::modeHasSkip() const {
    const WorkMode m = mode();
    return m == WorkMode::Training || m == WorkMode::ControlWork || m == WorkMode::Monitoring;
}

// Positions count from 1. The result is null both for a position outside the test and for a format
// without logic, and one upper bound is enough because the code is held as unsigned.
TaskFormatLogic* Session::formatAt(int p) {
    if (p < 1 || p > test_.taskCount)
        return nullptr;
    const unsigned code = test_.tasks[p].format;
    return code < formats_.size() ? formats_[code].get() : nullptr;
}

// Does not check p. Callers make sure first that the position lies in the test, since p indexes
// both the tasks and the outcomes directly.
FormatContext Session::contextAt(int p) {
    return FormatContext{*this,   test_.tasks[p], outcomes[p],         mode(),
                         screen_, formatScreens_, test_.settings.delay};
}

void Session::leaveFormats() {
    for (auto& format : formats_)
        if (format)
            format->leave();
}

// Position 0, which means no task is current, simply has no marks.
bool Session::anyHintMark(int p) const {
    if (p < 1 || p > kTaskSlots)
        return false;
    const auto& marks = outcomes[p].hintMark;
    return std::find(marks.begin(), marks.end(), true) != marks.end();
}

// Prefers the task right after p, then the first unanswered one from the start. With 5 tasks, p =
// 2 and only 1 and 5 unanswered, task 3 is taken, so the search gives 1. When all are answered the
// result is 6, which present treats as completion.
int Session::next(int p) const {
    const int n = test_.taskCount;
    if (p >= 0 && p < n && !answered(p + 1))
        return p + 1;
    for (int s = 1; s <= n; ++s)
        if (!answered(s))
            return s;
    return n + 1;
}

// ---- Opening and start ------------------------------------------------------------------------------

void Session::openSession() {
    // Timers left from an earlier test go first, as their callbacks would otherwise act on the
    // state reset below.
    for (const char* name : {kJudgeTimer, kSetUpTimer, kClockTimer, kStartTimer, kStartScreenTimer,
                             kEndAnimationTimer, kResultAnimationTimer})
        scheduler_.stop(name);
    // Assigning through the base reference resets only the SessionState part. Members that belong
    // to Session itself have to be cleared separately, as the next lines do.
    static_cast<SessionState&>(*this) = SessionState{};
    cardRequested_ = answerAreaOpen_ = skipping_ = presentingTask_ = endPending_ = false;
    score_.reset();

    inProgress = true;
    confirmArmed = true;
    // Credit counts its attempts from 1 and setUp raises the number after a failure; startAttempt
    // takes values below 2 as the first run.
    attempt = mode() == WorkMode::Credit ? 1 : 0;
    card_.clear();
    resultName = chooseResultName(std::filesystem::path(test_.folder), static_cast<int>(mode()), random_,
                                  monitoringLetter_);
    // Saved before orderTasks runs, so a later credit attempt can look weights up by file number.
    fileOrderWeights_ = test_.settings.weights;

    screen_.showTitle(test_);
    screen_.showDiagram(test_, mode());
    screen_.showOk(OkLook::Active);
    // Opening a test stops the start music.
    sound_.playMusic("Start", false);
    scheduler_.start(kStartScreenTimer, 1, true, [this] { screen_.completeStartScreen(); });
}

// Ends the card request. With personification cleared, the next OK makes startAttempt pass over
// the request and begin the tasks.
bool Session::cardFilled() {
    if (!cardRequested_ || !card_.registered())
        return false;
    cardRequested_ = false;
    test_.settings.personification = false;
    confirmArmed = true;
    screen_.showOk(OkLook::Active);
    return true;
}

bool Session::cardNameChanged() {
    return cardChanged(cardNameComplete(card_.name));
}

// Unlike cardFilled, this keeps the request open, so OK can be disarmed again when a further edit
// leaves the name incomplete.
bool Session::cardChanged(bool complete) {
    if (!cardRequested_)
        return false;
    test_.settings.personification = false;
    confirmArmed = complete;
    screen_.showOk(confirmArmed ? OkLook::Active : OkLook::Inactive);
    return true;
}

// Runs from the start timer set by pressOk and may run twice for one start: with personification
// on it only brings in the card request, and the OK after the card gets through to the tasks.
void Session::startAttempt() {
    if (test_.settings.personification) {
        // The request comes into the question box by the design's transition, as any new content does;
        // the card follows once it is in (setUp).
        sound_.playSound("see");
        screen_.showMessage(cardRequestText());
        cardRequested_ = true;
        confirmArmed = false;
        screen_.showOk(OkLook::Inactive);
        startTransition();
        return;
    }
    // The card, if one was shown, is done with: later edits of its name change nothing.
    cardRequested_ = false;
    inProgress = true;
    canRecord = true;
    timedOut = false;
    // The elapsed time is never -1, so clockTick will not arm OK by itself until setUp stores a
    // real second here.
    reopenSecond = -1;
    freeHintsUsed = 0;
    feedbackPending = false;
    skipOffered = false;
    // Only a first run resets and starts the clock. A repeated credit attempt keeps the running
    // clock, so the time limit covers all its attempts together.
    if (attempt < 2) {
        elapsedSeconds = 0;
        lastMoveSecond = 0;
        bestCorrect = 0;
        screen_.showClock(elapsedSeconds, test_.settings.timeLimit);
        scheduler_.start(kClockTimer, 1000, false, [this] { clockTick(); });
    } else {
        // A test.txt that has gone or been damaged meanwhile leaves the tasks as they were.
        Test fresh = test_;
        // The reader works on a copy, which replaces test_ only after a successful read that
        // yields at least one task.
        if (taskReader_ && taskReader_(fresh) && fresh.taskCount > 0) {
            test_ = std::move(fresh);
            // A fresh read puts the tasks back in file order; their weights follow them.
            for (int s = 1; s <= kTaskSlots; ++s) {
                // If slot 2 holds the task numbered 5 in the file, it gets the weight saved under
                // 5. A number outside 1 to kTaskSlots gets 0.
                const int f = test_.fileNumber[s];
                test_.settings.weights[s] = f >= 1 && f <= kTaskSlots ? fileOrderWeights_[f] : 0;
            }
        }
        // Must come before the totals are zeroed below. With 12 elements and 3 errors the attempt
        // scores 9, which replaces an earlier best of 7 but not one of 10.
        bestCorrect = std::max(bestCorrect, elementsTotal - errorsTotal);
        screen_.showDiagram(test_, mode());
    }
    // Every per-position state starts again; the re-read test holds new tasks in the slots.
    for (auto& outcome : outcomes)
        outcome = TaskOutcome{};
    orderTasks(test_, random_);
    position = 1;
    elementsTotal = 0;
    errorsTotal = 0;
    answerReady = false;
    screen_.showOk(OkLook::Inactive);
    screen_.updateIndicators(elementsTotal, errorsTotal);
    present(position);
}

// ---- Presenting ---------------------------------------------------------------------------------------

void Session::present(int p) {
    // Every format is told to leave, not just the one last shown, before anything new comes in.
    leaveFormats();
    if (p >= 1 && p <= kTaskSlots)
        outcomes[p].selected.fill(false);
    presentingTask_ = false;
    // The time check comes first, so it wins over a failure or a completion reached at the same
    // moment. With a limit of 600 no task is presented from second 597 on.
    if (elapsedSeconds > limitSeconds() - 4 && !reviewing) {
        endByTimeOut();
    } else if (mode() == WorkMode::Credit && errorsTotal > 0) {
        failAttempt();
    } else if (errorsTotal == -1) {
        endByInterruption();
    } else if (p > test_.taskCount) {
        complete();
    } else {
        if (position == 1)
            sound_.playSound("Home");
        screen_.markPetal(p, PetalMark::Current);
        screen_.showQuestion(test_.tasks[p], p);
        // Tells endWhenIdle that the running transition carries a task. For a message it stays
        // false, because the messages shown from here already belong to an ending.
        presentingTask_ = true;
        startTransition();
    }
}

void Session::startTransition() {
    answerAreaOpen_ = false;
    screen_.startTransition();
    scheduler_.start(kSetUpTimer, 1, false, [this] {
        if (!screen_.transitionStep())
            return;
        // The timer has to stop before setUp, which may call present and start this same timer
        // again; stopping it afterwards would cancel the new transition.
        scheduler_.stop(kSetUpTimer);
        setUp();
    });
}

// Every transition lands here, whether it carried a task, the card request or a closing message,
// and the state flags tell which it was.
void Session::setUp() {
    presentingTask_ = false;
    screen_.clearAnswerArea();
    answerAreaOpen_ = false;
    if (endPending_) {
        // The time ran out while the task came in: the end follows at once.
        endPending_ = false;
        present(position);
        return;
    }
    if (reviewing)
        return; // the review shows the recorded answer itself
    if (cardRequested_ && position == 0) {
        // The card's request is in: the card is shown under it until a name is chosen or typed.
        screen_.showRegistrationCard();
        return;
    }
    // Closing messages fail this test: completion and time-out have cleared inProgress, an
    // interruption has stopped the clock, and a failed credit attempt has errors.
    if (positionInTest() && inProgress && clockRunning() &&
        (mode() != WorkMode::Credit || errorsTotal == 0)) {
        Task& task = test_.tasks[position];
        if (TaskFormatLogic* format = formatAt(position)) {
            FormatContext ctx = contextAt(position);
            format->present(ctx);
        } else {
            // Without format logic there is nothing to confirm, so OK stays off; pressSkip can
            // still pass such a task.
            answerReady = false;
            confirmArmed = false;
            screen_.showOk(OkLook::Inactive);
        }
        // The attachment is looked up by file number because the position changes with the task
        // order.
        const bool attached = showAttachment_ && showAttachment_(test_.fileNumber[position]);
        screen_.showCaption(attached ? attachmentCaption(formatCaption(task)) : formatCaption(task));
        if (modeHasSkip() && inProgress && formatOffersSkip(task)) {
            skipOffered = true;
            screen_.showSkip(SkipLook::Active);
        } else if (!formatOffersSkip(task)) {
            // The typing and filling formats have no skip at all: the button shows neither state.
            skipOffered = false;
            screen_.showSkip(SkipLook::Neutral);
        } else {
            // The button does nothing here; a format may still keep the flag for its judging.
            TaskFormatLogic* format = formatAt(position);
            skipOffered = format && format->keepsSkipFlagInEveryMode();
            screen_.showSkip(SkipLook::Inactive);
        }
        answerAreaOpen_ = true;
        return;
    }
    // The attempt is over, or a credit attempt has failed while the clock goes on.
    const bool creditGoesOn = mode() == WorkMode::Credit && inProgress && errorsTotal != -1;
    if (!creditGoesOn)
        scheduler_.stop(kClockTimer);
    // clockTick arms OK on the tick that finds this second already reached. Set at 40, the value
    // is 41: the next tick only advances the clock to 41, and the one after it arms OK.
    reopenSecond = elapsedSeconds + 1;
    if (position > 0) {
        if (!inProgress)
            startEndAnimation();
        screen_.greyAnswerArea();
        if (creditGoesOn) {
            // A mistake in task 4 has already moved position to 5, so 5 - 2 = 3 counts the tasks
            // before the failed one.
            if (answeredCount < position)
                answeredCount = std::max(0, position - 2);
            // Position 0 sends the next OK to the start branch of pressOk, and the raised attempt
            // number makes startAttempt keep the clock.
            position = 0;
            ++attempt;
        }
    }
}

// ---- OK, judging, skip --------------------------------------------------------------------------------

bool Session::pressOk() {
    if (transitionRunning() || reviewing)
        return false;
    // This must come before the test for position 0. A free hint on the first task leaves position
    // at 0 with feedback pending, and the start branch would begin the attempt anew instead of
    // going on.
    if (feedbackPending) {
        for (auto& outcome : outcomes)
            outcome.hintMark.fill(false);
        feedbackPending = false;
        confirmArmed = false;
        screen_.showOk(OkLook::Inactive);
        goOn();
        return true;
    }
    if (position == 0) {
        // A start timer already running means OK was pressed a moment ago, so a further press is
        // refused.
        if (!confirmArmed || !inProgress || scheduler_.isActive(kStartTimer))
            return false;
        scheduler_.start(kStartTimer, 1, true, [this] { startAttempt(); });
        return true;
    }
    if (judging()) {
        // A second OK before the judge step starts the same one-shot timer again: judged once.
        if (!answerReady && !skipping_)
            return false;
        scheduler_.start(kJudgeTimer, 200, true, [this] { judge(); });
        return true;
    }
    if (!answerReady || !answerAreaOpen_ || !positionInTest())
        return false;
    confirm();
    return true;
}

// Input closes at once while judging follows 200 ms later. answerReady stays set, which lets
// pressOk accept another press during the wait.
void Session::confirm() {
    answerAreaOpen_ = false;
    confirmArmed = false;
    screen_.showOk(OkLook::Inactive);
    scheduler_.start(kJudgeTimer, 200, true, [this] { judge(); });
}

void Session::judge() {
    scheduler_.stop(kJudgeTimer);
    sound_.playSound("Next");
    const bool skipped = skipping_;
    // Cleared before the early returns, so a skip can never carry over to the judging of a later
    // answer.
    skipping_ = false;
    if (reviewing || !positionInTest())
        return;
    if (!inProgress && anyHintMark(position))
        return;
    // goOn relies on this mark: without it next could return the same task again.
    outcomes[position].answered = true;
    // In Training with the delay setting the judged task stays on screen, and the next OK goes on
    // from it.
    feedbackPending = mode() == WorkMode::Training && test_.settings.delay;
    if (TaskFormatLogic* format = formatAt(position)) {
        FormatContext ctx = contextAt(position);
        format->evaluate(ctx, skipped);
        if (format->takesMoreEntries()) {
            // Restoration judges gap by gap: the task stays for its next entry.
            screen_.markPetal(position, PetalMark::Answered);
            answerAreaOpen_ = true;
            return;
        }
    } else {
        answerReady = false;
    }
    screen_.markPetal(position, PetalMark::Answered);
    if (feedbackPending) {
        confirmArmed = true;
        screen_.showOk(OkLook::Active);
        return;
    }
    goOn();
}

void Session::goOn() {
    position = next(position);
    present(position);
}

bool Session::pressSkip() {
    if (!skipOffered || !inProgress || !clockRunning() || !positionInTest() || !modeHasSkip())
        return false;
    if (judging() || transitionRunning() || feedbackPending || !answerAreaOpen_)
        return false;
    // An answered task may be skipped only while its format still takes entries, as one judged gap
    // by gap does.
    if (TaskFormatLogic* format = formatAt(position);
        answered(position) && !(format && format->takesMoreEntries()))
        return false;
    screen_.showSkip(SkipLook::Inactive);
    skipOffered = false;
    answerAreaOpen_ = false;
    if (TaskFormatLogic* format = formatAt(position)) {
        FormatContext ctx = contextAt(position);
        format->countSkip(ctx);
    } else {
        // Without format logic the whole task counts as wrong. A task of 4 elements adds 4 to both
        // totals, so the number of correct elements does not change.
        const int w = test_.tasks[position].elementCount;
        elementsTotal += w;
        errorsTotal += w;
        outcomes[position].errors = w;
    }
    // The judge step recognises the skip by the offered flag, as the formats expect.
    skipOffered = true;
    // judge passes this on to evaluate, and it also lets pressOk accept a press during the wait
    // although no answer is ready.
    skipping_ = true;
    scheduler_.start(kJudgeTimer, 200, true, [this] { judge(); });
    return true;
}

// Mouse answers are refused until the first clock tick has passed. typeKey has its own conditions:
// it does not wait for that tick, but it needs inProgress.
bool Session::answerAreaTakesInput() const {
    return answerAreaOpen_ && elapsedSeconds > 0 && !judging() && !transitionRunning() && positionInTest() &&
           !reviewing;
}

bool Session::chooseLetter(int conceptNo, int row) {
    TaskFormatLogic* format = answerAreaTakesInput() ? formatAt(position) : nullptr;
    if (!format)
        return false;
    FormatContext ctx = contextAt(position);
    return format->chooseLetter(ctx, conceptNo, row);
}

bool Session::chooseFieldText(int field, const std::string& text) {
    TaskFormatLogic* format = answerAreaTakesInput() ? formatAt(position) : nullptr;
    if (!format)
        return false;
    FormatContext ctx = contextAt(position);
    return format->chooseFieldText(ctx, field, text);
}

bool Session::clickAnswerArea(int x, int y) {
    if (!answerAreaTakesInput())
        return false;
    TaskFormatLogic* format = formatAt(position);
    if (!format)
        return false;
    FormatContext ctx = contextAt(position);
    return answerEvent(format->clickAt(ctx, x, y));
}

// Turns the format's report into the session's next step; only Refused returns false. Evaluate
// judges without an OK, and further input is blocked meanwhile by the running judge timer.
bool Session::answerEvent(AnswerClick click) {
    switch (click) {
    case AnswerClick::Refused:
        return false;
    case AnswerClick::PresentAgain:
        answerAreaOpen_ = false;
        present(position);
        return true;
    case AnswerClick::Evaluate:
        scheduler_.start(kJudgeTimer, 200, true, [this] { judge(); });
        return true;
    case AnswerClick::Changed:
        break;
    }
    return true;
}

bool Session::typeKey(unsigned char code) {
    if (!answerAreaOpen_ || reviewing || !inProgress || judging() || transitionRunning() || !positionInTest())
        return false;
    TaskFormatLogic* format = formatAt(position);
    if (!format)
        return false;
    FormatContext ctx = contextAt(position);
    return answerEvent(format->typeKey(ctx, code));
}

bool Session::focusLine(int line) {
    if (!answerAreaOpen_ || reviewing || !positionInTest())
        return false;
    TaskFormatLogic* format = formatAt(position);
    if (!format)
        return false;
    FormatContext ctx = contextAt(position);
    return format->focusLine(ctx, line);
}

// ---- Petals and the mode icon -------------------------------------------------------------------------

bool Session::clickPetal(int p) {
    // The mode icon records the result while the end animation runs; at other times a click on it
    // asks for a free hint.
    if (p == kModeIcon) {
        if (endAnimationRunning())
            return record();
        return freeHint();
    }
    if (reviewing || !clockRunning() || !modeHasSkip() || test_.settings.noFreeNavigation)
        return false;
    // Free movement closes 10 seconds before the limit: with 600 it is refused from second 590.
    if (elapsedSeconds >= limitSeconds() - 10 || !positionInTest() || p < 1 || p > test_.taskCount)
        return false;
    if (answered(position) || transitionRunning() || judging() || feedbackPending)
        return false;
    // A task in which a place is already marked cannot be left for another one.
    if (TaskFormatLogic* format = formatAt(position); format && format->anyPlaceMarked(outcomes[position]))
        return false;
    if (elapsedSeconds - lastMoveSecond < moveGapSeconds_)
        return false;
    std::vector<int> unanswered;
    for (int s = 1; s <= test_.taskCount; ++s)
        if (!answered(s))
            unanswered.push_back(s);
    // The petals are coloured even if the click leads nowhere, as on the current or an answered
    // petal, and such a click still counts as handled.
    screen_.colourPetals(unanswered, kMovablePetals);
    if (!answered(p) && p != position) {
        position = p;
        lastMoveSecond = elapsedSeconds;
        present(p);
    }
    return true;
}

bool Session::freeHint() {
    if (mode() != WorkMode::Hint || freeHintsUsed >= 2)
        return false;
    if (!clockRunning() || !inProgress || !positionInTest() || transitionRunning() || judging())
        return false;
    TaskFormatLogic* format = formatAt(position);
    if (!format || !answerAreaOpen_ || anyHintMark(position))
        return false;
    // An armed OK normally means an answer is already chosen, which rules the hint out. Formats
    // that arm OK from the start are exempt, as it tells nothing there.
    if (confirmArmed && !format->armsOkFromStart())
        return false;
    answerReady = false;
    {
        FormatContext ctx = contextAt(position);
        format->showFreeHint(ctx);
    }
    // The hinted task comes back later, in a new order of its options.
    const int n = test_.taskCount;
    // With 10 tasks and no sorting, the first hinted task goes to place 10 and the second to place
    // 9. With sorting the place is drawn from those after the current one. A target not beyond the
    // position moves nothing.
    int target = n - freeHintsUsed;
    if (test_.settings.sorting)
        target = position < n ? random_.uniform(position + 1, n) : position;
    if (target > position) {
        // Done while the task is still in this slot, before postponeTask rearranges the tasks and
        // their outcomes.
        format->reshuffleOnPostpone(test_.tasks[position], random_);
        postponeTask(test_, outcomes, position, target);
    }
    // Stepping back lets next return this same slot, which after a postponement holds another
    // task: from position 3 it goes to 2, and next(2) gives 3.
    --position;
    ++freeHintsUsed;
    screen_.showFreeHints(freeHintsUsed);
    confirmArmed = true;
    feedbackPending = true;
    screen_.showOk(OkLook::Active);
    answerAreaOpen_ = false;
    return true;
}

// ---- The clock and the ends ---------------------------------------------------------------------------

void Session::clockTick() {
    // The checks use the second before this tick's increment.
    if (elapsedSeconds == reopenSecond && inProgress) {
        confirmArmed = true;
        screen_.showOk(OkLook::Active);
    }
    if (elapsedSeconds == 1)
        screen_.greyMenuForAttempt();
    // An equality, so it holds on a single tick: second 591 for a limit of 600. The current task's
    // petal is left out.
    if (limitSeconds() == elapsedSeconds + 9) {
        std::vector<int> left;
        for (int s = 1; s <= test_.taskCount; ++s)
            if (!answered(s) && s != position)
                left.push_back(s);
        screen_.colourPetals(left, kLastSecondsPetals);
    }
    // With a limit of 600 the clock still advances to 601, and the following tick shows 602 and
    // stops it. A task already open can therefore be answered a little longer than a new one can
    // be presented.
    if (elapsedSeconds > limitSeconds()) {
        ++elapsedSeconds;
        screen_.showClock(elapsedSeconds, test_.settings.timeLimit);
        scheduler_.stop(kClockTimer);
        inProgress = false;
        screen_.showSkip(SkipLook::Neutral);
        endWhenIdle();
    } else {
        ++elapsedSeconds;
        screen_.showClock(elapsedSeconds, test_.settings.timeLimit);
    }
}

// An answer waiting for the judge step is left to finish, since goOn then reaches the time check
// in present by itself.
void Session::endWhenIdle() {
    // With no answer on its way to the judge step, the pupil would otherwise have to click to see that
    // the time is up.
    if (timedOut || errorsTotal == -1 || judging())
        return;
    // A task on its way in is allowed to arrive and setUp then ends the attempt. If a message is
    // coming in, setUp finds inProgress false and closes the attempt itself.
    if (transitionRunning()) {
        if (presentingTask_)
            endPending_ = true;
        return;
    }
    feedbackPending = false;
    // setUp starts the end animation only for a position above 0, and without that animation the
    // result could not be recorded.
    if (position == 0)
        position = 1; // between two credit attempts, or after a free hint on the first task
    present(position);
}

void Session::endByTimeOut() {
    sound_.playSound("time");
    inProgress = false;
    confirmArmed = false;
    // Keeps endWhenIdle from ending the attempt a second time.
    timedOut = true;
    answerReady = false;
    feedbackPending = false;
    if (mode() == WorkMode::Credit) {
        if (answeredCount < position)
            answeredCount = std::max(0, position - 1);
    } else {
        answeredCount = 0;
        for (int s = 1; s <= test_.taskCount; ++s)
            if (answered(s))
                ++answeredCount;
    }
    screen_.showCaption({});
    screen_.showMessage(timeOutText());
    screen_.showOk(OkLook::Hidden);
    screen_.showSkip(SkipLook::Neutral);
    // Outside Credit each unanswered task counts as wrong in full. Three left with 4, 5 and 3
    // elements raise both totals by 12, so the number of correct elements stays the same.
    if (mode() != WorkMode::Credit) {
        for (int s = 1; s <= test_.taskCount; ++s) {
            if (answered(s))
                continue;
            const int w = test_.tasks[s].elementCount;
            errorsTotal += w;
            elementsTotal += w;
            outcomes[s].errors = w;
        }
        screen_.updateIndicators(elementsTotal, errorsTotal);
    }
    startTransition();
}

// Leaves inProgress and the clock alone, which is how setUp knows that the credit goes on and
// returns to position 0 for another attempt.
void Session::failAttempt() {
    sound_.playSound("Return");
    screen_.showMessage(failedText());
    screen_.showCaption({});
    screen_.showOk(OkLook::Inactive);
    startTransition();
}

void Session::complete() {
    sound_.playSound("test");
    screen_.showMessage(completedText());
    screen_.showOk(OkLook::Hidden);
    inProgress = false;
    confirmArmed = false;
    // Position is one past the last task here, so this equals the number of tasks.
    answeredCount = position - 1;
    screen_.showCaption({});
    startTransition();
}

bool Session::interrupt() {
    if (!clockRunning())
        return false;
    screen_.menuAfterInterruption();
    // With the judge and transition timers stopped, no pending answer or arriving task can act
    // after the interruption.
    scheduler_.stop(kJudgeTimer);
    scheduler_.stop(kSetUpTimer);
    scheduler_.stop(kClockTimer);
    leaveFormats();
    screen_.clearAnswerArea();
    answerAreaOpen_ = false;
    skipping_ = false;
    endPending_ = false;
    confirmArmed = false;
    feedbackPending = false;
    monitoringLetter_ = drawMonitoringLetter(random_, true);
    errorsTotal = -1;
    test_.folder.assign(1, 'c'); // the marker of no open test
    screen_.showOk(OkLook::Hidden);
    if (modeHasSkip()) {
        screen_.showSkip(SkipLook::Neutral);
        skipOffered = true;
    }
    // Straight to the interruption branch: the time-out check must not count an interrupted attempt.
    endByInterruption();
    return true;
}

void Session::endByInterruption() {
    sound_.playSound("Break");
    // record refuses from here on, even if the end animation should be running.
    canRecord = false;
    position = 1;
    answerReady = false;
    screen_.showMessage(interruptedText());
    screen_.showCaption({});
    startTransition();
}

// The animation repeats until it is stopped, and clickPetal takes its running as the sign that the
// result may be recorded.
void Session::startEndAnimation() {
    endFrame_ = 0;
    scheduler_.start(kEndAnimationTimer, 50, false, [this] { screen_.endAnimationFrame(++endFrame_); });
}

bool Session::record() {
    if (!canRecord)
        return false;
    scheduler_.stop(kEndAnimationTimer);
    if (answeredCount < position)
        answeredCount = position - 1;
    // Settled before scoreAttempt receives the session. In Credit the last attempt competes with
    // the earlier best; the other modes store 1.
    bestCorrect = mode() == WorkMode::Credit ? std::max(bestCorrect, elementsTotal - errorsTotal) : 1;
    screen_.updateIndicators(elementsTotal, errorsTotal);
    const AttemptScore score = scoreAttempt(test_, *this);
    std::string error;
    if (!output_.record(test_, *this, card_, score, &error)) {
        // Nothing is lost: the end screen stays, and the pupil may click the mode icon again.
        screen_.showError(error);
        startEndAnimation();
        return true;
    }
    // The output may have used another name; an empty one keeps the name chosen at opening.
    if (!output_.recordedName().empty())
        resultName = output_.recordedName();
    // Kept in a member because the animation callback below needs the score after this method has
    // returned.
    score_ = score;
    canRecord = false;
    // Set only after a successful recording; from now on OK, answers and petal moves are refused.
    reviewing = true;
    resultFrame_ = 0;
    scheduler_.start(kResultAnimationTimer, 10, false, [this] {
        screen_.resultAnimationFrame(++resultFrame_);
        if (resultFrame_ < kResultAnimationFrames)
            return;
        // The timer repeats, so it must be stopped here, or the grade and its sound would come
        // again with each further frame.
        scheduler_.stop(kResultAnimationTimer);
        position = 0;
        screen_.showGrade(*score_);
        if (!score_->gradeSound.empty())
            sound_.playSound(score_->gradeSound);
        output_.resultShown();
    });
    return true;
}

} // namespace zv
