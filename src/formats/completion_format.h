#pragma once

#include "formats/completion_screen.h"
#include "formats/task_format_logic.h"
#include "screen/screen_layout.h"
#include "text/text_display_list.h"

#include <string>
#include <vector>

namespace zv {

inline constexpr int kCompletionFields = 10;

// The choices field `field` (1 to 10) offers: the non-empty texts among the task's choices for that gap,
// in display order.
std::vector<std::string> completionChoices(const Task& task, int field);
// The longest choice of every field, field 1 first: the room the text leaves after each gap mark.
std::vector<std::string> completionGapTexts(const Task& task);

// Where a field stands, in main-window pixels.
struct CompletionFieldPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int fontSize = 0; // points
    bool operator==(const CompletionFieldPlace&) const = default;
};

// The field at a gap drawn at `gap` (in the completion window's own pixels) with cells of `cellSize`,
// for a longest choice of `longest` characters: its top 60 sy below the gap's top, left where the gap
// is, wide enough for the longest choice at that cell size, its font sized to that width (at least 8).
CompletionFieldPlace completionFieldPlace(const ScreenScale& scale, int answerAreaLeft, int windowLeft,
                                          TextPoint gap, int cellSize, int longest);

// Completion: a text with gaps in one large window, a drop-down field at each gap; the pupil chooses a
// filler for each field and confirms. The chosen texts are kept in `Task.rightItems` [1..10].
class CompletionFormat : public TaskFormatLogic {
public:
    void present(FormatContext& ctx) override;
    AnswerClick clickAt(FormatContext& ctx, int x, int y) override;
    void countSkip(FormatContext& ctx) override;
    void evaluate(FormatContext& ctx, bool skipped) override;
    void showFreeHint(FormatContext& ctx) override;
    void reshuffleOnPostpone(Task& task, Random& random) override;
    void presentRecorded(FormatContext& ctx) override;
    bool chooseFieldText(FormatContext& ctx, int field, const std::string& text) override;

    bool offersSkip() const override { return false; }
    bool armsOkFromStart() const override { return true; }

    // The fields shown for the task on screen: 1 to this number.
    int shownFields() const { return shown_; }

private:
    std::vector<CompletionField> fields(const Task& task) const;

    int shown_ = 0;
};

} // namespace zv
