/*
 * Checks the state behind the flower panel, such as petals, centre disc, score and final mark,
 * without painting it. A diagram gets its mode and is then reset by drawFlower(); later calls
 * change that state, and the tests read it back through petal() and public fields. markTaskDone()
 * has the most rules, as its effect depends on the mode, the clock, review and the error count.
 * The last tests compute the mode icons as polygons and check vertex counts, colours, direction
 * and the bites left by hints.
 */
#include "indicators/flower_diagram.h"
#include "indicators/indicator_fixtures.h"
#include "indicators/mode_icon_shape.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Gives a diagram with `n` unanswered petals. The mode is set first because drawFlower() depends
// on it, for example when it decides whether to keep a round number.
FlowerDiagram diagram(WorkMode mode, int n) {
    FlowerDiagram d;
    d.mode = mode;
    d.drawFlower(n, 0, true);
    return d;
}

TEST(FlowerDiagram, DrawFlowerMarksPetalsOneToKOrAll) {
    FlowerDiagram d;
    // Without a full restart the second argument says how many petals from the first are answered:
    // 2 of 5 here, then all 5.
    d.drawFlower(5, 2, false);
    EXPECT_EQ(d.petal(1), PetalState::Answered);
    EXPECT_EQ(d.petal(2), PetalState::Answered);
    EXPECT_EQ(d.petal(3), PetalState::NotAnswered);
    d.drawFlower(5, 5, false);
    EXPECT_EQ(d.petal(5), PetalState::Answered);
    // These lines put a value into the fields that the restart below must clear; otherwise the
    // checks would pass on a diagram that was never touched.
    d.showTaskNumber(3);
    d.showScore(false, 1, 3);
    d.resultName = "K123";
    d.disc = DiscFill::Pie;
    // With `true` the answered count is ignored: 5 is passed, yet petal 1 comes back unanswered.
    d.drawFlower(5, 5, true);
    EXPECT_EQ(d.petal(1), PetalState::NotAnswered);
    EXPECT_EQ(d.disc, DiscFill::Start);
    EXPECT_EQ(d.taskNumber, 0);
    EXPECT_FALSE(d.score.has_value());
    EXPECT_TRUE(d.resultName.empty());
    EXPECT_TRUE(d.iconShown);
}

TEST(FlowerDiagram, PetalColoursPerState) {
    EXPECT_EQ(petalColour(PetalState::NotAnswered), (Rgb{176, 176, 255}));
    EXPECT_EQ(petalColour(PetalState::Answered), (Rgb{255, 255, 128}));
    EXPECT_EQ(petalColour(PetalState::Current), (Rgb{220, 220, 255}));
    EXPECT_EQ(petalColour(PetalState::Reviewed), (Rgb{200, 128, 192}));
    EXPECT_EQ(petalColour(PetalState::LastSeconds), (Rgb{150, 150, 250}));
}

TEST(FlowerDiagram, ColoursNameTheirStates) {
    // The reverse of petalColour(). A colour that belongs to no state gives no value instead of a
    // nearest match.
    EXPECT_EQ(petalStateOf({150, 150, 250}), PetalState::LastSeconds);
    EXPECT_EQ(petalStateOf({200, 128, 192}), PetalState::Reviewed);
    EXPECT_EQ(petalStateOf({1, 2, 3}), std::nullopt);
}

TEST(FlowerDiagram, TwoHintsBiteTheAppleAThirdDoesNothing) {
    FlowerDiagram d = diagram(WorkMode::Hint, 3);
    // The result says whether a bite was added, so the third call returns false and the count
    // stays at 2.
    EXPECT_TRUE(d.addHintBite());
    EXPECT_TRUE(d.addHintBite());
    EXPECT_FALSE(d.addHintBite());
    EXPECT_EQ(d.hintsUsed, 2);
}

