/*
 * Checks the decision from a pressed key and the program's state to a single action, with no
 * window or key events involved. Small builders make the usual states (running, idle, reviewing),
 * and a table of cases varies them one condition at a time, so a failing row points at the rule
 * that broke. The pointer speed arithmetic is separate from the decision and has its own test at
 * the end.
 */
#include "shell/hot_key_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using A = HotKeyAction;
using K = HotKey;

// Rows that name no format run as single choice, so the F5 row with a window selected is about a
// choice task. That matters because matching answers differently in the same situation.
HotKeyState running(std::optional<TaskFormat> format = TaskFormat::SingleChoice) {
    HotKeyState s;
    s.testRunning = true;
    s.testOpen = true;
    s.format = format;
    return s;
}

// A test is open but not running. This is distinct from a default HotKeyState, which the table
// uses for the time before any test is opened.
HotKeyState idle() {
    HotKeyState s;
    s.testOpen = true;
    return s;
}

// Starts from idle because a running test blocks the resend. The name and sending flags default to
// true, so each refusing End row can switch off one condition and leave the others satisfied.
HotKeyState reviewing(WorkMode mode, bool named = true, bool send = true) {
    HotKeyState s = idle();
    s.review = mode;
    s.reviewedPupilNamed = named;
    s.sendToServer = send;
    return s;
}

struct KeyCase {
    const char* what;
    HotKey key;
    HotKeyState state;
    // Swallow and PassOn both mean that the key triggers no action here, but they are not
    // interchangeable: PassOn leaves the key to the controls, as with the arrows outside a test,
    // while Swallow stops it, as with Alt+F4.
    HotKeyAction action;
};

class HotKeyTable : public ::testing::TestWithParam<KeyCase> {};

// The description is printed on failure because the generated test names hold only a number.
TEST_P(HotKeyTable, DecidesWhatTheKeyDoes) {
    EXPECT_EQ(hotKeyAction(GetParam().key, GetParam().state), GetParam().action) << GetParam().what;
}

// Works on a copy and returns it, so a changed state can be written inside a table row. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
HotKeyState with(HotKeyState s, void (*change)(HotKeyState&)) {
    change(s);
    return s;
}

