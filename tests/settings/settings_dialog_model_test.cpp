/*
 * Exercises SettingsDialogModel and PasswordEntry by feeding them the keys, clicks and tab changes
 * of a teacher editing one test's settings. The helpers build an opened dialog, type into a field,
 * click on the task strip and fill the interval table. The parts depend on one another: links need
 * a valid interval table, weights need a mode that allows them, and the new password needs the
 * current one first. Tab changes settle much of this, since that is where the "Ок" state is
 * brought up to date. settingsToSave() gives the result, and one test sends it through the config
 * bytes and back. Tasks, table rows and columns count from 1.
 */
#include "settings/settings_dialog_model.h"

#include "content/config_file.h"
#include "settings/password_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// A test of `n` tasks whose own points are 1, 2, 3, ...; settings as a test without config.ini has them.
SettingsDialogModel dialogFor(int n, TestSettings settings = {}) {
    // settings is a copy, so filling in the single interval 1 to n leaves the caller's object
    // alone. A test that sets its own intervals keeps them.
    if (settings.intervals.empty())
        settings.intervals = {{1, n}};
    std::vector<int> points;
    for (int i = 1; i <= n; ++i)
        points.push_back(i);
    // The model receives the tasks' own points as well as the settings, because it shows them
    // whenever no weights are chosen. open() has to run before the model is used.
    SettingsDialogModel m(settings, points);
    m.open();
    return m;
}

// Taking the key handler as a member pointer lets one loop type into different fields, such as the
// grading scale and the new password.
void type(SettingsDialogModel& m, void (SettingsDialogModel::*key)(char), const std::string& keys) {
    for (char c : keys)
        (m.*key)(c);
}

// Where a click hits the box of the j-th task shown on the strip.
int boxX(int j) {
    // A box starts at 5 + 35 * (j - 1) and is 20 wide, so adding 10 hits its middle. Box 2 covers
    // 40 to 60 and the click lands on 50.
    return 5 + 35 * (j - 1) + 10;
}

// Two clicks on the strip when both tasks are shown on it, otherwise the group as the clicks ask for it.
void link(SettingsDialogModel& m, int first, int last) {
    // The place of the last task on the strip, counted from the scroll position: with the strip at
    // 9, task 12 is box 4. The first task is not checked, so callers must pass one that is not
    // scrolled off to the left.
    const int j = last - m.stripPosition() + 1;
    if (j > kTaskStripBoxes) {
        m.linkTasks(first, last);
        return;
    }
    // The first click leaves a task pending and the second closes the group. No task may be
    // pending beforehand, or this click would act on that one.
    m.clickStrip(boxX(first - m.stripPosition() + 1));
    m.clickStrip(boxX(j));
}

void setIntervals(SettingsDialogModel& m, const std::vector<std::pair<std::string, std::string>>& rows) {
    // The count comes first because it sets up the rows and prefills two cells. The loop then
    // overwrites both columns of each row, including the prefilled ones.
    m.setIntervalCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        m.setIntervalCell(static_cast<int>(r + 1), 1, rows[r].first);
        m.setIntervalCell(static_cast<int>(r + 1), 2, rows[r].second);
    }
}

TEST(PasswordEntry, TakesDigitsAndClearsOnAnythingElse) {
    struct Case {
        std::string keys;
        std::string typed;
    };
    // A sixth digit does not get dropped but clears the whole entry, as does any key that is no
    // digit. Typing can go on afterwards: "1a23" leaves "23".
    const std::vector<Case> cases = {
        {"123", "123"}, {"12a", ""},    {"12\b", ""},      {"12345", "12345"},
        {"123456", ""}, {"1a23", "23"}, {"12345\b7", "7"},
    };
    for (const Case& c : cases) {
        PasswordEntry entry;
        for (char k : c.keys)
            entry.key(k);
        EXPECT_EQ(entry.typed(), c.typed) << c.keys;
    }
}

