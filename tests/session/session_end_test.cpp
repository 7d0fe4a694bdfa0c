// The ways an attempt ends: completion, time-out, failed credit attempts, interruption; and recording.
#include "session/session_fixture.h"

namespace zv::testing {
namespace {

using EndTest = SessionFixture;

// A wrong answer does not stop a control work; it ends after the last task. Ending and recording
// are separate steps: the output stays empty until the mode icon is clicked.
TEST_F(EndTest, CompletionShowsTheEndAndTheModeIconRecordsOnce) {
    makeTest(WorkMode::ControlWork, 3);
    openAndStart();
    answerRight();
    answerWrong();
    answerRight();
    EXPECT_EQ(lastMessage(), " Тест завершено");
    EXPECT_EQ(sound.played.back(), "test");
    EXPECT_FALSE(session.inProgress);
    EXPECT_EQ(session.answeredCount, 3);
    EXPECT_EQ(screen.ok, OkLook::Hidden);
    EXPECT_FALSE(session.clockRunning());
    EXPECT_TRUE(session.endAnimationRunning());
    EXPECT_GT(screen.endFrames, 0);
    EXPECT_TRUE(output.sessions.empty());

    ASSERT_TRUE(petal(kModeIcon));
    ASSERT_EQ(output.sessions.size(), 1u);
    const SessionState& recorded = output.sessions[0];
    EXPECT_EQ(recorded.elementsTotal, 3);
    EXPECT_EQ(recorded.errorsTotal, 1);
    // The answers were right, wrong, right, and bestCorrect is 1, not 2: the wrong one in the
    // middle keeps the two right ones from adding up.
    EXPECT_EQ(recorded.bestCorrect, 1);
    EXPECT_EQ(recorded.answeredCount, 3);
    // The output got the state as it stood before the review began; the live session is already
    // reviewing.
    EXPECT_TRUE(recorded.reviewing == false);
    EXPECT_TRUE(session.reviewing);
    EXPECT_FALSE(session.canRecord);
    EXPECT_EQ(screen.resultFrames, kResultAnimationFrames);
    EXPECT_EQ(session.position, 0);
    ASSERT_TRUE(session.recordedScore().has_value());
    EXPECT_EQ(screen.gradeShown, session.recordedScore()->grade);
    EXPECT_FALSE(petal(kModeIcon));
    EXPECT_EQ(output.sessions.size(), 1u);
}

// The switch to review depends on the write succeeding. After a failure the end animation goes on
// and the same icon takes another click, so the result is not lost.
TEST_F(EndTest, AFailedWriteKeepsTheAttemptForAnotherClick) {
    makeTest(WorkMode::Training, 1);
    openAndStart();
    answerRight();
    output.fail = true;
    ASSERT_TRUE(petal(kModeIcon));
    EXPECT_EQ(screen.errors, std::vector<std::string>{"write failed"});
    EXPECT_FALSE(session.reviewing);
    EXPECT_TRUE(session.endAnimationRunning());
    output.fail = false;
    ASSERT_TRUE(petal(kModeIcon));
    EXPECT_TRUE(session.reviewing);
    // The recorder keeps the failed call too, so two entries mean two tries, not a double record.
    EXPECT_EQ(output.sessions.size(), 2u);
}

// The limit is 60 seconds, yet moving on stops at 57. openAndStart uses the first second, so
// waiting 55 gives 56, when task 3 still appears.
TEST_F(EndTest, ATaskPresentedAfter57SecondsOfAOneMinuteTestIsTimeOut) {
    makeTest(WorkMode::Training, 3, 1);
    openAndStart();
    answerRight();
    wait(55); // 56 seconds: still time
    answerRight();
    ASSERT_EQ(session.position, 3);
    EXPECT_FALSE(session.timedOut);
    wait(1); // 57 seconds
    // This is also the last task. The time-out wins over completion in message and sound, but the
    // answer still counts, so answeredCount is 3.
    answerRight();
    EXPECT_TRUE(session.timedOut);
    EXPECT_EQ(lastMessage(), "Час закінчено");
    EXPECT_EQ(sound.played.back(), "time");
    EXPECT_FALSE(session.inProgress);
    EXPECT_EQ(screen.ok, OkLook::Hidden);
    EXPECT_EQ(screen.skip, SkipLook::Neutral);
    EXPECT_TRUE(session.endAnimationRunning());
    EXPECT_EQ(session.answeredCount, 3);
}

TEST_F(EndTest, TimeOutCountsTheUnansweredTasksAsWrong) {
    makeTest(WorkMode::ControlWork, 5, 1);
    test.tasks[4] = multipleChoice(5, 3);
    openAndStart();
    answerRight();
    answerWrong();
    answerRight();
    wait(61);
    EXPECT_TRUE(session.timedOut) << "ends at once, though no answer was pending";
    EXPECT_EQ(session.answeredCount, 3);
    // The three answered tasks give 3 elements, the three right options of task 4 another 3 and
    // task 5 gives 1: 7 in all. One was answered wrongly and 3 + 1 were never answered: 5 errors.
    EXPECT_EQ(session.elementsTotal, 3 + 3 + 1);
    EXPECT_EQ(session.errorsTotal, 1 + 3 + 1);
    EXPECT_EQ(session.outcomes[4].errors, 3);
    EXPECT_EQ(session.outcomes[5].errors, 1);
    // An unreached task has errors but no answerErrors, since the pupil gave no wrong answer, and
    // it stays unanswered.
    EXPECT_EQ(session.outcomes[4].answerErrors, 0);
    EXPECT_FALSE(session.answered(4));
    ASSERT_TRUE(petal(kModeIcon));
    EXPECT_EQ(output.sessions.size(), 1u);
}

TEST_F(EndTest, TheClockRunningOutWithNothingPendingEndsAtOnce) {
    makeTest(WorkMode::Training, 2, 1);
    openAndStart();
    wait(59); // 60 seconds: the clock still runs
    EXPECT_TRUE(session.clockRunning());
    EXPECT_FALSE(session.timedOut);
    wait(2); // the tick past the limit stops it
    EXPECT_FALSE(session.clockRunning());
    EXPECT_TRUE(session.timedOut);
    EXPECT_EQ(session.elementsTotal, 2);
    EXPECT_EQ(session.errorsTotal, 2);
    EXPECT_TRUE(session.endAnimationRunning());
    EXPECT_FALSE(session.pressOk());
}

TEST_F(EndTest, TheClockRunningOutDuringFeedbackEndsAtOnce) {
    makeTest(WorkMode::Training, 2, 1);
    test.settings.delay = true;
    openAndStart();
    answerWrong();
    ASSERT_TRUE(session.feedbackPending);
    wait(61);
    EXPECT_TRUE(session.timedOut);
    EXPECT_FALSE(session.feedbackPending);
    // Task 1 was judged before the time ran out and must not count again: one error is its wrong
    // answer, the other the untouched task 2.
    EXPECT_EQ(session.elementsTotal, 2);
    EXPECT_EQ(session.errorsTotal, 2);
}

TEST_F(EndTest, TheClockRunningOutDuringATransitionEndsWhenItHasRun) {
    makeTest(WorkMode::Training, 2, 1);
    openAndStart();
    wait(54); // 55 seconds
    screen.transitionFrames = 10000;
    ASSERT_TRUE(clickWindow(1));
    // pressOk is called directly, because ok() would settle and so play the long transition to its
    // end.
    ASSERT_TRUE(session.pressOk());
    scheduler.advance(205); // judged; the next task is coming in
    ASSERT_TRUE(session.transitionRunning());
    screen.transitionFrames = 1;
    scheduler.advance(7000); // the tick past the limit falls during the transition
    // The clock has passed 60, but the end is held back until settle() lets the transition finish.
    EXPECT_FALSE(session.timedOut);
    settle();
    EXPECT_TRUE(session.timedOut);
    EXPECT_EQ(session.elementsTotal, 2);
    EXPECT_EQ(session.errorsTotal, 1);
}

TEST_F(EndTest, CreditFailsAtTheFirstWrongAnswerAndTheNextAttemptStartsFromTaskOne) {
    makeTest(WorkMode::Credit, 4);
    int reads = 0;
    session.setTaskReader([&](zv::Test& t) {
        ++reads;
        for (int i = 1; i <= 4; ++i)
            t.tasks[i] = singleChoice(4, 1);
        return true;
    });
    openAndStart();
    answerRight();
    answerRight();
    answerWrong();
    EXPECT_EQ(lastMessage(), "Спроба невдала");
    EXPECT_EQ(sound.played.back(), "Return");
    EXPECT_TRUE(screen.tinted(2, kWrongTint, true));
    EXPECT_EQ(session.position, 0);
    EXPECT_EQ(session.attempt, 2);
    // The failing answer is not in this count, just the two right ones before it.
    EXPECT_EQ(session.answeredCount, 2);
    EXPECT_TRUE(session.inProgress);
    EXPECT_TRUE(session.clockRunning());
    EXPECT_FALSE(session.endAnimationRunning());
    EXPECT_FALSE(ok()) << "OK opens a second later";
    const int before = session.elapsedSeconds;
    wait(2);
    ASSERT_TRUE(ok());
    // Two attempts have begun but the reader ran once: the first attempt uses the tasks already in
    // the test.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(session.position, 1);
    // The counters restart with the new attempt, while bestCorrect keeps the 2 of the failed one.
    EXPECT_EQ(session.elementsTotal, 0);
    EXPECT_EQ(session.errorsTotal, 0);
    EXPECT_EQ(session.bestCorrect, 2);
    EXPECT_FALSE(session.answered(1));
    EXPECT_EQ(session.elapsedSeconds, before + 2) << "the clock goes on";
}

TEST_F(EndTest, CreditThreeFailuresAndACompletedFourthGiveAttemptFour) {
    makeTest(WorkMode::Credit, 3);
    session.setTaskReader([](zv::Test&) { return true; });
    openAndStart();
    // The rounds give 0, 1 and then 2 right answers before the wrong one, so each gets further
    // than the last, and the full fourth attempt brings bestCorrect to 3.
    for (int failure = 0; failure < 3; ++failure) {
        for (int right = 0; right < failure; ++right)
            answerRight();
        answerWrong();
        ASSERT_EQ(session.position, 0);
        wait(2);
        ASSERT_TRUE(ok());
        wait(1);
    }
    answerRight();
    answerRight();
    answerRight();
    EXPECT_EQ(lastMessage(), " Тест завершено");
    EXPECT_EQ(session.attempt, 4);
    ASSERT_TRUE(petal(kModeIcon));
    ASSERT_EQ(output.sessions.size(), 1u);
    EXPECT_EQ(output.sessions[0].attempt, 4);
    EXPECT_EQ(output.sessions[0].bestCorrect, 3);
    EXPECT_EQ(output.sessions[0].errorsTotal, 0);
}

TEST_F(EndTest, CreditRepeatGoesOnWithTheOldTasksWhenTestTxtCannotBeReadAgain) {
    makeTest(WorkMode::Credit, 3);
    // The reader empties the test it is handed and then reports failure; the tasks in use must
    // survive that.
    session.setTaskReader([](zv::Test& t) {
        clearTasks(t);
        t.taskCount = 0;
        return false;
    });
    openAndStart();
    answerWrong();
    wait(2);
    ASSERT_TRUE(ok());
    EXPECT_EQ(test.taskCount, 3);
    EXPECT_EQ(test.tasks[1].text, "task 1");
    EXPECT_EQ(session.position, 1);
}

TEST_F(EndTest, CreditTimeRunningOutBetweenAttemptsEndsTheTest) {
    makeTest(WorkMode::Credit, 3, 1);
    openAndStart();
    answerRight();
    answerWrong();
    ASSERT_EQ(session.position, 0);
    // No task is on screen between attempts, but the clock runs on and passes 60 while the session
    // waits for OK.
    wait(62);
    EXPECT_TRUE(session.timedOut);
    EXPECT_TRUE(session.endAnimationRunning());
    ASSERT_TRUE(petal(kModeIcon));
    ASSERT_EQ(output.sessions.size(), 1u);
    EXPECT_EQ(output.sessions[0].bestCorrect, 1);
}

TEST_F(EndTest, InterruptionClosesTheTestAndRecordsNothing) {
    makeTest(WorkMode::ControlWork, 3);
    test.folder = "/some/test/";
    openAndStart();
    answerRight();
    ASSERT_TRUE(clickWindow(1));
    ASSERT_TRUE(session.interrupt());
    settle();
    // Here -1 marks an interrupted attempt; it is not a count.
    EXPECT_EQ(session.errorsTotal, -1);
    EXPECT_EQ(lastMessage(), " Тест перервано");
    EXPECT_EQ(sound.played.back(), "Break");
    EXPECT_EQ(test.folder, "c");
    EXPECT_FALSE(session.canRecord);
    // Task 2 was on screen with a window chosen. The interruption puts the position back to 1 and
    // leaves that choice unjudged.
    EXPECT_EQ(session.position, 1);
    EXPECT_FALSE(session.clockRunning());
    EXPECT_FALSE(session.judging());
    EXPECT_TRUE(screen.menuAfterExit);
    EXPECT_EQ(screen.ok, OkLook::Hidden);
    EXPECT_EQ(screen.skip, SkipLook::Neutral);
    EXPECT_FALSE(session.endAnimationRunning());
    EXPECT_FALSE(petal(kModeIcon));
    EXPECT_FALSE(ok());
    EXPECT_FALSE(skip());
    wait(5);
    EXPECT_TRUE(output.sessions.empty());
    EXPECT_FALSE(session.interrupt()) << "the clock no longer runs";
}

TEST_F(EndTest, InterruptionInTheLastSecondsIsNoTimeOut) {
    makeTest(WorkMode::Credit, 3, 1);
    openAndStart();
    // At 59 seconds presenting another task would already be a time-out, so the interruption has
    // to take precedence.
    wait(58);
    ASSERT_TRUE(session.interrupt());
    settle();
    EXPECT_EQ(session.errorsTotal, -1);
    EXPECT_FALSE(session.timedOut);
    EXPECT_EQ(session.attempt, 1) << "an interrupted credit attempt is no failed one";
    EXPECT_FALSE(petal(kModeIcon));
}

TEST_F(EndTest, InterruptionDuringTheJudgeStepJudgesNothing) {
    makeTest(WorkMode::Training, 3);
    openAndStart();
    ASSERT_TRUE(clickWindow(2));
    // Without settling, the judge step is still waiting when the interruption comes. Had it run,
    // task 1 would be answered, and wrongly.
    ASSERT_TRUE(session.pressOk());
    ASSERT_TRUE(session.interrupt());
    settle();
    EXPECT_FALSE(session.answered(1));
    EXPECT_EQ(session.errorsTotal, -1);
}

} // namespace
} // namespace zv::testing
