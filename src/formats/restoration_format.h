#pragma once

#include "content/restoration_grid.h"
#include "formats/restoration_screen.h"
#include "formats/symbol_keyboard.h"
#include "formats/task_format_logic.h"

#include <optional>

namespace zv {

inline constexpr const char* kPointerTimer = "pointer"; // 1 ms (20 ms at the slowest speed)
inline constexpr unsigned char kSkippedGap = 152;       // entered by a skip: never the expected symbol
inline constexpr Rgb kGapRight{0, 128, 0};
inline constexpr Rgb kGapWrong{255, 0, 0};
inline constexpr Rgb kGapNavy{0, 0, 128};
inline constexpr Rgb kGapHint{0, 0, 255};

// Where the pointer stops at the gap in grid cell `cell` (1-based), in answer-area pixels, when
// `closedInRow` gaps of its row were closed before it (the rest of the row moved left by as many cells).
PixelPoint restorationGapPoint(const ScreenScale& scale, int windowLeft, int cell, int closedInRow = 0);

// The symbol keyboard of a restoration task under its text window (`textWindowHeight` high) in an answer
// area `areaWidth` wide: the task's keyboard line, with the space and arrow keys when a gap expects one.
SymbolKeyboard restorationKeyboard(const ScreenScale& scale, int areaWidth, int textWindowHeight,
                                   const Task& task, const RestorationGrid& grid);

// Restoration: a pointer travels along a text from gap to gap; at each gap the pupil enters the missing
// symbol from the on-screen keyboard (or, when the design allows it, by typing), and the gap is judged at
// once. The evaluation step after each entry moves the pointer on.
class RestorationFormat : public TaskFormatLogic {
public:
    ~RestorationFormat() override;

    void present(FormatContext& ctx) override;
    AnswerClick clickAt(FormatContext& ctx, int x, int y) override;
    void countSkip(FormatContext& ctx) override;
    void evaluate(FormatContext& ctx, bool skipped) override;
    void showFreeHint(FormatContext& ctx) override;
    void reshuffleOnPostpone(Task&, Random&) override {}
    void presentRecorded(FormatContext& ctx) override;
    void attach(Scheduler& scheduler, const FormatOptions& options) override;
    AnswerClick typeKey(FormatContext& ctx, unsigned char code) override;
    bool takesMoreEntries() const override;
    void leave() override;
    bool anyPlaceMarked(const TaskOutcome&) const override { return false; }

    // What the replay and the tests look at.
    int currentGap() const { return gap_; }
    bool acceptsKeys() const { return keyboardOpen_; }
    bool pointerRunning() const;
    const PointerPose& pointer() const { return pose_; }
    const SymbolKeyboard& keyboard() const { return keyboard_; }
    const std::optional<RestorationGrid>& grid() const { return grid_; }
    int gapX() const { return tx_; }
    int gapY() const { return ty_; }
    int textWindowLeft() const { return windowLeft_; }

private:
    RestorationScreen* screen() const;
    int gapCount() const { return grid_ ? static_cast<int>(grid_->gaps.size()) : 0; }
    const RestorationGap& currentGapData() const { return grid_->gaps[static_cast<std::size_t>(gap_ - 1)]; }
    int interval() const;
    void layOut(FormatContext& ctx);
    void placePointerBeforeFirstGap();
    void movePointerTo(int k);
    void onPointerTick();
    void endJourney();
    void onHintTick();
    void enterSymbol(unsigned char code);
    void drawEntered(unsigned char code, Rgb colour);
    AnswerClick afterEntry();
    void readyToConfirm();

    Scheduler* scheduler_ = nullptr;
    const FormatOptions* options_ = nullptr;
    std::optional<FormatContext> ctx_;
    std::optional<RestorationGrid> grid_;
    SymbolKeyboard keyboard_;
    ScreenScale scale_;
    int windowLeft_ = 0;
    int windowHeight_ = 0;

    int gap_ = 1;         // k
    int closedInRow_ = 0; // c
    int closedRowY_ = -1; // the row of the last closed gap
    int tx_ = 0, ty_ = 0; // the pointer's target
    PointerPose pose_;
    bool travelling_ = false;
    bool keyboardOpen_ = false;
    bool hintPending_ = false; // the entry was wrong in Hint or Credit
    bool hintShown_ = false;   // a hint display has run for the current gap
    bool hintRunning_ = false;
    int hintTick_ = 0;
    bool awaitingOk_ = false;
    bool onScreen_ = false;
};

} // namespace zv