TEST(PasswordEntry, AThreeDigitPasswordMatchesAsItsThirdDigitIsTyped) {
    PasswordEntry entry;
    entry.key('4');
    entry.key('0');
    // The entry has no confirming key, so it has to be compared after each digit. It matches at
    // 407 and stops matching when a fourth digit makes it 4071.
    EXPECT_FALSE(entry.matches(407));
    entry.key('7');
    EXPECT_TRUE(entry.matches(407));
    entry.key('1');
    EXPECT_FALSE(entry.matches(407));
}

TEST(SettingsDialog, ModesWithoutWeightsDisableTheRadioAndEveryModeClearsIt) {
    // Hint and Credit take no weights; the other three do.
    const std::vector<std::pair<int, bool>> modes = {{0, false}, {1, true}, {2, true}, {3, false}, {4, true}};
    for (const auto& [mode, weightsAllowed] : modes) {
        auto m = dialogFor(3);
        // Weights are chosen first so that the clearing can be seen. chooseMode drops the choice
        // even in modes that allow weights, and there the teacher has to choose them again.
        m.chooseWeights();
        ASSERT_TRUE(m.weightsChosen());
        m.chooseMode(mode);
        EXPECT_EQ(m.weightsRadioEnabled(), weightsAllowed) << mode;
        EXPECT_EQ(m.guessingWhite(), weightsAllowed) << mode;
        EXPECT_FALSE(m.weightsChosen()) << mode;
        EXPECT_FALSE(m.weightsEditable()) << mode;
        // In modes 0 and 3 the radio is disabled, and this call must then change nothing.
        m.chooseWeights();
        EXPECT_EQ(m.weightsChosen(), weightsAllowed) << mode;
    }
}

TEST(SettingsDialog, SliderKeysJumpAndTheLabelFollows) {
    auto m = dialogFor(3);
    // A digit jumps to ten times its value, but '0' gives 1 instead of 0. The 'x' follows '9' on
    // purpose: an unknown key has to leave the 90 standing.
    const std::vector<std::pair<char, int>> keys = {{'7', 70}, {'0', 1}, {'9', 90}, {'x', 90}, {'1', 10}};
    for (const auto& [key, minutes] : keys) {
        m.timeKey(key);
        EXPECT_EQ(m.timeLimit(), minutes) << key;
    }
    // The label moves right with the time only up to a point: 79 minutes put it at 130, while 80
    // and 90 both put it at 128.
    const std::vector<std::pair<int, int>> labels = {{1, 6}, {10, 20}, {79, 130}, {80, 128}, {90, 128}};
    for (const auto& [minutes, left] : labels) {
        m.setTimeLimit(minutes);
        EXPECT_EQ(m.timeLabelLeft(), left) << minutes;
    }
}

TEST(SettingsDialog, GradingScaleTakesThreeDigitsAndIsSavedInsideItsRange) {
    // A number out of range is replaced by 12 and not moved to the nearest limit: 150 and 4 both
    // save 12, while 5 and 120 are kept. Letters are skipped, so "1a9" gives 19, and a fourth
    // digit is dropped, so "1000" gives 100.
    const std::vector<std::pair<std::string, int>> cases = {{"150", 12}, {"5", 5},    {"120", 120}, {"4", 12},
                                                            {"", 12},    {"1a9", 19}, {"1000", 100}};
    for (const auto& [keys, saved] : cases) {
        auto m = dialogFor(3);
        // Two Backspaces empty the field first. Otherwise the keys of the case would be added to
        // the number already there.
        type(m, &SettingsDialogModel::gradingScaleKey, "\b\b");
        type(m, &SettingsDialogModel::gradingScaleKey, keys);
        EXPECT_EQ(m.settingsToSave().gradingScale, saved) << keys;
    }
}

