/*
 * Runs a text with gaps, where each drop-down field offers the non-empty texts of its gap and the
 * picked text stays in the task until it is compared with the reference. Presenting clears old
 * picks, hands the choices to the screen and notes how many fields it placed; later picks are
 * accepted for those fields alone. Evaluation reads the stored picks, not the screen, so it also
 * scores when no completion screen is present. A recorded task is redrawn from the same picks with
 * its fields disabled.
 */
#include "formats/completion_format.h"

#include <algorithm>

namespace zv {

namespace {

constexpr int kChoicesPerField = 12;
constexpr char kEmptyFieldLetter = '_';

bool coloursFields(WorkMode mode) {
    return mode == WorkMode::Hint || mode == WorkMode::Training || mode == WorkMode::Credit;
}

} // namespace

// Variants are indexed choice first, gap second. Empty ones are skipped, so with rows 1 and 3
// filled the text of row 3 comes back at index 1. A field outside the range offers nothing.
std::vector<std::string> completionChoices(const Task& task, int field) {
    std::vector<std::string> choices;
    if (field < 1 || field > kCompletionFields)
        return choices;
    for (int j = 1; j <= kChoicesPerField; ++j)
        if (!task.variants[j][field].empty())
            choices.push_back(task.variants[j][field]);
    return choices;
}

// The result has an entry even for a gap without choices, so entry k - 1 belongs to field k.
std::vector<std::string> completionGapTexts(const Task& task) {
    std::vector<std::string> texts;
    for (int k = 1; k <= kCompletionFields; ++k) {
        std::string longest;
        for (const std::string& c : completionChoices(task, k))
            if (c.size() > longest.size())
                longest = c;
        // A recorded task under review holds no choices, only what the pupil chose (and one blank).
        if (longest.empty() && !task.rightItems[k].empty())
            longest = task.rightItems[k] + " ";
        texts.push_back(longest);
    }
    return texts;
}

// With a longest choice of 10 characters and cells of 12 the width is 132 and the font (132 - 16)
// / 10 = 11. A longest of 0 gives width 12 and font 8 without a division by zero.
CompletionFieldPlace completionFieldPlace(const ScreenScale& scale, int answerAreaLeft, int windowLeft,
                                          TextPoint gap, int cellSize, int longest) {
    CompletionFieldPlace place;
    place.top = gap.y + scale.y(60);
    place.left = answerAreaLeft + windowLeft + gap.x;
    place.width = longest * cellSize + 12;
    place.fontSize = longest > 0 ? std::max(8, (place.width - 16) / longest) : 8;
    return place;
}

std::vector<CompletionField> CompletionFormat::fields(const Task& task) const {
    std::vector<CompletionField> all;
    for (int k = 1; k <= kCompletionFields; ++k)
        all.push_back({k, completionChoices(task, k)});
    return all;
}

void CompletionFormat::present(FormatContext& ctx) {
    for (int k = 1; k <= kCompletionFields; ++k)
        ctx.task.rightItems[k].clear();
    ctx.screen.showAnswerWindows(ctx.task, 1);
    shown_ = 0;
    if (CompletionScreen* screen = ctx.screens.completion) {
        // The clamp bounds the screen's count by the fields that exist. Without a screen shown_
        // stays 0 and chooseFieldText refuses every field.
        shown_ = std::clamp(screen->showFields(fields(ctx.task)), 0, kCompletionFields);
        screen->enableFields(true);
    }
    // The text may be confirmed at once: empty fields then count as wrong.
    ctx.session.answerReady = true;
    ctx.session.confirmArmed = true;
    ctx.screen.showOk(OkLook::Active);
    ctx.session.skipOffered = false;
}

AnswerClick CompletionFormat::clickAt(FormatContext&, int, int) {
    return AnswerClick::Refused; // the gaps are answered through their fields
}

// The text must equal one of the field's choices exactly. A refused call keeps the earlier pick,
// and since an empty text is refused too, a pick can be replaced here but not taken back.
bool CompletionFormat::chooseFieldText(FormatContext& ctx, int field, const std::string& text) {
    if (field < 1 || field > shown_)
        return false;
    const std::vector<std::string> choices = completionChoices(ctx.task, field);
    if (std::find(choices.begin(), choices.end(), text) == choices.end())
        return false;
    ctx.task.rightItems[field] = text;
    return true;
}

void CompletionFormat::countSkip(FormatContext&) {
    // A completion task offers no skip.
}

// The first pass builds the recorded letters, the second scores and marks the gaps. Both add to
// running values, so a second call for the same answer would count it twice.
void CompletionFormat::evaluate(FormatContext& ctx, bool) {
    Task& task = ctx.task;
    CompletionScreen* screen = ctx.screens.completion;
    ctx.session.feedbackPending = ctx.mode == WorkMode::Training && ctx.delay;
    ctx.session.answerReady = false;
    const int gaps = std::clamp(task.gapCount, 0, kPlaces);
    const int choicesPerGap = std::clamp(task.choicesPerGap, 0, kChoicesPerField);
    for (int k = 1; k <= gaps; ++k) {
        char letter = kEmptyFieldLetter;
        const std::vector<std::string> choices = completionChoices(task, k);
        // Choices are non-empty, so an empty pick matches none and its gap keeps the '_'.
        for (int j = 1; j <= choicesPerGap && j <= static_cast<int>(choices.size()); ++j)
            if (task.rightItems[k] == choices[static_cast<std::size_t>(j - 1)])
                letter = task.variantLetters[j][k];
        ctx.outcome.answerText += letter;
    }
    if (ctx.delay && screen)
        screen->enableFields(false);
    for (int k = 1; k <= gaps; ++k) {
        ++ctx.session.elementsTotal;
        // A field left empty is wrong even where a gap's reference text is empty.
        const std::string& chosen = task.rightItems[k];
        // The pick is compared with the reference text itself, not through the letter found above.
        // With choicesPerGap at 0 every gap is wrong.
        const bool right = choicesPerGap >= 1 && !chosen.empty() && chosen == task.correct[k];
        // Gaps are limited by kPlaces and fields by kCompletionFields, so k is checked again
        // before the screen is touched.
        if (coloursFields(ctx.mode) && screen && k <= kCompletionFields) {
            if (right)
                screen->setFieldColour(k, kFieldRight);
            else if (ctx.mode == WorkMode::Hint)
                screen->setFieldText(k, task.correct[k], kCorrectedFace);
            else
                screen->setFieldColour(k, kFieldWrong);
        }
        if (!right) {
            if (ctx.mode == WorkMode::Hint)
                ctx.session.feedbackPending = true;
            ++ctx.session.errorsTotal;
            ++ctx.outcome.errors;
        }
    }
    ctx.screen.updateIndicators(ctx.session.elementsTotal, ctx.session.errorsTotal);
}

// Only the display changes: rightItems keeps the picks, so a later evaluation still scores what
// was chosen.
void CompletionFormat::showFreeHint(FormatContext& ctx) {
    if (CompletionScreen* screen = ctx.screens.completion)
        for (int k = 1; k <= shown_; ++k)
            screen->setFieldText(k, ctx.task.correct[k], kCorrectedFace);
    ctx.outcome.hintMark[1] = true;
}

void CompletionFormat::reshuffleOnPostpone(Task&, Random&) {}

void CompletionFormat::presentRecorded(FormatContext& ctx) {
    ctx.screen.showAnswerWindows(ctx.task, 1);
    shown_ = 0;
    CompletionScreen* screen = ctx.screens.completion;
    if (!screen)
        return;
    std::vector<CompletionField> recorded;
    // Each recorded text becomes its field's single choice, with the same trailing blank that
    // completionGapTexts measures. The text set below carries that blank too, so it equals the
    // choice.
    for (int k = 1; k <= kCompletionFields; ++k)
        recorded.push_back({k, {ctx.task.rightItems[k] + " "}});
    shown_ = std::clamp(screen->showFields(recorded), 0, kCompletionFields);
    screen->enableFields(false);
    for (int k = 1; k <= shown_; ++k)
        screen->setFieldText(k, ctx.task.rightItems[k] + " ", kControlFace);
}

} // namespace zv
