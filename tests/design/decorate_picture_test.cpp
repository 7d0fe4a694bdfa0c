#include "design/decorate_picture.h"
#include "platform/font_map.h"
#include "screen/threefold.h"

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
    r.drawTexts = [](QPainter& p, QSize face3) {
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
    r.drawTexts = [](QPainter& p, QSize) {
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

// The picture made on one threefold working picture, as the composition describes it: the face stretched,
// the frame, the fill from the centre, the texts, the transparent colour read at (W3 div 10, H3 div 3),
// and each result pixel the nine samples of the composite.
QImage onePiece(const DecorateRequest& r) {
    const int W3 = 3 * r.width, H3 = 3 * r.height;
    QImage face = r.face.isNull() ? QImage(W3, H3, QImage::Format_RGB32) : stretchPlain(r.face, W3, H3);
    if (r.face.isNull())
        face.fill(Qt::white);
    const QRgb pen = qRgb(r.penColour.r, r.penColour.g, r.penColour.b);
    drawDecorationFrame(face, r.style, 3 * r.pen, r.penColour);
    if (r.transparent && r.style != 0)
        floodFillToBorder(face, W3 / 2, H3 / 2, pen, qRgb(255, 255, 255));
    if (r.drawTexts && ((r.style >= 1 && r.style <= 3) || r.style == 6)) {
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setBackgroundMode(Qt::TransparentMode);
        r.drawTexts(painter, face.size());
    }
    const QRgb key = face.pixel(W3 / 10, H3 / 3) | 0xff000000u;
    const QImage backdrop = r.backdrop.convertToFormat(QImage::Format_RGB32);
    const bool seeThrough = r.transparent && !backdrop.isNull();
    QImage out(r.width, r.height, QImage::Format_RGB32);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            int red = 0, green = 0, blue = 0;
            for (int k = 0; k < 3; ++k)
                for (int i = 3 * x; i < 3 * x + 3; ++i) {
                    const int row = 3 * y + k;
                    QRgb c = face.pixel(i, row);
                    if (k != 1 && seeThrough && (c | 0xff000000u) == key) {
                        const int bx = r.tiledBackdrop ? i % backdrop.width() : i;
                        const int by = r.tiledBackdrop ? row % backdrop.height() : row;
                        c = bx < backdrop.width() && by < backdrop.height() ? backdrop.pixel(bx, by)
                                                                            : qRgb(0, 0, 0);
                    }
                    red += qRed(c);
                    green += qGreen(c);
                    blue += qBlue(c);
                }
            out.setPixel(x, y, qRgb(red / 9, green / 9, blue / 9));
        }
    return out;
}

// A face with specks of the pen's colour and of white, which the frame's bits and the fill must keep
// apart from the rest, over a slope of colours.
QImage speckledFace(int w, int h, QRgb pen) {
    QImage face(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            face.setPixel(x, y,
                          (x * 7 + y * 13) % 23 == 0  ? qRgb(255, 255, 255)
                          : (x * 5 + y * 3) % 29 == 0 ? pen
                                                      : qRgb(40 + x % 200, 90 + y % 150, (x + y) % 256));
    return face;
}

// Texts of the kinds the start panel draws: cell-placed lines in a small font and in one too large for
// the glyph cache (drawn as outlines), a wide round-capped line, a keyed picture, and a block over the
// point that gives the transparent colour.
void panelLikeTexts(QPainter& p, QSize face3) {
    const int w = face3.width(), h = face3.height();
    p.setFont(mappedFont("Courier New", std::max(6, h / 12), true));
    p.setPen(QColor(0, 0, 128));
    for (int i = 0; i < 6; ++i)
        drawTextAt(p, w / 6, h / 10 + i * (h / 9), QString::fromUtf8("Тест %1 — перевірка").arg(i));
    p.setFont(mappedFont("Courier New", std::max(60, h / 4), true));
    p.setPen(QColor(0, 160, 255));
    drawTextAt(p, w / 8, h / 3, QString::fromUtf8("Заголовок"));
    p.setPen(QPen(QColor(250, 240, 120), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(w / 5, 14 * h / 25, 4 * w / 5, 14 * h / 25);
    QImage emblem(40, 30, QImage::Format_RGB32);
    emblem.fill(qRgb(10, 200, 10));
    for (int i = 0; i < 30; ++i)
        emblem.setPixel(i, i, qRgb(200, 20, 20));
    emblem.setPixel(0, 29, qRgb(1, 2, 3)); // the key: left out where it stands
    drawKeyedPicture(p, w / 2 - 20, 5 * h / 8, emblem);
    p.fillRect(w / 10 - 1, h / 3 - 1, 3, 3, QColor(90, 0, 90));
}

// However the face is cut into bands, the picture is the one the whole threefold face gives: every
// frame style, opaque and see-through, over a backdrop and a tiled one, with and without texts.
TEST(DecoratePicture, BandsMakeThePictureTheWholeFaceMakes) {
    const Rgb penColour{255, 255, 160};
    const QRgb pen = qRgb(255, 255, 160);
    QImage backdrop(183, 111, QImage::Format_RGB32);
    for (int y = 0; y < 111; ++y)
        for (int x = 0; x < 183; ++x)
            backdrop.setPixel(x, y, qRgb((x * 3) % 256, (y * 5) % 256, 200));
    QImage tile = backdrop.copy(0, 0, 17, 13);
    int differing = 0;
    for (int style = 0; style <= 6; ++style)
        for (const bool transparent : {false, true})
            for (const bool tiled : {false, true})
                for (const bool texts : {false, true}) {
                    DecorateRequest r;
                    r.width = 61;
                    r.height = 37;
                    r.style = style;
                    r.pen = 4;
                    r.penColour = penColour;
                    r.transparent = transparent;
                    r.face = speckledFace(61, 37, pen);
                    r.backdrop = tiled ? tile : backdrop;
                    r.tiledBackdrop = tiled;
                    if (texts)
                        r.drawTexts = panelLikeTexts;
                    const QImage whole = onePiece(r);
                    if (whole != onePiece([&] {
                            DecorateRequest plain = r;
                            plain.drawTexts = nullptr;
                            plain.style = 0;
                            return plain;
                        }()))
                        ++differing;
                    for (const int band : {1, 2, 7, 37}) {
                        DecorateJob job(r, band);
                        EXPECT_EQ(job.take(), whole)
                            << "style " << style << (transparent ? ", see-through" : "")
                            << (tiled ? ", tiled" : "") << (texts ? ", texts" : "") << ", bands of " << band;
                    }
                }
    // The frames, fills and texts show: the cases compare pictures that differ from a plain face.
    EXPECT_GT(differing, 40);
}

// A full screen's start panel (1870 × 530, its texts drawn as outlines at the threefold size) made in the
// job's own bands is the whole face's picture.
TEST(DecoratePicture, AFullScreenPanelInBandsIsTheWholeFacesPicture) {
    for (const int style : {1, 6}) {
        DecorateRequest r;
        r.width = 1870;
        r.height = 530;
        r.style = style;
        r.pen = 4;
        r.penColour = {255, 255, 160};
        r.transparent = true;
        r.face = speckledFace(1870, 530, qRgb(255, 255, 160));
        r.backdrop = r.face.copy(0, 0, 477, 480);
        r.tiledBackdrop = true;
        r.drawTexts = panelLikeTexts;
        int steps = 0;
        DecorateJob job(r);
        while (!job.step())
            ++steps;
        EXPECT_GT(steps, 20) << style;
        EXPECT_EQ(job.take(), onePiece(r)) << "style " << style;
    }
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