TEST(SettingsDialog, WeightsTableSumsWhenEveryWeightIsAboveZero) {
    auto m = dialogFor(3);
    // Before "Вага ТЗ" the table shows the tasks' own points and takes no keys.
    EXPECT_EQ(m.weightCell(2), "2");
    EXPECT_EQ(m.sum(), 6);
    // The key is ignored because weights are not chosen yet, which the unchanged "1" shows. The
    // same key works after chooseWeights().
    m.weightKey(1, '5');
    EXPECT_EQ(m.weightCell(1), "1");

    m.chooseWeights();
    // Keys add to the text already in the cell, here the task's own point 1.
    m.weightKey(1, '5'); // "15"
    m.weightKey(1, '7'); // a third digit is dropped
    // The sum is worked out when the key is released, from all cells at once: 15 + 2 + 3 = 20.
    m.weightKeyReleased();
    EXPECT_EQ(m.weightCell(1), "15");
    EXPECT_TRUE(m.sumShown());
    EXPECT_EQ(m.sum(), 20);
    EXPECT_EQ(m.weight(1), 15);

    // An emptied cell zeroes every weight and hides the sum; a 0 does the same.
    m.weightKey(2, '\b');
    m.weightKeyReleased();
    EXPECT_FALSE(m.sumShown());
    EXPECT_EQ(m.weight(1), 0);
    m.weightKey(2, '0');
    m.weightKeyReleased();
    EXPECT_FALSE(m.sumShown());
    EXPECT_EQ(m.settingsToSave().weights[1], 0);

    // Clears the 0 typed above so that the cell becomes "4" and not "04". The sum is then 15 + 4 +
    // 3 = 22, with the 15 taken from the text that cell 1 still held.
    m.weightKey(2, '\b');
    m.weightKey(2, '4');
    m.weightKeyReleased();
    EXPECT_EQ(m.sum(), 22);
    const TestSettings saved = m.settingsToSave();
    EXPECT_EQ((std::vector<int>{saved.weights[1], saved.weights[2], saved.weights[3]}),
              (std::vector<int>{15, 4, 3}));
    EXPECT_TRUE(saved.weightsGiven);
}

TEST(SettingsDialog, EnterMovesOnOnlyFromACellWithRoomLeft) {
    auto m = dialogFor(3);
    m.chooseWeights();
    // weightKey returns the row that should have the focus. A cell holds two digits: "1" has room,
    // so Enter goes on to row 2, while the full "22" keeps the focus where it is.
    EXPECT_EQ(m.weightKey(1, '\r'), 2); // "1"
    m.weightKey(2, '2');                // "22"
    EXPECT_EQ(m.weightKey(2, '\r'), 2);
    EXPECT_EQ(m.weightKey(3, '\r'), 3); // the last row has no next
}

TEST(SettingsDialog, AutoSetupPutsBackTheTasksOwnPoints) {
    // Stored weights of 4 and 4 differ from the own points 1 and 2, so the sums 8 and 3 tell which
    // set the table is showing.
    TestSettings s;
    s.weights[1] = 4;
    s.weights[2] = 4;
    s.weightsGiven = true;
    s.guessingCode = 3;
    s.gradingScale = 100;
    auto m = dialogFor(2, s);
    EXPECT_TRUE(m.weightsChosen());
    EXPECT_EQ(m.weightCell(1), "4");
    EXPECT_EQ(m.sum(), 8);
    m.autoSetup();
    EXPECT_EQ(m.gradingScaleText(), "12");
    EXPECT_FALSE(m.weightsChosen());
    EXPECT_EQ(kGuessingChoices[static_cast<std::size_t>(m.guessingIndex())].caption, "Відсутня");
    EXPECT_EQ(m.weightCell(1), "1");
    EXPECT_EQ(m.weightCell(2), "2");
    EXPECT_EQ(m.sum(), 3);
    const TestSettings saved = m.settingsToSave();
    // A saved weight of 0 goes with weights that are not chosen. The points 1 and 2 on show are
    // display only and are not written out.
    EXPECT_EQ(saved.weights[1], 0);
    EXPECT_EQ(saved.guessingCode, 1);
    EXPECT_EQ(saved.gradingScale, 12);
}