TEST(FlowerDiagram, RoundNumberOnlyInTheCreditMode) {
    FlowerDiagram credit = diagram(WorkMode::Credit, 3);
    // The fourth argument is the round. The credit diagram keeps it, while the training one below
    // stays at 0.
    credit.drawFlower(3, 0, true, 2);
    EXPECT_EQ(credit.roundNumber, 2);
    FlowerDiagram training = diagram(WorkMode::Training, 3);
    training.drawFlower(3, 0, true, 2);
    EXPECT_EQ(training.roundNumber, 0);
}

TEST(FlowerDiagram, MarkTaskDoneColoursThePetalAndTheDisc) {
    FlowerDiagram d = diagram(WorkMode::Training, 4);
    TaskDoneContext c;
    c.petal = 2;
    c.clockRunning = true;
    // The arguments are elements, then errors. The result is the error percentage, and it is given
    // only for a mixed answer: one wrong of four gives 25, while none wrong or all wrong gives no
    // value.
    EXPECT_EQ(d.markTaskDone(3, 0, c), std::nullopt);
    EXPECT_EQ(d.petal(2), PetalState::Answered);
    EXPECT_EQ(d.disc, DiscFill::Right);
    EXPECT_FALSE(d.score.has_value()); // no text for an all-green disc

    EXPECT_EQ(d.markTaskDone(4, 1, c), 25);
    EXPECT_EQ(d.disc, DiscFill::Pie);
    EXPECT_EQ(d.pieErrors, 1);
    EXPECT_EQ(d.pieTotal, 4);
    ASSERT_TRUE(d.score.has_value());
    // Without percentages the score counts right elements: 4 − 1 = 3.
    EXPECT_EQ(d.score->value, 3); // right elements
    EXPECT_FALSE(d.score->percent);

    c.showPercent = true;
    // 100 / 3 is returned as 33, and the score shown is its complement, so the two add up to 100.
    EXPECT_EQ(d.markTaskDone(3, 1, c), 33);
    EXPECT_EQ(d.score->value, 67); // 100 − 33 per cent
    EXPECT_TRUE(d.score->percent);

    // With every element wrong the disc is filled with the error colour state instead of a pie.
    EXPECT_EQ(d.markTaskDone(3, 3, c), std::nullopt);
    EXPECT_EQ(d.disc, DiscFill::Errors);
}

TEST(FlowerDiagram, MarkTaskDoneRulesPerModeAndState) {
    struct Case {
        const char* name;
        WorkMode mode;
        int petal;
        int errors;
        bool clockRunning;
        bool reviewing;
        int creditRound;
        PetalState petalAfter;
        DiscFill discAfter;
    };
    // Each case runs with three elements and none or one wrong. Start in the last column means
    // that the disc was left as the reset made it.
    const Case cases[] = {
        {"hint shows the disc", WorkMode::Hint, 2, 1, true, false, 0, PetalState::Answered, DiscFill::Pie},
        {"control work hides it while the clock runs", WorkMode::ControlWork, 2, 1, true, false, 0,
         PetalState::Answered, DiscFill::Start},
        {"control work shows it once stopped", WorkMode::ControlWork, 2, 1, false, false, 0,
         PetalState::Answered, DiscFill::Pie},
        {"monitoring never", WorkMode::Monitoring, 2, 1, false, false, 0, PetalState::Answered,
         DiscFill::Start},
        {"credit without errors marks the petal", WorkMode::Credit, 2, 0, true, false, 1,
         PetalState::Answered, DiscFill::Start},
        {"credit with an error leaves it", WorkMode::Credit, 2, 1, true, false, 1, PetalState::NotAnswered,
         DiscFill::Start},
        {"review colours it for review", WorkMode::Training, 2, 1, false, true, 0, PetalState::Reviewed,
         DiscFill::Start},
        {"the first petal waits for the clock", WorkMode::Training, 1, 1, false, false, 0,
         PetalState::NotAnswered, DiscFill::Pie},
    };
    for (const Case& k : cases) {
        // A new diagram for each case, so no petal or disc state carries over from the one before.
        FlowerDiagram d = diagram(k.mode, 3);
        TaskDoneContext c;
        c.petal = k.petal;
        c.clockRunning = k.clockRunning;
        c.reviewing = k.reviewing;
        c.creditRound = k.creditRound;
        d.markTaskDone(3, k.errors, c);
        EXPECT_EQ(d.petal(k.petal), k.petalAfter) << k.name;
        EXPECT_EQ(d.disc, k.discAfter) << k.name;
    }
}

