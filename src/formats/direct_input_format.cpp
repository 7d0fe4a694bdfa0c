/*
 * Lets the pupil type answers into up to three lines and scores them against lists of accepted
 * texts. Keys go to the focused line, pass a filter and change the text stored in the task, which
 * is then sent whole to the screen; the screen is optional throughout. Evaluation tidies the
 * spaces, stores the result back and compares it, treating Latin and Cyrillic letters of the same
 * shape as equal. Once an answer is evaluated, hinted or shown from a record, the lines refuse
 * focus and keys until the next presentation.
 */
#include "formats/direct_input_format.h"

#include "formats/direct_input_screen.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zv {

namespace {

constexpr unsigned char kBackspace = 8;

// Latin letters and the Cyrillic letters of the same shape (Windows-1251 codes).
constexpr std::array<std::pair<unsigned char, unsigned char>, 21> kLookAlikes{{
    {97, 224},  {101, 229}, {99, 241}, {121, 243}, {107, 234}, {120, 245}, {105, 179},
    {112, 240}, {111, 238}, {69, 197}, {84, 210},  {73, 178},  {79, 206},  {80, 208},
    {65, 192},  {72, 205},  {75, 202}, {88, 213},  {67, 209},  {66, 194},  {77, 204},
}};

// Each pair is tried both ways round, so either text may hold the Latin letter: 97 matches 224 and
// 224 matches 97. Equal codes are left to the caller.
bool lookAlike(unsigned char a, unsigned char b) {
    return std::any_of(kLookAlikes.begin(), kLookAlikes.end(), [&](const auto& pair) {
        return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
    });
}

bool blankOrStop(char c) {
    return c == ' ' || c == '.';
}

DirectInputScreen* linesOf(FormatContext& ctx) {
    return ctx.screens.directInput;
}

bool colours(WorkMode mode) {
    return mode == WorkMode::Hint || mode == WorkMode::Training || mode == WorkMode::Credit;
}

} // namespace

bool acceptLineKey(std::string_view text, unsigned char code) {
    // Tested before the length, or a full line could not be shortened.
    if (code == kBackspace)
        return true;
    if (text.size() >= kLineLength)
        return false;
    if (code != ' ')
        return true;
    // A space may neither start a line nor follow another space.
    if (text.empty() || text.back() == ' ')
        return false;
    // The whole text is searched, not just its end: once two blanks or stops stand side by side,
    // no further space is taken. "a.b" still accepts one, "a. b" does not.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (blankOrStop(text[i - 1]) && blankOrStop(text[i]))
            return false;
    return true;
}

// Runs of spaces shrink to one, which leaves at most one at each end to remove: "  a  b " becomes
// " a b " and then "a b".
std::string normalizeSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    // A text of spaces alone is already empty here, hence the second check.
    if (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    return out;
}

// Letters are compared place by place and case counts: Latin "C" equals the Cyrillic letter of
// that shape, but not "c".
bool sameAnswer(std::string_view typed, std::string_view accepted) {
    if (typed == accepted)
        return true;
    if (typed.size() != accepted.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto a = static_cast<unsigned char>(typed[i]);
        const auto b = static_cast<unsigned char>(accepted[i]);
        if (a != b && !lookAlike(a, b))
            return false;
    }
    return true;
}

// A line number outside 1 to 3 is moved to the nearest valid one. The top comes from the prompt
// window's bottom edge; the layout field supplies just the left edge and the size.
PixelRect inputLineRect(const ScreenLayout& layout, int line, const PixelRect& promptWindow) {
    const PixelRect& field = layout.inputFields[static_cast<std::size_t>(std::clamp(line, 1, 3) - 1)];
    return {field.left, layout.answerArea.top + promptWindow.bottom(), field.width, field.height};
}

int DirectInputFormat::lineCount(const Task& task) {
    return std::clamp(task.count, 0, 3);
}

void DirectInputFormat::present(FormatContext& ctx) {
    const int n = lineCount(ctx.task);
    ctx.screen.showAnswerWindows(ctx.task, n);
    for (int f = 1; f <= n; ++f)
        ctx.task.rightItems[f].clear();
    // Set even when the task has no lines; typeKey checks the focus against the line count before
    // using it.
    focus_ = 1;
    editable_ = true;
    if (DirectInputScreen* lines = linesOf(ctx)) {
        lines->showInputLines(n);
        lines->focusInputLine(1);
    }
    // Empty lines may be confirmed at once: they count as wrong.
    ctx.session.answerReady = true;
    ctx.session.confirmArmed = true;
    ctx.screen.showOk(OkLook::Active);
}

AnswerClick DirectInputFormat::clickAt(FormatContext&, int, int) {
    return AnswerClick::Refused; // the lines take the clicks themselves
}