TEST(SettingsDialog, GuessingItemsMapToTheirCodes) {
    // Codes are not positions in the list, so the test goes from the code to the caption and back
    // to the code. Code 7 has no entry: it shows the first caption here and is saved as 0.
    const std::vector<std::pair<int, std::string>> codes = {
        {0, "Оптимальна"}, {1, "Відсутня"}, {9, "Дуже низька"}, {5, "Низька"},
        {4, "Середня"},    {3, "Висока"},   {2, "Дуже висока"}, {7, "Оптимальна"}};
    for (const auto& [code, caption] : codes) {
        TestSettings s;
        s.guessingCode = code;
        auto m = dialogFor(2, s);
        EXPECT_EQ(kGuessingChoices[static_cast<std::size_t>(m.guessingIndex())].caption, caption) << code;
        EXPECT_EQ(m.settingsToSave().guessingCode, code == 7 ? 0 : code);
    }
}

TEST(SettingsDialog, IntervalTableValidity) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        bool valid;
        const char* why;
    };
    // The intervals must cover tasks 1 to 10 without a gap or overlap, and in these tables each
    // needs at least two tasks. The two outer cells are compared as text, so "01" and "010" fail
    // although their numbers would fit.
    const std::vector<Case> cases = {
        {{{"1", "10"}}, true, "one interval"},
        {{{"1", "5"}, {"6", "10"}}, true, "two intervals"},
        {{{"1", "2"}, {"3", "3"}, {"4", "10"}}, false, "an interval of one task"},
        {{{"1", "5"}, {"7", "10"}}, false, "a gap"},
        {{{"1", "5"}, {"5", "10"}}, false, "an overlap"},
        {{{"1", "5"}, {"6", "9"}}, false, "not up to the last task"},
        {{{"01", "10"}}, false, "first task not the text 1"},
        {{{"1", "5"}, {"", "10"}}, false, "an empty cell"},
        {{{"1", "5x"}, {"6", "10"}}, false, "not a number"},
        {{{"1", "5"}, {"6", "010"}}, false, "last task not written as the count"},
    };
    for (const Case& c : cases) {
        auto m = dialogFor(10);
        setIntervals(m, c.rows);
        EXPECT_EQ(m.intervalsValid(), c.valid) << c.why;
        // The "Ок" state and the error mark are checked after a tab change, since that is when the
        // table is judged for them. intervalsValid() answers without one.
        m.changeTab(SettingsTab::Settings);
        EXPECT_EQ(m.okEnabled(), c.valid) << c.why;
        EXPECT_EQ(m.errorShown(), !c.valid) << c.why;
    }
}

TEST(SettingsDialog, TheCounterPrefillsTheFirstAndLastTask) {
    auto m = dialogFor(10);
    // Only the two cells that can have just one right value are filled: the start of the first row
    // and the end of the last. The inner borders stay empty for the teacher.
    m.setIntervalCount(3);
    ASSERT_EQ(m.intervalCount(), 3);
    EXPECT_EQ(m.intervalCell(1, 1), "1");
    EXPECT_EQ(m.intervalCell(1, 2), "");
    EXPECT_EQ(m.intervalCell(2, 1), "");
    EXPECT_EQ(m.intervalCell(3, 2), "10");
    // A request above the limit is cut down to 6 and not refused.
    m.setIntervalCount(9);
    EXPECT_EQ(m.intervalCount(), 6);
}

