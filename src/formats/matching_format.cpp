/*
 * Runs a matching task from presenting it to replaying its record. rows_ holds the row chosen for
 * each concept, 0 for none: present and presentRecorded size it, chooseLetter fills it while
 * keeping the rows distinct, and evaluate judges it by comparing counterpart texts. The judged row
 * goes into the outcome as an offset mark that presentRecorded turns back into a row. Without a
 * matching screen the same judging runs and only the selector and counterpart drawing is left out.
 */
#include "formats/matching_format.h"

#include "formats/matching_screen.h"
#include "platform/cp1251.h"
#include "platform/random.h"

#include <algorithm>
#include <utility>

namespace zv {

namespace {

// The modes in which the judged concepts are coloured.
bool coloursConcepts(WorkMode mode) {
    return mode == WorkMode::Hint || mode == WorkMode::Training || mode == WorkMode::Credit;
}

// The answer record reads the letter of the first eight rows only (the most a task can show); a letter
// outside them counts as row 1.
constexpr int kRecordedRows = 8;
// Row r is recorded as 13 + r, so row 3 becomes 16 and 13 alone means that no row was chosen.
constexpr char kNoPartnerMark = 13;

} // namespace

std::string matchingDisplayLetters() {
    static const std::string letters = utf8ToCp1251("АБВГДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ");
    return letters;
}

// The task's count is one more than its concepts: 5 gives 4, while 0 gives 0 and 12 is held at 7.
int MatchingFormat::conceptCount(const Task& task) {
    return std::clamp(task.count - 1, 0, 7);
}

// One counterpart beyond the concepts is shown unless noExtraRight is set: 4 concepts give 5 rows,
// and kPlaces caps the sum.
int MatchingFormat::rowCount(const Task& task) {
    const int l = conceptCount(task);
    return task.noExtraRight ? l : std::min(l + 1, kPlaces);
}

// The scan stays within the shown rows and does not stop at a match, which is why a later equal
// text wins.
int MatchingFormat::counterpartsRowOf(const Task& task, int conceptNo) {
    int row = 0;
    for (int r = 1; r <= rowCount(task); ++r)
        if (task.rightItems[r] == task.correct[conceptNo])
            row = r;
    return row;
}

void MatchingFormat::showSelectorFace(FormatContext& ctx, int conceptNo) const {
    if (ctx.screens.matching) {
        const int row = rows_[static_cast<std::size_t>(conceptNo - 1)];
        ctx.screens.matching->setSelector(conceptNo, row, kControlFace, row > 0);
    }
}

void MatchingFormat::underline(FormatContext& ctx) const {
    if (!ctx.screens.matching)
        return;
    std::vector<int> shown;
    for (int row : rows_)
        if (row > 0)
            shown.push_back(row);
    std::sort(shown.begin(), shown.end());
    ctx.screens.matching->underlineCounterparts(shown);
}

void MatchingFormat::present(FormatContext& ctx) {
    const int l = conceptCount(ctx.task);
    ctx.screen.showAnswerWindows(ctx.task, l);
    ctx.session.answerReady = false;
    ctx.session.confirmArmed = false;
    ctx.screen.showOk(OkLook::Inactive);
    // chooseLetter takes its concept count from the size of rows_, so this must run before a
    // letter can be chosen.
    rows_.assign(static_cast<std::size_t>(l), 0);
    if (MatchingScreen* m = ctx.screens.matching) {
        m->showCounterparts(ctx.task, rowCount(ctx.task), true);
        m->showSelectors(l, rowCount(ctx.task), true);
        m->enableSelectorArrows(true);
    }
}

AnswerClick MatchingFormat::clickAt(FormatContext&, int, int) {
    return AnswerClick::Refused; // the concepts are answered through their selectors
}

// Out-of-range arguments return false and change nothing; a row already in use also returns false
// but clears this concept's earlier choice.
bool MatchingFormat::chooseLetter(FormatContext& ctx, int conceptNo, int row) {
    const int l = static_cast<int>(rows_.size());
    if (conceptNo < 1 || conceptNo > l || row < 1 || row > rowCount(ctx.task))
        return false;
    int& mine = rows_[static_cast<std::size_t>(conceptNo - 1)];
    bool taken = false;
    // The concept's own row is left out of the test, so choosing the same letter again is
    // accepted.
    for (int c = 1; c <= l; ++c)
        taken = taken || (c != conceptNo && rows_[static_cast<std::size_t>(c - 1)] == row);
    if (taken) {
        // A counterpart already given to another conceptNo: the selector empties itself and the task is
        // no longer ready.
        mine = 0;
        ctx.session.confirmArmed = false;
        ctx.session.answerReady = false;
        ctx.screen.showOk(OkLook::Inactive);
    } else {
        mine = row;
        // An accepted letter withdraws a skip that is still on offer.
        if (ctx.session.skipOffered) {
            ctx.session.skipOffered = false;
            ctx.screen.showSkip(SkipLook::Inactive);
        }
        // OK is armed once no 0 is left: rows {2, 0, 1} still wait, {2, 3, 1} are ready.
        if (std::find(rows_.begin(), rows_.end(), 0) == rows_.end()) {
            ctx.session.confirmArmed = true;
            ctx.session.answerReady = true;
            ctx.screen.showOk(OkLook::Active);
        }
    }
    showSelectorFace(ctx, conceptNo);
    underline(ctx);
    return !taken;
}

// Books the task as wrong in full: 4 concepts add 4 elements and 4 errors, and the marks replay as
// empty selectors.
void MatchingFormat::countSkip(FormatContext& ctx) {
    const int l = conceptCount(ctx.task);
    ctx.session.elementsTotal += l;
    ctx.session.errorsTotal += l;
    ctx.outcome.errors = l;
    for (int c = 1; c <= l; ++c)
        ctx.outcome.marks[c] = kNoPartnerMark;
}

void MatchingFormat::evaluate(FormatContext& ctx, bool skipped) {
    // A skipped task adds nothing to the totals here; countSkip does that.
    if (skipped) {
        ctx.session.skipOffered = false;
        ctx.screen.showSkip(SkipLook::Inactive);
        ctx.session.answerReady = false;
        return;
    }
    MatchingScreen* screen = ctx.screens.matching;
    // Feedback is held for a delayed Training task whatever the answers; in Hint mode the loop
    // below sets it on a wrong concept.
    ctx.session.feedbackPending = ctx.mode == WorkMode::Training && ctx.delay;
    if (ctx.session.feedbackPending && screen)
        screen->enableSelectorArrows(false);
    const int l = conceptCount(ctx.task);
    std::vector<std::string> pairs;
    for (int c = 1; c <= l; ++c) {
        ++ctx.session.elementsTotal;
        const int shown = c <= static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(c - 1)] : 0;
        const int r = shown >= 1 && shown <= kRecordedRows ? shown : 1;
        const bool right = ctx.task.rightItems[r] == ctx.task.correct[c];
        pairs.push_back({ctx.task.letters[c], ctx.task.rightLetters[r]});
        ctx.outcome.marks[c] = static_cast<char>(r + kNoPartnerMark);
        if (coloursConcepts(ctx.mode)) {
            ctx.screen.tintWindow(c, right ? kRightTint : kMisplacedTint);
            if (!right && ctx.mode == WorkMode::Hint) {
                if (screen) {
                    screen->enableSelectorArrows(false);
                    screen->setSelector(c, counterpartsRowOf(ctx.task, c), kCorrectedFace, true);
                }
                ctx.session.feedbackPending = true;
            }
        }
        if (!right) {
            ++ctx.session.errorsTotal;
            ++ctx.outcome.errors;
        }
    }
    // The pairs "conceptNo letter, file letter of its counterpart" sorted by conceptNo; every second
    // character of them is the answer: the file letters of the chosen counterparts in conceptNo order.
    std::sort(pairs.begin(), pairs.end());
    // With answerText empty at first, pairs "BA" and "AC" sort and join to "ACBA", and taking
    // indexes 1 and 3 leaves "CA".
    std::string text = ctx.outcome.answerText;
    for (const std::string& p : pairs)
        text += p;
    std::string answer;
    for (std::size_t i = 1; i < text.size(); i += 2)
        answer += text[i];
    ctx.outcome.answerText = answer;
    ctx.screen.updateIndicators(ctx.session.elementsTotal, ctx.session.errorsTotal);
    ctx.session.answerReady = false;
}