TEST(FlowerDiagram, MarkTaskDoneIgnoresAMissingTask) {
    FlowerDiagram d = diagram(WorkMode::Training, 3);
    TaskDoneContext c;
    // The flower has three petals, so number 4 must change none of them.
    c.petal = 4;
    c.clockRunning = true;
    d.markTaskDone(1, 0, c);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(d.petal(i), PetalState::NotAnswered);
    // Petal 2 exists this time, but markPetal is off, so it must stay unanswered as well.
    c.petal = 2;
    c.markPetal = false;
    d.markTaskDone(1, 0, c);
    EXPECT_EQ(d.petal(2), PetalState::NotAnswered);
}

TEST(FlowerDiagram, NavigationRefillsUnansweredPetals) {
    FlowerDiagram d = diagram(WorkMode::ControlWork, 4);
    // Petals 1 and 3 become current in turn, and petal 2 is answered in between. This gives the
    // refill both current marks to remove and an answered petal to keep.
    d.markCurrentTask(1);
    TaskDoneContext c;
    c.petal = 2;
    c.clockRunning = true;
    d.markTaskDone(1, 0, c);
    d.markCurrentTask(3);
    // The list starts at index 0 for task 1, so only task 2 counts as answered. The current mark
    // on petal 3 is wiped too.
    d.refillUnanswered({false, true, false, false});
    EXPECT_EQ(d.petal(1), PetalState::NotAnswered);
    EXPECT_EQ(d.petal(2), PetalState::Answered);
    EXPECT_EQ(d.petal(3), PetalState::NotAnswered);
    // Unanswered petals take the last-seconds colour, except the one named by the second argument:
    // petal 1 changes, petal 4 does not. The answered petal 2 is left alone.
    d.markLastSeconds({false, true, false, false}, 4);
    EXPECT_EQ(d.petal(1), PetalState::LastSeconds);
    EXPECT_EQ(d.petal(2), PetalState::Answered);
    EXPECT_EQ(d.petal(4), PetalState::NotAnswered);
}

TEST(FlowerDiagram, ReviewMarksTheChosenTask) {
    FlowerDiagram d = diagram(WorkMode::Training, 5);
    // Task 3 is the one under review and petals up to 4 count as answered, so petal 5 stays
    // unanswered.
    d.markReviewTask(3, 4);
    EXPECT_EQ(d.petal(1), PetalState::Answered);
    EXPECT_EQ(d.petal(3), PetalState::Reviewed);
    EXPECT_EQ(d.petal(4), PetalState::Answered);
    EXPECT_EQ(d.petal(5), PetalState::NotAnswered);
}

TEST(FlowerDiagram, BestScoreIsLeftOutOnceFull) {
    FlowerDiagram d = diagram(WorkMode::Credit, 5);
    // Five of five sets no score at all, so has_value() must be false, not a score of 5.
    d.showBestScore(5, 5, false);
    EXPECT_FALSE(d.score.has_value());
    // With the last argument true the score is a percentage: 3 of 5 gives 60.
    d.showBestScore(3, 5, true);
    ASSERT_TRUE(d.score.has_value());
    EXPECT_EQ(d.score->value, 60);
    EXPECT_TRUE(d.score->best);
}

TEST(FlowerDiagram, GradeScaleAndFinalPicture) {
    FlowerDiagram d = diagram(WorkMode::Training, 3);
    // The scale is kept because this grade is shown as a number; the monitoring diagram below,
    // whose score is not shown, keeps 0 and ends with a mark.
    d.showGrade(graded(7, true, "7"), 12);
    EXPECT_EQ(d.gradeScale, 12);
    d.showFinalPicture(graded(7, true, "7"));
    EXPECT_EQ(d.finalMark, FinalMark::Grade);
    EXPECT_EQ(d.finalGrade, 7);
    FlowerDiagram m = diagram(WorkMode::Monitoring, 3);
    m.showGrade(graded(0, false, "Last"), 12);
    EXPECT_EQ(m.gradeScale, 0);
    m.showFinalPicture(graded(0, false, "Last"));
    EXPECT_EQ(m.finalMark, FinalMark::Mark);
}

