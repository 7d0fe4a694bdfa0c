// The matching format in a session on the virtual clock: selectors and their refusals, readiness, judging
// with the answer record, the colours of each mode, skipping, the free hint and the review of a file.
#include "closed_format_fixture.h"

#include "results/result_file.h"

#include <filesystem>
#include <fstream>

namespace zv::testing {
namespace {

// Drives a session in which each concept is given a counterpart through its selector. Tests name
// counterparts by file letter, because the row a counterpart stands in is looked up only when it
// is needed.
class MatchingTest : public ClosedFormatFixture {
protected:
    void start(WorkMode mode, int concepts = 4, bool placeholder = false, bool delay = false) {
        // There is one counterpart more than there are concepts: 4 concepts take "ABCDE". With the
        // placeholder, that extra one is the "--" entry.
        const std::string display = std::string("ABCDEFGH").substr(0, static_cast<std::size_t>(concepts + 1));
        makeTestOf(matchingTask(concepts, display, placeholder), WorkMode(mode), delay);
        openAndStart();
    }
    const Task& task() const { return test.tasks[1]; }
    // The row the counterpart of file letter `file` stands in now.
    int rowOf(char file) const {
        // Rows count from 1, so 0 can stand for a letter that is not found.
        for (int r = 1; r <= kPlaces; ++r)
            if (task().rightLetters[r] == file)
                return r;
        return 0;
    }
    // Gives concept c the counterpart of file letter `file`.
    bool give(int c, char file) { return letter(c, rowOf(file)); }
    // Gives concept c the counterpart of the c-th file letter of `files`, then confirms.
    void answer(const std::string& files) {
        // Concepts count from 1 and string positions from 0. In "CAB" concept 1 gets C, concept 2
        // gets A and concept 3 gets B.
        for (int c = 1; c <= static_cast<int>(files.size()); ++c)
            ASSERT_TRUE(give(c, files[static_cast<std::size_t>(c - 1)])) << "concept " << c;
        // Readiness needs a letter for each concept, so the string must be as long as the task has
        // concepts.
        ASSERT_TRUE(session.answerReady);
        ASSERT_TRUE(ok());
    }
};

TEST_F(MatchingTest, ThePlaceholderIsNeitherShownNorOffered) {
    start(WorkMode::Training, 4, true);
    // The task holds five counterparts, but the placeholder is left out of the rows, the texts and
    // the choices, so a fifth letter is refused.
    EXPECT_EQ(controls.matching.rows, 4);
    EXPECT_EQ(controls.matching.counterparts.size(), 4u);
    for (const std::string& shown : controls.matching.counterparts)
        EXPECT_NE(shown, "--");
    EXPECT_EQ(controls.matching.selectors.size(), 4u);
    EXPECT_FALSE(letter(1, 5)) << "no fifth letter to choose";

    // Starting again rebuilds the task without the placeholder; the fifth counterpart is now real
    // and takes a row.
    start(WorkMode::Training, 4, false);
    EXPECT_EQ(controls.matching.rows, 5);
    EXPECT_EQ(controls.matching.counterparts.size(), 5u);
    EXPECT_TRUE(controls.matching.unrolled);
    EXPECT_TRUE(controls.matching.facesAfterUnroll);
    EXPECT_TRUE(controls.matching.arrowsEnabled);
    EXPECT_EQ(screen.windows.size(), 4u) << "one concept window per concept";
    EXPECT_EQ(screen.ok, OkLook::Inactive);
    // The pupil sees Cyrillic letters, while the records keep Latin file letters, so the two must
    // not be mixed up in comparisons.
    EXPECT_EQ(matchingDisplayLetters().substr(0, 5), utf8ToCp1251("АБВГД"));
}

TEST_F(MatchingTest, ALetterTakenByAnotherConceptEmptiesTheSelectorAndDisarmsOk) {
    start(WorkMode::Training);
    EXPECT_TRUE(session.skipOffered);
    // Rows 2, 1, 3 and 4 go to concepts 1 to 4 in turn, which leaves row 5 free for the last step.
    ASSERT_TRUE(letter(1, 2));
    EXPECT_FALSE(session.skipOffered) << "the first accepted letter withdraws the skip";
    EXPECT_EQ(screen.skip, SkipLook::Inactive);
    EXPECT_EQ(controls.matching.selector(1).row, 2);
    EXPECT_TRUE(controls.matching.selector(1).lowered);
    ASSERT_TRUE(letter(2, 1));
    ASSERT_TRUE(letter(3, 3));
    ASSERT_TRUE(letter(4, 4));
    EXPECT_TRUE(session.answerReady);
    EXPECT_TRUE(session.confirmArmed);
    EXPECT_EQ(screen.ok, OkLook::Active);
    EXPECT_EQ(controls.matching.underlined, (std::vector<int>{1, 2, 3, 4}));

    // Choosing the letter a concept already shows is no clash: it is accepted and the answer stays
    // ready.
    ASSERT_TRUE(letter(1, 2)) << "its own letter again";
    EXPECT_EQ(controls.matching.selector(1).row, 2);
    EXPECT_TRUE(session.answerReady);

    // The refusal also costs concept 2 the letter it had. Its row 1 becomes free and loses its
    // underline, leaving rows 2, 3 and 4, and the answer is no longer complete.
    EXPECT_FALSE(letter(2, 2)) << "concept 1 shows this letter";
    EXPECT_EQ(controls.matching.selector(2).row, 0);
    EXPECT_FALSE(controls.matching.selector(2).lowered);
    EXPECT_FALSE(session.answerReady);
    EXPECT_FALSE(session.confirmArmed);
    EXPECT_EQ(screen.ok, OkLook::Inactive);
    EXPECT_EQ(controls.matching.underlined, (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(ok()) << "OK does nothing until every concept has a letter";

    // Row 5 is held by no concept, so it fills the gap and makes the answer ready again.
    ASSERT_TRUE(letter(2, 5));
    EXPECT_TRUE(session.answerReady);
}

TEST_F(MatchingTest, TheAnswerTextIsTheFileLettersOfTheChosenCounterpartsInConceptOrder) {
    start(WorkMode::ControlWork, 3);
    // The right answer is "ABC", so "CAB" has no concept in its place and gives three errors.
    answer("CAB");
    EXPECT_EQ(first().answerText, "CAB");
    EXPECT_EQ(first().errors, 3);
    EXPECT_EQ(first().answerErrors, 0) << "matching never counts answer errors";
    EXPECT_EQ(session.elementsTotal, 3);
    EXPECT_EQ(session.errorsTotal, 3);
    // A mark stores the chosen row plus 13, so row 2 is kept as 15. The row is looked up because
    // it need not follow the file letter.
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(first().marks[c], static_cast<char>(rowOf("CAB"[c - 1]) + 13)) << "concept " << c;
    EXPECT_TRUE(screen.tintHistory.empty()) << "control work colours nothing";
    EXPECT_EQ(session.position, 2);
}

TEST_F(MatchingTest, TrainingColoursEachConceptAndWaitsWithTheDelay) {
    start(WorkMode::Training, 4, false, true);
    // Only the last two are exchanged, so concepts 1 and 2 are right and 3 and 4 make the two
    // errors.
    answer("ABDC");
    EXPECT_EQ(first().answerText, "ABDC");
    EXPECT_EQ(first().errors, 2);
    EXPECT_TRUE(screen.tinted(1, kRightTint));
    EXPECT_TRUE(screen.tinted(2, kRightTint));
    EXPECT_TRUE(screen.tinted(3, kMisplacedTint));
    EXPECT_TRUE(screen.tinted(4, kMisplacedTint));
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_FALSE(controls.matching.arrowsEnabled) << "the delay closes the selectors";
    EXPECT_EQ(controls.matching.selector(3).colour, kControlFace) << "training shows no corrected letter";
    // The first OK judged the task and left its colours standing; this one only moves on.
    EXPECT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
}

TEST_F(MatchingTest, HintModeShowsTheRightLetterOnALavenderFaceAndWaits) {
    start(WorkMode::Hint, 3);
    // Concepts 1 and 2 have each other's counterpart. Their selectors jump to the right rows on
    // the corrected face, while concept 3 was right and keeps the plain one.
    answer("BAC");
    EXPECT_TRUE(screen.tinted(1, kMisplacedTint));
    EXPECT_TRUE(screen.tinted(3, kRightTint));
    EXPECT_EQ(controls.matching.selector(1).row, rowOf('A'));
    EXPECT_EQ(controls.matching.selector(1).colour, kCorrectedFace);
    EXPECT_EQ(controls.matching.selector(2).row, rowOf('B'));
    EXPECT_EQ(controls.matching.selector(3).colour, kControlFace);
    EXPECT_FALSE(controls.matching.arrowsEnabled);
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_EQ(session.position, 1);
    EXPECT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
}

TEST_F(MatchingTest, EqualCounterpartTextsCountAsOne) {
    makeTestOf(matchingTask(3, "ABCD"), WorkMode::Training);
    test.tasks[1].rightItems[4] = "part A"; // the extra counterpart reads as concept 1's own
    openAndStart();
    // The twin is found by its file letter after the start, so the test does not rely on it still
    // standing in row 4.
    const int twin = rowOf('D');
    // When two rows carry the same text, the lookup gives the lower one on the screen, that is,
    // the larger row number.
    EXPECT_EQ(MatchingFormat::counterpartsRowOf(task(), 1), std::max(twin, rowOf('A')));
    ASSERT_TRUE(letter(1, twin));
    ASSERT_TRUE(give(2, 'B'));
    ASSERT_TRUE(give(3, 'C'));
    ASSERT_TRUE(ok());
    // Judging goes by the text, so D counts as right for concept 1, yet the record keeps the
    // letter really chosen.
    EXPECT_EQ(first().errors, 0);
    EXPECT_EQ(first().answerText, "DBC");
}

TEST_F(MatchingTest, SkippingCountsEveryConceptWrongWithNoPartner) {
    start(WorkMode::Training, 5);
    // A skip records no letters, and its marks are 13, which is row 0 plus 13: no partner.
    ASSERT_TRUE(skip());
    EXPECT_EQ(session.elementsTotal, 5);
    EXPECT_EQ(session.errorsTotal, 5);
    EXPECT_EQ(first().errors, 5);
    EXPECT_EQ(first().answerErrors, 0);
    EXPECT_TRUE(first().answered);
    EXPECT_EQ(first().answerText, "");
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(first().marks[c], 13);
    EXPECT_EQ(session.position, 2);

    start(WorkMode::Training, 3);
    ASSERT_TRUE(give(1, 'A'));
    EXPECT_FALSE(skip()) << "the skip is gone after the first letter";
}

TEST_F(MatchingTest, AFreeHintShowsEveryRightLetterAndComesBackWithTheCounterpartsReordered) {
    makeTest(WorkMode::Hint, 3);
    // Only the first of the three tasks is replaced, so the hinted task has others to be moved
    // behind.
    test.tasks[1] = matchingTask(4, "ABCDE", true);
    openAndStart();
    // A copy is needed because the hint moves the task and reorders its counterparts, while the
    // selectors still show rows of the old order.
    const Task before = task();
    ASSERT_TRUE(petal(kModeIcon));
    EXPECT_FALSE(controls.matching.arrowsEnabled);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(controls.matching.selector(c).colour, kCorrectedFace);
        EXPECT_EQ(before.rightItems[controls.matching.selector(c).row], before.correct[c]);
        EXPECT_TRUE(screen.tinted(c, kHintTint));
    }
    EXPECT_TRUE(session.outcomes[3].hintMark[1]) << "the hinted task now stands last";
    EXPECT_EQ(session.freeHintsUsed, 1);
    EXPECT_EQ(session.elementsTotal, 0);
    const Task& moved = test.tasks[3];
    EXPECT_EQ(moved.rightItems[5], "--") << "the placeholder stays where it is not shown";
    // Each counterpart text ends in its own file letter, as in "part A", so comparing the last
    // character shows whether text and letter moved together. Row 5 is the placeholder and is
    // checked apart.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(moved.rightItems[r].back(), moved.rightLetters[r])
            << "the file letters move with their texts";
}

TEST_F(MatchingTest, ReviewShowsTheRecordedLettersOnLoweredFacesThatDoNotOpen) {
    start(WorkMode::Training, 3);
    answer("BAC");
    // The answer goes out as result file bytes and is read back, so the review rests on what the
    // file can carry.
    const std::string bytes = formatResultFile(test, session, card, "Y123", LocalTime{});
    std::string error;
    const std::optional<ResultFile> file = parseResultFile(bytes, &error);
    ASSERT_TRUE(file) << error;
    zv::Test reviewed = test;
    // A fresh state makes sure that the outcome shown comes from the parsed file and not from the
    // session just played.
    SessionState state;
    applyResultFile(*file, reviewed, state);
    // Tasks may stand in another order than in the file, so the slot is taken from the mapping and
    // not assumed to be 1.
    const int slot = reviewed.fileNumber[1];
    RecordingScreen reviewScreen;
    RecordingFormatScreens reviewControls;
    MatchingFormat format;
    FormatContext ctx{state,        reviewed.tasks[slot], state.outcomes[slot], WorkMode::Training,
                      reviewScreen, reviewControls.all()};
    format.presentRecorded(ctx);
    EXPECT_EQ(reviewScreen.windows.size(), 3u);
    EXPECT_FALSE(reviewControls.matching.unrolled);
    EXPECT_FALSE(reviewControls.matching.facesAfterUnroll);
    EXPECT_FALSE(reviewControls.matching.arrowsEnabled);
    const char* files = "BAC";
    for (int c = 1; c <= 3; ++c) {
        const auto& s = reviewControls.matching.selector(c);
        EXPECT_TRUE(s.lowered);
        // The row is checked through its text, because the same counterpart may stand in a
        // different row during review.
        EXPECT_EQ(reviewed.tasks[slot].rightItems[s.row], std::string("part ") + files[c - 1]) << c;
    }
}

} // namespace
} // namespace zv::testing
