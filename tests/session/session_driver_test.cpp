// The attempt from opening to recording: starting, judging, moving on, feedback, petals and skips.
#include "session/session_fixture.h"

namespace zv::testing {
namespace {

using DriverTest = SessionFixture;

TEST_F(DriverTest, OpeningResetsTheAttemptAndPlaysTheStartTune) {
    makeTest(WorkMode::Credit);
    // The name and the total are made stale on purpose: without them, the checks for an empty card
    // and a zero total would pass even if opening reset nothing.
    card.name = "previous pupil";
    session.elementsTotal = 9;
    session.openSession();
    EXPECT_EQ(session.position, 0);
    EXPECT_TRUE(session.inProgress);
    EXPECT_TRUE(session.confirmArmed);
    EXPECT_EQ(session.attempt, 1);
    EXPECT_EQ(session.elementsTotal, 0);
    EXPECT_TRUE(card.name.empty());
    EXPECT_EQ(session.resultName.size(), 4u);
    EXPECT_EQ(session.resultName[0], 'Z');
    EXPECT_EQ(sound.played, std::vector<std::string>{"Start.Mid stop"}); // the start music stops
    EXPECT_FALSE(screen.startScreenCompleted);                           // one timer tick later
    settle();
    EXPECT_TRUE(screen.startScreenCompleted);
}

TEST_F(DriverTest, StartIsOneTickAfterOkAndPresentsThePositionOne) {
    makeTest(WorkMode::Training);
    session.openSession();
    settle();
    // Pressing OK is accepted at once but only schedules the start. The position stays 0 until the
    // timers run, which is why it is read both before and after settle.
    ASSERT_TRUE(session.pressOk());
    EXPECT_EQ(session.position, 0);
    settle();
    EXPECT_EQ(session.position, 1);
    EXPECT_TRUE(session.clockRunning());
    EXPECT_EQ(screen.questions, std::vector<int>{1});
    EXPECT_EQ(sound.played.back(), "Home");
    EXPECT_EQ(screen.caption, "Одиничний вибір");
    EXPECT_EQ(screen.skip, SkipLook::Active);
    EXPECT_FALSE(session.answerReady);
}

TEST_F(DriverTest, EachPresentedTaskAsksForItsAttachmentByItsNumberInTheFile) {
    makeTest(WorkMode::Training, 3);
    // The order on screen differs from test.txt's: position 2 holds the file's task 3.
    test.fileNumber[2] = 3;
    test.fileNumber[3] = 2;
    std::vector<int> asked;
    // The shower is given the number in the file and answers whether there is an attachment; true
    // adds the suffix to the caption. Only file task 3 has one here, so the suffix must appear at
    // position 2 and be gone again at position 3.
    session.setAttachmentShower([&](int fileNumber) {
        asked.push_back(fileNumber);
        return fileNumber == 3;
    });
    openAndStart();
    EXPECT_EQ(screen.caption, "Одиничний вибір");
    answerRight();
    EXPECT_EQ(screen.caption, "Одиничний вибір:додаток");
    answerRight();
    EXPECT_EQ(screen.caption, "Одиничний вибір");
    // One call for each presented task, in the order of presentation, with positions 1, 2, 3
    // mapped to file numbers 1, 3, 2.
    EXPECT_EQ(asked, (std::vector<int>{1, 3, 2}));
}

TEST_F(DriverTest, NameAskedFirstAndOkRefusedUntilTheCardIsFilled) {
    makeTest(WorkMode::ControlWork);
    test.settings.personification = true;
    session.openSession();
    settle();
    // A transition of several frames lets the test stop part-way and see the request before the
    // card.
    screen.transitionFrames = 5;
    ASSERT_TRUE(session.pressOk());
    scheduler.advance(3);
    // The request comes in by the transition, and the card only once it is in.
    EXPECT_EQ(lastMessage(), "____Заповніть¶ _реєстраційну¶ ____картку:");
    EXPECT_EQ(sound.played.back(), "see");
    EXPECT_FALSE(screen.cardShown);
    settle();
    EXPECT_TRUE(screen.cardShown);
    EXPECT_EQ(session.position, 0);
    // While the card is pending OK is refused, and an empty name does not complete it. Only the
    // accepted name clears the personification flag, after which the same OK starts the attempt.
    EXPECT_FALSE(ok());
    EXPECT_FALSE(session.cardFilled()); // no name yet
    card.name = "pupil";
    ASSERT_TRUE(session.cardFilled());
    EXPECT_FALSE(test.settings.personification);
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 1);
    EXPECT_TRUE(session.clockRunning());
}

TEST_F(DriverTest, EachChangeOfTheCardsNameArmsOkWhileTheNameIsLongEnough) {
    makeTest(WorkMode::ControlWork);
    test.settings.personification = true;
    EXPECT_FALSE(session.cardNameChanged()); // no card asked for
    session.openSession();
    settle();
    ASSERT_TRUE(ok());
    card.name = "abc";
    // The return value tells that a card is in play, not that the name is good enough: "abc" gives
    // true and yet leaves OK inactive. The shortest name accepted here has four characters.
    ASSERT_TRUE(session.cardNameChanged());
    EXPECT_FALSE(test.settings.personification); // the first change: the card is no longer pending
    EXPECT_EQ(screen.ok, OkLook::Inactive);
    EXPECT_FALSE(ok());
    card.name = "abcd";
    session.cardNameChanged();
    EXPECT_EQ(screen.ok, OkLook::Active);
    card.name = "abc"; // shortened again: OK is dead again
    session.cardNameChanged();
    EXPECT_EQ(screen.ok, OkLook::Inactive);
    EXPECT_FALSE(ok());
    card.name = "abcde";
    session.cardNameChanged();
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 1);
    // Once the attempt has started, a change of the name is no longer taken, just as before the
    // card was asked for.
    EXPECT_FALSE(session.cardNameChanged()); // the card is done with
}