void MatchingFormat::showFreeHint(FormatContext& ctx) {
    const int l = conceptCount(ctx.task);
    // Only the faces change: rows_ keeps the pupil's choices, so a later evaluate still judges
    // those.
    if (MatchingScreen* screen = ctx.screens.matching) {
        screen->enableSelectorArrows(false);
        for (int c = 1; c <= l; ++c)
            screen->setSelector(c, counterpartsRowOf(ctx.task, c), kCorrectedFace, true);
    }
    for (int c = 1; c <= l; ++c)
        ctx.screen.tintWindow(c, kHintTint);
    ctx.outcome.hintMark[1] = true;
}

// The hinted task comes back with its counterparts in a new order. The letters of the file move with
// their texts, so that the answer record still names the counterpart chosen, and a placeholder stays
// last, where it is neither shown nor offered.
void MatchingFormat::reshuffleOnPostpone(Task& task, Random& random) {
    const int places = rowCount(task);
    // task.correct needs no change, because judging compares texts and not row numbers.
    for (int p = 1; p <= places; ++p) {
        const int r = random.uniform(1, places);
        std::swap(task.rightItems[p], task.rightItems[r]);
        std::swap(task.rightLetters[p], task.rightLetters[r]);
    }
}

void MatchingFormat::presentRecorded(FormatContext& ctx) {
    const int l = conceptCount(ctx.task);
    ctx.screen.showAnswerWindows(ctx.task, l);
    rows_.assign(static_cast<std::size_t>(l), 0);
    MatchingScreen* screen = ctx.screens.matching;
    if (!screen)
        return;
    screen->showCounterparts(ctx.task, rowCount(ctx.task), false);
    screen->showSelectors(l, rowCount(ctx.task), false);
    screen->enableSelectorArrows(false);
    for (int c = 1; c <= l; ++c) {
        // The cast keeps a mark from turning negative where char is signed; 15 gives row 2, and 13
        // or less gives 0.
        const int mark = static_cast<unsigned char>(ctx.outcome.marks[c]);
        const int row = mark > kNoPartnerMark ? mark - kNoPartnerMark : 0;
        rows_[static_cast<std::size_t>(c - 1)] = row;
        screen->setSelector(c, row, kControlFace, true);
    }
    underline(ctx);
}

} // namespace zv