TEST(ModeIconShape, EachIconHasItsVerticesAndColours) {
    struct Case {
        WorkMode mode;
        std::size_t vertices;
        Rgb fill;
        Rgb blink;
    };
    const Case cases[] = {
        {WorkMode::Hint, 16, {0, 150, 0}, {255, 255, 0}},
        {WorkMode::Training, 32, {100, 100, 170}, {0, 255, 255}},
        {WorkMode::ControlWork, 10, {128, 100, 255}, {255, 64, 0}},
        {WorkMode::Credit, 7, {230, 50, 230}, {255, 255, 0}},
        {WorkMode::Monitoring, 18, {255, 255, 128}, {255, 255, 0}},
    };
    for (const Case& c : cases) {
        // The blink flag is off here, so `fill` is the plain colour; the blink colour is asked for
        // separately.
        const ModeIconShape s = modeIconShape(c.mode, 100, 100, modeIconStartAngle(c.mode), false, 0, 1.0);
        EXPECT_EQ(s.polygon.size(), c.vertices);
        EXPECT_EQ(s.fill, c.fill);
        EXPECT_EQ(modeIconBlinkFill(c.mode), c.blink);
    }
}

TEST(ModeIconShape, StarPointsDownFromItsInnerVertexAndAlternates) {
    // Angle 2π points down; odd vertices at c/2 (9/2 → 9 pixels out), even ones at c (18 out).
    const ModeIconShape s =
        modeIconShape(WorkMode::ControlWork, 100, 100, 2 * 3.141592653589793, false, 0, 1.0);
    // Screen y grows downwards, so a vertex 9 pixels below the centre has top 109.
    EXPECT_EQ(s.polygon[0], (PixelPoint{100, 109}));
    // Ten vertices are 36 degrees apart, so the sixth is 5 · 36 = 180 degrees from the first and
    // lies straight above the centre.
    EXPECT_EQ(s.polygon[5].top, 100 - 18); // vertex 6 points up
}

TEST(ModeIconShape, HintsBiteTheApple) {
    // Vertices are numbered from 1 and the polygon from 0. The result is the distance from the
    // centre (300, 300) that the shapes below share, so a bite shows as a shorter radius.
    const auto radiusOf = [](const ModeIconShape& s, int vertex) {
        const PixelPoint p = s.polygon[static_cast<std::size_t>(vertex - 1)];
        return std::hypot(p.left - 300.0, p.top - 300.0);
    };
    const double angle = 2 * 3.141592653589793;
    const ModeIconShape whole = modeIconShape(WorkMode::Hint, 300, 300, angle, true, 0, 1.0);
    const ModeIconShape one = modeIconShape(WorkMode::Hint, 300, 300, angle, true, 1, 1.0);
    const ModeIconShape two = modeIconShape(WorkMode::Hint, 300, 300, angle, true, 2, 1.0);
    // The first hint pulls in the outline at vertex 4 and leaves vertex 13 within a pixel of its
    // place; the second hint then bites there. More than 10 pixels are required, so rounding alone
    // cannot pass.
    EXPECT_LT(radiusOf(one, 4), radiusOf(whole, 4) - 10);
    EXPECT_NEAR(radiusOf(one, 13), radiusOf(whole, 13), 1.0);
    EXPECT_LT(radiusOf(two, 13), radiusOf(whole, 13) - 10);
    EXPECT_TRUE(whole.hasStem);
    // A smaller `top` is higher on the screen, hence the less-than.
    EXPECT_LT(whole.stemTo.top, 300 - 48); // the stem rises above the top
}

} // namespace
} // namespace zv
