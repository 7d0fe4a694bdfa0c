/*
 * Supplies the behaviour a format inherits when it overrides nothing, and turns a format code into
 * the object that runs it. The three choice codes share one class, which receives the code to tell
 * them apart; the other formats are built without arguments.
 */
#include "formats/task_format_logic.h"

#include "formats/choice_format.h"
#include "formats/completion_format.h"
#include "formats/direct_input_format.h"
#include "formats/matching_format.h"
#include "formats/restoration_format.h"
#include "formats/sequence_format.h"

#include <algorithm>

namespace zv {

bool TaskFormatLogic::anyPlaceMarked(const TaskOutcome& outcome) const {
    // An empty `selected` counts as unmarked, since the search then ends where it began.
    return std::find(outcome.selected.begin(), outcome.selected.end(), true) != outcome.selected.end();
}

void TaskFormatLogic::presentRecorded(FormatContext& ctx) {
    ctx.screen.clearAnswerArea();
}

bool TaskFormatLogic::chooseLetter(FormatContext&, int, int) {
    return false;
}

bool TaskFormatLogic::chooseFieldText(FormatContext&, int, const std::string&) {
    return false;
}

std::unique_ptr<TaskFormatLogic> makeFormatLogic(TaskFormat format) {
    switch (format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        return std::make_unique<ChoiceFormat>(format);
    case TaskFormat::DirectInput:
        return std::make_unique<DirectInputFormat>();
    case TaskFormat::Restoration:
        return std::make_unique<RestorationFormat>();
    case TaskFormat::Matching:
        return std::make_unique<MatchingFormat>();
    case TaskFormat::Sequence:
        return std::make_unique<SequenceFormat>();
    case TaskFormat::Completion:
        return std::make_unique<CompletionFormat>();
    default:
        return nullptr;
    }
}

} // namespace zv
