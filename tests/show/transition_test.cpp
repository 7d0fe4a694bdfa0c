#include "platform/random.h"
#include "platform/rounding.h"
#include "show/transition.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zv {
namespace {

const QRgb kStart = qRgb(10, 20, 30); // the box before the transition
const QRgb kKey = qRgb(255, 128, 255);
const QRgb kPen = qRgb(96, 96, 96);
const QRgb kWhite = qRgb(255, 255, 255);

QImage solid(int w, int h, QRgb c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Pictures whose every pixel tells where it came from, so that a shifted copy shows.
QImage newContent(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, 128 + (x >> 8)));
    return image;
}
QImage keptContent(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(200, x & 255, y & 255));
    return image;
}

// A transition of a w × h box that shows kStart, bringing in newContent.
struct Box {
    int w;
    int h;
    QImage screen;
    QImage content;
    TransitionSetUp setUp;
    Transition transition;
    Random random{5};

    Box(TransitionEffect effect, int width, int height, double sx = 1, double sy = 1)
        : w(width), h(height), screen(solid(width, height, kStart)), content(newContent(width, height)) {
        setUp.effect = effect;
        setUp.background = solid(w, h, qRgb(1, 2, 3));
        setUp.content = content;
        setUp.kept = keptContent(w, h);
        setUp.frame = FrameColours{kKey, kPen};
        setUp.sx = sx;
        setUp.sy = sy;
    }
    void start() { transition.start(setUp, screen, random); }
    bool step() { return transition.step(screen); }
    bool isNew(int x, int y) const { return screen.pixel(x, y) == transition.finalPicture().pixel(x, y); }
    bool isStart(int x, int y) const { return screen.pixel(x, y) == kStart; }
};

// What the description composes, the slow way: a frame of the exact size for every picture, drawn with
// its white left out, and each framed picture drawn with its key colour left out.
QImage framed(const QImage& picture, int style) {
    QImage out = picture.copy();
    drawKeyed(out, QPoint(0, 0), buildFrame(picture.width(), picture.height(), style, {kKey, kPen}), kWhite);
    return out;
}

TEST(TransitionFrame, StylesAtChosenPixels) {
    const int w = 100;
    const int h = 60;
    const QImage old = solid(w, h, qRgb(7, 7, 7));
    struct Case {
        int style;
        int x, y;
        QRgb colour;
        const char* what;
    };
    const Case cases[] = {
        {kFramePlain, 0, 0, kKey, "outside the corner"},
        {kFramePlain, w / 2, h / 2, kWhite, "the centre"},
        {kFramePlain, w / 2, 1, kPen, "the top edge"},
        {kFramePlain, w / 2, 0, kKey, "above the top edge"},
        {kFramePlain, 1, h / 2, kPen, "the left edge"},
        {kFramePlain, w - 3, h / 2, kPen, "the right edge, the far coordinate left out"},
        {kFramePlain, w - 2, h / 2, kKey, "right of the right edge"},
        {kFramePlain, w / 2, h - 3, kPen, "the bottom edge"},
        {kFramePlain, 1, h - 3, kKey, "the round bottom-left corner"},
        {kFramePlain, w - 3, 1, kKey, "the round top-right corner"},
        {kFrameTorn, 1, h - 3, kPen, "the square bottom-left corner"},
        {kFrameTorn, w - 3, 1, kPen, "the square top-right corner"},
        {kFrameTorn, 1, 1, kKey, "the top-left corner stays round"},
        {kFrameTorn, w / 2 - 1, h / 2 + 5, kWhite, "the inner edge of the lower rectangle taken away"},
        {kFrameTorn, w / 2, h / 2 - 5, kWhite, "the inner edge of the upper rectangle taken away"},
        {kFrameTorn, 10, h / 2, kWhite, "the lower rectangle's top edge taken away"},
        {kFrameOverOld, 0, 0, qRgb(7, 7, 7), "the old picture outside the corner"},
        {kFrameOverOld, w / 2, h / 2, kWhite, "the centre"},
        {kFrameOverOld, w / 2, 1, kPen, "the top edge"},
    };
    for (const Case& c : cases) {
        const QImage frame = buildFrame(w, h, c.style, {kKey, kPen}, old);
        ASSERT_EQ(frame.size(), QSize(w, h));
        EXPECT_EQ(frame.pixel(c.x, c.y), c.colour) << "style " << c.style << ": " << c.what;
    }
}

