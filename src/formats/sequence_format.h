#pragma once

#include "formats/task_format_logic.h"

#include <string>
#include <vector>

namespace zv {

// Sequence: the items stand in the answer windows, none in its own place at first; the pupil exchanges
// two windows at a time (a first click marks one, a second click exchanges the two) and confirms the order.
// The starting order is kept in `Task.rightItems` while the task is on screen; after judging the pupil's
// order stays there (for the result file) and the options hold the right order.
class SequenceFormat : public TaskFormatLogic {
public:
    void present(FormatContext& ctx) override;
    AnswerClick clickAt(FormatContext& ctx, int x, int y) override;
    void countSkip(FormatContext& ctx) override;
    void evaluate(FormatContext& ctx, bool skipped) override;
    void showFreeHint(FormatContext& ctx) override;
    void reshuffleOnPostpone(Task& task, Random& random) override;
    void presentRecorded(FormatContext& ctx) override;

    bool armsOkFromStart() const override { return true; }
    bool keepsSkipFlagInEveryMode() const override { return true; }

    static int itemCount(const Task& task);

private:
    void showWindows(FormatContext& ctx, const Task& shown);

    std::vector<PixelRect> windows_;
    int marked_ = 0;         // the marked window, 0 for none
    std::string markedText_; // stays after the exchange: not empty once the pupil clicked
    char markedLetter_ = 0;
};

} // namespace zv
