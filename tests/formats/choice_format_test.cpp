// The choice formats on their own: hit testing, selection rules, readiness, judging and colours.
#include "formats/choice_format.h"

#include "support/recording_screen.h"

#include <gtest/gtest.h>

namespace zv::testing {
namespace {

// Options are numbered from 1, and a right option has its own text repeated in correct under the
// same index, while the other correct entries stay unset. Letters run backwards as 'A' + options -
// i, so with four options window 1 has D and window 4 has A. A format that recorded window numbers
// as letters would fail here.
Task choiceTask(TaskFormat format, int options, std::initializer_list<int> rights) {
    Task t;
    t.format = static_cast<unsigned char>(format);
    t.count = options;
    for (int i = 1; i <= options; ++i) {
        t.options[i] = "option " + std::to_string(i);
        t.letters[i] = static_cast<char>('A' + options - i); // letters not in window order
    }
    for (int r : rights)
        t.correct[r] = t.options[r];
    t.keyCount = static_cast<int>(rights.size());
    // A single choice is one element; the other formats get one element for each right option, so
    // rights {1, 2, 3} give 3.
    t.elementCount = format == TaskFormat::SingleChoice ? 1 : t.keyCount;
    return t;
}

// Stands in for a session around a bare format. It owns the state, outcome, task and screen that
// the format works on through a FormatContext, and gtest builds a fresh object for each test, so
// nothing carries over.
class ChoiceTest : public ::testing::Test {
protected:
    // Must run before click() or evaluate(), since format is null until then. The task is stored
    // first because the format is built from its kind.
    void show(Task t, WorkMode m = WorkMode::Training) {
        task = std::move(t);
        mode = m;
        format = std::make_unique<ChoiceFormat>(task.taskFormat());
        FormatContext c = ctx();
        format->present(c);
    }
    FormatContext ctx() { return FormatContext{state, task, outcome, mode, screen}; }
    AnswerClick click(int window) {
        auto [x, y] = screen.centreOf(window);
        FormatContext c = ctx();
        return format->clickAt(c, x, y);
    }
    // Passes false, meaning an ordinary answer; the skip test calls the format directly with true.
    void evaluate() {
        FormatContext c = ctx();
        format->evaluate(c, false);
    }

