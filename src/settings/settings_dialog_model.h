#pragma once

#include "content/test_settings.h"
#include "screen/rgb.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The four tabs of the settings dialog, in their order on the strip.
enum class SettingsTab { Settings, Grading, Sorting, Help };

// The dialog's check boxes.
enum class SettingsSwitch {
    ShowGrade,
    ShowPercent,
    Personification,
    Delay,
    NoFreeNavigation,
    ReviewByFileOrder,
    Sorting
};

// Which of the two sorting radios is chosen, if either.
enum class SortingChoice { None, Intervals, Links };

// One item of the drop-down "Ймовірність вгадування": its caption (UTF-8) and the code config.ini keeps.
struct GuessingChoice {
    std::string_view caption;
    int code;
};
inline constexpr std::array<GuessingChoice, 7> kGuessingChoices{{
    {"Оптимальна", 0},
    {"Відсутня", 1},
    {"Дуже низька", 9},
    {"Низька", 5},
    {"Середня", 4},
    {"Висока", 3},
    {"Дуже висока", 2},
}};
// The item a code selects; a code without an item selects "Оптимальна".
int guessingChoiceIndex(int code);

// One box of the task strip of "зв`язати завдання", in the strip picture's pixels (right and bottom
// inclusive, as the strip's drawing takes them).
struct TaskStripBox {
    int task = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    Rgb colour;
    bool connectorToNext = false; // the next task belongs to the same linked group
    bool intervalEnd = false;     // an interval ends with this task (drawn only with interval marks)
};

inline constexpr int kTaskStripWidth = 275;
inline constexpr int kTaskStripHeight = 29;
inline constexpr int kTaskStripBoxes = 8;
inline constexpr Rgb kStripLinked{128, 255, 128};
inline constexpr Rgb kStripUnlinked{255, 255, 200};
inline constexpr Rgb kStripPending{255, 128, 128};

// The text "Помилка!" and the captions the dialog's widgets show are the widgets' own; this model holds
// what every field accepts, what is enabled, and what "Ок" saves. The widgets show its state after each
// event and pass every key, click and change to it.
class SettingsDialogModel {
public:
    // `settings` as read from the test's config.ini; `defaultPoints` the own points of each task of the
    // test (their number is the test's task count).
    SettingsDialogModel(const TestSettings& settings, std::vector<int> defaultPoints);

    int taskCount() const { return static_cast<int>(defaultPoints_.size()); }

    // The dialog is about to be shown: both password boxes empty, "поточний" enabled and the current
    // password kept as its text, the first tab up, "Ок" enabled when the intervals allow it.
    void open();

    // Tabs: every change validates first (intervals, the new password), then shows the tab.
    void changeTab(SettingsTab tab);
    SettingsTab tab() const { return tab_; }
    bool okEnabled() const { return okEnabled_; }
    bool errorShown() const { return errorShown_; }

    // Mode and switches.
    void chooseMode(int mode);
    int workMode() const { return workMode_; }
    void setSwitch(SettingsSwitch which, bool on);
    bool switchOn(SettingsSwitch which) const;

    // Time: the slider (1 to 90) and a key pressed on it; the minutes label's left edge.
    void setTimeLimit(int minutes);
    void timeKey(char key);
    int timeLimit() const { return timeLimit_; }
    int timeLabelLeft() const;

    // Grading scale box: digits and Backspace ('\b') only, at most 3 characters.
    void gradingScaleKey(char key);
    const std::string& gradingScaleText() const { return scaleText_; }

    // Guessing probability, an index into kGuessingChoices.
    void chooseGuessing(int index);
    int guessingIndex() const { return guessingIndex_; }
    // Painted white, or in the button-face colour for the modes without weights.
    bool guessingWhite() const { return weightsRadioEnabled_; }

