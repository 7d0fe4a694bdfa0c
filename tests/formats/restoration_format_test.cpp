/*
 * Runs tasks in which a moving pointer stops at each gap of a line and the pupil enters one symbol
 * for it, mostly from a keyboard on the screen. An entry is judged by a timed step, after which
 * the pointer travels to the next gap, so entries count only while it rests. Tests let the virtual
 * clock run until things settle and then read counters, recorded symbols and pointer positions.
 * The mode decides the colours and whether a wrong entry moves on, repeats the gap or ends the
 * attempt. The layout of the screen keyboard is tested on its own, without a session.
 */
#include "typing_fixture.h"

#include <gtest/gtest.h>

namespace zv::testing {
namespace {

class Restoration : public TypingFixture {
protected:
    // Gaps at cells 2 ("a"), 5 ("b") and 20 ("c", the second row); keys a, b, c.
    void start(WorkMode mode, std::vector<GapSpec> gaps = {{2, 'a'}, {5, 'b'}, {20, 'c'}}) {
        // The second task has a single gap and serves to show that the session has moved on to
        // position 2.
        makeTest(mode, {restorationTask(gaps), restorationTask({{1, 'a'}})});
        openAndStart();
        ASSERT_TRUE(restoration().acceptsKeys()) << "the pointer rests at gap 1";
    }
};

TEST_F(Restoration, TrainingJudgesEachGapAtOnceAndWaitsForOkAfterTheLast) {
    start(WorkMode::Training);
    EXPECT_EQ(screen.skip, SkipLook::Active);
    ASSERT_TRUE(key(1)); // right
    EXPECT_EQ(session.elementsTotal, 1);
    EXPECT_EQ(session.errorsTotal, 0);
    EXPECT_EQ(screen.symbolsIn(kGapRight), 1);
    EXPECT_EQ(restoration().currentGap(), 2);
    EXPECT_TRUE(outcome().answered);
    EXPECT_EQ(session.position, 1) << "the task stays for its next gap";
    // Key 3 is "c" where "b" is expected. In training the pointer still moves on, so the same key
    // is right for the third gap.
    ASSERT_TRUE(key(3)); // wrong: "c" for "b"
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(outcome().errors, 1);
    EXPECT_EQ(outcome().answerErrors, 1) << "the skip was offered";
    EXPECT_EQ(screen.symbolsIn(kGapWrong), 1);
    ASSERT_TRUE(key(3)); // right, the last gap
    EXPECT_EQ(screen.ok, OkLook::Active);
    EXPECT_EQ(screen.skip, SkipLook::Neutral);
    EXPECT_EQ(session.position, 1);
    // The record holds what was entered, errors included: "acc" where "abc" was expected.
    EXPECT_EQ(outcome().answerText, "acc");
    // During the task this field collects the entered symbols, one for each entry; it does not
    // hold the solution.
    EXPECT_EQ(test.tasks[1].correct[1], "acc");
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
    EXPECT_EQ(session.elementsTotal, 3);
    EXPECT_EQ(session.errorsTotal, 1);
}

TEST_F(Restoration, KeysAreRefusedWhileThePointerTravels) {
    start(WorkMode::Training);
    // One pixel inside the corner is sure to hit the key. The click goes directly to the session,
    // so the clock stands still and the unfinished step can be observed.
    ASSERT_TRUE(session.clickAnswerArea(screen.keys.key(1).hit.left + 1, screen.keys.key(1).hit.top + 1));
    // The evaluation step is pending, then the pointer travels: no entry counts meanwhile.
    EXPECT_FALSE(session.clickAnswerArea(screen.keys.key(2).hit.left + 1, screen.keys.key(2).hit.top + 1));
    // This runs the pending evaluation step and sets the pointer moving, the second stretch in
    // which keys are refused.
    scheduler.advance(200);
    EXPECT_TRUE(restoration().pointerRunning());
    EXPECT_FALSE(session.clickAnswerArea(screen.keys.key(2).hit.left + 1, screen.keys.key(2).hit.top + 1));
    settle();
    // Of the three clicks so far only the first was taken; the two refused ones are dropped and
    // not queued.
    EXPECT_EQ(session.elementsTotal, 1);
    EXPECT_TRUE(key(2));
    EXPECT_EQ(session.elementsTotal, 2);
    EXPECT_FALSE(session.clickAnswerArea(0, 0)) << "a click outside the keys";
}

TEST_F(Restoration, HintModeBlinksTheRightSymbolAndCountsNothingUntilItIsEntered) {
    start(WorkMode::Hint);
    ASSERT_TRUE(key(2)); // wrong
    EXPECT_EQ(screen.symbolsIn(kGapWrong), 0) << "nothing red in Hint";
    // The first wrong entry shows the right symbol 11 times and the next one 10 times more, which
    // makes the 21 below.
    EXPECT_EQ(screen.symbolsIn(kGapHint), 11);
    // A gap is counted once, at its first entry. The second wrong entry and the right one after it
    // leave both totals at 1.
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(session.elementsTotal, 1);
    EXPECT_EQ(restoration().currentGap(), 1);
    EXPECT_TRUE(outcome().hintMark[1]);
    EXPECT_FALSE(session.clickPetal(kModeIcon)) << "no free hint while the mark stands";
    ASSERT_TRUE(key(3)); // wrong again: ten blinks, not counted
    EXPECT_EQ(screen.symbolsIn(kGapHint), 21);
    ASSERT_TRUE(key(1)); // right: the pointer moves on, not counted
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(session.elementsTotal, 1);
    EXPECT_EQ(restoration().currentGap(), 2);
    EXPECT_EQ(test.tasks[1].correct[1], "bca") << "every entry is recorded";
}

TEST_F(Restoration, CreditEndsTheTaskAndTheAttemptAtTheFirstWrongEntry) {
    start(WorkMode::Credit);
    ASSERT_TRUE(key(1));
    // "a" is wrong for gap 2, which expects "b"; gap 3 is never reached.
    ASSERT_TRUE(key(1)); // wrong
    EXPECT_EQ(screen.symbolsIn(kGapWrong), 1);
    ASSERT_FALSE(screen.messages.empty());
    EXPECT_EQ(screen.messages.back(), "Спроба невдала");
}

TEST_F(Restoration, ControlWorkShowsEverySymbolInNavy) {
    start(WorkMode::ControlWork);
    ASSERT_TRUE(key(1));
    ASSERT_TRUE(key(1));
    // The right and the wrong "a" get the same colour, so the pupil cannot tell them apart, though
    // the error is counted.
    EXPECT_EQ(screen.symbolsIn(kGapNavy), 2);
    EXPECT_EQ(session.errorsTotal, 1);
}

TEST_F(Restoration, TypingCountsOnlyWhenTheDesignAllowsItAndLeavesTheAnswerTextAlone) {
    start(WorkMode::Training);
    // Typing is off unless the option is set, and a refused key must leave the counters alone.
    EXPECT_FALSE(type("a"));
    EXPECT_EQ(session.elementsTotal, 0);
    session.formatOptions().keyboardTyping = true;
    EXPECT_TRUE(type("a"));
    EXPECT_EQ(session.elementsTotal, 1);
    EXPECT_EQ(session.errorsTotal, 0);
    // A typed symbol is recorded with the task's entries only; the answer text grows with screen
    // keys, not with typing.
    EXPECT_EQ(outcome().answerText, "");
    EXPECT_EQ(test.tasks[1].correct[1], "a");
    EXPECT_EQ(screen.pressedKey, 0) << "no key drawn pressed";
}

TEST_F(Restoration, SkippingAGapCountsItWrongAndMovesOn) {
    start(WorkMode::Training);
    ASSERT_TRUE(session.pressSkip());
    settle();
    EXPECT_EQ(session.elementsTotal, 1);
    // A skipped gap raises the error total just as a wrong entry does, but not the answer errors,
    // which a wrong entry raised in training.
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(outcome().answerErrors, 0) << "a skip is no wrong answer";
    EXPECT_EQ(restoration().currentGap(), 2);
    EXPECT_TRUE(restoration().acceptsKeys());
    EXPECT_EQ(screen.skip, SkipLook::Active) << "offered again at the next gap";
    ASSERT_TRUE(session.pressSkip());
    settle();
    ASSERT_TRUE(session.pressSkip());
    settle();
    EXPECT_EQ(session.position, 1) << "after the last gap the pupil confirms";
    // Each skipped gap still leaves one character in the record, so later entries keep their
    // positions.
    EXPECT_EQ(test.tasks[1].correct[1], std::string(3, static_cast<char>(kSkippedGap)));
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
}

TEST_F(Restoration, TheGapClosingArrowMovesTheNextGapOfTheRowOneCellLeft) {
    // Arrow key K + 2 exists because a gap expects the arrow; gap 3 of the row expects it.
    start(WorkMode::Training, {{2, 'a'}, {4, 'b'}, {6, kArrowSymbol}, {9, 'c'}, {16, 'a'}});
    ASSERT_EQ(screen.keys.keyCount(), 5);
    ASSERT_TRUE(key(1));
    ASSERT_TRUE(key(2));
    ASSERT_TRUE(key(5)); // the arrow closes gap 3
    ASSERT_EQ(screen.closedAt.size(), 1u);
    EXPECT_EQ(screen.redArrows, 0);
    // Cell 9 normally rests at 8 * 25 + 5 = 205; one closed cell before it in the row takes off
    // 25, which gives 180.
    EXPECT_EQ(restoration().gapX(), 8 * 25 - 25 + 5) << "cell 9 approached one cell further left";
    ASSERT_TRUE(key(3));
    // Rows have 15 cells, so cell 16 is the first of row 2. Its x of 5 shows that the shift of the
    // row above is not carried over.
    EXPECT_EQ(restoration().gapX(), 5) << "the next row starts without closed cells";
}

TEST_F(Restoration, TrainingMarksAGapClosedByAWrongArrowWithARedArrow) {
    start(WorkMode::Training, {{2, 'a'}, {4, ' '}});
    // The space and the arrow are the last two keys whatever the line holds, so they are addressed
    // from the end.
    ASSERT_TRUE(key(screen.keys.keyCount())); // the arrow for "a"
    EXPECT_EQ(screen.redArrows, 1);
    EXPECT_EQ(session.errorsTotal, 1);
    ASSERT_TRUE(key(screen.keys.keyCount() - 1)); // the space
    // In the answer text the arrow appears as byte AB and a space as "_".
    EXPECT_EQ(outcome().answerText, "\xAB_");
    EXPECT_EQ(session.errorsTotal, 1);
}

TEST_F(Restoration, ThePointerTravelsAlongItsRowAndJumpsToANewOne) {
    makeTest(WorkMode::Training, {restorationTask({{4, 'a'}, {17, 'b'}})});
    openAndStart();
    // From one cell left of gap 1 (x = 3 * 25 - 20) to its resting place (3 * 25 + 5), 3 units a tick.
    EXPECT_EQ(restoration().pointer(), (PointerPose{80, 49, 0, 0}));
    ASSERT_GT(screen.poses.size(), 5u);
    EXPECT_EQ(screen.poses.front().x, 55 + 3);
    EXPECT_EQ(screen.poses.front().y, 49 - 24) << "it travels above the line";
    // Clearing the list leaves only the second trip to be checked.
    screen.poses.clear();
    ASSERT_TRUE(key(1));
    // Cell 17 lies left of cell 4 in the next row: a jump, then the rest of the way.
    ASSERT_FALSE(screen.poses.empty());
    // Cell 17 is the second cell of row 2: 25 + 5 = 30 across, and 49 + 47 = 96 down.
    EXPECT_EQ(restoration().pointer(), (PointerPose{30, 96, 0, 0}));
}

TEST_F(Restoration, AtSpeedZeroThePointerStandsAtEachGapAtOnce) {
    makeTest(WorkMode::Training, {restorationTask({{10, 'a'}, {14, 'b'}})});
    // The speed must be set before opening, because the first trip begins with the presentation of
    // the task.
    session.formatOptions().pointerSpeed = 0;
    openAndStart();
    // With no travel there is a single pose, the resting place itself: 9 * 25 + 5 = 230.
    EXPECT_EQ(screen.poses.size(), 1u);
    EXPECT_EQ(screen.poses.back(), (PointerPose{230, 49, 0, 0}));
}

TEST_F(Restoration, AFreeHintIsGivenBeforeTheFirstEntryOnlyAndPostponesTheTask) {
    // Both tasks are alike, so key 1 is right in whichever of them comes up after the hint.
    makeTest(WorkMode::Hint, {restorationTask({{2, 'a'}, {3, 'b'}}), restorationTask({{2, 'a'}, {3, 'b'}})});
    openAndStart();
    ASSERT_TRUE(session.clickPetal(kModeIcon));
    EXPECT_EQ(screen.freeHintSymbols, 2);
    EXPECT_EQ(session.elementsTotal, 0);
    ASSERT_TRUE(ok());
    // The hinted task went last; the other one came up. After one entry no free hint follows.
    ASSERT_TRUE(restoration().acceptsKeys());
    ASSERT_TRUE(key(1));
    EXPECT_FALSE(session.clickPetal(kModeIcon));
}

TEST_F(Restoration, AnInterruptionStopsThePointer) {
    start(WorkMode::Training);
    const PixelRect& a = screen.keys.key(1).hit;
    ASSERT_TRUE(session.clickAnswerArea(a.left + 1, a.top + 1));
    // The clock has to pass the evaluation step first, since the pointer timer starts only after
    // it. The check that follows proves that there is a running timer to stop.
    scheduler.advance(201);
    ASSERT_TRUE(scheduler.isActive(kPointerTimer));
    ASSERT_TRUE(session.interrupt());
    EXPECT_FALSE(scheduler.isActive(kPointerTimer));
}

TEST_F(Restoration, ReviewShowsTheRecordedSymbols) {
    makeTest(WorkMode::Training, {restorationTask({{2, 'a'}})});
    // The record is written by hand and the session is not opened, so only the review drawing is
    // tested.
    test.tasks[1].correct[1] = "b";
    FormatContext ctx{session, test.tasks[1], session.outcomes[1], WorkMode::Training, screen, screens()};
    session.formatAt(1)->presentRecorded(ctx);
    EXPECT_EQ(screen.shownRecord, "b");
    EXPECT_EQ(screen.keyboardsDrawn, 0) << "no keyboard in review";
}

// One layout to try: the symbols by position, with "_" for an empty place, whether the extra keys
// are wanted, and the frame width and key count expected.
struct KeyboardCase {
    const char* line;
    bool extra;
    int width;
    int keys;
};

TEST(SymbolKeyboardLayout, WidthFollowsTheWidestRowAndTheExtraKeys) {
    // Each further column adds 45 to the 72 of a single key, so four columns give 207 and six give
    // 297. In the last case x and y sit at positions 17 and 18, in row 3, and the full first row
    // sets the width.
    for (const KeyboardCase& c :
         {KeyboardCase{"abcd", false, 207, 4}, KeyboardCase{"abcd", true, 270, 6},
          KeyboardCase{"______a", false, 72, 1}, KeyboardCase{"abcdef__________xy", false, 297, 8}}) {
        const SymbolKeyboard kb = layOutSymbolKeyboard({}, 385, 310, c.line, c.extra);
        EXPECT_EQ(kb.frame.width, c.width) << c.line;
        // The frame is centred with whole-number halves: 385 / 2 is 192, and a width of 207 puts
        // the left edge at 192 - 103 = 89.
        EXPECT_EQ(kb.frame.left, 192 - c.width / 2) << c.line;
        EXPECT_EQ(kb.frame.top, 370);
        EXPECT_EQ(kb.keyCount(), c.keys) << c.line;
    }
}

TEST(SymbolKeyboardLayout, KeysSitInSixColumnsWithUnscaledGapsAndTheExtraKeysAtTheRight) {
    const ScreenScale twice{2, 2, 2};
    const SymbolKeyboard kb = layOutSymbolKeyboard(twice, 770, 620, "ab_____c", true);
    ASSERT_EQ(kb.keyCount(), 5);
    const int left = kb.frame.left + 30;
    const int top = kb.frame.top + 22;
    // Faces grow with the scale from 40 to 80, but the gap stays 5, so the columns are 85 apart.
    EXPECT_EQ(kb.key(2).face, (PixelRect{left + 80 + 5, top, 80, 80}));
    EXPECT_EQ(kb.key(3).face, (PixelRect{left + 80 + 5, top + 80 + 5, 80, 80}))
        << "position 8: row 2, column 2";
    // The extra keys are numbered after the three symbols of the line: first the space, then
    // symbol 8.
    EXPECT_EQ(kb.key(4).symbol, ' ');
    EXPECT_EQ(kb.key(5).symbol, 8);
    // bottom() is the first line below the key, so one less is the last line that still hits.
    EXPECT_EQ(kb.keyAt(kb.key(5).hit.left + 1, kb.key(5).hit.bottom() - 1), 5);
    // right() is the first column past the face. It belongs to no key, which is reported as 0.
    EXPECT_EQ(kb.keyAt(kb.key(1).face.right(), kb.key(1).face.top), 0) << "the gap between keys";
}

} // namespace
} // namespace zv::testing