    RecordingScreen screen;
    SessionState state;
    TaskOutcome outcome;
    Task task;
    WorkMode mode = WorkMode::Training;
    std::unique_ptr<ChoiceFormat> format;
};

TEST_F(ChoiceTest, SingleChoiceTakesOneWindowAndDeselectingDisarmsOk) {
    show(choiceTask(TaskFormat::SingleChoice, 4, {2}));
    EXPECT_FALSE(state.answerReady);
    EXPECT_EQ(click(3), AnswerClick::Changed);
    EXPECT_TRUE(state.answerReady);
    EXPECT_TRUE(state.confirmArmed);
    EXPECT_EQ(screen.ok, OkLook::Active);
    EXPECT_TRUE(screen.tinted(3, kSelectedTint));
    // With window 3 taken, another window is refused rather than swapped in, so the pupil has to
    // deselect first.
    EXPECT_EQ(click(1), AnswerClick::Refused);
    EXPECT_FALSE(outcome.selected[1]);
    EXPECT_EQ(click(3), AnswerClick::Changed);
    EXPECT_FALSE(outcome.selected[3]);
    EXPECT_FALSE(state.answerReady);
    EXPECT_FALSE(state.confirmArmed);
    EXPECT_EQ(screen.ok, OkLook::Inactive);
    // Looks at the last tint only, because the selection tint from the first click is still in the
    // record.
    EXPECT_EQ(screen.tintsOf(3).back(), (Rgb{-1, -1, -1}));
}

TEST_F(ChoiceTest, ClickOutsideEveryWindowDoesNothing) {
    show(choiceTask(TaskFormat::MultipleChoice, 3, {1}));
    FormatContext c = ctx();
    EXPECT_EQ(format->clickAt(c, 5, 5), AnswerClick::Refused);
    EXPECT_TRUE(ChoiceFormat::noWindowSelected(outcome));
}

TEST_F(ChoiceTest, SkipIsOfferedOnlyWhileNothingIsSelected) {
    show(choiceTask(TaskFormat::MultipleChoice, 3, {1}), WorkMode::ControlWork);
    state.skipOffered = true;
    click(1);
    click(2);
    EXPECT_FALSE(state.skipOffered);
    EXPECT_EQ(screen.skip, SkipLook::Inactive);
    // Window 2 is still selected at this point, so the skip stays withdrawn until the next click
    // removes the last selection.
    click(1);
    EXPECT_FALSE(state.skipOffered);
    click(2);
    EXPECT_TRUE(state.skipOffered);
    EXPECT_EQ(screen.skip, SkipLook::Active);
}

TEST_F(ChoiceTest, MultipleChoiceCountsSelectionsAndMissedRightOptions) {
    // Two right options among five; the pupil takes one right and one wrong.
    show(choiceTask(TaskFormat::MultipleChoice, 5, {1, 4}));
    // Starting from 10 shows that judging adds to the running totals instead of setting them. The
    // task adds 3 elements, two right options plus one wrong pick, and 2 errors, the wrong window
    // 2 and the missed window 1.
    state.elementsTotal = 10;
    click(4);
    click(2);
    evaluate();
    EXPECT_EQ(state.elementsTotal, 13);
    EXPECT_EQ(state.errorsTotal, 2);
    EXPECT_EQ(outcome.errors, 2);
    EXPECT_EQ(outcome.answerErrors, 2);
    EXPECT_EQ(outcome.elements, 3);
    EXPECT_EQ(outcome.answerText, "BD"); // letters of windows 4 (B) and 2 (D), sorted
    // Marks record what was selected, not what was right: window 1 is right but missed and gets
    // '0', window 2 is wrong but taken and gets '1'.
    EXPECT_EQ(outcome.marks[1], '0');
    EXPECT_EQ(outcome.marks[2], '1');
    EXPECT_EQ(outcome.marks[4], '1');
    EXPECT_EQ(outcome.marks[5], '0');
    EXPECT_FALSE(state.answerReady);
}

// Here the number of picks is fixed by the two right options, so each wrong pick implies a missed
// one. Taking 4 and 2 therefore costs one error out of two elements, where plain multiple choice
// counts two out of three.
TEST_F(ChoiceTest, MultipleChoiceCountedNeedsExactlyNAndCountsEachWrongOnce) {
    show(choiceTask(TaskFormat::MultipleChoiceCounted, 5, {1, 4}));
    click(4);
    EXPECT_FALSE(state.answerReady);
    EXPECT_FALSE(state.confirmArmed);
    click(2);
    EXPECT_TRUE(state.answerReady);
    EXPECT_EQ(click(5), AnswerClick::Refused) << "a third selection of two";
    EXPECT_FALSE(outcome.selected[5]);
    outcome.elements = 77;
    evaluate();
    EXPECT_EQ(state.elementsTotal, 2);
    EXPECT_EQ(state.errorsTotal, 1);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.elements, 77) << "not written by this format";
}

TEST_F(ChoiceTest, AnOverlapClickTogglesBothWindows) {
    show(choiceTask(TaskFormat::MultipleChoice, 5, {1}));
    FormatContext c = ctx();
    // This point lies inside both window 1 and window 2, and hit testing does not stop at the
    // first match. The same click again turns both off.
    EXPECT_EQ(format->clickAt(c, 100, 132), AnswerClick::Changed);
    EXPECT_TRUE(outcome.selected[1]);
    EXPECT_TRUE(outcome.selected[2]);
    EXPECT_EQ(format->clickAt(c, 100, 132), AnswerClick::Changed);
    EXPECT_TRUE(ChoiceFormat::noWindowSelected(outcome));
}

TEST_F(ChoiceTest, AnEmptyOptionIsNeverRight) {
    Task t = choiceTask(TaskFormat::SingleChoice, 3, {1});
    // Both options[3] and correct[3] are now empty, so comparing the texts alone would call window
    // 3 right.
    t.options[3].clear();
    EXPECT_TRUE(ChoiceFormat::isRight(t, 1));
    EXPECT_FALSE(ChoiceFormat::isRight(t, 2));
    EXPECT_FALSE(ChoiceFormat::isRight(t, 3));
}

// Expected tints for one mode: green on a right pick, pink on a wrong one, hint on a missed right
// option. The hint flag is also the expected feedbackPending.
struct ColourCase {
    WorkMode mode;
    bool green;
    bool pink;
    bool hint;
};

class ChoiceColourTest : public ChoiceTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ChoiceColourTest, JudgingColoursAsTheModeAllows) {
    const ColourCase c = GetParam();
    // Right options in windows 1 and 2; the pupil takes 1 (right) and 3 (wrong) and misses 2.
    show(choiceTask(TaskFormat::MultipleChoice, 4, {1, 2}), c.mode);
    click(1);
    click(3);
    // Drops the tints left by the two clicks, so that what follows sees only those made by
    // judging.
    screen.tints.clear();
    evaluate();
    EXPECT_EQ(screen.tinted(1, kRightTint), c.green);
    EXPECT_EQ(screen.tinted(3, kWrongTint), c.pink);
    EXPECT_EQ(screen.tinted(2, kHintTint), c.hint);
    EXPECT_EQ(state.feedbackPending, c.hint);
    // Window 4 is neither right nor chosen and gets no tint in any mode. The totals below are also
    // the same in every mode: only the display differs.
    EXPECT_TRUE(screen.tintsOf(4).empty());
    EXPECT_EQ(state.elementsTotal, 3);
    EXPECT_EQ(state.errorsTotal, 2);
}