TEST_F(DriverTest, OkWithoutAnAnswerOrDuringTheTransitionDoesNothing) {
    makeTest(WorkMode::Training);
    // Long enough for the transition to be still running when OK is pressed the second time.
    screen.transitionFrames = 30;
    session.openSession();
    settle();
    session.pressOk();
    scheduler.advance(5); // the start step has run, the transition is under way
    ASSERT_TRUE(session.transitionRunning());
    EXPECT_FALSE(session.pressOk());
    settle();
    wait(1);
    // The transition is over and the task is shown, but no window was chosen, so OK is refused and
    // the task stays unanswered.
    EXPECT_FALSE(ok());
    EXPECT_FALSE(session.answered(1));
}

TEST_F(DriverTest, AnswerIsJudged200MsAfterOkAndOnlyOnceWhenOkIsPressedTwice) {
    makeTest(WorkMode::ControlWork);
    openAndStart();
    ASSERT_TRUE(clickWindow(2));
    ASSERT_TRUE(session.pressOk());
    scheduler.runUntilIdle(150, kClockTimer);
    EXPECT_TRUE(session.judging());
    EXPECT_TRUE(session.pressOk()); // starts the same timer again
    // 300 ms have passed since the first press but only 150 since the second. The answer is still
    // not judged, which shows that the second press restarted the wait of 200 ms.
    scheduler.runUntilIdle(150, kClockTimer);
    EXPECT_FALSE(session.answered(1));
    settle();
    EXPECT_TRUE(session.answered(1));
    // Two presses must count as one answer: one element, one error for the wrong window 2, one
    // "Next" sound and one step forward.
    EXPECT_EQ(session.elementsTotal, 1);
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), "Next"), 1);
    EXPECT_EQ(session.position, 2);
}

// The field waits is the expected result; the other three set up the case.
struct DelayCase {
    WorkMode mode;
    bool delay;
    bool wrong;
    bool waits;
};

