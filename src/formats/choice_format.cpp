/*
 * Runs the choice tasks, where the pupil picks one or several answer windows, from showing them to
 * scoring. present draws the windows and clickAt toggles selections in ctx.outcome.selected, with
 * maySelect as the limit and updateReadiness setting the OK and skip buttons after each hit.
 * evaluate then compares the selection with the task's references, tints the windows as the mode
 * allows and adds to the session totals. It also writes the marks that presentRecorded reads to
 * show an answer again. Windows, options and selections share one numbering from 1.
 */
#include "formats/choice_format.h"

#include "platform/random.h"

#include <algorithm>
#include <utility>

namespace zv {

namespace {

// Counts over the whole array, slot 0 included, although windows are numbered from 1; slot 0
// therefore has to stay false.
int selectedCount(const TaskOutcome& outcome) {
    return static_cast<int>(std::count(outcome.selected.begin(), outcome.selected.end(), true));
}

bool modeHasSkip(WorkMode mode) {
    return mode == WorkMode::Training || mode == WorkMode::ControlWork || mode == WorkMode::Monitoring;
}

bool showsRight(WorkMode mode) {
    return mode == WorkMode::Hint || mode == WorkMode::Training;
}
// Written as an exclusion, unlike showsRight: a mode added later would show wrong choices but not
// right ones until it is named in these functions.
bool showsWrong(WorkMode mode) {
    return mode != WorkMode::ControlWork && mode != WorkMode::Monitoring;
}

} // namespace

bool ChoiceFormat::isRight(const Task& task, int place) {
    // An empty reference marks a wrong option; an option is never right by being empty itself.
    return !task.correct[place].empty() && task.options[place] == task.correct[place];
}

bool ChoiceFormat::noWindowSelected(const TaskOutcome& outcome) {
    return selectedCount(outcome) == 0;
}

// The clamp bounds every loop over windows in this class: a count of 9 gives 7, and a negative one
// gives 0, so the loops do not run at all.
int ChoiceFormat::windowCount(const Task& task) const {
    return std::clamp(task.count, 0, 7);
}

void ChoiceFormat::present(FormatContext& ctx) {
    const int n = windowCount(ctx.task);
    windows_ = ctx.screen.showAnswerWindows(ctx.task, n);
    // What was chosen before the task was left by petal is shown again.
    for (int i = 1; i <= n && i <= static_cast<int>(windows_.size()); ++i)
        if (ctx.outcome.selected[i])
            ctx.screen.tintWindow(i, kSelectedTint);
    // Readiness starts from false even when selections were restored above; updateReadiness works
    // it out again at the next click on a window.
    ctx.session.answerReady = false;
    ctx.session.confirmArmed = false;
    ctx.screen.showOk(OkLook::Inactive);
}

void ChoiceFormat::presentRecorded(FormatContext& ctx) {
    const int n = windowCount(ctx.task);
    windows_ = ctx.screen.showAnswerWindows(ctx.task, n);
    // The marks line of the record says which windows the pupil had chosen; they are shown as chosen.
    ctx.outcome.selected.fill(false);
    // The selection is rebuilt for every place up to n, but a tint needs a window that was really
    // drawn, so the number of rectangles is checked separately.
    for (int i = 1; i <= n; ++i) {
        const bool chosen = ctx.outcome.marks[i] == '1';
        ctx.outcome.selected[i] = chosen;
        if (chosen && i <= static_cast<int>(windows_.size()))
            ctx.screen.tintWindow(i, kSelectedTint);
    }
}

// Tells whether one more window may be selected; deselecting is not limited. In a single choice
// the chosen window must be released first. In a counted one with keyCount 3 a fourth window is
// refused until one of the three is released.
bool ChoiceFormat::maySelect(const FormatContext& ctx) const {
    switch (format_) {
    case TaskFormat::SingleChoice:
        return selectedCount(ctx.outcome) == 0;
    case TaskFormat::MultipleChoiceCounted:
        return selectedCount(ctx.outcome) < ctx.task.keyCount;
    default:
        return true;
    }
}

// A counted choice is ready only at exactly keyCount selections, the others from the first one.
// With keyCount 2 and one window chosen, OK is inactive and, in the modes with a skip, the skip is
// withdrawn too, because it is offered only while nothing is chosen.
void ChoiceFormat::updateReadiness(FormatContext& ctx) const {
    const int chosen = selectedCount(ctx.outcome);
    const bool ready =
        format_ == TaskFormat::MultipleChoiceCounted ? chosen == ctx.task.keyCount : chosen > 0;
    ctx.session.answerReady = ready;
    ctx.session.confirmArmed = ready;
    ctx.screen.showOk(ready ? OkLook::Active : OkLook::Inactive);
    if (modeHasSkip(ctx.mode)) {
        const bool offer = chosen == 0;
        // The skip button is drawn again only when its state changes, while OK is drawn after
        // every toggle.
        if (offer != ctx.session.skipOffered) {
            ctx.session.skipOffered = offer;
            ctx.screen.showSkip(offer ? SkipLook::Active : SkipLook::Inactive);
        }
    }
}

AnswerClick ChoiceFormat::clickAt(FormatContext& ctx, int x, int y) {
    // Takes no more rectangles than were drawn, so the copy below stays inside windows_ even if
    // the screen returned fewer than the task's count.
    const int n = std::min(windowCount(ctx.task), static_cast<int>(windows_.size()));
    std::vector<PixelRect> shown(windows_.begin(), windows_.begin() + n);
    const std::vector<int> hits = windowsAt(shown, x, y);
    if (hits.empty())
        return AnswerClick::Refused;
    // While a free hint is on show, a click on a window only ends it: the marks are cleared, the
    // selection stays as it was, and the caller is told to present the task again. The pupil has
    // to click once more to choose.
    if (std::find(ctx.outcome.hintMark.begin(), ctx.outcome.hintMark.end(), true) !=
        ctx.outcome.hintMark.end()) {
        ctx.outcome.hintMark.fill(false);
        return AnswerClick::PresentAgain;
    }
    bool changed = false;
    // Every window under the point is toggled: on the overlap of two windows both change.
    for (int i : hits) {
        if (ctx.outcome.selected[i]) {
            ctx.screen.untintWindow(i);
            ctx.outcome.selected[i] = false;
            changed = true;
        } else if (maySelect(ctx)) {
            ctx.screen.tintWindow(i, kSelectedTint);
            ctx.outcome.selected[i] = true;
            changed = true;
        }
        updateReadiness(ctx);
    }
    return changed ? AnswerClick::Changed : AnswerClick::Refused;
}

// A skipped task counts as wholly wrong: the same weight goes to elements and errors. With
// elementCount 4 both totals grow by 4, while a single choice weighs 1. outcome.errors is set, not
// added to.
void ChoiceFormat::countSkip(FormatContext& ctx) {
    const int w = format_ == TaskFormat::SingleChoice ? 1 : ctx.task.elementCount;
    ctx.session.elementsTotal += w;
    ctx.session.errorsTotal += w;
    ctx.outcome.errors = w;
}

// A skip only withdraws the buttons' readiness here; its weight is added by countSkip, and no
// marks are written. For a real answer the totals must be complete before the indicators are
// updated.
void ChoiceFormat::evaluate(FormatContext& ctx, bool skipped) {
    if (skipped) {
        ctx.session.skipOffered = false;
        ctx.screen.showSkip(SkipLook::Inactive);
        ctx.session.answerReady = false;
        return;
    }
    if (format_ == TaskFormat::SingleChoice)
        evaluateSingle(ctx);
    else
        evaluateMultiple(ctx, format_ == TaskFormat::MultipleChoiceCounted);
    ctx.screen.updateIndicators(ctx.session.elementsTotal, ctx.session.errorsTotal);
    const int n = windowCount(ctx.task);
    for (int i = 1; i <= n; ++i)
        ctx.outcome.marks[i] = ctx.outcome.selected[i] ? '1' : '0';
    ctx.session.answerReady = false;
}

// The task is one element whatever the number of windows. Only a wrong selection is an error; a
// right option left unselected adds nothing of its own and is merely tinted in Hint mode.
void ChoiceFormat::evaluateSingle(FormatContext& ctx) {
    ctx.session.elementsTotal += 1;
    const int n = windowCount(ctx.task);
    for (int i = 1; i <= n; ++i) {
        const bool sel = ctx.outcome.selected[i];
        const bool right = isRight(ctx.task, i);
        if (sel)
            ctx.outcome.answerText = std::string(1, ctx.task.letters[i]);
        if (sel && right && showsRight(ctx.mode))
            ctx.screen.tintWindow(i, kRightTint);
        if (sel && !right) {
            if (showsWrong(ctx.mode))
                ctx.screen.tintWindow(i, kWrongTint);
            ++ctx.session.errorsTotal;
            ++ctx.outcome.errors;
            ++ctx.outcome.answerErrors;
        }
        if (!sel && right && ctx.mode == WorkMode::Hint) {
            ctx.screen.tintWindow(i, kHintTint);
            // Set only when a missed right option was pointed out, so it tells the rest of the
            // session that there is feedback to look at.
            ctx.session.feedbackPending = true;
        }
        ctx.outcome.hintMark[i] = false;
    }
}

// Scores each window by itself. Suppose A, B and C are right and the pupil chose A, B and D.
// Counted, that is 3 elements and 1 error. Not counted, the missed C joins in, which gives 4
// elements and 2 errors.
void ChoiceFormat::evaluateMultiple(FormatContext& ctx, bool counted) {
    const int before = ctx.session.elementsTotal;
    const int n = windowCount(ctx.task);
    std::string letters;
    for (int i = 1; i <= n; ++i) {
        const bool sel = ctx.outcome.selected[i];
        const bool right = isRight(ctx.task, i);
        int errors = 0;
        if (sel) {
            letters += ctx.task.letters[i];
            ctx.session.elementsTotal += 1;
            if (right) {
                if (showsRight(ctx.mode))
                    ctx.screen.tintWindow(i, kRightTint);
            } else {
                errors = 1;
                if (showsWrong(ctx.mode))
                    ctx.screen.tintWindow(i, kWrongTint);
            }
        } else if (right) {
            // A missed right option is an element and an error of its own, except where the pupil had to
            // choose exactly N: there each wrong selection already stands for the missed one.
            if (!counted) {
                ctx.session.elementsTotal += 1;
                errors = 1;
            }
            if (ctx.mode == WorkMode::Hint) {
                ctx.screen.tintWindow(i, kHintTint);
                ctx.session.feedbackPending = true;
            }
        }
        ctx.session.errorsTotal += errors;
        ctx.outcome.errors += errors;
        ctx.outcome.answerErrors += errors;
        ctx.outcome.hintMark[i] = false;
    }
    // The windows may stand in shuffled order, so the letters are sorted: choosing D and then A by
    // place still gives "AD".
    std::sort(letters.begin(), letters.end());
    ctx.outcome.answerText = letters;
    // Each error added above came with an element, so the maximum matters only when outcome.errors
    // was above zero on entry; it keeps the elements from falling below the errors. For a counted
    // choice outcome.elements is left untouched.
    if (!counted)
        ctx.outcome.elements = std::max(ctx.session.elementsTotal - before, ctx.outcome.errors);
}

// Tints the right windows without touching the totals or the selection. The marks set here make
// clickAt treat the next click on a window as the end of the hint.
void ChoiceFormat::showFreeHint(FormatContext& ctx) {
    const int n = windowCount(ctx.task);
    for (int i = 1; i <= n; ++i) {
        if (isRight(ctx.task, i)) {
            ctx.screen.tintWindow(i, kHintTint);
            ctx.outcome.hintMark[i] = true;
        }
    }
}

void ChoiceFormat::reshuffleOnPostpone(Task& task, Random& random) {
    // Multiple choice with the number shown keeps its order; the other two come back reshuffled.
    if (format_ == TaskFormat::MultipleChoiceCounted)
        return;
    const int n = windowCount(task);
    // Option, reference and letter must move together: isRight compares the first two at the same
    // place, and the letter has to keep naming its own option. Places beyond n are left alone, and
    // drawing j equal to i changes nothing.
    for (int i = 1; i <= n; ++i) {
        const int j = random.uniform(1, n);
        std::swap(task.options[i], task.options[j]);
        std::swap(task.correct[i], task.correct[j]);
        std::swap(task.letters[i], task.letters[j]);
    }
}

} // namespace zv