// Only Hint reveals the missed option, Credit shows just the wrong pick, and ControlWork and
// Monitoring give nothing away.
INSTANTIATE_TEST_SUITE_P(AllModes, ChoiceColourTest,
                         ::testing::Values(ColourCase{WorkMode::Hint, true, true, true},
                                           ColourCase{WorkMode::Training, true, true, false},
                                           ColourCase{WorkMode::ControlWork, false, false, false},
                                           ColourCase{WorkMode::Credit, false, true, false},
                                           ColourCase{WorkMode::Monitoring, false, false, false}));

TEST_F(ChoiceTest, SingleChoiceRecordsTheLetterOfTheChosenWindow) {
    show(choiceTask(TaskFormat::SingleChoice, 4, {2}), WorkMode::ControlWork);
    click(2);
    evaluate();
    // Window 2 of four carries 'A' + 4 - 2, which is C.
    EXPECT_EQ(outcome.answerText, "C");
    EXPECT_EQ(state.elementsTotal, 1);
    EXPECT_EQ(state.errorsTotal, 0);
    EXPECT_TRUE(screen.tints.size() == 1u) << "only the selection tint in ControlWork";
}

// The two steps share the work of a skip. countSkip() adds all three elements as errors, and
// evaluate() with true then only withdraws the skip offer; if it judged as well, the task would be
// counted twice.
TEST_F(ChoiceTest, SkipCountsTheTaskAndTheJudgeStepThenEvaluatesNothing) {
    show(choiceTask(TaskFormat::MultipleChoiceCounted, 5, {1, 2, 3}), WorkMode::Monitoring);
    FormatContext c = ctx();
    format->countSkip(c);
    EXPECT_EQ(state.elementsTotal, 3);
    EXPECT_EQ(state.errorsTotal, 3);
    EXPECT_EQ(outcome.errors, 3);
    state.skipOffered = true;
    format->evaluate(c, true);
    EXPECT_FALSE(state.skipOffered);
    EXPECT_EQ(state.elementsTotal, 3);
    EXPECT_EQ(outcome.answerErrors, 0);
    EXPECT_TRUE(outcome.answerText.empty());
}

TEST_F(ChoiceTest, FreeHintMarksTheRightWindowsAndAClickThenOnlyClearsTheMarks) {
    show(choiceTask(TaskFormat::MultipleChoice, 4, {2, 4}), WorkMode::Hint);
    FormatContext c = ctx();
    format->showFreeHint(c);
    EXPECT_TRUE(screen.tinted(2, kHintTint));
    EXPECT_TRUE(screen.tinted(4, kHintTint));
    EXPECT_FALSE(screen.tinted(1, kHintTint));
    EXPECT_TRUE(outcome.hintMark[2]);
    // The click is used up by clearing the marks, so window 1 is not selected by it.
    EXPECT_EQ(click(1), AnswerClick::PresentAgain);
    EXPECT_FALSE(outcome.selected[1]);
    EXPECT_FALSE(outcome.hintMark[2]);
}

} // namespace
} // namespace zv::testing