class DelayTest : public SessionFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, WaitsForOkAfterJudgingOnlyWhereTheModeAsks) {
    const DelayCase c = GetParam();
    makeTest(c.mode);
    test.settings.delay = c.delay;
    openAndStart();
    // Window 1 holds the right answer in these tests, and window 2 a wrong one.
    answer(c.wrong ? 2 : 1);
    EXPECT_EQ(session.feedbackPending, c.waits);
    // Where the mode waits, judging leaves the position at 1 and arms OK again, and a second OK
    // clears the pending feedback and moves on. Elsewhere the session has already reached task 2
    // without another press.
    if (c.waits) {
        EXPECT_EQ(session.position, 1);
        EXPECT_TRUE(session.confirmArmed);
        EXPECT_EQ(screen.ok, OkLook::Active);
        ASSERT_TRUE(ok());
        EXPECT_FALSE(session.feedbackPending);
    }
    EXPECT_EQ(session.position, 2);
    EXPECT_EQ(screen.questions.back(), 2);
}

// Training waits whenever the delay is set, right or wrong. Hint mode goes by the answer and waits
// after a wrong one even with the delay off. The control work and monitoring cases go straight on
// although the delay is set.
INSTANTIATE_TEST_SUITE_P(Modes, DelayTest,
                         ::testing::Values(DelayCase{WorkMode::Training, false, false, false},
                                           DelayCase{WorkMode::Training, true, false, true},
                                           DelayCase{WorkMode::Training, true, true, true},
                                           DelayCase{WorkMode::Hint, false, true, true},
                                           DelayCase{WorkMode::Hint, false, false, false},
                                           DelayCase{WorkMode::Hint, true, false, false},
                                           DelayCase{WorkMode::ControlWork, true, true, false},
                                           DelayCase{WorkMode::Monitoring, true, false, false}));

TEST_F(DriverTest, HintModeShowsTheMissedRightAnswerInLightBlue) {
    makeTest(WorkMode::Hint);
    openAndStart();
    answerWrong();
    EXPECT_TRUE(screen.tinted(2, kWrongTint));
    // The pupil chose window 2; window 1 was right and not chosen, so it gets the hint tint. The
    // pending feedback keeps both tints on screen until OK.
    EXPECT_TRUE(screen.tinted(1, kHintTint));
    EXPECT_TRUE(session.feedbackPending);
}

// The search starts after the given position, then falls back to the lowest unanswered one. With
// 1, 2 and 5 answered, next(4) finds nothing behind it and returns 3. With all five answered the
// result is 6, one past the last task, which marks the end.
TEST_F(DriverTest, NextIsTheFollowingUnansweredElseTheLowestElsePastTheEnd) {
    makeTest(WorkMode::ControlWork, 5);
    EXPECT_EQ(session.next(0), 1);
    session.outcomes[1].answered = true;
    session.outcomes[2].answered = true;
    EXPECT_EQ(session.next(1), 3);
    EXPECT_EQ(session.next(0), 3);
    session.outcomes[5].answered = true;
    EXPECT_EQ(session.next(4), 3);
    EXPECT_EQ(session.next(5), 3);
    for (int p = 1; p <= 5; ++p)
        session.outcomes[p].answered = true;
    EXPECT_EQ(session.next(3), 6);
}

