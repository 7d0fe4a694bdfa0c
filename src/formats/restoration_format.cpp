/*
 * Runs a task in which a pointer travels from gap to gap of a text and each gap takes a symbol.
 * present() lays out the area and starts the first journey; timer ticks move pose_ until
 * endJourney() opens the keyboard, and a click or typed key then goes through enterSymbol() and
 * afterEntry(). evaluate() sends the pointer on, or closes the task once the answer is ready.
 * Travel and the blinking hint share one timer, with hintRunning_ telling the ticks apart. Drawing
 * is skipped when the context has no restoration screen, while the state moves on just the same.
 */
#include "formats/restoration_format.h"

#include "formats/format_options.h"
#include "platform/scheduler.h"

#include <algorithm>
#include <numbers>

namespace zv {

namespace {

constexpr unsigned char kBackspace = 8;
// The tick count runs up to and including this value; as it is odd, the last tick leaves the cell
// cleared.
constexpr int kHintLastTick = 21;

// In these modes right and wrong entries get the same navy, so the colour does not tell the pupil
// which it was.
bool showsNavy(WorkMode mode) {
    return mode == WorkMode::ControlWork || mode == WorkMode::Monitoring;
}

bool expectsSpaceOrArrow(const RestorationGrid& grid) {
    return std::any_of(grid.gaps.begin(), grid.gaps.end(), [](const RestorationGap& g) {
        return g.symbol == ' ' || static_cast<unsigned char>(g.symbol) == kArrowSymbol;
    });
}

} // namespace

// The timer callback captures this, so it has to be stopped before the object goes; the scheduler
// must still exist at that point.
RestorationFormat::~RestorationFormat() {
    if (scheduler_)
        scheduler_->stop(kPointerTimer);
}

// Only the addresses are kept, so both objects must outlive their use here. Without this call
// journeys end at once and typed keys are refused.
void RestorationFormat::attach(Scheduler& scheduler, const FormatOptions& options) {
    scheduler_ = &scheduler;
    options_ = &options;
}

RestorationScreen* RestorationFormat::screen() const {
    return ctx_ ? ctx_->screens.restoration : nullptr;
}

SymbolKeyboard restorationKeyboard(const ScreenScale& scale, int areaWidth, int textWindowHeight,
                                   const Task& task, const RestorationGrid& grid) {
    return layOutSymbolKeyboard(scale, areaWidth, textWindowHeight, task.rightItems[1],
                                expectsSpaceOrArrow(grid));
}

// Cells are 25 units apart and rows 47. Cell 3 of the first row with one gap closed before it
// gives 2 * 25 - 25 + 5 = 30 units across and 49 down; windowLeft is already in pixels and is
// added after scaling.
PixelPoint restorationGapPoint(const ScreenScale& scale, int windowLeft, int cell, int closedInRow) {
    const int p = cell - 1;
    return {scale.uniform((p % kGridColumns) * 25 - 25 * closedInRow + 5) + windowLeft,
            scale.uniform(p / kGridColumns * 47 + 49)};
}

bool RestorationFormat::pointerRunning() const {
    return scheduler_ && scheduler_->isActive(kPointerTimer);
}

// Speed 3 is slowed by the longer interval; speeds 1 and 2 tick alike and differ in step length,
// see onPointerTick().
int RestorationFormat::interval() const {
    return options_ && options_->pointerSpeed == 3 ? 20 : 1;
}

// Dropping ctx_ makes later clicks, keys, skips and free hints do nothing. grid_, keyboard_ and
// gap_ keep their last values.
void RestorationFormat::leave() {
    if (scheduler_)
        scheduler_->stop(kPointerTimer);
    travelling_ = keyboardOpen_ = hintRunning_ = awaitingOk_ = onScreen_ = false;
    ctx_.reset();
}

// After the last entry gap_ is gapCount() + 1, so awaitingOk_ has to keep this true until the task
// is closed.
bool RestorationFormat::takesMoreEntries() const {
    return onScreen_ && (awaitingOk_ || gap_ <= gapCount());
}

// Begins with leave(), so a timer left from the previous task cannot tick into the new grid.
void RestorationFormat::layOut(FormatContext& ctx) {
    leave();
    // Must come before screen(), which looks the screen up through ctx_.
    ctx_.emplace(ctx);
    grid_ = parseRestorationGrid(ctx.task.options[2]);
    if (RestorationScreen* rs = screen()) {
        scale_ = rs->restorationScale();
        const AnswerWindowGeometry g = answerWindowGeometry(scale_, {0, 0, rs->restorationAreaWidth(), 0}, 1,
                                                            AnswerWindowKind::Restoration, 0, {});
        windowLeft_ = g.left;
        windowHeight_ = g.height;
        if (grid_)
            keyboard_ =
                restorationKeyboard(scale_, rs->restorationAreaWidth(), windowHeight_, ctx.task, *grid_);
    } else {
        // With no screen to ask, a default scale and a fixed width still give the keys positions,
        // so clickAt() can find them.
        scale_ = ScreenScale{};
        windowLeft_ = 0;
        windowHeight_ = scale_.uniform(310);
        if (grid_)
            keyboard_ = restorationKeyboard(scale_, 385, windowHeight_, ctx.task, *grid_);
    }
}

void RestorationFormat::present(FormatContext& ctx) {
    layOut(ctx);
    ctx.session.answerReady = false;
    ctx.session.confirmArmed = false;
    ctx.screen.showOk(OkLook::Inactive);
    ctx.outcome.hintMark[1] = false;
    if (!grid_ || grid_->gaps.empty())
        return; // the reader refuses such a task; nothing can be entered
    RestorationScreen* rs = screen();
    if (rs) {
        rs->showRestorationText(ctx.task, *grid_, nullptr);
        rs->showSymbolKeyboard(keyboard_);
    }
    // Reached only when there are gaps; after the early return above takesMoreEntries() stays
    // false.
    onScreen_ = true;
    gap_ = 1;
    closedInRow_ = 0;
    closedRowY_ = -1;
    hintPending_ = hintShown_ = false;
    placePointerBeforeFirstGap();
}

// Shows the entries kept in correct[1] in place of the gaps. ctx_ is dropped at the end, so the
// recorded picture takes no clicks or keys.
void RestorationFormat::presentRecorded(FormatContext& ctx) {
    layOut(ctx);
    ctx.screen.clearAnswerArea();
    if (RestorationScreen* rs = screen(); rs && grid_)
        rs->showRestorationText(ctx.task, *grid_, &ctx.task.correct[1]);
    ctx_.reset();
}

// ---- The pointer --------------------------------------------------------------------------------------

void RestorationFormat::placePointerBeforeFirstGap() {
    // This only seeds the target: movePointerTo() uses tx_ as the starting x before it works out
    // the real one.
    const RestorationGap& first = grid_->gaps.front();
    tx_ = scale_.uniform(first.column() * 25 - 20) + windowLeft_;
    ty_ = scale_.uniform(first.row() * 47 + 49);
    movePointerTo(1);
}

// k is 1-based and must not exceed gapCount(). The old target becomes the start, so tx_ is read
// before it is replaced, and ty_ is renewed first because a new row resets closedInRow_. After the
// gap in cell 3 was closed, a gap in cell 5 of the same row lies at 4 * 25 - 25 + 5 = 80 units
// instead of 105.
void RestorationFormat::movePointerTo(int k) {
    pose_.x = tx_;
    pose_.y = ty_ - scale_.uniform(24);
    const RestorationGap& g = grid_->gaps[static_cast<std::size_t>(k - 1)];
    ty_ = restorationGapPoint(scale_, windowLeft_, g.cell).top;
    if (ty_ != closedRowY_)
        closedInRow_ = 0;
    tx_ = restorationGapPoint(scale_, windowLeft_, g.cell, closedInRow_).left;
    if (tx_ < pose_.x) {
        // A gap in a later row: the pointer jumps there instead of travelling back.
        pose_.x = tx_;
        pose_.y = ty_ - scale_.uniform(24);
    }
    travelling_ = true;
    keyboardOpen_ = false;
    if (scheduler_)
        scheduler_->start(kPointerTimer, interval(), false, [this] { onPointerTick(); });
    else
        endJourney();
}

// Speed 1 moves three units a tick, the slower speeds one, and speed 0 arrives on the first tick.
// With one pixel to a unit, a trip from x 5 to 55 at speed 1 takes 14 steps to reach 47, which is
// past 45; the next tick ends the journey.
void RestorationFormat::onPointerTick() {
    if (hintRunning_) {
        onHintTick();
        return;
    }
    const int speed = options_ ? options_->pointerSpeed : 1;
    if (pose_.x < tx_ - 10 && speed > 0) {
        pose_.x += speed == 1 ? scale_.uniform(3) : scale_.uniform(1);
        pose_.angle -= speed == 1 ? std::numbers::pi / 32 : std::numbers::pi / 64;
        pose_.phase = pose_.phase >= 20 ? 0 : pose_.phase + 1;
        if (RestorationScreen* rs = screen())
            rs->showPointer(pose_, ctx_->mode);
        return;
    }
    endJourney();
}

// Puts the pointer exactly on the target, since the steps stop up to 10 pixels short of it, and
// only then lets entries in. Needs ctx_. The skip button is activated once and not again while
// skipOffered holds.
void RestorationFormat::endJourney() {
    if (scheduler_)
        scheduler_->stop(kPointerTimer);
    travelling_ = false;
    pose_ = {tx_, ty_, 0, 0};
    if (RestorationScreen* rs = screen()) {
        rs->clearGapCell(tx_, ty_, scale_.uniform(36));
        rs->showPointer(pose_, ctx_->mode);
    }
    keyboardOpen_ = true;
    FormatContext& ctx = *ctx_;
    if ((ctx.mode == WorkMode::Training || ctx.mode == WorkMode::ControlWork) && !ctx.session.skipOffered) {
        ctx.session.skipOffered = true;
        ctx.screen.showSkip(SkipLook::Active);
    }
}

// Runs only from the timer callback, so scheduler_ is set. Even ticks draw the expected symbol and
// odd ticks clear the cell: starting from 0 it appears 11 times, starting from 1 ten times. The
// keyboard opens again afterwards for another try at the same gap.
void RestorationFormat::onHintTick() {
    RestorationScreen* rs = screen();
    const RestorationGap& g = currentGapData();
    if (rs) {
        if (hintTick_ % 2 == 0)
            rs->showGapSymbol(tx_, ty_, static_cast<unsigned char>(g.symbol), g.kind, kGapHint, true);
        else
            rs->clearGapCell(tx_, ty_, scale_.uniform(40));
    }
    if (hintTick_ < kHintLastTick) {
        ++hintTick_;
        return;
    }
    scheduler_->stop(kPointerTimer);
    hintRunning_ = false;
    hintShown_ = true;
    pose_ = {tx_, ty_, 0, 0};
    if (rs) {
        rs->showSymbolKeyboard(keyboard_);
        rs->showPointer(pose_, ctx_->mode);
    }
    ctx_->outcome.hintMark[1] = true;
    keyboardOpen_ = true;
}

// ---- Entries ------------------------------------------------------------------------------------------

AnswerClick RestorationFormat::clickAt(FormatContext& ctx, int x, int y) {
    if (!ctx_ || !keyboardOpen_)
        return AnswerClick::Refused;
    const int j = keyboard_.keyAt(x, y);
    if (j == 0)
        return AnswerClick::Refused;
    ctx.outcome.hintMark[1] = false;
    const SymbolKey& key = keyboard_.key(j);
    if (RestorationScreen* rs = screen())
        rs->showKeyPressed(keyboard_, j);
    enterSymbol(key.symbol);
    // answerText gets a visible character for the space and the arrow key, while enterSymbol()
    // stores the real codes in correct[1].
    if (key.symbol == ' ')
        ctx.outcome.answerText += '_';
    else if (key.symbol == kBackspace)
        ctx.outcome.answerText += static_cast<char>(0xAB); // "«"
    else
        ctx.outcome.answerText += static_cast<char>(key.symbol);
    return afterEntry();
}

AnswerClick RestorationFormat::typeKey(FormatContext& ctx, unsigned char code) {
    if (!ctx_ || !keyboardOpen_ || !options_ || !options_->keyboardTyping || ctx.session.reviewing)
        return AnswerClick::Refused;
    // Of the control codes only Backspace passes; enterSymbol() turns it into the arrow symbol.
    if (code < 32 && code != kBackspace)
        return AnswerClick::Refused;
    enterSymbol(code);
    return afterEntry();
}

// Judges one symbol for the current gap, draws it and records it. An entry made after a hint has
// run for the gap changes neither the element nor the error count.
void RestorationFormat::enterSymbol(unsigned char code) {
    FormatContext& ctx = *ctx_;
    if (code == kBackspace)
        code = kArrowSymbol;
    const RestorationGap& g = currentGapData();
    const bool counted = !hintShown_;
    // The pointer stands over the gap's cell, so it goes before the symbol is drawn there.
    if (RestorationScreen* rs = screen())
        rs->hidePointer();
    if (code == static_cast<unsigned char>(g.symbol)) {
        drawEntered(code, showsNavy(ctx.mode) ? kGapNavy : kGapRight);
        hintPending_ = false;
    } else {
        if (counted) {
            ++ctx.session.errorsTotal;
            ++ctx.outcome.errors;
            if (ctx.session.skipOffered)
                ++ctx.outcome.answerErrors;
        }
        if (ctx.mode == WorkMode::Hint || ctx.mode == WorkMode::Credit)
            hintPending_ = true;
        // A skip counts as a wrong entry but leaves nothing to draw.
        if (code != kSkippedGap) {
            if (ctx.mode == WorkMode::Training || ctx.mode == WorkMode::Credit)
                drawEntered(code, kGapWrong);
            else if (showsNavy(ctx.mode))
                drawEntered(code, kGapNavy);
        }
    }
    ctx.task.correct[1] += static_cast<char>(code);
    if (counted) {
        ++ctx.session.elementsTotal;
        ctx.screen.updateIndicators(ctx.session.elementsTotal, ctx.session.errorsTotal);
    }
}

void RestorationFormat::drawEntered(unsigned char code, Rgb colour) {
    RestorationScreen* rs = screen();
    const RestorationGap& g = currentGapData();
    // The closing is counted even without a screen, because movePointerTo() shifts later gaps of
    // the row by it. A wrong arrow that is drawn closes the gap too, and only Training marks it in
    // red.
    if (grid_->arrowClosesGaps && code == kArrowSymbol && !pointerRunning() &&
        !ctx_->session.feedbackPending) {
        const bool redArrow =
            ctx_->mode == WorkMode::Training && static_cast<unsigned char>(g.symbol) != kArrowSymbol;
        if (rs)
            rs->closeGap(tx_, ty_, redArrow);
        ++closedInRow_;
        closedRowY_ = ty_;
        return;
    }
    if (rs)
        rs->showGapSymbol(tx_, ty_, code, g.kind, colour, colour == kGapWrong);
}

// Decides what follows an entry. With three gaps, a right entry at gap 1 makes gap_ 2 and returns
// Evaluate, so evaluate() can move the pointer; at gap 3 gap_ becomes 4 and the task waits for OK.
// A wrong entry in Hint keeps gap_ and blinks the symbol first.
AnswerClick RestorationFormat::afterEntry() {
    FormatContext& ctx = *ctx_;
    keyboardOpen_ = false;
    if (!hintPending_) {
        ++gap_;
        hintShown_ = false;
    } else if (ctx.mode == WorkMode::Hint) {
        hintRunning_ = true;
        // A repeated hint starts on an odd tick, so it begins by clearing the cell.
        hintTick_ = hintShown_ ? 1 : 0;
        if (scheduler_)
            scheduler_->start(kPointerTimer, 1, false, [this] { onPointerTick(); });
    } else {
        // Credit: the first wrong entry ends the task without waiting for OK.
        hintPending_ = false;
        ctx.session.answerReady = true;
        ctx.session.confirmArmed = true;
        ctx.session.skipOffered = false;
        ctx.screen.showOk(OkLook::Active);
    }
    if (gap_ > gapCount()) {
        readyToConfirm();
        return AnswerClick::Changed;
    }
    return hintRunning_ ? AnswerClick::Changed : AnswerClick::Evaluate;
}

void RestorationFormat::readyToConfirm() {
    FormatContext& ctx = *ctx_;
    ctx.session.answerReady = true;
    ctx.session.confirmArmed = true;
    ctx.session.skipOffered = false;
    ctx.screen.showOk(OkLook::Active);
    ctx.screen.showSkip(SkipLook::Neutral);
    awaitingOk_ = true;
}

// A skip during the journey first ends it, so the cell is cleared and the timer is stopped before
// the entry is made. Clearing hintPending_ keeps the skip from starting a hint.
void RestorationFormat::countSkip(FormatContext&) {
    if (!ctx_)
        return;
    if (travelling_)
        endJourney();
    enterSymbol(kSkippedGap);
    keyboardOpen_ = false;
    ++gap_;
    hintPending_ = hintShown_ = false;
    if (gap_ > gapCount())
        readyToConfirm();
}

void RestorationFormat::evaluate(FormatContext& ctx, bool skipped) {
    ctx.session.feedbackPending = false;
    ctx.outcome.answered = true;
    if (!ctx_)
        return;
    if (skipped) {
        ctx.session.skipOffered = false;
        // This must return before the answerReady test below: readyToConfirm() has already set
        // that flag, and the task would close without waiting for OK.
        if (awaitingOk_) {
            // The last gap was skipped: the pupil confirms the task as after an entry.
            ctx.session.confirmArmed = true;
            ctx.screen.showOk(OkLook::Active);
            return;
        }
        ctx.screen.showSkip(SkipLook::Inactive);
    }
    if (ctx.session.answerReady) {
        ctx.session.answerReady = false;
        ctx.session.confirmArmed = false;
        ctx.screen.showOk(OkLook::Inactive);
        if (ctx.mode == WorkMode::Training || ctx.mode == WorkMode::ControlWork ||
            ctx.mode == WorkMode::Monitoring) {
            ctx.session.skipOffered = true;
            ctx.screen.showSkip(SkipLook::Active);
        }
        ctx.outcome.hintMark[1] = false;
        // Comes last because it drops ctx_ and stops the timer.
        leave();
        return;
    }
    // The mark keeps a free hint from following an entry while the pointer moves on.
    ctx.outcome.hintMark[1] = true;
    if (RestorationScreen* rs = screen())
        rs->showSymbolKeyboard(keyboard_);
    if (gap_ <= gapCount())
        movePointerTo(gap_);
}

// Halts the pointer and closes the keyboard but leaves gap_ alone, so the next evaluate() of an
// unfinished task sends the pointer to the same gap again.
void RestorationFormat::showFreeHint(FormatContext& ctx) {
    if (!ctx_ || !grid_)
        return;
    if (scheduler_)
        scheduler_->stop(kPointerTimer);
    travelling_ = keyboardOpen_ = false;
    ctx.session.feedbackPending = true;
    ctx.outcome.hintMark[1] = true;
    if (RestorationScreen* rs = screen())
        rs->showFreeHintSymbols(*grid_, windowLeft_);
}

} // namespace zv