    // Weights: the radio "Вага ТЗ", the table's keys (digits, Backspace, Enter '\r') and key releases,
    // and "Автонастройка".
    void chooseWeights();
    bool weightsRadioEnabled() const { return weightsRadioEnabled_; }
    bool weightsChosen() const { return weightsChosen_; }
    // The table takes keys (and shows its font black) only after "Вага ТЗ" was chosen.
    bool weightsEditable() const { return weightsChosen_; }
    // A key in row `row` (1-based); returns the row the cursor is in afterwards (Enter may move it on).
    int weightKey(int row, char key);
    void weightKeyReleased();
    void autoSetup();
    const std::string& weightCell(int row) const {
        return weightCells_.at(static_cast<std::size_t>(row - 1));
    }
    int weight(int task) const { return weights_.at(static_cast<std::size_t>(task - 1)); }
    bool sumShown() const { return sumShown_; }
    int sum() const { return sum_; }

    // Intervals: the counter (1 to 6) and the cells of the table (column 1: first task, 2: last task).
    void setIntervalCount(int count);
    void setIntervalCell(int row, int column, const std::string& text);
    int intervalCount() const { return static_cast<int>(intervalCells_.size()); }
    const std::string& intervalCell(int row, int column) const;
    bool intervalsValid() const;

    // Sorting radios.
    void chooseIntervals();
    void chooseLinks();
    SortingChoice sortingChoice() const { return sorting_; }
    bool intervalControlsEnabled() const { return intervalControlsEnabled_; }
    bool clearLinksEnabled() const { return clearLinksEnabled_; }
    bool stripScrollBarShown() const { return scrollBarShown_; }
    int stripScrollMaximum() const { return taskCount() + 1; }

    // The task strip: a click at x in the strip picture, the scroll bar, the clear-links button.
    void clickStrip(int x);
    void scrollStrip(int position);
    void clearLinks();
    // The group `first` to `last` as the second click of a pair asks for it: taken when it holds two to
    // eight unlinked tasks of one interval.
    bool linkTasks(int first, int last);
    int stripPosition() const { return stripPosition_; }
    int pendingFirst() const { return pendingFirst_; }
    int link(int task) const { return links_.at(static_cast<std::size_t>(task - 1)); }
    std::vector<TaskStripBox> stripBoxes() const;
    bool stripIntervalMarks() const { return intervalMarks_ && intervalsValid(); }

    // Password (tab "Оцінювання"): the "поточний" box's text changed; a click into "новий" and its keys
    // (digits, Backspace '\b').
    void currentPasswordChanged(const std::string& text);
    void newPasswordClick();
    void newPasswordKey(char key);
    bool currentBoxEnabled() const { return currentEnabled_; }
    bool newBoxEnabled() const { return newEnabled_; }
    // What the "новий" box holds (shown masked) and what would be saved from it.
    const std::string& newBoxText() const { return newBox_; }
    const std::string& newPassword() const { return newPassword_; }
    bool newPasswordInvalid() const { return newPasswordInvalid_; }

    // "Ок": the settings to write to config.ini.
    TestSettings settingsToSave() const;

private:
    void resetIntervalCells(int count);
    bool intervalOf(int first, int last) const;
    std::vector<std::pair<int, int>> parsedIntervals() const;

    TestSettings base_;
    std::vector<int> defaultPoints_;
    SettingsTab tab_ = SettingsTab::Settings;
    bool okEnabled_ = true;
    bool errorShown_ = false;

    int workMode_ = 1;
    std::array<bool, 7> switches_{};
    int timeLimit_ = 30;
    std::string scaleText_;
    int guessingIndex_ = 0;

    bool weightsRadioEnabled_ = true;
    bool weightsChosen_ = false;
    std::vector<std::string> weightCells_;
    std::vector<int> weights_;
    bool sumShown_ = false;
    int sum_ = 0;

    std::vector<std::array<std::string, 2>> intervalCells_;
    SortingChoice sorting_ = SortingChoice::None;
    bool intervalControlsEnabled_ = false;
    bool clearLinksEnabled_ = false;
    bool scrollBarShown_ = false;
    bool intervalMarks_ = false;
    int stripPosition_ = 1;
    int pendingFirst_ = 0;
    std::vector<int> links_;

    std::string passwordText_;
    bool currentEnabled_ = true;
    bool newEnabled_ = false;
    std::string newBox_;
    std::string newPassword_;
    bool newPasswordInvalid_ = false;
};

} // namespace zv