TEST(SettingsDialog, LinksStayInsideAnIntervalAndAtMostEightTasks) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        int first;
        int last;
        std::vector<int> codes; // of tasks 1 to 10; empty: refused
    };
    // A code is the task's place within its group and 0 means unlinked, so linking 2 to 5 gives 1,
    // 2, 3, 4 on those tasks. Refused are a group crossing the border between 5 and 6, one of nine
    // tasks, one given backwards and one of a single task.
    const std::vector<Case> cases = {
        {{{"1", "5"}, {"6", "10"}}, 4, 7, {}},
        {{{"1", "5"}, {"6", "10"}}, 2, 5, {0, 1, 2, 3, 4, 0, 0, 0, 0, 0}},
        {{{"1", "10"}}, 1, 9, {}},
        {{{"1", "10"}}, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0}},
        {{{"1", "10"}}, 5, 3, {}},
        {{{"1", "10"}}, 3, 3, {}},
    };
    for (const Case& c : cases) {
        auto m = dialogFor(10);
        setIntervals(m, c.rows);
        // Must follow the interval table, because links are accepted only while that table is
        // valid.
        m.chooseLinks();
        ASSERT_EQ(m.sortingChoice(), SortingChoice::Links);
        link(m, c.first, c.last);
        // A refused group also ends the attempt, so the next click starts a new group and does not
        // close the old one.
        EXPECT_EQ(m.pendingFirst(), 0);
        std::vector<int> codes;
        for (int t = 1; t <= 10; ++t)
            codes.push_back(m.link(t));
        EXPECT_EQ(codes, c.codes.empty() ? std::vector<int>(10, 0) : c.codes) << c.first << "-" << c.last;
    }
}

TEST(SettingsDialog, TheStripShowsPendingLinkedAndConnectedBoxes) {
    auto m = dialogFor(12);
    setIntervals(m, {{"1", "5"}, {"6", "12"}});
    m.changeTab(SettingsTab::Sorting);
    m.chooseLinks();
    link(m, 2, 3);
    m.clickStrip(boxX(6)); // task 6 waits for the end of its group
    // The strip starts at task 1, so boxes[i] is task i + 1: boxes[4] is task 5, the last of the
    // first interval, and boxes[5] is the pending task 6.
    const auto boxes = m.stripBoxes();
    ASSERT_EQ(boxes.size(), 8u);
    EXPECT_EQ(boxes[0].colour, kStripUnlinked);
    EXPECT_EQ(boxes[1].colour, kStripLinked);
    EXPECT_TRUE(boxes[1].connectorToNext);
    EXPECT_FALSE(boxes[2].connectorToNext); // the group ends with task 3
    EXPECT_EQ(boxes[5].colour, kStripPending);
    EXPECT_TRUE(boxes[4].intervalEnd);
    EXPECT_EQ(boxes[7].left, 5 + 35 * 7);
    EXPECT_EQ(boxes[7].right, 25 + 35 * 7);

    // Clicks between boxes miss; linked tasks ignore clicks.
    m.clickStrip(boxX(6));
    // This is x = 65, between box 2, which ends at 60, and box 3, which starts at 75.
    m.clickStrip(5 + 35 + 25);
    m.clickStrip(boxX(2));
    EXPECT_EQ(m.pendingFirst(), 0);

    // Scrolling clears the pending task; the strip then starts at the new position, never past the end.
    m.clickStrip(boxX(7));
    // From position 9 only tasks 9 to 12 are left, so the strip has four boxes and not eight.
    m.scrollStrip(9);
    EXPECT_EQ(m.pendingFirst(), 0);
    const auto scrolled = m.stripBoxes();
    ASSERT_EQ(scrolled.size(), 4u);
    EXPECT_EQ(scrolled.front().task, 9);
    // The clicks go to boxes 1 and 4 of the scrolled strip, so this also checks that a click is
    // turned into a task by way of the scroll position.
    link(m, 9, 12);
    EXPECT_EQ(m.link(12), 4);

    // Clearing also takes the strip back to its start.
    m.clearLinks();
    EXPECT_EQ(m.link(2), 0);
    EXPECT_EQ(m.stripPosition(), 1);
}