// The focus is recorded even without a screen, so typed keys still reach the chosen line.
bool DirectInputFormat::focusLine(FormatContext& ctx, int line) {
    if (!editable_ || line < 1 || line > lineCount(ctx.task))
        return false;
    focus_ = line;
    if (DirectInputScreen* lines = linesOf(ctx))
        lines->focusInputLine(line);
    return true;
}

AnswerClick DirectInputFormat::typeKey(FormatContext& ctx, unsigned char code) {
    if (!editable_ || focus_ < 1 || focus_ > lineCount(ctx.task))
        return AnswerClick::Refused;
    std::string& text = ctx.task.rightItems[focus_];
    // Handled before the test for codes below 32, which would refuse it as a control code.
    if (code == kBackspace) {
        if (text.empty())
            return AnswerClick::Refused;
        text.pop_back();
    } else if (code < 32 || !acceptLineKey(text, code)) {
        return AnswerClick::Refused;
    } else {
        text += static_cast<char>(code);
    }
    if (DirectInputScreen* lines = linesOf(ctx))
        lines->setLineText(focus_, text);
    return AnswerClick::Changed;
}

void DirectInputFormat::countSkip(FormatContext&) {}

void DirectInputFormat::evaluate(FormatContext& ctx, bool) {
    ctx.session.answerReady = false;
    editable_ = false;
    DirectInputScreen* lines = linesOf(ctx);
    if (lines)
        lines->setLinesReadOnly(true);
    const int n = lineCount(ctx.task);
    // Lines are joined with '|', so three lines with the second left empty give "cat|_|dog".
    ctx.outcome.answerText.clear();
    for (int f = 1; f <= n; ++f) {
        std::string& text = ctx.task.rightItems[f];
        std::string shown = normalizeSpaces(text);
        if (shown.empty())
            shown.assign(1, '_'); // an empty line is recorded so
        // The tidied text replaces the typed one in the task, so presentRecorded later shows this
        // form, with '_' for an empty line.
        text.swap(shown);
        ctx.session.elementsTotal += 1;
        ctx.outcome.answerText += text;
        if (f < n)
            ctx.outcome.answerText += '|';
        bool right = false;
        // A '_' is wrong even if the pupil typed it. Variants are indexed line first here,
        // accepted text second, and empty entries are skipped. Accepted texts are not tidied, so
        // one with doubled or outer spaces can never match.
        if (text != "_")
            for (int j = 1; j <= kPlaces && !right; ++j)
                right = !ctx.task.variants[f][j].empty() && sameAnswer(text, ctx.task.variants[f][j]);
        if (lines)
            lines->setLineText(f, text);
        if (right) {
            if (lines && colours(ctx.mode))
                lines->colourLine(f, kLineRight);
        } else {
            if (ctx.mode == WorkMode::Hint) {
                if (lines) {
                    // The first accepted text replaces the wrong one on screen alone; the task
                    // keeps the pupil's own.
                    lines->setLineText(f, ctx.task.variants[f][1]);
                    lines->colourLine(f, kLineHint);
                }
                ctx.session.feedbackPending = true;
            } else if (lines && colours(ctx.mode)) {
                lines->colourLine(f, kLineWrong);
            }
            ctx.session.errorsTotal += 1;
            ctx.outcome.errors += 1;
        }
    }
    ctx.outcome.hintMark[1] = false;
    ctx.screen.updateIndicators(ctx.session.elementsTotal, ctx.session.errorsTotal);
}

// The typed texts stay in the task, so an evaluation after the hint scores them and not the texts
// shown.
void DirectInputFormat::showFreeHint(FormatContext& ctx) {
    editable_ = false;
    const int n = lineCount(ctx.task);
    if (DirectInputScreen* lines = linesOf(ctx)) {
        lines->setLinesReadOnly(true);
        for (int f = 1; f <= n; ++f) {
            lines->setLineText(f, ctx.task.variants[f][1]);
            lines->colourLine(f, kLineHint);
        }
    }
    ctx.outcome.hintMark[1] = true;
}

void DirectInputFormat::reshuffleOnPostpone(Task&, Random&) {}

void DirectInputFormat::presentRecorded(FormatContext& ctx) {
    const int n = lineCount(ctx.task);
    ctx.screen.showAnswerWindows(ctx.task, n);
    // With this off, focusLine and typeKey refuse, so the recorded texts cannot be changed through
    // them.
    editable_ = false;
    if (DirectInputScreen* lines = linesOf(ctx)) {
        lines->showInputLines(n);
        for (int f = 1; f <= n; ++f)
            lines->setLineText(f, ctx.task.rightItems[f]);
        lines->setLinesReadOnly(true);
    }
}

} // namespace zv