TEST(TransitionFrame, NewContentStandsInItsFrameOverTheBox) {
    for (const QRgb pen : {kPen, kWhite}) {
        Box box(TransitionEffect::None, 120, 60);
        box.setUp.frame.pen = pen;
        box.start();
        const QImage& f = box.transition.finalPicture();
        EXPECT_EQ(f.pixel(0, 0), kStart) << "the key colour lets the box through";
        EXPECT_EQ(f.pixel(60, 30), box.content.pixel(60, 30));
        // A white pen is the frame's own transparent colour: no outline at all.
        EXPECT_EQ(f.pixel(60, 1), pen == kWhite ? box.content.pixel(60, 1) : kPen);
        EXPECT_EQ(box.transition.kept(), box.content) << "the kept content has no frame";
    }
}

TEST(TransitionFrame, NewPictureIsTheContentFramedOverTheBoxAtEverySize) {
    // Large boxes read their frame through a smaller one; narrow or low ones have an exact frame.
    const QSize sizes[] = {{845, 346}, {1386, 212}, {120, 60}, {64, 64}, {65, 90}, {30, 300}, {300, 20}};
    for (const QSize size : sizes) {
        Box box(TransitionEffect::None, size.width(), size.height());
        box.screen = keptContent(size.width(), size.height());
        QImage expected = box.screen.copy();
        drawKeyed(expected, QPoint(0, 0), framed(box.content, kFramePlain), kKey);
        box.start();
        box.step();
        EXPECT_EQ(box.screen, expected) << size.width() << "x" << size.height();
    }
}

TEST(TransitionFrame, TransparentContentShowsTheQuestionBackground) {
    Box box(TransitionEffect::None, 80, 40);
    const QRgb see = qRgb(0, 255, 0);
    box.content.fill(qRgb(50, 60, 70));
    for (int x = 0; x < 10; ++x)
        box.content.setPixel(x, 39, see); // the bottom-left colour
    box.content.setPixel(40, 20, see);
    box.setUp.content = box.content;
    box.setUp.contentTransparent = true;
    box.start();
    EXPECT_EQ(box.transition.kept().pixel(40, 20), qRgb(1, 2, 3));
    EXPECT_EQ(box.transition.kept().pixel(41, 20), qRgb(50, 60, 70));
}

