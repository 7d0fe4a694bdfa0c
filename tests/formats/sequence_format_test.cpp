// The sequence format in a session on the virtual clock: marking and exchanging, the answered flag,
// confirming at once, skipping, the colours of each mode, the free hint and the review of a file.
#include "closed_format_fixture.h"

#include "results/result_file.h"

namespace zv::testing {
namespace {

// Drives a session in which the pupil reorders windows by clicking them in pairs. The items start
// shifted by one place, so with four of them the order is 2, 3, 4, 1 and no item stands in its own
// place.
class SequenceTest : public ClosedFormatFixture {
protected:
    void start(WorkMode mode, int n = 4, bool delay = false) {
        makeTestOf(sequenceTask(n), mode, delay);
        openAndStart();
    }
    const Task& task() const { return test.tasks[1]; }
    // Exchanges windows a and b.
    void exchange(int a, int b) {
        // The first click marks a window and the second one exchanges the two, so no window may be
        // marked beforehand.
        ASSERT_TRUE(clickWindow(a));
        ASSERT_TRUE(clickWindow(b));
    }
    // Puts every item in its place by exchanges (the items start shifted by one place).
    void putInOrder(int n) {
        // Fills the places from the left and leaves finished ones alone. From 2, 3, 4, 1 the
        // orders are 1, 3, 4, 2, then 1, 2, 4, 3, then 1, 2, 3, 4. It relies on the item texts
        // being different.
        for (int k = 1; k < n; ++k)
            for (int i = k + 1; i <= n; ++i)
                if (task().options[i] == task().correct[k])
                    exchange(k, i);
    }
};

TEST_F(SequenceTest, ConfirmingAtOnceJudgesEveryPlaceWrongAndKeepsNoAnswerErrors) {
    start(WorkMode::Training, 4, true);
    // Any order is a complete answer, so OK is armed before the first click, unlike in matching.
    EXPECT_TRUE(session.answerReady);
    EXPECT_EQ(screen.ok, OkLook::Active);
    EXPECT_EQ(controls.sequence.numbers, 4);
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.elementsTotal, 4);
    EXPECT_EQ(first().errors, 4);
    EXPECT_EQ(first().answerErrors, 0) << "the skip was still offered";
    // The letters name the items in the order they stand: items 2, 3, 4 and 1 read BCDA.
    EXPECT_EQ(first().answerText, "BCDA");
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(screen.tinted(k, kMisplacedTint)) << k;
    EXPECT_FALSE(session.skipOffered);
    // Judging leaves the two lists with different orders, so code that runs after it must not take
    // the options for the pupil's answer.
    EXPECT_EQ(task().rightItems[1], "item 2") << "the pupil's order stays for the result file";
    EXPECT_EQ(task().options[1], "item 1") << "the options hold the right order";
}

TEST_F(SequenceTest, SkippingCountsEveryItemWrongAndRecordsNoLetters) {
    start(WorkMode::ControlWork, 5);
    ASSERT_TRUE(skip());
    EXPECT_EQ(session.elementsTotal, 5);
    EXPECT_EQ(session.errorsTotal, 5);
    EXPECT_EQ(first().errors, 5);
    EXPECT_EQ(first().answerErrors, 0);
    // Confirming the untouched order records its letters; skipping leaves the text empty, though
    // both count each item as wrong.
    EXPECT_EQ(first().answerText, "");
    EXPECT_TRUE(screen.tintHistory.empty());
    EXPECT_EQ(session.position, 2);
}

TEST_F(SequenceTest, AClickMarksASecondExchangesAndTheMarkedWindowItselfChangesNothing) {
    start(WorkMode::Training);
    ASSERT_TRUE(clickWindow(2));
    EXPECT_TRUE(screen.tinted(2, kSelectedTint));
    EXPECT_FALSE(session.answerReady);
    EXPECT_FALSE(session.skipOffered) << "the first mark withdraws the skip";
    EXPECT_FALSE(ok()) << "OK does nothing while a window is marked";
    EXPECT_FALSE(petal(2)) << "no move by petal while a place is marked";
    // A second click on the marked window only takes the mark off. The order is unchanged, so the
    // task still counts as unanswered.
    ASSERT_TRUE(clickWindow(2));
    EXPECT_EQ(task().options[2], "item 3");
    EXPECT_TRUE(session.answerReady);
    EXPECT_FALSE(first().selected[2]);
    EXPECT_FALSE(first().answered);
    EXPECT_FALSE(skip()) << "the skip stays withdrawn after a click";

    // Starting from 2, 3, 4, 1 this gives 4, 3, 2, 1, so place 1 now carries the letter D.
    exchange(1, 3);
    EXPECT_EQ(task().options[1], "item 4");
    EXPECT_EQ(task().options[3], "item 2");
    EXPECT_EQ(task().letters[1], 'D');
    EXPECT_TRUE(first().answered);
    exchange(3, 1);
    // The flag follows the order, not the clicks: once the items stand as at the start, it is
    // cleared.
    EXPECT_FALSE(first().answered) << "the starting order again";
    EXPECT_TRUE(screen.tintsOf(1).empty()) << "the windows were drawn anew";
}

TEST_F(SequenceTest, TheRightOrderCountsNoErrorAndReadsABC) {
    start(WorkMode::Training, 4);
    // Three exchanges take the starting order to the right one, so no place is left to count as an
    // error.
    putInOrder(4);
    ASSERT_TRUE(ok());
    EXPECT_EQ(first().answerText, "ABCD");
    EXPECT_EQ(first().errors, 0);
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(screen.tinted(k, kRightTint, true));
}

TEST_F(SequenceTest, HintModeRedrawsTheRightOrderWithTheWrongPlacesLightBlueAndWaits) {
    start(WorkMode::Hint, 3);
    EXPECT_EQ(screen.skip, SkipLook::Inactive) << "hint mode never shows the skip active";
    exchange(1, 3); // item 2, item 3, item 1 -> item 1, item 3, item 2
    ASSERT_TRUE(ok());
    EXPECT_TRUE(screen.tinted(1, kRightTint));
    // Places 2 and 3 were wrong and now show the right items in the hint colour, while place 1 was
    // right and gets the colour for that.
    EXPECT_TRUE(screen.tinted(2, kHintTint));
    EXPECT_TRUE(screen.tinted(3, kHintTint));
    EXPECT_EQ(first().errors, 2);
    EXPECT_EQ(first().answerErrors, 0) << "the flag kept in hint mode resets the answer errors";
    EXPECT_EQ(first().answerText, "ACB");
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_EQ(session.position, 1);
    // The first OK only brought up the correction; the session moves on with this one.
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
}

TEST_F(SequenceTest, CreditColoursOnlyTheWrongPlacesAndEndsTheAttempt) {
    makeTest(WorkMode::Credit, 2);
    test.tasks[1] = sequenceTask(3);
    openAndStart();
    exchange(1, 3);
    ASSERT_TRUE(ok());
    // After the exchange the order is 1, 3, 2. Place 1 is right but stays uncoloured in this mode.
    EXPECT_FALSE(screen.tinted(1, kRightTint, true));
    EXPECT_TRUE(screen.tinted(2, kMisplacedTint, true));
    EXPECT_TRUE(screen.tinted(3, kMisplacedTint, true));
    EXPECT_EQ(first().errors, 2);
    EXPECT_EQ(lastMessage(), "Спроба невдала");
}

TEST_F(SequenceTest, AFreeHintShowsTheRightOrderWhileTheTaskKeepsThePupils) {
    makeTest(WorkMode::Hint, 3);
    test.tasks[1] = sequenceTask(3);
    openAndStart();
    exchange(1, 2);
    // The text is copied because the hint moves the task to the last slot, where its order is
    // compared again.
    const std::string kept = task().options[1];
    ASSERT_TRUE(petal(kModeIcon));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(screen.tinted(k, kHintTint));
    // The right order is only drawn; the task itself goes to slot 3 with the pupil's order
    // untouched.
    EXPECT_EQ(test.tasks[3].options[1], kept);
    EXPECT_TRUE(session.outcomes[3].hintMark[1]);
    EXPECT_FALSE(petal(kModeIcon)) << "no second hint before the pupil confirms";
}

TEST_F(SequenceTest, ReviewShowsTheRecordedOrderWithThePositionNumbers) {
    start(WorkMode::Monitoring, 4);
    // The order 2, 3, 4, 1 becomes 3, 2, 4, 1, which is recorded as CBDA.
    exchange(1, 2);
    ASSERT_TRUE(ok());
    const std::string bytes = formatResultFile(test, session, card, "A123", LocalTime{});
    std::string error;
    const std::optional<ResultFile> file = parseResultFile(bytes, &error);
    ASSERT_TRUE(file) << error;
    zv::Test reviewed = test;
    // The state starts empty, so the answer text checked at the end can only come from the file
    // that was read back.
    SessionState state;
    applyResultFile(*file, reviewed, state);
    // The recorded task is reached through the file number mapping, since its slot may differ from
    // its number in the file.
    const int slot = reviewed.fileNumber[1];
    RecordingScreen reviewScreen;
    RecordingFormatScreens reviewControls;
    SequenceFormat format;
    FormatContext ctx{state,        reviewed.tasks[slot], state.outcomes[slot], WorkMode::Monitoring,
                      reviewScreen, reviewControls.all()};
    format.presentRecorded(ctx);
    EXPECT_EQ(reviewScreen.windows.size(), 4u);
    EXPECT_EQ(reviewControls.sequence.numbers, 4);
    EXPECT_EQ(reviewed.tasks[slot].options[1], "item 3");
    EXPECT_EQ(reviewed.tasks[slot].options[2], "item 2");
    EXPECT_EQ(state.outcomes[slot].answerText, "CBDA");
}

} // namespace
} // namespace zv::testing
