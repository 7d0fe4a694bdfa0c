// What each work mode shows and allows, skips, and the free hints of Hint mode.
#include "session/session_fixture.h"

namespace zv::testing {
namespace {

// The expected look in one mode: whether a judged right answer turns green, a wrong one pink, and
// whether the skip is on offer.
struct ModeCase {
    WorkMode mode;
    bool rightGreen;
    bool wrongPink;
    bool skipOffered;
};

class ModeTest : public SessionFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, ColoursAndSkipFollowTheMode) {
    const ModeCase c = GetParam();
    makeTest(c.mode, 3);
    openAndStart();
    EXPECT_EQ(screen.skip == SkipLook::Active, c.skipOffered);
    EXPECT_EQ(session.skipOffered, c.skipOffered);
    ASSERT_TRUE(clickWindow(1));
    EXPECT_TRUE(screen.tinted(1, kSelectedTint));
    ASSERT_TRUE(ok());
    EXPECT_EQ(screen.tinted(1, kRightTint, true), c.rightGreen);
    // A mode that waits for feedback needs a second OK to move on; otherwise task 2 is already
    // there.
    if (session.feedbackPending) {
        ASSERT_TRUE(ok());
    }
    ASSERT_EQ(session.position, 2);
    answerWrong();
    EXPECT_EQ(screen.tinted(2, kWrongTint, true), c.wrongPink);
    EXPECT_EQ(session.elementsTotal, 2);
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(session.outcomes[2].answerErrors, 1);
    EXPECT_EQ(session.outcomes[2].answerText, "B");
    // The marks are indexed by window from 1. Window 2 was chosen, so it holds '1', and its letter
    // B is the answer text.
    EXPECT_EQ(session.outcomes[2].marks[1], '0');
    EXPECT_EQ(session.outcomes[2].marks[2], '1');
}

// Credit is the odd row: it marks the wrong answer that ends the attempt but gives no green for a
// right one.
INSTANTIATE_TEST_SUITE_P(AllFive, ModeTest,
                         ::testing::Values(ModeCase{WorkMode::Hint, true, true, false},
                                           ModeCase{WorkMode::Training, true, true, true},
                                           ModeCase{WorkMode::ControlWork, false, false, true},
                                           ModeCase{WorkMode::Credit, false, true, false},
                                           ModeCase{WorkMode::Monitoring, false, false, true}));

using SkipTest = SessionFixture;

TEST_F(SkipTest, SkippingAMultipleChoiceCountsEveryRightOptionWhateverWasTouched) {
    makeTest(WorkMode::ControlWork, 3);
    test.tasks[1] = multipleChoice(5, 3);
    openAndStart();
    // Windows 1 to 3 are right, so 4 is a wrong option. Choosing it withdraws the skip; a second
    // click takes the choice back and the skip returns.
    ASSERT_TRUE(clickWindow(4));
    EXPECT_FALSE(session.skipOffered);
    EXPECT_EQ(screen.skip, SkipLook::Inactive);
    EXPECT_FALSE(skip());
    ASSERT_TRUE(clickWindow(4));
    EXPECT_TRUE(session.skipOffered);
    // pressSkip is called directly, since skip() would settle and let the judge step run before
    // the second press.
    ASSERT_TRUE(session.pressSkip());
    EXPECT_FALSE(session.pressSkip()) << "a skip on its way to the judge step counts once";
    settle();
    EXPECT_EQ(session.elementsTotal, 3);
    EXPECT_EQ(session.errorsTotal, 3);
    EXPECT_EQ(session.outcomes[1].errors, 3);
    EXPECT_EQ(session.outcomes[1].answerErrors, 0);
    // A skipped task counts as answered, unlike one left over at a time-out, though neither has
    // answerErrors.
    EXPECT_TRUE(session.answered(1));
    EXPECT_TRUE(session.outcomes[1].answerText.empty());
    EXPECT_EQ(session.position, 2);
}

TEST_F(SkipTest, SkippingASingleChoiceIsOneWrongElement) {
    makeTest(WorkMode::Monitoring, 2);
    openAndStart();
    ASSERT_TRUE(skip());
    EXPECT_EQ(session.elementsTotal, 1);
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(session.outcomes[1].errors, 1);
    EXPECT_EQ(session.position, 2);
}

TEST_F(SkipTest, TrainingWithDelayWaitsAfterASkipToo) {
    makeTest(WorkMode::Training, 2);
    test.settings.delay = true;
    openAndStart();
    ASSERT_TRUE(skip());
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_EQ(session.position, 1);
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
}

TEST_F(SkipTest, NeverOfferedInHintOrCreditNorBeforeTheClock) {
    // One session is opened again for the second mode, so its counters must start from zero each
    // time.
    for (WorkMode mode : {WorkMode::Hint, WorkMode::Credit}) {
        SCOPED_TRACE(static_cast<int>(mode));
        makeTest(mode, 2);
        openAndStart();
        EXPECT_NE(screen.skip, SkipLook::Active);
        EXPECT_FALSE(skip());
        EXPECT_EQ(session.elementsTotal, 0);
        // In a control work a second click on the chosen window brings the skip back; in these
        // modes it stays away.
        ASSERT_TRUE(clickWindow(2));
        ASSERT_TRUE(clickWindow(2));
        EXPECT_FALSE(session.skipOffered);
    }
}

using FreeHintTest = SessionFixture;

TEST_F(FreeHintTest, TwoFreeHintsPostponeTheirTasksAndTheThirdIsRefused) {
    makeTest(WorkMode::Hint, 10);
    openAndStart();
    answerRight();
    answerRight();
    ASSERT_EQ(session.position, 3);
    ASSERT_TRUE(petal(kModeIcon));
    EXPECT_TRUE(screen.tinted(1, kHintTint));
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_TRUE(session.confirmArmed);
    EXPECT_EQ(session.freeHintsUsed, 1);
    EXPECT_EQ(screen.freeHintsShown, 1);
    // The position steps back to 2 so that the coming OK, which moves one on, lands at 3, where
    // task 4 now stands.
    EXPECT_EQ(session.position, 2);
    EXPECT_EQ(session.elementsTotal, 2) << "a free hint counts nothing";
    // Task 3 goes to the end and tasks 4 to 10 move up by one; file numbers and the hint mark
    // travel along.
    EXPECT_EQ(test.tasks[10].text, "task 3");
    EXPECT_EQ(test.fileNumber[10], 3);
    EXPECT_TRUE(session.outcomes[10].hintMark[1]);
    for (int p = 3; p <= 9; ++p) {
        EXPECT_EQ(test.tasks[p].text, "task " + std::to_string(p + 1));
        EXPECT_EQ(test.fileNumber[p], p + 1);
    }
    EXPECT_FALSE(clickWindow(1)) << "the hinted task takes no clicks";
    ASSERT_TRUE(ok());
    EXPECT_FALSE(session.outcomes[10].hintMark[1]);
    EXPECT_EQ(session.position, 3);
    EXPECT_EQ(screen.lastQuestion, "task 4");

    ASSERT_TRUE(petal(kModeIcon));
    // The second postponed task is placed before the first: task 4 stops at 9 and task 3 keeps 10.
    EXPECT_EQ(test.tasks[9].text, "task 4");
    EXPECT_EQ(test.tasks[10].text, "task 3");
    ASSERT_TRUE(ok());
    EXPECT_EQ(screen.lastQuestion, "task 5");
    EXPECT_FALSE(petal(kModeIcon));
    EXPECT_EQ(session.freeHintsUsed, 2);

    // The postponed tasks come last, and the attempt completes with every task answered once.
    while (session.position >= 1 && session.position <= 10 && !HasFatalFailure())
        answerRightWherever();
    EXPECT_EQ(lastMessage(), " Тест завершено");
    EXPECT_EQ(session.elementsTotal, 10);
    EXPECT_EQ(session.errorsTotal, 0);
}

TEST_F(FreeHintTest, RefusedOnceAnAnswerIsChosenAndOutsideHintMode) {
    makeTest(WorkMode::Hint, 3);
    openAndStart();
    ASSERT_TRUE(clickWindow(2));
    EXPECT_FALSE(petal(kModeIcon));
    EXPECT_EQ(session.freeHintsUsed, 0);

    makeTest(WorkMode::Training, 3);
    openAndStart();
    EXPECT_FALSE(petal(kModeIcon));
}

TEST_F(FreeHintTest, WithSortingTheTaskMovesToARandomLaterPosition) {
    makeTest(WorkMode::Hint, 6);
    test.settings.sorting = true;
    test.settings.intervals = {{1, 1}}; // the order itself stays
    openAndStart();
    answerRight();
    ASSERT_TRUE(petal(kModeIcon));
    int moved = 0;
    // Any position from 3 to 6 will do, and moved stays 0 if the task is at none of them. Wherever
    // it lands, task 3 moves up to position 2.
    for (int p = 3; p <= 6; ++p)
        if (test.tasks[p].text == "task 2")
            moved = p;
    EXPECT_GE(moved, 3);
    EXPECT_EQ(test.tasks[2].text, "task 3");
}

TEST_F(FreeHintTest, APostponedChoiceTaskComesBackReshuffled) {
    makeTest(WorkMode::Hint, 2);
    // With seven options a shuffle rarely gives the old order back, and the fixture's fixed seed
    // makes the outcome repeatable.
    test.tasks[1] = singleChoice(7, 1);
    test.tasks[1].text = "task 1";
    openAndStart();
    ASSERT_TRUE(petal(kModeIcon));
    const Task& moved = test.tasks[2];
    ASSERT_EQ(moved.text, "task 1");
    int rightAt = 0;
    bool orderChanged = false;
    for (int i = 1; i <= 7; ++i) {
        if (!moved.correct[i].empty())
            rightAt = i;
        orderChanged = orderChanged || moved.options[i] != "option " + std::to_string(i);
        // The letter belongs to the option, not to the window: "option 3" ends in '3', and '3' -
        // '1' is 2, so its letter is C wherever it stands.
        EXPECT_EQ(moved.letters[i], static_cast<char>('A' + (moved.options[i].back() - '1')));
    }
    EXPECT_TRUE(orderChanged);
    // The right entry must have moved together with its option, or the answer would be compared
    // with another window's text.
    ASSERT_NE(rightAt, 0);
    EXPECT_EQ(moved.options[rightAt], moved.correct[rightAt]);
}

} // namespace
} // namespace zv::testing