// The sliding effects against the description's composition, step by step: the old picture (the kept
// content) at (x, y), cut to (W − x) × (H − y), framed, over the new picture. The boxes are large enough
// for the frames to be read through smaller ones and small enough for the exact ones; the question box
// of a full screen is among them. Without a kept content the old picture is the box as it showed.
TEST(TransitionSteps, SlidingEffectsMatchTheirFramesDrawnOneByOne) {
    struct Case {
        TransitionEffect effect;
        int w, h;
        int dx, dy;
        int steps;
        bool oldFromBox = false;
    };
    const Case cases[] = {
        {TransitionEffect::TearAway, 300, 120, 10, 10, 10}, // y < 90: 0 to 80, then the end
        {TransitionEffect::TearAway, 200, 64, 10, 10, 5},   // y 0 to 30; torn at x = 30
        {TransitionEffect::SlideOut, 200, 64, 10, 0, 18},   // x < 165: 0 to 160
        {TransitionEffect::Fall, 200, 64, 0, 10, 5},        // y < 34: 0 to 30; the last frame 34 high
        {TransitionEffect::Fall, 200, 63, 0, 10, 5},        // the last frame 33 high, too low to cut down
        {TransitionEffect::Fall, 300, 120, 0, 10, 10},
        {TransitionEffect::TearAway, 845, 346, 10, 10, 33}, // y < 316: 0 to 310
        {TransitionEffect::TearAway, 300, 120, 10, 10, 10, true},
        {TransitionEffect::SlideOut, 200, 64, 10, 0, 18, true},
    };
    for (const Case& c : cases) {
        Box box(c.effect, c.w, c.h);
        if (c.oldFromBox) {
            box.screen = keptContent(c.w, c.h);
            box.setUp.kept = QImage();
        }
        const QImage before = box.screen.copy();
        const QImage oldPicture = c.oldFromBox ? before : box.setUp.kept;
        box.start();
        QImage newOnBox = before.copy();
        drawKeyed(newOnBox, QPoint(0, 0), framed(box.content, kFramePlain), kKey);
        int x = 0;
        int y = 0;
        for (int k = 1; k <= c.steps; ++k) {
            const bool ended = box.step();
            EXPECT_EQ(ended, k == c.steps) << "step " << k;
            QImage expected = newOnBox.copy();
            if (!ended) {
                const int style =
                    c.effect == TransitionEffect::TearAway && x >= 30 ? kFrameTorn : kFramePlain;
                const QImage old = framed(oldPicture.copy(0, 0, c.w - x, c.h - y), style);
                drawKeyed(expected, QPoint(x, y), old, kKey);
            }
            int wrong = 0;
            for (int py = 0; py < c.h; ++py)
                for (int px = 0; px < c.w; ++px)
                    wrong += box.screen.pixel(px, py) != expected.pixel(px, py);
            EXPECT_EQ(wrong, 0) << "effect " << static_cast<int>(c.effect) << " " << c.w << "x" << c.h
                                << (c.oldFromBox ? " from the box" : "") << " step " << k;
            x += c.dx;
            y += c.dy;
        }
        EXPECT_FALSE(box.transition.active());
    }
}

// The box painted from the transition's pieces (steps drawn Underneath, each step's change painted as the
// question box paints it) shows at every step what the steps drawn Whole leave in the box's picture.
TEST(TransitionSteps, PaintingFromThePiecesShowsWhatTheWholeStepsDraw) {
    struct Case {
        TransitionEffect effect;
        int w, h;
        bool oldFromBox = false;
    };
    const Case cases[] = {
        {TransitionEffect::TearAway, 120, 80},
        {TransitionEffect::TearAway, 120, 80, true},
        {TransitionEffect::TearAway, 845, 346}, // a full screen's question box
        {TransitionEffect::SlideOut, 120, 80},
        {TransitionEffect::SlideOut, 60, 50}, // frames no larger than the box's kept ones
        {TransitionEffect::SlideOut, 60, 30},
        {TransitionEffect::Fall, 120, 80},
        {TransitionEffect::Fall, 100, 63}, // the last frames too low to be read through a kept one
        {TransitionEffect::Grow, 120, 80},
        {TransitionEffect::Blinds, 120, 80},
        {TransitionEffect::Dissolve, 120, 80},
        {TransitionEffect::None, 120, 80},
        {TransitionEffect::Fade, 120, 80},
    };
    auto painted = [](Transition& t, const QImage& screen, QImage shown, const std::vector<QRect>& areas) {
        QPainter p(&shown);
        for (const QRect& area : areas)
            t.paint(p, area, screen);
        return shown;
    };
    for (const Case& c : cases) {
        Box whole(c.effect, c.w, c.h);
        Box pieces(c.effect, c.w, c.h);
        if (c.oldFromBox)
            for (Box* box : {&whole, &pieces}) {
                box->screen = keptContent(c.w, c.h);
                box->setUp.kept = QImage();
            }
        whole.start();
        pieces.start();
        QImage shown = pieces.screen.copy(); // what the panel shows, painted step by step
        const QImage black = solid(c.w, c.h, qRgb(0, 0, 0));
        // Four parts that cut through the frame's edges, painted one by one.
        const int mx = c.w / 2 + 3;
        const int my = c.h / 2 + 5;
        const std::vector<QRect> quarters = {QRect(0, 0, mx, my), QRect(mx, 0, c.w - mx, my),
                                             QRect(0, my, mx, c.h - my), QRect(mx, my, c.w - mx, c.h - my)};
        std::vector<QImage> expected;
        int steps = 0;
        for (bool ended = false; !ended;) {
            ended = whole.step();
            QRect changed;
            EXPECT_EQ(pieces.transition.step(pieces.screen, &changed, StepDrawing::Underneath), ended);
            shown = painted(pieces.transition, pieces.screen, shown, {changed});
            expected.push_back(whole.screen.copy());
            ++steps;
            const auto label = [&] {
                return "effect " + std::to_string(static_cast<int>(c.effect)) + " " + std::to_string(c.w) +
                       "x" + std::to_string(c.h) + (c.oldFromBox ? " from the box" : "") + " step " +
                       std::to_string(steps);
            };
            ASSERT_EQ(shown, whole.screen) << label();
            ASSERT_EQ(painted(pieces.transition, pieces.screen, black, quarters), whole.screen) << label();
            if (ended) {
                EXPECT_EQ(pieces.screen, whole.screen) << "the box's picture at the end, " << label();
            }
        }
        ASSERT_GE(steps, 3);
        // Stepped again, a copy made complete at its first, middle and last drawing steps holds the box.
        for (const int at : {1, steps / 2, steps - 1}) {
            Box again(c.effect, c.w, c.h);
            if (c.oldFromBox) {
                again.screen = keptContent(c.w, c.h);
                again.setUp.kept = QImage();
            }
            again.start();
            for (int k = 1; k <= at; ++k)
                again.transition.step(again.screen, nullptr, StepDrawing::Underneath);
            again.transition.completePicture(again.screen);
            EXPECT_EQ(again.screen, expected[static_cast<std::size_t>(at - 1)])
                << "effect " << static_cast<int>(c.effect) << " completed at step " << at;
            // and the steps after it go on as before.
            again.transition.step(again.screen, nullptr, StepDrawing::Underneath);
            QImage next = black;
            QPainter p(&next);
            again.transition.paint(p, next.rect(), again.screen);
            p.end();
            EXPECT_EQ(next, expected[static_cast<std::size_t>(at)])
                << "effect " << static_cast<int>(c.effect);
        }
    }
}