TEST(SettingsDialog, ChoosingLinksWithBadIntervalsIsRefused) {
    auto m = dialogFor(10);
    setIntervals(m, {{"1", "3"}, {"3", "10"}});
    // Task 3 lies in both intervals, so the choice falls back to None. The strip then ignores
    // clicks, and no pending task can arise from a table that is not valid.
    m.chooseLinks();
    EXPECT_EQ(m.sortingChoice(), SortingChoice::None);
    EXPECT_TRUE(m.errorShown());
    EXPECT_FALSE(m.clearLinksEnabled());
    EXPECT_FALSE(m.stripScrollBarShown());
    m.clickStrip(boxX(1));
    EXPECT_EQ(m.pendingFirst(), 0);
    // "вказати проміжки" lets the teacher mend the table and hides the mark meanwhile.
    m.chooseIntervals();
    EXPECT_TRUE(m.intervalControlsEnabled());
    EXPECT_FALSE(m.errorShown());
    // The rows now read 1 to 3 and 4 to 10, which removes the overlap and lets the same choice
    // succeed.
    m.setIntervalCell(2, 1, "4");
    m.chooseLinks();
    EXPECT_EQ(m.sortingChoice(), SortingChoice::Links);
    EXPECT_TRUE(m.stripScrollBarShown());
}

TEST(SettingsDialog, LinksFromTheFileAreKeptUntilTheTeacherChoosesAgain) {
    TestSettings s;
    s.intervals = {{1, 4}};
    // Tasks 2 and 3 form a group from the file. Opening the dialog and saving it untouched must
    // not lose this group.
    s.links[2] = 1;
    s.links[3] = 2;
    auto m = dialogFor(4, s);
    EXPECT_EQ(m.settingsToSave().links[3], 2);
    m.chooseIntervals(); // valid table: the links go
    EXPECT_EQ(m.settingsToSave().links[3], 0);
}

TEST(SettingsDialog, PasswordChangeStates) {
    TestSettings s;
    s.password = 407;
    auto m = dialogFor(3, s);
    m.changeTab(SettingsTab::Grading);
    EXPECT_TRUE(m.currentBoxEnabled());
    EXPECT_FALSE(m.newBoxEnabled());
    // Keys into "новий" do nothing while it is locked.
    m.newPasswordKey('5');
    EXPECT_EQ(m.newBoxText(), "");

    // The handler gets the whole text of the box, not a single key. A match locks this box, opens
    // the new one and takes "Ок" away until a usable new password is there.
    m.currentPasswordChanged("40");
    EXPECT_TRUE(m.currentBoxEnabled());
    m.currentPasswordChanged("407");
    EXPECT_FALSE(m.currentBoxEnabled());
    EXPECT_TRUE(m.newBoxEnabled());
    EXPECT_FALSE(m.okEnabled());

    // Unlocked but nothing typed: the way back to "Ок" leaves it disabled.
    m.changeTab(SettingsTab::Settings);
    EXPECT_FALSE(m.okEnabled());
    m.changeTab(SettingsTab::Grading);
    m.newPasswordClick();
    // Unlike PasswordEntry, this box skips a letter and drops what follows the fifth digit, so the
    // entry becomes 12345 and is not cleared.
    type(m, &SettingsDialogModel::newPasswordKey, "12a34567");
    EXPECT_EQ(m.newBoxText(), "12345");
    EXPECT_FALSE(m.newPasswordInvalid());
    // Typing alone is not enough to get "Ок" back here; the check comes with the tab change.
    m.changeTab(SettingsTab::Settings);
    EXPECT_TRUE(m.okEnabled());
    EXPECT_EQ(m.settingsToSave().password, 12345);

    // Backspace empties the whole entry and takes "Ок" away.
    m.changeTab(SettingsTab::Grading);
    m.newPasswordKey('\b');
    EXPECT_EQ(m.newBoxText(), "");
    EXPECT_FALSE(m.okEnabled());
}

