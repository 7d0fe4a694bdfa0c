#pragma once

#include "formats/task_format_logic.h"

#include <string>
#include <string_view>

namespace zv {

class DirectInputScreen;

inline constexpr int kLineLength = 26; // the most characters an input line holds
inline constexpr Rgb kLineBackground{255, 255, 128};
inline constexpr Rgb kLineRight{64, 255, 128};
inline constexpr Rgb kLineWrong{255, 144, 64};
inline constexpr Rgb kLineHint{160, 160, 255};

// The key filter of an input line holding `text`: whether `code` may be added (Backspace is always
// accepted). Blanks never start a line, never follow a blank, and never come once the line holds two
// neighbouring characters that are each a blank or a full stop.
bool acceptLineKey(std::string_view text, unsigned char code);
// The typed text as it is compared: runs of blanks reduced to one, then one blank off each end.
std::string normalizeSpaces(std::string_view text);
// The comparison rule: the same text, or the same length with each differing pair of characters a Latin
// and a Cyrillic letter of the same shape (Windows-1251).
bool sameAnswer(std::string_view typed, std::string_view accepted);

// Direct input: the pupil types up to three short answers, each compared with its accepted answers.
class DirectInputFormat : public TaskFormatLogic {
public:
    void present(FormatContext& ctx) override;
    AnswerClick clickAt(FormatContext& ctx, int x, int y) override;
    void countSkip(FormatContext& ctx) override;
    void evaluate(FormatContext& ctx, bool skipped) override;
    void showFreeHint(FormatContext& ctx) override;
    void reshuffleOnPostpone(Task& task, Random& random) override;
    void presentRecorded(FormatContext& ctx) override;
    AnswerClick typeKey(FormatContext& ctx, unsigned char code) override;
    bool focusLine(FormatContext& ctx, int line) override;

    bool offersSkip() const override { return false; }
    bool armsOkFromStart() const override { return true; }
    bool anyPlaceMarked(const TaskOutcome&) const override { return false; }

    int focusedLine() const { return focus_; }
    // The input lines a task shows: its count, at most three.
    static int lineCount(const Task& task);

private:
    int focus_ = 1;
    bool editable_ = false;
};

} // namespace zv
