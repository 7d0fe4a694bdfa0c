/*
 * Runs a task in which the pupil puts items in order by exchanging pairs. Presenting copies the
 * starting order to the task's rightItems, clicks then exchange entries of options and letters,
 * and judging replaces rightItems with the pupil's order and options with the correct one. The
 * comparison with the starting order therefore holds only between presenting and judging. The
 * session's flags for readiness, skipping and feedback are updated along the way.
 */
#include "formats/sequence_format.h"

#include "formats/sequence_screen.h"

#include <algorithm>

namespace zv {

namespace {

bool modeHasSkip(WorkMode mode) {
    return mode == WorkMode::Training || mode == WorkMode::ControlWork || mode == WorkMode::Monitoring;
}

} // namespace

int SequenceFormat::itemCount(const Task& task) {
    // The upper bound matches the seven places of the array that holds the pupil's order during
    // judging; a count of 9 is treated as 7, a negative one as 0.
    return std::clamp(task.count, 0, 7);
}

void SequenceFormat::showWindows(FormatContext& ctx, const Task& shown) {
    const int n = itemCount(shown);
    windows_ = ctx.screen.showAnswerWindows(shown, n);
    if (ctx.screens.sequence)
        ctx.screens.sequence->showPositionNumbers(n);
}

void SequenceFormat::present(FormatContext& ctx) {
    const int n = itemCount(ctx.task);
    showWindows(ctx, ctx.task);
    // This copy is what a later exchange is compared with to decide whether the task counts as
    // answered.
    for (int k = 1; k <= n; ++k)
        ctx.task.rightItems[k] = ctx.task.options[k];
    ctx.session.answerReady = true;
    ctx.session.confirmArmed = true;
    ctx.screen.showOk(OkLook::Active);
    marked_ = 0;
    markedText_.clear();
    markedLetter_ = 0;
}

AnswerClick SequenceFormat::clickAt(FormatContext& ctx, int x, int y) {
    // The smaller of the two counts keeps the iterator range below inside windows_ when fewer
    // windows were returned than there are items.
    const int n = std::min(itemCount(ctx.task), static_cast<int>(windows_.size()));
    const std::vector<PixelRect> shown(windows_.begin(), windows_.begin() + n);
    const std::vector<int> hits = windowsAt(shown, x, y);
    if (hits.empty())
        return AnswerClick::Refused;
    // After a free hint the windows show the right order, not the pupil's, so the first click on a
    // window just clears the hint and asks for the task to be presented again; it marks nothing.
    if (std::find(ctx.outcome.hintMark.begin(), ctx.outcome.hintMark.end(), true) !=
        ctx.outcome.hintMark.end()) {
        ctx.outcome.hintMark.fill(false);
        return AnswerClick::PresentAgain;
    }
    Task& task = ctx.task;
    // Each hit is handled in turn with the mark as it then stands, so if a point lies in two
    // windows the first is marked and the second exchanged with it in the same click.
    for (int i : hits) {
        if (marked_ == 0) {
            marked_ = i;
            ctx.outcome.selected[i] = true;
            markedText_ = task.options[i];
            markedLetter_ = task.letters[i];
            ctx.screen.tintWindow(i, kSelectedTint);
            // This and the skip offer below read answerReady as it was before the mark, so both
            // must come before it is cleared. If it was true, a skip on offer is withdrawn; the
            // button is redrawn only on a change.
            ctx.session.confirmArmed = ctx.session.answerReady;
            if (modeHasSkip(ctx.mode)) {
                const bool offer = !ctx.session.answerReady;
                if (offer != ctx.session.skipOffered) {
                    ctx.session.skipOffered = offer;
                    ctx.screen.showSkip(offer ? SkipLook::Active : SkipLook::Inactive);
                }
            }
            // While a window is marked the order cannot be confirmed.
            ctx.session.answerReady = false;
            continue;
        }
        const int b = marked_;
        // The text and letter saved at the first click serve as the temporary of the exchange.
        // Clicking the marked window again makes i equal to b, so the order stays as it was and
        // the mark is dropped.
        task.options[b] = task.options[i];
        task.letters[b] = task.letters[i];
        task.options[i] = markedText_;
        task.letters[i] = markedLetter_;
        ctx.session.answerReady = true;
        ctx.session.confirmArmed = true;
        ctx.outcome.selected[i] = false;
        ctx.outcome.selected[b] = false;
        marked_ = 0;
        showWindows(ctx, task);
        // Worked out afresh over the whole order after every exchange: swapping 1 and 2 and then
        // swapping them back makes the task unanswered again. Texts are compared, so exchanging
        // two equal items does not count as a move.
        bool moved = false;
        for (int k = 1; k <= n; ++k)
            moved = moved || task.options[k] != task.rightItems[k];
        ctx.outcome.answered = moved;
    }
    return AnswerClick::Changed;
}

void SequenceFormat::countSkip(FormatContext&) {
    // Skipping is judged by the evaluation: the untouched order counts every item wrong.
}

void SequenceFormat::evaluate(FormatContext& ctx, bool skipped) {
    Task& task = ctx.task;
    const int n = itemCount(task);
    // The skip button clears the flag before judging; a confirmation of the untouched order leaves it.
    const bool offered = ctx.session.skipOffered && !skipped;
    ctx.session.feedbackPending = ctx.mode == WorkMode::Training && ctx.delay;
    OneBased<std::string, 7> pupil;
    // The pupil's text must be saved before options is overwritten in the same pass, since the
    // comparison below still needs it.
    for (int k = 1; k <= n; ++k) {
        pupil[k] = task.options[k];
        task.rightItems[k] = task.options[k];
        task.options[k] = task.correct[k];
    }
    // The right order has to be on screen before the tints, which then show at which positions the
    // pupil was right.
    if (ctx.mode == WorkMode::Hint)
        showWindows(ctx, task);
    // The order is judged item by item once a window has been clicked, even if the items ended up
    // where they began, or when it is confirmed with the skip still on offer. Otherwise all n
    // items count as wrong, and neither the answer text nor answerErrors changes.
    if (!markedText_.empty() || offered) {
        for (int k = 1; k <= n; ++k) {
            // Letters travelled with their texts in the exchanges, so this spells the pupil's
            // order: A, B, C with the first two exchanged gives BAC.
            ctx.outcome.answerText += task.letters[k];
            const bool right = pupil[k] == task.correct[k];
            if (right) {
                if (ctx.mode == WorkMode::Hint || ctx.mode == WorkMode::Training)
                    ctx.screen.tintWindow(k, kRightTint);
                continue;
            }
            if (ctx.mode == WorkMode::Training || ctx.mode == WorkMode::Credit) {
                ctx.screen.tintWindow(k, kMisplacedTint);
            } else if (ctx.mode == WorkMode::Hint) {
                ctx.screen.tintWindow(k, kHintTint);
                ctx.session.feedbackPending = true;
            }
            ++ctx.session.errorsTotal;
            ++ctx.outcome.errors;
            ++ctx.outcome.answerErrors;
        }
    } else {
        ctx.session.errorsTotal += n;
        ctx.outcome.errors += n;
        ctx.session.feedbackPending = false;
    }
    ctx.session.elementsTotal += n;
    if (offered) {
        ctx.session.skipOffered = false;
        ctx.screen.showSkip(SkipLook::Inactive);
        // Only this counter is reset; the errors just added to the session and to the outcome
        // stay.
        ctx.outcome.answerErrors = 0;
    } else if (skipped) {
        ctx.session.skipOffered = false;
    }
    ctx.screen.updateIndicators(ctx.session.elementsTotal, ctx.session.errorsTotal);
    ctx.session.answerReady = false;
}

void SequenceFormat::showFreeHint(FormatContext& ctx) {
    // The right order is shown; the task itself keeps the pupil's order.
    Task right = ctx.task;
    const int n = itemCount(right);
    for (int k = 1; k <= n; ++k)
        right.options[k] = right.correct[k];
    showWindows(ctx, right);
    for (int k = 1; k <= n; ++k)
        ctx.screen.tintWindow(k, kHintTint);
    // One flag is enough, as the next click looks for any that is set.
    ctx.outcome.hintMark[1] = true;
}

void SequenceFormat::reshuffleOnPostpone(Task&, Random&) {
    // A postponed sequence comes back in the order the pupil left it.
}

void SequenceFormat::presentRecorded(FormatContext& ctx) {
    // Unlike a first presentation, this leaves rightItems alone, because after judging it holds
    // the pupil's order.
    showWindows(ctx, ctx.task);
    marked_ = 0;
    markedText_.clear();
}

} // namespace zv