TEST(TransitionSteps, GrowComesInFromTheCentre) {
    struct Case {
        double sy;
        int steps; // y grows by 6 while below round(100 sy); x reaches W/2 sooner
    };
    for (const Case c : {Case{1.0, 18}, Case{1.5, 26}}) {
        Box box(TransitionEffect::Grow, 120, 60, 1.0, c.sy);
        box.start();
        box.step(); // x = y = 0: the 10 × 10 square at the centre
        EXPECT_TRUE(box.isNew(55, 25) && box.isNew(64, 34));
        EXPECT_TRUE(box.isStart(54, 30) && box.isStart(65, 30) && box.isStart(60, 24) && box.isStart(60, 35));
        box.step(); // x = 14, y = 6
        box.step(); // x = 28, y = 12: from (27, 13), 66 × 34
        EXPECT_TRUE(box.isNew(27, 13) && box.isNew(92, 46));
        EXPECT_TRUE(box.isStart(26, 20) && box.isStart(93, 20) && box.isStart(60, 12) && box.isStart(60, 47));
        int k = 3;
        while (!box.step())
            ++k;
        EXPECT_EQ(k + 1, c.steps) << "sy " << c.sy;
        EXPECT_EQ(box.screen, box.transition.finalPicture());
    }
}

TEST(TransitionSteps, BlindsGrowOneColumnAStepFor25StepsOn352Pixels) {
    Box box(TransitionEffect::Blinds, 352, 40);
    box.start();
    for (int k = 1; k <= 25; ++k) {
        ASSERT_FALSE(box.step()) << "step " << k;
        for (int i = 0; i < 15; ++i) {
            const int left = 352 * i / 15;
            EXPECT_TRUE(box.isNew(left + k - 1, 20)) << "strip " << i << " step " << k;
            if (k < 23) {
                EXPECT_TRUE(box.isStart(left + k, 20)) << "strip " << i << " step " << k;
            }
        }
    }
    EXPECT_EQ(box.screen, box.transition.finalPicture()) << "25 columns a strip cover the box";
    EXPECT_TRUE(box.step());
}

