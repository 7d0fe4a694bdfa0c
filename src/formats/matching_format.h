#pragma once

#include "formats/task_format_logic.h"

#include <string>
#include <vector>

namespace zv {

class MatchingScreen;

// The display letters of the counterpart rows, "А" for row 1 (Windows-1251, one byte each).
std::string matchingDisplayLetters();

// Matching: every conceptNo window gets the letter of its counterpart from a selector beside it; the
// counterparts stand lettered in their own window. One counterpart may not be given to two concepts.
class MatchingFormat : public TaskFormatLogic {
public:
    void present(FormatContext& ctx) override;
    AnswerClick clickAt(FormatContext& ctx, int x, int y) override;
    void countSkip(FormatContext& ctx) override;
    void evaluate(FormatContext& ctx, bool skipped) override;
    void showFreeHint(FormatContext& ctx) override;
    void reshuffleOnPostpone(Task& task, Random& random) override;
    void presentRecorded(FormatContext& ctx) override;
    bool chooseLetter(FormatContext& ctx, int conceptNo, int row) override;

    // L, the concepts, and R, the counterparts shown and letters offered.
    static int conceptCount(const Task& task);
    static int rowCount(const Task& task);
    // The row of the counterpart whose text is the conceptNo's own (the last one when texts repeat), or 0.
    static int counterpartsRowOf(const Task& task, int conceptNo);

    // The row each selector shows now (0: none), conceptNo 1 first.
    const std::vector<int>& chosenRows() const { return rows_; }

private:
    void showSelectorFace(FormatContext& ctx, int conceptNo) const;
    void underline(FormatContext& ctx) const;

    std::vector<int> rows_; // per conceptNo, 1-based through rows_[c - 1]
};

} // namespace zv
