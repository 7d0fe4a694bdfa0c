#include "design/decorate_picture.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <gtest/gtest.h>

namespace zv {
namespace {

QImage solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(DecoratePicture, EachPixelTakesTheFaceRowBetweenTwoCompositeRows) {
    // Face pixel 0 is the transparent colour (it stands at (W3 div 10, H3 div 3)); pixel 1 is not.
    QImage face(2, 1, QImage::Format_RGB32);
    face.setPixel(0, 0, qRgb(30, 60, 120));
    face.setPixel(1, 0, qRgb(200, 100, 50));
    QImage backdrop(6, 3, QImage::Format_RGB32);
    const QRgb rows[3] = {qRgb(90, 0, 0), qRgb(0, 90, 0), qRgb(0, 0, 90)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            backdrop.setPixel(x, y, rows[y]);
    DecorateRequest r;
    r.width = 2;
    r.height = 1;
    r.style = 0;
    r.face = face;
    r.backdrop = backdrop;
    r.transparent = true;
    const QImage out = decoratePicture(r);
    ASSERT_EQ(out.size(), QSize(2, 1));
    // (3·90 + 3·30) / 9, (3·60) / 9, (3·120 + 3·90) / 9: rows 0 and 2 from the backdrop, row 1 the face.
    EXPECT_EQ(out.pixel(0, 0), qRgb(40, 20, 70));
    EXPECT_EQ(out.pixel(1, 0), qRgb(200, 100, 50));

    r.transparent = false; // no colour theme: the face is opaque
    EXPECT_EQ(decoratePicture(r).pixel(0, 0), qRgb(30, 60, 120));
}

TEST(DecoratePicture, ATiledBackdropRepeatsFromTheTopLeft) {
    // A tile of 2 × 3 with a red column and a blue one under a face of the transparent colour: result
    // pixel 1 takes threefold columns 3 to 5, which are tile columns 1, 0 and 1.
    QImage tile(2, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        tile.setPixel(0, y, qRgb(180, 0, 0));
        tile.setPixel(1, y, qRgb(0, 0, 180));
    }
    DecorateRequest r;
    r.width = 2;
    r.height = 1;
    r.face = solid(2, 1, qRgb(0, 0, 0));
    r.backdrop = tile;
    r.tiledBackdrop = true;
    r.transparent = true;
    const QImage out = decoratePicture(r);
    // Rows 0 and 2: two blue samples and one red each; row 1: the black face.
    EXPECT_EQ(out.pixel(1, 0), qRgb(2 * 180 / 9, 0, 4 * 180 / 9));
    EXPECT_EQ(out.pixel(0, 0), qRgb(4 * 180 / 9, 0, 2 * 180 / 9));
}

DecorateRequest framed(bool transparent) {
    DecorateRequest r;
    r.width = 60;
    r.height = 40;
    r.style = 3;
    r.pen = 4;
    r.penColour = {255, 255, 160};
    r.transparent = transparent;
    r.face = solid(60, 40, qRgb(100, 100, 100));
    r.backdrop = solid(180, 120, qRgb(0, 0, 200));
    return r;
}

TEST(DecoratePicture, AColourThemeWhitensTheInsideOfTheFrameAndLetsTheBackdropShowThrough) {
    const QImage themed = decoratePicture(framed(true));
    // Inside: two composite rows of backdrop, one face row of white.
    EXPECT_EQ(themed.pixel(30, 20), qRgb(85, 85, 218));
    // Left of the frame's left line the face keeps its own colour.
    EXPECT_EQ(themed.pixel(0, 20), qRgb(100, 100, 100));
    // The frame's line, 12 threefold pixels wide at x = 12, is pure pen colour in its middle.
    EXPECT_EQ(themed.pixel(4, 20), qRgb(255, 255, 160));

    const QImage plain = decoratePicture(framed(false));
    EXPECT_EQ(plain.pixel(30, 20), qRgb(100, 100, 100));
    EXPECT_EQ(plain.pixel(4, 20), qRgb(255, 255, 160));
}

TEST(DecoratePicture, ATextOverTheTransparentPixelKeepsTheInsideWhite) {
    DecorateRequest r = framed(true);
    r.drawTexts = [](QPainter& p, QImage& face3) {
        p.fillRect(face3.width() / 10 - 2, face3.height() / 3 - 2, 5, 5, QColor(0, 0, 128));
    };
    const QImage out = decoratePicture(r);
    EXPECT_EQ(out.pixel(30, 20), qRgb(255, 255, 255));
}

TEST(DecoratePicture, WavesWhitenTheSideThatHoldsTheCentre) {
    for (int style : {5, 6}) {
        DecorateRequest r = framed(true);
        r.style = style;
        r.height = 20;
        r.face = solid(60, 20, qRgb(100, 100, 100));
        const QImage out = decoratePicture(r);
        EXPECT_EQ(out.pixel(30, 10), qRgb(85, 85, 218)) << style;
        // Beyond the wave (the bottom row for 5, the top row for 6) the face stays as it is.
        EXPECT_EQ(out.pixel(30, style == 5 ? 19 : 0), qRgb(100, 100, 100)) << style;
    }
}

// A fill done a few pixels at a time fills what the fill at once fills: a winding corridor makes its
// stack hold many runs between the parts.
TEST(DecoratePicture, AFloodFillInPartsFillsWhatTheWholeFillFills) {
    const QRgb wall = qRgb(0, 0, 128);
    QImage maze(61, 41, QImage::Format_RGB32);
    maze.fill(qRgb(200, 190, 180));
    for (int x = 4; x < 61; x += 8)
        for (int y = 0; y < 41; ++y)
            if ((x / 8) % 2 == 0 ? y < 36 : y > 4)
                maze.setPixel(x, y, wall);
    for (int y = 0; y < 41; y += 5)
        maze.setPixel(30, y, wall); // specks the fill runs round
    QImage whole = maze.copy();
    floodFillToBorder(whole, 1, 1, wall, qRgb(255, 255, 255));
    for (const long long part : {1LL, 3LL, 50LL}) {
        QImage parts = maze.copy();
        FloodFill fill(parts, 1, 1, wall, qRgb(255, 255, 255));
        int runs = 0;
        while (!fill.run(part))
            ++runs;
        EXPECT_GT(runs, 0) << "in parts of " << part;
        EXPECT_EQ(parts, whole) << "in parts of " << part;
    }
    EXPECT_NE(whole, maze);
}

// A picture made a step at a time by its job is the one decoratePicture makes; a job taken before its
// last step finishes the work.
TEST(DecoratePicture, AJobMakesThePictureAStepAtATime) {
    DecorateRequest r;
    r.width = 400;
    r.height = 900; // more rows than one step composes
    r.style = 2;
    r.transparent = true;
    QImage face(40, 90, QImage::Format_RGB32);
    face.fill(qRgb(120, 130, 140));
    r.face = face;
    r.backdrop = QImage(1200, 2700, QImage::Format_RGB32);
    r.backdrop.fill(qRgb(10, 20, 30));
    r.drawTexts = [](QPainter& p, QImage&) {
        p.setPen(Qt::red);
        p.drawLine(100, 100, 1000, 2000);
    };
    const QImage once = decoratePicture(r);
    DecorateJob stepped(r);
    int steps = 1;
    while (!stepped.step())
        ++steps;
    EXPECT_GT(steps, 5);
    EXPECT_EQ(stepped.take(), once);
    DecorateJob early(r);
    early.step();
    EXPECT_EQ(early.take(), once);
}

// The waves of the strips are the line of the cosine, stroked as one polyline in a pen 3P wide with
// round ends and joins, whatever the width (the frame draws it in pieces).
TEST(DecoratePicture, AWaveIsTheWholeCosineLine) {
    for (const int style : {5, 6})
        for (const int w3 : {5760, 2400, 150}) {
            const int h3 = 129, p = 9;
            QImage framed(w3, h3, QImage::Format_RGB32);
            framed.fill(Qt::white);
            drawDecorationFrame(framed, style, p, Rgb{0, 0, 128});
            QImage expected(w3, h3, QImage::Format_RGB32);
            expected.fill(Qt::white);
            {
                QPainter painter(&expected);
                painter.setPen(QPen(QColor(0, 0, 128), p, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                const int y0 = style == 5 ? h3 - p - 1 : p - 1;
                QPolygon wave;
                wave << QPoint(0, y0);
                for (int x = 0; x <= w3; ++x)
                    wave << QPoint(x, static_cast<int>(std::nearbyint(3 * std::cos(0.05 * x) + y0)));
                painter.drawPolyline(wave);
            }
            EXPECT_EQ(framed, expected) << "style " << style << ", " << w3 << " wide";
        }
}

} // namespace
} // namespace zv
