/*
 * Renders flower diagrams off screen and reads single pixels at places worked out from the
 * geometry, so colours are checked without stored pictures. renderFlower paints at three times the
 * panel size, renderDiagram gives the finished picture at panel size, and DiagramComposer is kept
 * between calls but must match renderDiagram pixel for pixel. The state lives in a FlowerDiagram,
 * which the tests alter through its mark and show methods before rendering it. The animation steps
 * work differently: they paint onto a panel picture handed to them.
 */
#include "indicators/flower_render.h"
#include "indicators/grade_render.h"
#include "indicators/mode_icon_render.h"

#include "indicators/indicator_fixtures.h"
#include <QPainter>

#include <gtest/gtest.h>
#include <numbers>

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;
const ScreenScale kBase{};
const QSize kPanel{227, 165};

QRgb rgb(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

// A pixel of the reduced panel at a threefold point, taken from the middle of its block.
QRgb panelAt(const QImage& panel, PixelPoint threefold) {
    // Integer division names the block: threefold columns 543 to 545 all give panel column 181.
    return panel.pixel(threefold.left / 3, threefold.top / 3);
}

// With five petals the middle of petal 1 lies at 36° and its border with petal 2 at 72°, clockwise
// from three o'clock. No petal is answered yet.
FlowerDiagram fivePetals() {
    FlowerDiagram d;
    d.mode = WorkMode::Training;
    d.drawFlower(5, 0, true);
    return d;
}

TEST(FlowerRender, EachPetalShowsTheColourOfItsState) {
    FlowerDiagram d = fivePetals();
    d.markCurrentTask(2);
    d.markReviewTask(4, 1);
    // One flag per petal. Petals 3 and 5 are false and take the last-seconds colour; petal 2 is
    // false too but, being the current one, keeps its own. Petals 1 and 4 are true and stay
    // answered and reviewed.
    d.markLastSeconds({true, false, false, true, false}, 2);
    const QImage big = renderFlower(d, kBase, kPanel);
    // 227 × 3 = 681 and 165 × 3 = 495; the pixel reads below rely on this size.
    ASSERT_EQ(big.size(), QSize(681, 495));
    const FlowerGeometry g = flowerGeometry(5, kBase);
    EXPECT_EQ(big.pixel(g.petalPoints[0].left, g.petalPoints[0].top), rgb(kPetalAnswered));
    EXPECT_EQ(big.pixel(g.petalPoints[1].left, g.petalPoints[1].top), rgb(kPetalCurrent));
    EXPECT_EQ(big.pixel(g.petalPoints[2].left, g.petalPoints[2].top), rgb(kPetalLastSeconds));
    EXPECT_EQ(big.pixel(g.petalPoints[3].left, g.petalPoints[3].top), rgb(kPetalReviewed));
    EXPECT_EQ(big.pixel(g.petalPoints[4].left, g.petalPoints[4].top), rgb(kPetalLastSeconds));
    // The outline between petals 1 and 2 and the white around the flower.
    const double a = 2 * kPi / 5;
    // 0.9 of the radius is 121.5, beyond the disc's 108, which would otherwise cover the line. The
    // point comes out at (488, 380).
    const int ox = roundHalfEven(g.cx + 0.9 * g.radius * std::cos(a)),
              oy = roundHalfEven(g.cy + 0.9 * g.radius * std::sin(a));
    EXPECT_EQ(big.pixel(ox, oy), rgb(kFlowerOutline));
    EXPECT_EQ(big.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(big.pixel(roundHalfEven(g.cx), roundHalfEven(g.cy)), rgb(kDiscStart));
}

TEST(FlowerRender, ComposedPanelKeepsThePetalColours) {
    FlowerDiagram d = fivePetals();
    d.markCurrentTask(3);
    const QImage panel = renderDiagram(d, kBase, kPanel);
    ASSERT_EQ(panel.size(), kPanel);
    const FlowerGeometry g = flowerGeometry(5, kBase);
    // A petal's middle is far from its outline, so the reduction to panel size must leave the
    // colour exact.
    EXPECT_EQ(panelAt(panel, g.petalPoints[2]), rgb(kPetalCurrent));
    EXPECT_EQ(panelAt(panel, g.petalPoints[0]), rgb(kPetalNotAnswered));
}

TEST(FlowerRender, PieShowsErrorsClockwiseFromThreeOClock) {
    FlowerDiagram d = fivePetals();
    TaskDoneContext c;
    c.petal = 2;
    c.clockRunning = true;
    d.markTaskDone(4, 1, c); // a quarter wrong: orange from 3 to 6 o'clock
    const QImage big = renderFlower(d, kBase, kPanel);
    const int cx = 450, cy = 264, r = 50;
    // y grows downwards, so a growing angle goes clockwise. A radius of 50 keeps the samples on
    // the disc, and π/4 is the middle of the quarter that 1 error in 4 takes up.
    const auto at = [&](double angle) {
        return big.pixel(roundHalfEven(cx + r * std::cos(angle)), roundHalfEven(cy + r * std::sin(angle)));
    };
    EXPECT_EQ(at(kPi / 4), rgb(kDiscErrors)); // lower right
    EXPECT_EQ(at(-kPi / 4), rgb(kDiscRight)); // upper right
    EXPECT_EQ(at(kPi), rgb(kDiscRight));      // left
}

TEST(FlowerRender, AllRightAndAllWrongFillTheWholeDisc) {
    // These are the limits of the pie: the error sector has no angle or the full circle. Its two
    // edges coincide in both cases, so their directions alone cannot tell one from the other.
    for (const auto& [errors, colour] : {std::pair{0, kDiscRight}, std::pair{3, kDiscErrors}}) {
        FlowerDiagram d = fivePetals();
        TaskDoneContext c;
        c.petal = 2;
        c.clockRunning = true;
        d.markTaskDone(3, errors, c);
        const QImage big = renderFlower(d, kBase, kPanel);
        // One angle in each quarter, to catch a disc that is only partly filled.
        for (double angle : {0.3, 2.0, 4.0, 5.5})
            EXPECT_EQ(big.pixel(roundHalfEven(450 + 60 * std::cos(angle)),
                                roundHalfEven(264 + 60 * std::sin(angle))),
                      rgb(colour))
                << errors << " " << angle;
    }
}

TEST(FlowerRender, CreditResultsDiscShowsItsRounds) {
    const auto at = [](const QImage& big, double angle) {
        return big.pixel(roundHalfEven(450 + 60 * std::cos(angle)),
                         roundHalfEven(264 + 60 * std::sin(angle)));
    };
    FlowerDiagram d = fivePetals();
    d.mode = WorkMode::Credit;
    d.showCreditResult(1, true);
    EXPECT_EQ(at(renderFlower(d, kBase, kPanel), 2.0), rgb(kDiscRight));
    d.showCreditResult(1, false);
    EXPECT_EQ(at(renderFlower(d, kBase, kPanel), 2.0), rgb(kDiscErrors));
    d.showCreditResult(3, true); // the sector below 3 o'clock passed, the other two not
    const QImage three = renderFlower(d, kBase, kPanel);
    // Three rounds make sectors of 2π/3, about 2.09, so the angles 1, 3 and 5 fall in the first,
    // second and third.
    EXPECT_EQ(at(three, 1.0), rgb(kDiscRight));
    EXPECT_EQ(at(three, 3.0), rgb(kDiscErrors));
    EXPECT_EQ(at(three, 5.0), rgb(kDiscErrors));
    EXPECT_EQ(at(three, 2.0 * kPi / 3.0), rgb(kCreditDiscOutline)); // a dividing line
}

// The mode icon's centre in the panel (40, 135) and a ring of points round it.
int pixelsUnlike(const QImage& image, QRgb background, QRect area) {
    int n = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. The area
    // has to lie within the image, as pixel() is not valid outside it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != background;
    return n;
}

TEST(FlowerRender, EveryModeIconIsDrawnAtItsPlace) {
    for (WorkMode mode : {WorkMode::Hint, WorkMode::Training, WorkMode::ControlWork, WorkMode::Credit,
                          WorkMode::Monitoring}) {
        FlowerDiagram d;
        d.mode = mode;
        d.drawFlower(5, 0, true);
        const QImage panel = renderDiagram(d, kBase, kPanel);
        const Rgb fill = modeIconFill(mode);
        // The centre is filled (the crown's middle lies a little above its vertex ring's centre).
        const QRgb centre = panel.pixel(40, mode == WorkMode::Credit ? 131 : 135);
        EXPECT_NE(centre, qRgb(255, 255, 255)) << static_cast<int>(mode);
        EXPECT_NEAR(qRed(centre), fill.r, 40) << static_cast<int>(mode);
        EXPECT_NEAR(qGreen(centre), fill.g, 40) << static_cast<int>(mode);
        // With the icon hidden its whole 45 × 45 square must be white. This shows that nothing
        // else is painted there, so the colour found above came from the icon.
        d.iconShown = false;
        const QImage without = renderDiagram(d, kBase, kPanel);
        EXPECT_EQ(pixelsUnlike(without, qRgb(255, 255, 255), QRect(18, 112, 45, 45)), 0);
    }
}

TEST(FlowerRender, TheEndAnimationErasesAndRedrawsTheSmallIcon) {
    QImage panel(kPanel, QImage::Format_RGB32);
    panel.fill(Qt::white);
    QImage background(45, 45, QImage::Format_RGB32);
    background.fill(qRgb(10, 20, 30));
    EndAnimationStep step;
    step.drawIcon = true;
    step.angle = 2 * kPi;
    step.fill = {255, 64, 0};
    // The background goes down first, with its corner at (18, 112), and the star on top. (19, 113)
    // is just inside that square; (17, 111) is just outside and keeps the white.
    drawEndAnimationStep(panel, background, kBase, WorkMode::ControlWork, 0, step);
    EXPECT_EQ(panel.pixel(40, 135), qRgb(255, 64, 0)); // the blink fill
    EXPECT_EQ(panel.pixel(19, 113), qRgb(10, 20, 30)); // the background drawn back
    EXPECT_EQ(panel.pixel(17, 111), qRgb(255, 255, 255));
    step.drawIcon = false;
    // QImage shares its data until one side is written to, so this copy keeps the old picture
    // whatever the next call paints. A step without an icon must not even put the background back:
    // the star stays.
    QImage before = panel;
    drawEndAnimationStep(panel, background, kBase, WorkMode::ControlWork, 0, step);
    EXPECT_EQ(panel, before);
}

TEST(FlowerRender, ComposeShowsTheThemePatternInsideTheFrame) {
    FlowerDiagram d = fivePetals();
    IndicatorBackdrop backdrop;
    // Each layer gets a plain colour of its own, so a single pixel tells which layer is on top at
    // that place.
    backdrop.themeActive = true;
    backdrop.frameColour = QColor(0, 0, 128);
    backdrop.panelBackground = QImage(kPanel, QImage::Format_RGB32);
    backdrop.panelBackground.fill(qRgb(200, 0, 0));
    backdrop.threefoldPattern = QImage(kPanel * 3, QImage::Format_RGB32);
    backdrop.threefoldPattern.fill(qRgb(0, 200, 0));
    const QImage panel = renderDiagram(d, kBase, kPanel, backdrop);
    EXPECT_EQ(panel.pixel(60, 40), qRgb(0, 200, 0));   // inside: the pattern shows through
    EXPECT_EQ(panel.pixel(1, 1), qRgb(200, 0, 0));     // outside the frame: the screen background
    EXPECT_EQ(panel.pixel(113, 163), qRgb(0, 0, 128)); // bottom edge of the frame
    const FlowerGeometry g = flowerGeometry(5, kBase);
    EXPECT_EQ(panelAt(panel, g.petalPoints[0]), rgb(kPetalNotAnswered));
}

TEST(FlowerRender, AComposerKeptBetweenCallsFollowsEveryChange) {
    FlowerDiagram d = fivePetals();
    IndicatorBackdrop backdrop;
    backdrop.panelBackground = QImage(kPanel, QImage::Format_RGB32);
    backdrop.panelBackground.fill(qRgb(200, 0, 0));
    DiagramComposer composer;
    EXPECT_EQ(composer.compose(d, kBase, kPanel, backdrop), renderDiagram(d, kBase, kPanel, backdrop));
    d.markCurrentTask(1);
    // The same QImage object is refilled, so its size and format do not give the change away; a
    // composer that went by those would keep the red ground.
    backdrop.panelBackground.fill(qRgb(0, 0, 200)); // a new design: a new picture
    backdrop.themeActive = true;
    backdrop.threefoldPattern = QImage(kPanel * 3, QImage::Format_RGB32);
    backdrop.threefoldPattern.fill(qRgb(0, 200, 0));
    const QImage again = composer.compose(d, kBase, kPanel, backdrop);
    EXPECT_EQ(again, renderDiagram(d, kBase, kPanel, backdrop));
    EXPECT_EQ(again.pixel(1, 1), qRgb(0, 0, 200));
    const FlowerGeometry g = flowerGeometry(5, kBase);
    EXPECT_EQ(panelAt(again, g.petalPoints[0]), rgb(kPetalCurrent));
}

// After a judged task only the petals, the disc and the texts that changed are painted and composed
// again; the picture must be the one a whole composition gives, over a plain ground and over a theme,
// where the pattern shows through the face: at the base size with five petals, and on a 1920 × 1080 screen
// with twelve, where the task number grows a digit and the score grows with every task, and with fifty,
// answered right and wrong in turns, so that the disc goes from all errors through pies growing and
// shrinking to all right and stays green while right answers add to the count it stands for.
TEST(FlowerRender, AComposerRedrawingOnlyWhatChangedGivesTheWholeComposition) {
    const ScreenLayout wide = computeScreenLayout(1920, 1080, true, false);
    const QSize widePanel(wide.flowerDiagram.width, wide.flowerDiagram.height);
    struct Case {
        ScreenScale scale;
        QSize panel;
        int petals;
        bool score;
        // One letter per task, w for a wrong answer; without them, task / 2 errors of `task`.
        const char* answers = nullptr;
    };
    const Case cases[] = {
        {kBase, kPanel, 5, false},
        {wide.scale, widePanel, 12, true},
        {wide.scale, widePanel, 50, false, "wwrrrrrwrwwwrrrrrrrrrwrwrwrwrrrrrrrrwwwwwwwwwwwrrr"}};
    for (const Case& c : cases) {
        IndicatorBackdrop plain;
        plain.panelBackground = QImage(c.panel, QImage::Format_RGB32);
        // Both grounds vary from pixel to pixel, so a part redrawn over the wrong piece of ground
        // shows up as a difference.
        for (int y = 0; y < c.panel.height(); ++y)
            for (int x = 0; x < c.panel.width(); ++x)
                plain.panelBackground.setPixel(x, y, qRgb(x % 256, y % 256, 60));
        IndicatorBackdrop themed = plain;
        themed.themeActive = true;
        themed.threefoldPattern = QImage(c.panel * 3, QImage::Format_RGB32);
        for (int y = 0; y < themed.threefoldPattern.height(); ++y)
            for (int x = 0; x < themed.threefoldPattern.width(); ++x)
                themed.threefoldPattern.setPixel(x, y, qRgb(90, (x * 7) % 256, (y * 3) % 256));
        for (const IndicatorBackdrop& backdrop : {plain, themed}) {
            FlowerDiagram d;
            d.mode = WorkMode::Training;
            d.drawFlower(c.petals, 0, true);
            DiagramComposer composer;
            // A new composer has no earlier picture to build on. The result is dropped, as this
            // call only gives the later ones something to redraw in part.
            composer.compose(d, c.scale, c.panel, backdrop);
            TaskDoneContext context;
            context.clockRunning = true;
            int errors = 0, wrong = 0;
            for (int task = 1; task <= c.petals; ++task) {
                const std::string label = std::to_string(c.petals) + " petals, task " + std::to_string(task) +
                                          (backdrop.themeActive ? " themed" : "");
                // Each task is compared twice, when it becomes current and when it is judged, so
                // that a mistake in either step is not hidden by the other.
                d.markCurrentTask(task);
                d.showTaskNumber(task);
                EXPECT_EQ(composer.compose(d, c.scale, c.panel, backdrop),
                          renderDiagram(d, c.scale, c.panel, backdrop))
                    << label;
                context.petal = task;
                // wrong is a running total: after the letters wwr, task 3 shows 2 errors in 3. The
                // string needs a letter for each petal, as it is indexed by task - 1.
                if (c.answers)
                    wrong += c.answers[task - 1] == 'w';
                d.markTaskDone(task, c.answers ? wrong : task / 2, context);
                // This total grows as well: from task 3 to task 4 the score goes from 2 and 9 to 4
                // and 12, so a figure gains a digit and the text needs more room.
                errors += task / 2;
                if (c.score)
                    d.showScore(false, errors, task * 3);
                EXPECT_EQ(composer.compose(d, c.scale, c.panel, backdrop),
                          renderDiagram(d, c.scale, c.panel, backdrop))
                    << label << " done";
            }
            // Nothing changed: the same picture.
            EXPECT_EQ(composer.compose(d, c.scale, c.panel, backdrop),
                      renderDiagram(d, c.scale, c.panel, backdrop));
        }
    }
}

TEST(FlowerRender, TaskNumberAndScoreAreWrittenInTheirCorners) {
    FlowerDiagram d = fivePetals();
    const QImage plain = renderFlower(d, kBase, kPanel);
    d.showTaskNumber(7);
    d.showScore(false, 1, 4);
    const QImage written = renderFlower(d, kBase, kPanel);
    const QRect number(195 * 3, 10 * 3, 25 * 3, 25 * 3);
    const QRect score(16 * 3, 70 * 3, 55 * 3, 35 * 3);
    // Glyph shapes depend on the fonts at hand, so a number of inked pixels is asked for and not a
    // fixed picture. The plain rendering has none in this corner, so they come from the task
    // number.
    EXPECT_GT(pixelsUnlike(written, qRgb(255, 255, 255), number), 50);
    EXPECT_EQ(pixelsUnlike(plain, qRgb(255, 255, 255), number), 0);
    EXPECT_GT(pixelsUnlike(written, qRgb(255, 255, 255), score), 50);
}

TEST(FlowerRender, FinalGradeAndScaleAreDrawn) {
    FlowerDiagram d = fivePetals();
    d.showGrade(graded(7, true, "7"), 12);
    d.showFinalPicture(graded(7, true, "7"));
    const QImage big = renderFlower(d, kBase, kPanel);
    int yellow = 0;
    // The grade is looked for in a square of 180 threefold pixels round the flower's centre, the
    // scale further down round the icon's centre, (40, 135) times 3.
    for (int y = 264 - 90; y < 264 + 90; ++y)
        for (int x = 450 - 90; x < 450 + 90; ++x)
            yellow += big.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(yellow, 500);
    int grey = 0;
    for (int y = 135 * 3 - 40; y < 135 * 3 + 40; ++y)
        for (int x = 40 * 3 - 40; x < 40 * 3 + 40; ++x)
            grey += big.pixel(x, y) == qRgb(220, 220, 220);
    EXPECT_GT(grey, 50);
}

TEST(GradeRender, AFrameDrawsTheSavedCopyAndTheFigureInYellow) {
    QImage saved(kPanel, QImage::Format_RGB32);
    saved.fill(qRgb(1, 2, 3));
    QImage panel(kPanel, QImage::Format_RGB32);
    panel.fill(Qt::black);
    // The panel is not cleared between decisions. Each frame has to lay down the saved copy first,
    // or the figure before would show through and (2, 2) would still be black.
    for (const AttemptScore& decision :
         {graded(7, true, "7"), graded(110, true, "11"), graded(0, false, "Last")}) {
        const GradeFrame frame = gradeFrame(68, 1, 69, decision, kBase);
        drawGradeFrame(panel, saved, frame);
        EXPECT_EQ(panel.pixel(2, 2), qRgb(1, 2, 3));
        EXPECT_GT(pixelsUnlike(panel, qRgb(1, 2, 3), QRect(80, 20, 140, 140)), 30) << decision.grade;
        // A blended edge pixel would count here, so the figure has to be painted with hard edges.
        int other = 0; // every changed pixel is the figure's yellow
        for (int y = 0; y < panel.height(); ++y)
            for (int x = 0; x < panel.width(); ++x)
                other += panel.pixel(x, y) != qRgb(1, 2, 3) && panel.pixel(x, y) != qRgb(255, 255, 0);
        EXPECT_EQ(other, 0) << decision.grade;
    }
}

} // namespace
} // namespace zv