TEST_F(DriverTest, MovingByPetalThenTheNextAndTheLowestUnanswered) {
    makeTest(WorkMode::ControlWork, 5);
    openAndStart();
    answerRight();
    ASSERT_EQ(session.position, 2);
    wait(1);
    ASSERT_TRUE(petal(4));
    EXPECT_EQ(session.position, 4);
    EXPECT_EQ(session.lastMoveSecond, session.elapsedSeconds);
    ASSERT_FALSE(screen.petalColours.empty());
    // The petals coloured are those still unanswered at the click, the task being left and the one
    // being entered included.
    EXPECT_EQ(screen.petalColours.back().first, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(screen.petalColours.back().second, kMovablePetals);
    answerRight();
    EXPECT_EQ(session.position, 5);
    answerRight();
    // After task 5 nothing unanswered follows, so the lowest is taken: task 2, left earlier by the
    // petal, and not task 3.
    EXPECT_EQ(session.position, 2);
    EXPECT_EQ(screen.questions, (std::vector<int>{1, 2, 4, 5, 2}));
}

// A petal click returns true when the conditions for moving hold, even if the chosen task cannot
// be entered. That is why the position and the number of presented questions are checked
// separately.
TEST_F(DriverTest, PetalOnTheCurrentOrAnAnsweredTaskColoursButDoesNotMove) {
    makeTest(WorkMode::Training, 5);
    openAndStart();
    answerRight();
    wait(1);
    EXPECT_TRUE(petal(1));
    EXPECT_TRUE(petal(2));
    EXPECT_EQ(session.position, 2);
    EXPECT_EQ(screen.questions.size(), 2u);
}

// Each value breaks one condition of a move and leaves the others met; None breaks nothing and
// proves that the same steps do move.
enum class PetalBlock { None, NoFreeNavigation, HintMode, CreditMode, LastTenSeconds, Selected, TooSoon };

class PetalRefusalTest : public SessionFixture, public ::testing::WithParamInterface<PetalBlock> {};

TEST_P(PetalRefusalTest, EachConditionOfAMoveIsNeeded) {
    const PetalBlock block = GetParam();
    const WorkMode mode = block == PetalBlock::HintMode     ? WorkMode::Hint
                          : block == PetalBlock::CreditMode ? WorkMode::Credit
                                                            : WorkMode::Monitoring;
    makeTest(mode, 5, 1);
    test.settings.noFreeNavigation = block == PetalBlock::NoFreeNavigation;
    // Only one second is waited before the click, so a gap of 3 is not yet over.
    if (block == PetalBlock::TooSoon)
        session.setMoveGapSeconds(3);
    openAndStart();
    wait(1);
    if (block == PetalBlock::LastTenSeconds)
        wait(48); // 50 of 60 seconds used
    if (block == PetalBlock::Selected) {
        ASSERT_TRUE(clickWindow(3));
    }
    // Task 4 is neither current nor answered, so a refusal can come only from the condition under
    // test.
    const bool moved = petal(4);
    EXPECT_EQ(moved, block == PetalBlock::None);
    EXPECT_EQ(session.position, moved ? 4 : 1);
}

INSTANTIATE_TEST_SUITE_P(Conditions, PetalRefusalTest,
                         ::testing::Values(PetalBlock::None, PetalBlock::NoFreeNavigation,
                                           PetalBlock::HintMode, PetalBlock::CreditMode,
                                           PetalBlock::LastTenSeconds, PetalBlock::Selected,
                                           PetalBlock::TooSoon));

// The other side of the limit in the refusal test: with 60 seconds allowed, 49 used still permits
// a move and 50 does not.
TEST_F(DriverTest, PetalJustBeforeTheLastTenSecondsStillMoves) {
    makeTest(WorkMode::ControlWork, 5, 1);
    openAndStart();
    wait(48); // 49 seconds: one more than the last ten
    EXPECT_TRUE(petal(3));
    EXPECT_EQ(session.position, 3);
}

TEST_F(DriverTest, PetalsNeedTheGapSinceTheLastMove) {
    makeTest(WorkMode::ControlWork, 5);
    session.setMoveGapSeconds(2);
    openAndStart();
    wait(1);
    ASSERT_TRUE(petal(3));
    // One second after the move to task 3 is less than the gap of 2 and is refused. After the next
    // second the gap is exactly reached, and that is enough.
    wait(1);
    EXPECT_FALSE(petal(4));
    wait(1);
    EXPECT_TRUE(petal(4));
    EXPECT_EQ(session.position, 4);
}

TEST_F(DriverTest, NineSecondsBeforeTheEndTheUnansweredPetalsAreMarked) {
    makeTest(WorkMode::ControlWork, 4, 1);
    openAndStart();
    answerRight();
    wait(51); // the tick at 51 seconds sees 51 + 9 = 60
    ASSERT_FALSE(screen.petalColours.empty());
    // Task 1 is answered and task 2 is the current one, so neither is marked; only the unanswered
    // tasks elsewhere are.
    EXPECT_EQ(screen.petalColours.back().first, (std::vector<int>{3, 4}));
    EXPECT_EQ(screen.petalColours.back().second, kLastSecondsPetals);
}

} // namespace
} // namespace zv::testing