TEST(TransitionSteps, DissolveCoversTheBoxAfter29Steps) {
    Box box(TransitionEffect::Dissolve, 352, 192);
    box.start();
    for (int k = 1; k <= 29; ++k) {
        ASSERT_FALSE(box.step()) << "step " << k;
        EXPECT_EQ(box.screen == box.transition.finalPicture(), k == 29) << "step " << k;
    }
    EXPECT_TRUE(box.step());
}

TEST(TransitionSteps, DissolveCopiesTheShuffledSquaresOfTheScaledSize) {
    // s = round(11 × max(2, 1.5)) = 22; the box draws the same order as the generator gives.
    Box box(TransitionEffect::Dissolve, 500, 300, 2.0, 1.5);
    Random same(5);
    const std::vector<int> order = dissolveOrder(same);
    box.start();
    box.step();
    auto squareNew = [&](int cell) {
        const int left = 22 * ((cell - 1) % 35);
        const int top = 22 * ((cell - 1) / 35);
        if (left + 21 >= 500 || top + 21 >= 300)
            return true; // beyond the box: clipped
        return box.isNew(left + 3, top + 3) && box.isNew(left + 21, top + 21);
    };
    for (int n = 0; n < 22; ++n)
        EXPECT_TRUE(squareNew(order[static_cast<std::size_t>(n)]))
            << "cell " << order[static_cast<std::size_t>(n)];
    const int later = order[100];
    const int left = 22 * ((later - 1) % 35);
    const int top = 22 * ((later - 1) / 35);
    if (left + 11 < 500 && top + 11 < 300) {
        EXPECT_TRUE(box.isStart(left + 11, top + 11)) << "a cell of a later step";
    }
}

TEST(TransitionSteps, NoneShowsTheContentAtOnceAndEndsFifteenStepsLater) {
    Box box(TransitionEffect::None, 60, 40);
    box.start();
    EXPECT_FALSE(box.step());
    EXPECT_EQ(box.screen, box.transition.finalPicture());
    for (int k = 2; k <= 15; ++k)
        EXPECT_FALSE(box.step()) << "step " << k;
    EXPECT_TRUE(box.step()) << "the 16th step hands over to the task";
    EXPECT_TRUE(box.step()) << "an ended transition stays ended";
}

TEST(TransitionSteps, FadeBlendsTheBoxIntoTheNewPictureOneFrameAStep) {
    Box box(TransitionEffect::Fade, 80, 50);
    box.start();
    auto expect = [&](int i, int x, int y) {
        const QRgb n = box.transition.finalPicture().pixel(x, y);
        auto mix = [i](int o, int v) { return roundHalfEven(((100 - i) * o + i * v) / 100.0); };
        // The old picture is the box as it showed, not the kept content of the sliding effects.
        return qRgb(mix(qRed(kStart), qRed(n)), mix(qGreen(kStart), qGreen(n)), mix(qBlue(kStart), qBlue(n)));
    };
    for (int k = 1; k <= 99; ++k) {
        ASSERT_FALSE(box.step());
        if (k == 1 || k == 50 || k == 99) {
            EXPECT_EQ(box.screen.pixel(40, 25), expect(k, 40, 25)) << "frame " << k;
            EXPECT_EQ(box.screen.pixel(40, 1), expect(k, 40, 1)) << "the outline fades in too, frame " << k;
            EXPECT_EQ(box.screen.pixel(0, 0), kStart) << "the corners keep the old picture";
        }
    }
    EXPECT_FALSE(box.step());
    EXPECT_EQ(box.screen, box.transition.finalPicture());
    EXPECT_TRUE(box.step());
}

TEST(TransitionSteps, ANewStartReplacesARunningTransition) {
    Box box(TransitionEffect::Dissolve, 120, 60);
    box.start();
    box.step();
    box.setUp.effect = TransitionEffect::None;
    box.setUp.content = solid(120, 60, qRgb(9, 9, 9));
    box.start();
    EXPECT_EQ(box.transition.effect(), TransitionEffect::None);
    box.step();
    EXPECT_EQ(box.screen.pixel(60, 30), qRgb(9, 9, 9));
}

} // namespace
} // namespace zv
