#include "formats/task_format_logic.h"

#include "formats/choice_format.h"

#include <algorithm>

namespace zv {

bool TaskFormatLogic::anyPlaceMarked(const TaskOutcome& outcome) const {
    return std::find(outcome.selected.begin(), outcome.selected.end(), true) != outcome.selected.end();
}

void TaskFormatLogic::presentRecorded(FormatContext& ctx) {
    ctx.screen.clearAnswerArea();
}

std::unique_ptr<TaskFormatLogic> makeFormatLogic(TaskFormat format) {
    switch (format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        return std::make_unique<ChoiceFormat>(format);
    default:
        return nullptr;
    }
}

} // namespace zv
