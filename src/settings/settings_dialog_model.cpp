/*
 * Holds the edited settings as the texts and flags the dialog displays, and turns them back into a
 * TestSettings on demand. The constructor loads the settings; key, click and choice methods then
 * change the state at once, even to half-typed or invalid values. Intervals are judged by
 * intervalsValid() at opening, at tab changes and when links are chosen, and the result drives
 * okEnabled_ and errorShown_. open() starts a new showing but keeps earlier edits, except for the
 * password ones. settingsToSave() puts defaults in place of unusable values, so it returns a
 * result in any state.
 */
#include "settings/settings_dialog_model.h"

#include "platform/rounding.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>

namespace zv {

namespace {

// The interval counter in the dialog has the same limit of 6; the two must change together.
constexpr int kMaxIntervals = 6;
constexpr int kMaxLinkedGroup = 8;
constexpr std::size_t kScaleDigits = 3;
constexpr std::size_t kWeightDigits = 2;
constexpr std::size_t kNewPasswordDigits = 5;
constexpr int kDefaultScale = 12;
// An index into kGuessingChoices, not the code that is saved.
constexpr int kNoGuessing = 1; // "Відсутня"
// The number of tasks whose weight and link the settings can hold; they are indexed from 1 here,
// while the model's own vectors start at 0.
constexpr int kSettingsPlaces = decltype(TestSettings::weights)::size();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole decimal number made of digits only (no sign, no blanks), as the dialog's cells must hold.
std::optional<int> wholeNumber(const std::string& text) {
    // Nine digits at most, so the largest value, 999999999, fits an int and the conversion cannot
    // overflow. Leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The keys of the digit boxes: a digit is appended while there is room, Backspace takes the last
// character off; anything else is dropped.
void digitBoxKey(std::string& text, char key, std::size_t maxLength) {
    if (key == '\b') {
        if (!text.empty())
            text.pop_back();
    } else if (isDigit(key) && text.size() < maxLength) {
        text += key;
    }
}

constexpr int switchIndex(SettingsSwitch s) {
    return static_cast<int>(s);
}

} // namespace

int guessingChoiceIndex(int code) {
    // An unknown code falls back to the first choice, and saving then writes that choice's code.
    for (std::size_t i = 0; i < kGuessingChoices.size(); ++i)
        if (kGuessingChoices[i].code == code)
            return static_cast<int>(i);
    return 0;
}

// defaultPoints needs an entry for each task, as the table falls back on them. Out-of-range
// numbers in the settings are clamped rather than refused.
SettingsDialogModel::SettingsDialogModel(const TestSettings& settings, std::vector<int> defaultPoints)
    : base_(settings), defaultPoints_(std::move(defaultPoints)) {
    const int n = taskCount();
    workMode_ = std::clamp(settings.workMode, 0, 4);
    switches_[switchIndex(SettingsSwitch::ShowGrade)] = settings.showGrade;
    // Without a config.ini the dialog offers the result in per cent.
    switches_[switchIndex(SettingsSwitch::ShowPercent)] = settings.fromFile ? settings.showPercent : true;
    switches_[switchIndex(SettingsSwitch::Personification)] = settings.personification;
    switches_[switchIndex(SettingsSwitch::Delay)] = settings.delay;
    switches_[switchIndex(SettingsSwitch::NoFreeNavigation)] = settings.noFreeNavigation;
    switches_[switchIndex(SettingsSwitch::ReviewByFileOrder)] = settings.reviewByFileOrder;
    switches_[switchIndex(SettingsSwitch::Sorting)] = settings.sorting;
    timeLimit_ = std::clamp(settings.timeLimit, 1, 90);
    scaleText_ = std::to_string(settings.gradingScale).substr(0, kScaleDigits);
    guessingIndex_ = guessingChoiceIndex(settings.guessingCode);
    // The same rule as in chooseMode: modes 0 and 3 do not let weights be chosen. Keep the two in
    // step.
    weightsRadioEnabled_ = workMode_ != 0 && workMode_ != 3;

    weights_.assign(static_cast<std::size_t>(n), 0);
    links_.assign(static_cast<std::size_t>(n), 0);
    weightCells_.resize(static_cast<std::size_t>(n));
    // Weights count as given only if each task has a positive one. With 2, 0, 3 the vector
    // weights_ stays all zero, though the cells still show what was read.
    bool allGiven = n > 0;
    for (int i = 1; i <= n; ++i) {
        const int w = i <= kSettingsPlaces ? settings.weights[i] : 0;
        allGiven = allGiven && w > 0;
        links_[static_cast<std::size_t>(i - 1)] =
            i <= kSettingsPlaces ? std::clamp(settings.links[i], 0, 9) : 0;
    }
    // Weights from the file are shown in black for editing; without them the table shows each task's own
    // points, as "Автонастройка" leaves it.
    weightsChosen_ = settings.weightsGiven;
    for (int i = 1; i <= n; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        if (allGiven)
            weights_[at] = settings.weights[i];
        const int shown = settings.weightsGiven ? settings.weights[i] : defaultPoints_[at];
        weightCells_[at] = std::to_string(shown).substr(0, kWeightDigits);
    }
    sumShown_ = true;
    sum_ = allGiven ? std::accumulate(weights_.begin(), weights_.end(), 0)
                    : std::accumulate(defaultPoints_.begin(), defaultPoints_.end(), 0);
    // With incomplete weights, sum_ holds the total of the default points, which would not match
    // the cells shown, so it is hidden.
    if (settings.weightsGiven && !allGiven)
        sumShown_ = false;

    for (const auto& [from, to] : settings.intervals) {
        if (static_cast<int>(intervalCells_.size()) == kMaxIntervals)
            break;
        intervalCells_.push_back({std::to_string(from), std::to_string(to)});
    }
    // The list must not be empty: intervalsValid() and others read its first and last row.
    if (intervalCells_.empty())
        resetIntervalCells(1);
    passwordText_ = std::to_string(settings.password);
}

// Forgets a new password that was typed but not saved and locks its box again. Weights, links,
// intervals and the other edits stay.
void SettingsDialogModel::open() {
    newBox_.clear();
    newPassword_.clear();
    newPasswordInvalid_ = false;
    currentEnabled_ = true;
    newEnabled_ = false;
    passwordText_ = std::to_string(base_.password);
    tab_ = SettingsTab::Settings;
    // Edits kept from an earlier opening may have left the intervals unusable: they are checked again, so
    // that "Ок" never saves a table no tab change has passed.
    okEnabled_ = intervalsValid();
    errorShown_ = !okEnabled_;
}

void SettingsDialogModel::changeTab(SettingsTab tab) {
    okEnabled_ = intervalsValid();
    // The error message speaks for the intervals alone. An open but empty new password box, tested
    // next, disables "Ок" without showing it.
    errorShown_ = !okEnabled_;
    if (newEnabled_ && newBox_.empty())
        okEnabled_ = false;
    // A password marked invalid, such as "012", is replaced by the default for saving, while
    // newBox_ keeps what was typed.
    if (newPasswordInvalid_)
        newPassword_ = std::to_string(kDefaultPassword);
    tab_ = tab;
    if (tab == SettingsTab::Sorting) {
        // With bad intervals neither way of sorting is shown as chosen. Otherwise the strip
        // returns to task 1 and a half-made pair of clicks is dropped.
        if (errorShown_) {
            sorting_ = SortingChoice::None;
        } else {
            stripPosition_ = 1;
            pendingFirst_ = 0;
        }
    }
}

void SettingsDialogModel::chooseMode(int mode) {
    workMode_ = std::clamp(mode, 0, 4);
    weightsRadioEnabled_ = workMode_ != 0 && workMode_ != 3;
    // Changing the mode drops the choice of weights even where the new mode permits it; the user
    // has to choose them again.
    weightsChosen_ = false;
}

void SettingsDialogModel::setSwitch(SettingsSwitch which, bool on) {
    switches_[switchIndex(which)] = on;
}

bool SettingsDialogModel::switchOn(SettingsSwitch which) const {
    return switches_[switchIndex(which)];
}

void SettingsDialogModel::setTimeLimit(int minutes) {
    timeLimit_ = std::clamp(minutes, 1, 90);
}

void SettingsDialogModel::timeKey(char key) {
    // '1' to '9' stand for tens, so '7' gives 70. '0' gives 1, the lowest limit, since 0 minutes
    // is outside the range.
    if (key == '0')
        timeLimit_ = 1;
    else if (key >= '1' && key <= '9')
        timeLimit_ = (key - '0') * 10;
}

int SettingsDialogModel::timeLabelLeft() const {
    // The label moves 1.6 pixels a minute: 45 gives 72 + 4 = 76. From 80 minutes on it stands
    // still at 128.
    return timeLimit_ < 80 ? roundHalfEven(1.6 * timeLimit_) + 4 : 128;
}

void SettingsDialogModel::gradingScaleKey(char key) {
    digitBoxKey(scaleText_, key, kScaleDigits);
}

void SettingsDialogModel::chooseGuessing(int index) {
    guessingIndex_ = std::clamp(index, 0, static_cast<int>(kGuessingChoices.size()) - 1);
}

void SettingsDialogModel::chooseWeights() {
    if (weightsRadioEnabled_)
        weightsChosen_ = true;
}

// Returns the row that should be current afterwards, which differs from row only after an accepted
// Enter. It changes the cell's text alone; weights_ and the sum follow in weightKeyReleased().
int SettingsDialogModel::weightKey(int row, char key) {
    if (!weightsEditable() || row < 1 || row > taskCount())
        return row;
    std::string& cell = weightCells_[static_cast<std::size_t>(row - 1)];
    if (key == '\r') {
        // Enter moves on only from a cell that could still take a digit; in a full cell it is dropped.
        if (cell.size() <= 1 && row < taskCount())
            return row + 1;
        return row;
    }
    digitBoxKey(cell, key, kWeightDigits);
    return row;
}

void SettingsDialogModel::weightKeyReleased() {
    std::vector<int> values;
    for (const std::string& cell : weightCells_) {
        const auto v = wholeNumber(cell);
        // Stopping at the first unusable cell leaves values shorter than the table, and the size
        // test below then fails. With "2", "", "3" it holds one value against three cells, so no
        // weight counts.
        if (!v || *v <= 0)
            break;
        values.push_back(*v);
    }
    if (!values.empty() && values.size() == weightCells_.size()) {
        weights_ = values;
        sum_ = std::accumulate(values.begin(), values.end(), 0);
        sumShown_ = true;
    } else {
        std::fill(weights_.begin(), weights_.end(), 0);
        sumShown_ = false;
    }
}

void SettingsDialogModel::autoSetup() {
    scaleText_ = std::to_string(kDefaultScale);
    weightsChosen_ = false;
    guessingIndex_ = kNoGuessing;
    // Zero weights mean none given, so settingsToSave() writes weightsGiven as false, although the
    // table and the sum show the default points.
    std::fill(weights_.begin(), weights_.end(), 0);
    for (std::size_t i = 0; i < weightCells_.size(); ++i)
        weightCells_[i] = std::to_string(defaultPoints_[i]).substr(0, kWeightDigits);
    sum_ = std::accumulate(defaultPoints_.begin(), defaultPoints_.end(), 0);
    sumShown_ = true;
}

// count must be at least 1. For 3 intervals and 20 tasks the first starts at "1", the last ends at
// "20" and the four bounds between are empty, which intervalsValid() refuses until they are filled
// in.
void SettingsDialogModel::resetIntervalCells(int count) {
    intervalCells_.assign(static_cast<std::size_t>(count), {});
    intervalCells_.front()[0].assign(1, '1'); // (assigning "1" trips a false -Wrestrict of g++ 12)
    intervalCells_.back()[1] = std::to_string(std::max(taskCount(), 1));
}

void SettingsDialogModel::setIntervalCount(int count) {
    // Changing the count discards the bounds typed so far.
    resetIntervalCells(std::clamp(count, 1, kMaxIntervals));
    intervalMarks_ = false;
}

void SettingsDialogModel::setIntervalCell(int row, int column, const std::string& text) {
    if (row < 1 || row > intervalCount() || column < 1 || column > 2)
        return;
    // Stored as typed, without a check, so that a half-finished number can stay in the cell.
    intervalCells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = text;
}

const std::string& SettingsDialogModel::intervalCell(int row, int column) const {
    // at() throws for a row or column out of range; a 0 wraps round to a huge index and is caught
    // too.
    return intervalCells_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

bool SettingsDialogModel::intervalsValid() const {
    const int n = taskCount();
    int previousLast = 0;
    for (std::size_t r = 0; r < intervalCells_.size(); ++r) {
        const auto first = wholeNumber(intervalCells_[r][0]);
        const auto last = wholeNumber(intervalCells_[r][1]);
        if (!first || !last)
            return false;
        // A test of a single task has only the interval 1-1; every other interval holds two tasks at least.
        if (*first >= *last && !(n <= 1 && *first == *last))
            return false;
        // Intervals must join without gap or overlap: for 10 tasks, 1-4 and 5-10 pass, while 1-4
        // and 6-10 fail because 6 is not 4 + 1.
        if (r > 0 && *first != previousLast + 1)
            return false;
        previousLast = *last;
    }
    // Compared as text, so "01" is refused as a start. Together with the loop this makes the
    // intervals cover the whole test.
    return intervalCells_.front()[0] == "1" && intervalCells_.back()[1] == std::to_string(std::max(n, 1));
}

std::vector<std::pair<int, int>> SettingsDialogModel::parsedIntervals() const {
    std::vector<std::pair<int, int>> out;
    // An unusable table counts as one interval over the whole test, so callers get at least one
    // pair, and the numbers below can be dereferenced without a test.
    if (!intervalsValid())
        return {{1, std::max(taskCount(), 1)}};
    for (const auto& row : intervalCells_)
        out.emplace_back(*wholeNumber(row[0]), *wholeNumber(row[1]));
    return out;
}

bool SettingsDialogModel::intervalOf(int first, int last) const {
    for (const auto& [from, to] : parsedIntervals())
        if (from <= first && to >= last)
            return true;
    return false;
}

void SettingsDialogModel::chooseIntervals() {
    sorting_ = SortingChoice::Intervals;
    intervalControlsEnabled_ = true;
    clearLinksEnabled_ = false;
    stripPosition_ = 1;
    scrollBarShown_ = false;
    pendingFirst_ = 0;
    // Links survive if this choice is made while the error is shown. The message then goes away,
    // but okEnabled_ waits for the check at the next tab change.
    if (!errorShown_)
        std::fill(links_.begin(), links_.end(), 0);
    errorShown_ = false;
}

void SettingsDialogModel::chooseLinks() {
    intervalControlsEnabled_ = false;
    // Checked afresh, because cells may have been edited since the last tab change. On failure the
    // existing links are left untouched.
    if (!intervalsValid()) {
        scrollBarShown_ = false;
        sorting_ = SortingChoice::None;
        errorShown_ = true;
        clearLinksEnabled_ = false;
        return;
    }
    sorting_ = SortingChoice::Links;
    stripPosition_ = 1;
    pendingFirst_ = 0;
    std::fill(links_.begin(), links_.end(), 0);
    scrollBarShown_ = true;
    clearLinksEnabled_ = true;
    intervalMarks_ = true;
}

void SettingsDialogModel::clickStrip(int x) {
    // Boxes are 20 pixels wide and 35 apart. x = 47 gives 42 % 35 = 7, inside box 2; x = 30 gives
    // 25, in the gap. x < 5 is tested first, as the remainder of a negative number would pass.
    if (sorting_ != SortingChoice::Links || x < 5 || (x - 5) % 35 > 20)
        return;
    const int j = (x - 5) / 35 + 1;
    const int t = stripPosition_ + j - 1;
    // A click on a task that is already linked is ignored, and a waiting first click stays in
    // force.
    if (j > kTaskStripBoxes || t < 1 || t > taskCount() || link(t) != 0)
        return;
    if (pendingFirst_ == 0) {
        pendingFirst_ = t;
        return;
    }
    const int f = pendingFirst_;
    // Cleared before linking, so a refused pair also ends the selection. Clicking the same box
    // twice therefore just cancels it.
    pendingFirst_ = 0;
    linkTasks(f, t);
}

bool SettingsDialogModel::linkTasks(int first, int last) {
    // A group runs forward over 2 to 8 tasks inside one interval: 3 to 10 is allowed, 3 to 11 is
    // too long.
    if (sorting_ != SortingChoice::Links || first < 1 || last > taskCount() || first >= last ||
        last - first + 1 > kMaxLinkedGroup || !intervalOf(first, last))
        return false;
    // The whole range is tested before anything is written, so a refusal changes nothing.
    for (int task = first; task <= last; ++task)
        if (link(task) != 0)
            return false;
    // Members are numbered from 1 within their group: linking tasks 3 to 5 gives them 1, 2, 3.
    for (int task = first; task <= last; ++task)
        links_[static_cast<std::size_t>(task - 1)] = task - first + 1;
    return true;
}

void SettingsDialogModel::scrollStrip(int position) {
    stripPosition_ = std::clamp(position, 1, stripScrollMaximum());
    pendingFirst_ = 0;
}

void SettingsDialogModel::clearLinks() {
    std::fill(links_.begin(), links_.end(), 0);
    stripPosition_ = 1;
    pendingFirst_ = 0;
}

std::vector<TaskStripBox> SettingsDialogModel::stripBoxes() const {
    std::vector<TaskStripBox> boxes;
    const bool marks = stripIntervalMarks();
    const auto intervals = parsedIntervals();
    for (int j = 1; j <= kTaskStripBoxes; ++j) {
        // The same mapping of boxes to tasks, and the same 5 + 35 spacing, as in clickStrip;
        // change them together, or clicks will hit the wrong task.
        const int t = stripPosition_ + j - 1;
        if (t > taskCount())
            break;
        TaskStripBox box;
        box.task = t;
        box.left = 5 + 35 * (j - 1);
        box.top = 5;
        box.right = 25 + 35 * (j - 1);
        box.bottom = 25;
        box.colour = t == pendingFirst_ ? kStripPending : link(t) != 0 ? kStripLinked : kStripUnlinked;
        // Numbers rise within a group and start again at 1 in the next. Links 1, 2, 1, 2 give a
        // connector after the first and the third task, but none between the groups.
        box.connectorToNext = link(t) != 0 && t < taskCount() && link(t + 1) > link(t);
        box.intervalEnd = marks && std::any_of(intervals.begin(), intervals.end(),
                                               [t](const auto& interval) { return interval.second == t; });
        boxes.push_back(box);
    }
    return boxes;
}

void SettingsDialogModel::currentPasswordChanged(const std::string& text) {
    // Compared as text, so "0123" does not open a password of 123. After a match this box is
    // locked and later changes to it are ignored.
    if (!currentEnabled_ || text != passwordText_)
        return;
    newBox_.clear();
    newPassword_.clear();
    currentEnabled_ = false;
    newEnabled_ = true;
    // "Ок" stays off until a new password has been typed and changeTab() has run.
    okEnabled_ = false;
}

void SettingsDialogModel::newPasswordClick() {
    if (!newEnabled_)
        return;
    newBox_.clear();
    newPassword_.clear();
    // Marked invalid until a digit is typed, as the box is now empty.
    newPasswordInvalid_ = true;
}

void SettingsDialogModel::newPasswordKey(char key) {
    if (!newEnabled_)
        return;
    if (key == '\b') {
        newBox_.clear();
        newPassword_.clear();
        okEnabled_ = false;
        return;
    }
    // Unlike Backspace, which empties the box, a sixth digit or another character leaves it as it
    // is.
    if (!isDigit(key) || newBox_.size() >= kNewPasswordDigits)
        return;
    newBox_ += key;
    newPassword_ = newBox_;
    // Worked out again at each digit, but a leading zero stays, so "05" remains invalid however it
    // goes on.
    newPasswordInvalid_ = newBox_.front() == '0' || wholeNumber(newBox_).value_or(0) < 1;
}

TestSettings SettingsDialogModel::settingsToSave() const {
    const int n = taskCount();
    // Starting from the loaded settings keeps the fields that this dialog does not edit.
    TestSettings s = base_;
    s.workMode = workMode_;
    s.timeLimit = timeLimit_;
    s.personification = switchOn(SettingsSwitch::Personification);
    s.sorting = switchOn(SettingsSwitch::Sorting);
    s.delay = switchOn(SettingsSwitch::Delay);
    s.noFreeNavigation = switchOn(SettingsSwitch::NoFreeNavigation);
    s.reviewByFileOrder = switchOn(SettingsSwitch::ReviewByFileOrder);
    s.showGrade = switchOn(SettingsSwitch::ShowGrade);
    s.showPercent = switchOn(SettingsSwitch::ShowPercent);
    const int scale = wholeNumber(scaleText_).value_or(0);
    // Grading scales from 5 to 120 are kept; an empty box (read as 0) or "130" is saved as 12.
    s.gradingScale = scale < 5 || scale > 120 ? kDefaultScale : scale;
    s.guessingCode = kGuessingChoices[static_cast<std::size_t>(guessingIndex_)].code;
    // Weights are all given or none.
    const bool allGiven = n > 0 && std::all_of(weights_.begin(), weights_.end(), [](int w) { return w > 0; });
    // Places beyond the last task are zeroed, so nothing from the loaded settings lingers there.
    s.weights.fill(0);
    s.links.fill(0);
    for (int i = 1; i <= n && i <= kSettingsPlaces; ++i) {
        s.weights[i] = allGiven ? weights_[static_cast<std::size_t>(i - 1)] : 0;
        s.links[i] = links_[static_cast<std::size_t>(i - 1)];
    }
    s.weightsGiven = allGiven;
    s.intervals = parsedIntervals();
    // While the new box is locked, the old password is checked and written back. A text that is
    // empty, starts with 0 or lies outside 1 to 99999 is saved as the default.
    const std::string& password = newEnabled_ ? newPassword_ : passwordText_;
    const auto value = wholeNumber(password);
    s.password =
        value && *value >= 1 && *value <= 99999 && password.front() != '0' ? *value : kDefaultPassword;
    return s;
}

} // namespace zv