TEST(SettingsDialog, AnUnusableNewPasswordBecomesTheDefaultAtTheNextTabChange) {
    struct Case {
        std::string keys;
        int saved;
    };
    // Entries starting with 0 are replaced, even "0123", where more digits follow. Zeros further
    // in are fine, as in 10203, and so is a single digit other than 0.
    const std::vector<Case> cases = {
        {"0", 47305}, {"0123", 47305}, {"00", 47305}, {"9", 9}, {"10203", 10203}};
    for (const Case& c : cases) {
        TestSettings s;
        // Differs from all the expected results, so a change that was silently lost would show up
        // as 555.
        s.password = 555;
        auto m = dialogFor(3, s);
        m.changeTab(SettingsTab::Grading);
        m.currentPasswordChanged("555");
        m.newPasswordClick();
        type(m, &SettingsDialogModel::newPasswordKey, c.keys);
        m.changeTab(SettingsTab::Settings);
        // The replacement counts as a valid new password, so the teacher is not held up in the
        // dialog.
        ASSERT_TRUE(m.okEnabled()) << c.keys;
        EXPECT_EQ(m.settingsToSave().password, c.saved) << c.keys;
    }
}

TEST(SettingsDialog, WithoutAChangeTheCurrentPasswordIsSaved) {
    TestSettings s;
    s.password = 31;
    auto m = dialogFor(3, s);
    m.changeTab(SettingsTab::Grading);
    // "3" is just the beginning of 31 and does not match, so the new box never opens. Leaving it
    // there must neither alter the password nor block saving.
    m.currentPasswordChanged("3");
    m.changeTab(SettingsTab::Settings);
    EXPECT_EQ(m.settingsToSave().password, 31);
}

TEST(SettingsDialog, SavedSettingsCarryEveryFieldThroughTheFile) {
    auto m = dialogFor(4);
    m.chooseMode(2);
    m.timeKey('4');
    m.setSwitch(SettingsSwitch::ShowPercent, false);
    m.setSwitch(SettingsSwitch::Delay, true);
    m.setSwitch(SettingsSwitch::Sorting, true);
    m.setSwitch(SettingsSwitch::ReviewByFileOrder, true);
    m.chooseGuessing(4); // "Середня"
    // The table comes before chooseLinks(), which needs it valid, and the group of tasks 3 and 4
    // has to fit inside the second interval.
    setIntervals(m, {{"1", "2"}, {"3", "4"}});
    m.chooseLinks();
    link(m, 3, 4);
    m.changeTab(SettingsTab::Settings);
    ASSERT_TRUE(m.okEnabled());
    // Written and parsed with the same task count, 4. The checks read the parsed copy, so a field
    // lost on either side would fail here, including those the test never touched, such as
    // personification and the password.
    const TestSettings back = parseConfig(configBytes(m.settingsToSave(), 4), 4);
    EXPECT_EQ(back.workMode, 2);
    EXPECT_EQ(back.timeLimit, 40);
    EXPECT_FALSE(back.showPercent);
    EXPECT_TRUE(back.delay);
    EXPECT_TRUE(back.sorting);
    EXPECT_TRUE(back.reviewByFileOrder);
    EXPECT_TRUE(back.personification);
    EXPECT_EQ(back.guessingCode, 4);
    EXPECT_EQ(back.intervals, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(back.links[3], 1);
    EXPECT_EQ(back.links[4], 2);
    EXPECT_EQ(back.password, kDefaultPassword);
}

TEST(SettingsDialog, ATestWithoutConfigOffersTheResultInPerCent) {
    // Apart from the interval that dialogFor fills in for both, fromFile is the only difference
    // between the two dialogs. The flag alone decides whether the switch starts on or follows the
    // stored value.
    TestSettings fromFile;
    fromFile.fromFile = true;
    EXPECT_TRUE(dialogFor(2).switchOn(SettingsSwitch::ShowPercent));
    EXPECT_FALSE(dialogFor(2, fromFile).switchOn(SettingsSwitch::ShowPercent));
}

TEST(SettingsDialog, ASingleTaskTestCanBeSaved) {
    // dialogFor fills in the interval 1 to 1. One task alone is refused as an interval of a longer
    // test, but here it is the whole test and has to be valid, or "Ок" could not be reached.
    auto m = dialogFor(1);
    m.changeTab(SettingsTab::Settings);
    EXPECT_TRUE(m.okEnabled());
    EXPECT_EQ(m.settingsToSave().intervals, (std::vector<std::pair<int, int>>{{1, 1}}));
}

} // namespace
} // namespace zv
