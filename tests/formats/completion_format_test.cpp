// The completion format in a session on the virtual clock: the fields and their choices, judging with
// the answer letters, the colours of each mode, the field places and the review of a file.
#include "closed_format_fixture.h"

#include "results/result_file.h"

namespace zv::testing {
namespace {

// Runs the completion format through a whole session, with the two-gap task first and a
// single-choice task after it, so that moving on shows as position 2.
class CompletionTest : public ClosedFormatFixture {
protected:
    // The task and the delay are put into the test before the session opens it.
    void start(WorkMode mode, bool delay = false) {
        makeTestOf(completionTask(), mode, delay);
        openAndStart();
    }
};

// Unlike the choice formats, this one has OK armed with nothing chosen and never offers a skip
// here. Each unfilled gap counts as an error and leaves an underscore in the answer text.
TEST_F(CompletionTest, ConfirmingAtOnceCountsEveryGapWrong) {
    start(WorkMode::Training);
    EXPECT_TRUE(session.answerReady);
    EXPECT_EQ(screen.ok, OkLook::Active);
    EXPECT_FALSE(session.skipOffered);
    EXPECT_FALSE(skip());
    ASSERT_EQ(controls.completion.fields.size(), 2u);
    EXPECT_EQ(controls.completion.fields[1].choices, (std::vector<std::string>{"freezes", "boils", "melts"}));
    EXPECT_TRUE(controls.completion.fieldsEnabled);
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.elementsTotal, 2);
    EXPECT_EQ(session.errorsTotal, 2);
    EXPECT_EQ(first().answerText, "__");
    EXPECT_EQ(first().answerErrors, 0);
    EXPECT_EQ(controls.completion.fields[1].colour, kFieldWrong);
}

TEST_F(CompletionTest, TheLettersNameTheChoicesAndTheColoursTellRightFromWrong) {
    start(WorkMode::Training, true);
    EXPECT_FALSE(field(1, "boiled")) << "not one of the field's choices";
    EXPECT_FALSE(field(3, "boils")) << "the text has two gaps";
    ASSERT_TRUE(field(1, "melts"));
    ASSERT_TRUE(field(1, "boils")) << "a field may be chosen again";
    ASSERT_TRUE(field(2, "burns"));
    // The choice is kept in the task itself, in rightItems under the gap's number, and the later
    // "boils" has replaced "melts".
    EXPECT_EQ(test.tasks[1].rightItems[1], "boils");
    ASSERT_TRUE(ok());
    // One letter for each gap, taken from variantLetters and not from the place in the list:
    // "boils" is listed second but has letter A, and "burns" is listed third but has B. Only gap 2
    // is wrong, as its right text is "freezes".
    EXPECT_EQ(first().answerText, "AB");
    EXPECT_EQ(first().errors, 1);
    EXPECT_EQ(controls.completion.fields[1].colour, kFieldRight);
    EXPECT_EQ(controls.completion.fields[2].colour, kFieldWrong);
    EXPECT_FALSE(controls.completion.fieldsEnabled) << "the delay closes the fields";
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_FALSE(field(1, "melts")) << "a judged task takes no choice";
}

TEST_F(CompletionTest, HintModeShowsTheRightTextInLavenderAndWaits) {
    start(WorkMode::Hint);
    ASSERT_TRUE(field(1, "boils"));
    ASSERT_TRUE(field(2, "boils"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(controls.completion.fields[1].colour, kFieldRight);
    // The wrong "boils" is overwritten by the right text, while field 1 was right and only gets
    // its colour. The first OK judges and stays on the task; the second moves on.
    EXPECT_EQ(controls.completion.fields[2].text, "freezes");
    EXPECT_EQ(controls.completion.fields[2].colour, kCorrectedFace);
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_EQ(session.position, 1);
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
}

TEST_F(CompletionTest, ControlWorkColoursNoField) {
    start(WorkMode::ControlWork);
    ASSERT_TRUE(field(2, "freezes"));
    ASSERT_TRUE(ok());
    // Gap 1 was left empty and "freezes" has letter A in gap 2. Even this right choice keeps the
    // neutral colour.
    EXPECT_EQ(first().answerText, "_A");
    EXPECT_EQ(controls.completion.fields[2].colour, kControlFace);
    EXPECT_EQ(session.position, 2);
}

TEST_F(CompletionTest, AFreeHintFillsEveryFieldWithItsRightText) {
    // Sets up its own test because makeTestOf() always makes two tasks and this one needs three.
    makeTest(WorkMode::Hint, 3);
    test.tasks[1] = completionTask();
    openAndStart();
    ASSERT_TRUE(petal(kModeIcon)) << "OK armed from the start does not refuse the hint";
    EXPECT_EQ(controls.completion.fields[1].text, "boils");
    EXPECT_EQ(controls.completion.fields[2].text, "freezes");
    EXPECT_EQ(controls.completion.fields[2].colour, kCorrectedFace);
    // The hint mark is found in outcome 3, the last of the three, although the task was put in
    // place 1. Showing the hint adds nothing to the totals.
    EXPECT_TRUE(session.outcomes[3].hintMark[1]);
    EXPECT_EQ(session.elementsTotal, 0);
}

TEST(CompletionField, IsSizedToItsLongestChoiceAtTheGapsCellSize) {
    const ScreenScale base;
    const CompletionFieldPlace place = completionFieldPlace(base, 15, 30, TextPoint{100, 40}, 14, 5);
    EXPECT_EQ(place.width, 82);
    EXPECT_EQ(place.fontSize, 13);
    EXPECT_EQ(place.left, 145);
    EXPECT_EQ(place.top, 100);
    EXPECT_EQ(completionFieldPlace(base, 15, 30, TextPoint{0, 40}, 4, 2).fontSize, 8) << "at least 8 points";
    const ScreenScale large{1.28, 1.28, 1.28};
    // At the base scale the field lies 60 below the given point (100 - 40). That offset is scaled,
    // 60 × 1.28 = 76.8, rounded to 77, while the point's own 300 is used as it is.
    EXPECT_EQ(completionFieldPlace(large, 19, 38, TextPoint{5, 300}, 14, 5).top, 300 + 77);
}

TEST(CompletionField, ListsTheNonEmptyChoicesAndReservesRoomForTheLongest) {
    Task t = completionTask();
    t.variants[2][1].clear();
    EXPECT_EQ(completionChoices(t, 1), (std::vector<std::string>{"freezes", "melts"}));
    const std::vector<std::string> room = completionGapTexts(t);
    // The list has ten entries however many gaps the text uses, and counts from 0 while gaps count
    // from 1. Entry 0 holds the longest remaining choice of gap 1, and entry 2 is empty because
    // there is no third gap.
    ASSERT_EQ(room.size(), 10u);
    EXPECT_EQ(room[0], "freezes");
    EXPECT_EQ(room[2], "");
}

// Takes an answer through the file format and back: the live session is written to bytes, parsed,
// and applied to a copy of the test with a fresh state.
TEST_F(CompletionTest, ReviewShowsTheRecordedChoicesInClosedFields) {
    start(WorkMode::ControlWork);
    ASSERT_TRUE(field(1, "melts"));
    ASSERT_TRUE(ok());
    const std::string bytes = formatResultFile(test, session, card, "b123", LocalTime{});
    std::string error;
    const std::optional<ResultFile> file = parseResultFile(bytes, &error);
    ASSERT_TRUE(file) << error;
    zv::Test reviewed = test;
    SessionState state;
    applyResultFile(*file, reviewed, state);
    // The task and its outcome must be read under the same slot, which comes from the test's file
    // numbering.
    const int slot = reviewed.fileNumber[1];
    RecordingScreen reviewScreen;
    RecordingFormatScreens reviewControls;
    // SetUp() prepares only the fixture's own controls, so this second set needs its gap count
    // too.
    reviewControls.completion.gapsInText = 2;
    CompletionFormat format;
    FormatContext ctx{state,        reviewed.tasks[slot], state.outcomes[slot], WorkMode::ControlWork,
                      reviewScreen, reviewControls.all()};
    format.presentRecorded(ctx);
    EXPECT_FALSE(reviewControls.completion.fieldsEnabled);
    // The trailing space shows that the text comes from the file, since the live choice was
    // "melts". The unfilled gap comes back as a single space.
    EXPECT_EQ(reviewControls.completion.fields[1].text, "melts ");
    EXPECT_EQ(reviewControls.completion.fields[2].text, " ");
    // In review the recorded text sets the room, even though the choice "freezes" is longer.
    EXPECT_EQ(completionGapTexts(reviewed.tasks[slot])[0], "melts ") << "room for what is shown";
}

} // namespace
} // namespace zv::testing
