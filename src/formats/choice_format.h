#pragma once

#include "formats/task_format_logic.h"

#include <vector>

namespace zv {

// Single choice, multiple choice and multiple choice with the number of right options shown: the pupil
// selects answer windows and confirms.
class ChoiceFormat : public TaskFormatLogic {
public:
    explicit ChoiceFormat(TaskFormat format) : format_(format) {}

    void present(FormatContext& ctx) override;
    AnswerClick clickAt(FormatContext& ctx, int x, int y) override;
    void countSkip(FormatContext& ctx) override;
    void evaluate(FormatContext& ctx, bool skipped) override;
    void showFreeHint(FormatContext& ctx) override;
    void reshuffleOnPostpone(Task& task, Random& random) override;
    void presentRecorded(FormatContext& ctx) override;

    // True when the window at `place` shows a right option.
    static bool isRight(const Task& task, int place);
    // True when no window of the task is selected.
    static bool noWindowSelected(const TaskOutcome& outcome);

private:
    int windowCount(const Task& task) const;
    bool maySelect(const FormatContext& ctx) const;
    void updateReadiness(FormatContext& ctx) const;
    void evaluateSingle(FormatContext& ctx);
    void evaluateMultiple(FormatContext& ctx, bool counted);

    TaskFormat format_;
    std::vector<PixelRect> windows_;
};

} // namespace zv