// Most rules come as a pair of rows, one on each side of the condition. F10 on restoration, for
// example, acts with one gap entered and is swallowed with two. F5 depends on format and selection
// together: a selected window blocks it on single choice but not on matching. Tests are named by
// index, since GoogleTest names cannot hold spaces or punctuation, so inserting a row renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyTable,
    ::testing::Values(
        KeyCase{"Alt+F4 never closes", K::AltF4, idle(), A::Swallow},
        KeyCase{"Alt+F4 during a test", K::AltF4, running(), A::Swallow},
        KeyCase{"nothing while a task is set up", K::F2,
                with(running(), [](HotKeyState& s) { s.setUpRunning = true; }), A::Swallow},
        KeyCase{"F1 opens help when no test runs", K::F1, idle(), A::OpenHelp},
        KeyCase{"F1 before any test", K::F1, HotKeyState{}, A::OpenHelp},
        KeyCase{"F1 during a test does nothing", K::F1, running(), A::Swallow},
        KeyCase{"F2 during a test opens about", K::F2, running(), A::ShowAbout},
        KeyCase{"F2 without a test", K::F2, idle(), A::ShowAbout},
        KeyCase{"Left speeds the pointer while a test runs", K::Left, running(), A::PointerFaster},
        KeyCase{"Right slows it", K::Right, running(), A::PointerSlower},
        KeyCase{"arrows go to the controls otherwise", K::Left, idle(), A::PassOn},
        KeyCase{"F3 tints the clock", K::F3, running(), A::ClockTint},
        KeyCase{"F3 with a theme but without its clock background", K::F3,
                with(running(), [](HotKeyState& s) { s.themeActive = true; }), A::ClockTint},
        KeyCase{"F3 not on the theme's clock background", K::F3,
                with(running(),
                     [](HotKeyState& s) {
                         // Both flags are needed to block F3: the row before sets only themeActive
                         // and still expects the tint.
                         s.themeActive = true;
                         s.clockBackground = true;
                     }),
                A::Swallow},
        KeyCase{"F3 without a running test", K::F3, idle(), A::Swallow},
        KeyCase{"F4 tints the score without a theme", K::F4, running(), A::ScoreTint},
        KeyCase{"F4 not with a theme", K::F4, with(running(), [](HotKeyState& s) { s.themeActive = true; }),
                A::Swallow},
        KeyCase{"F5 on a choice task", K::F5, running(TaskFormat::MultipleChoice), A::AnswerColour},
        KeyCase{"F5 not with a window selected", K::F5,
                with(running(), [](HotKeyState& s) { s.windowSelected = true; }), A::Swallow},
        KeyCase{"F5 on matching, selected or not", K::F5,
                with(running(TaskFormat::Matching), [](HotKeyState& s) { s.windowSelected = true; }),
                A::AnswerColour},
        KeyCase{"F5 not on the counted choice", K::F5, running(TaskFormat::MultipleChoiceCounted),
                A::Swallow},
        KeyCase{"F5 not on restoration", K::F5, running(TaskFormat::Restoration), A::Swallow},
        KeyCase{"F7 on the counted choice", K::F7, running(TaskFormat::MultipleChoiceCounted),
                A::AnswersBold},
        KeyCase{"F7 on sequence", K::F7, running(TaskFormat::Sequence), A::AnswersBold},
        KeyCase{"F7 not on completion", K::F7, running(TaskFormat::Completion), A::Swallow},
        KeyCase{"F6 on any task", K::F6, running(TaskFormat::Completion), A::QuestionColour},
        KeyCase{"F8 on any task", K::F8, running(TaskFormat::Restoration), A::QuestionBold},
        KeyCase{"F9 while a test runs", K::F9, running(), A::QuestionBackground},
        KeyCase{"F9 not after it", K::F9, idle(), A::Swallow},
        KeyCase{"F10 on a restoration task with one gap entered", K::F10,
                with(running(TaskFormat::Restoration), [](HotKeyState& s) { s.restorationGapsEntered = 1; }),
                A::AnswersBackground},
        KeyCase{"F10 not after two gaps", K::F10,
                with(running(TaskFormat::Restoration), [](HotKeyState& s) { s.restorationGapsEntered = 2; }),
                A::Swallow},
        KeyCase{"F10 on completion", K::F10, running(TaskFormat::Completion), A::AnswersBackground},
        KeyCase{"Insert shows a reviewed control work's chart", K::Insert, reviewing(WorkMode::ControlWork),
                A::ReviewDiagram},
        KeyCase{"Insert for monitoring", K::Insert, reviewing(WorkMode::Monitoring), A::ReviewDiagram},
        KeyCase{"Insert not for a credit result", K::Insert, reviewing(WorkMode::Credit), A::PassOn},
        KeyCase{"Insert not for a hint result", K::Insert, reviewing(WorkMode::Hint), A::PassOn},
        KeyCase{"Insert not without a review", K::Insert, idle(), A::PassOn},
        KeyCase{"End resends a reviewed training", K::End, reviewing(WorkMode::Training),
                A::ResendFromReview},
        KeyCase{"End not for a credit result", K::End, reviewing(WorkMode::Credit), A::PassOn},
        KeyCase{"End not without the pupil's name", K::End, reviewing(WorkMode::Training, false), A::PassOn},
        KeyCase{"End not when results are not sent", K::End, reviewing(WorkMode::Training, true, false),
                A::PassOn},
        KeyCase{"End not while a test runs", K::End,
                with(reviewing(WorkMode::Training), [](HotKeyState& s) { s.testRunning = true; }),
                A::PassOn}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Left raises the speed and Right lowers it, one step at a time: from 1 they give 2 and 0. At the
// ends the value stays put instead of wrapping, so Left at 3 gives 3 and Right at 0 gives 0.
TEST(PointerSpeedKeys, StayWithinZeroToThree) {
    EXPECT_EQ(pointerSpeedAfter(K::Left, 1), 2);
    EXPECT_EQ(pointerSpeedAfter(K::Left, 3), 3);
    EXPECT_EQ(pointerSpeedAfter(K::Right, 1), 0);
    EXPECT_EQ(pointerSpeedAfter(K::Right, 0), 0);
}

} // namespace
} // namespace zv
