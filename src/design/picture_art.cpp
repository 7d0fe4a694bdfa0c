/*
 * Draws the seven decoration pictures in code, from fixed coordinates and a hash-based noise, so
 * no image files are read. drawLibraryPicture picks one of the picture functions; each makes a
 * fresh image, paints it and returns it, and no state passes from one call to the next. Repeating
 * surfaces are set pixel by pixel through fillPixels and the noise functions, while buttons,
 * emblem, title elements and scenes are antialiased QPainter shapes built by small helpers. The
 * places used here have to agree with the rectangles of pieceSpec and titleElement in
 * picture_library.cpp, because the pieces are cut out by those numbers.
 */
#include "design/picture_art.h"

#include "design/picture_library.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace zv {

namespace {

constexpr double kPi = std::numbers::pi;

// The neutral ground of the pictures outside their pieces, close to the window's control colours.
const QColor kGround(212, 208, 200);

// A fixed pseudo-random value 0..1 of a point, so the pictures are the same in every run.
double hashNoise(int x, int y, int salt) {
    // Unsigned arithmetic wraps on overflow by definition, so the products may exceed 32 bits and
    // negative inputs are allowed too. Signed multiplication here would be undefined behaviour.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    // The shifts bring high bits down into the low ones; this matters because only the low 16 bits
    // are returned.
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Dividing by 65535 makes both ends reachable: 0 gives 0.0 and 0xffff gives exactly 1.0.
    return (h & 0xffff) / 65535.0;
}

// A library picture before its pieces are drawn.
QImage blankPicture() {
    // Format_RGB32 is what lets cutPiece and sharedPiece take their short path on these pictures.
    QImage img(kLibraryPictureWidth, kLibraryPictureHeight, QImage::Format_RGB32);
    img.fill(kGround);
    return img;
}

// Limits a colour value to 0..255 and drops the fraction, so 240.9 becomes 240 and 259 becomes
// 255. The tile formulas rely on this where their sums run over.
int clampChannel(double v) {
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

// Fills a rectangle pixel by pixel; f gets the coordinates inside the rectangle.
void fillPixels(QImage& image, const QRect& r, const std::function<QRgb(int, int)>& f) {
    // Points outside the image are skipped before setPixel is called. The key face needs this: it
    // starts at y = 86 and is 75 high, so its last row would be y = 160, one below the picture.
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (image.rect().contains(r.left() + x, r.top() + y))
                image.setPixel(r.left() + x, r.top() + y, f(x, y));
}

// Smooth noise that repeats every `period` pixels in x and y (for tiles without seams).
double periodicNoise(int x, int y, int periodX, int periodY, int cell, int salt) {
    // The period is divided into whole cells, so `cell` is only the approximate cell size: a
    // period of 65 with cell 17 gives 3 cells of about 21.7 pixels. `cell` must not be larger than
    // either period, because cx or cy would become 0 and `at` takes remainders by them.
    const int cx = periodX / cell, cy = periodY / cell;
    const double fx = static_cast<double>(x) * cx / periodX, fy = static_cast<double>(y) * cy / periodY;
    // Truncation equals rounding down only for coordinates from 0 upwards, which is what
    // fillPixels passes.
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const double tx = fx - x0, ty = fy - y0;
    // Wrapping the grid index makes the tile seamless. With periodX 85 and cell 17, x = 84 lies in
    // cell 4, whose right neighbour 5 wraps to 0, the same value that the next copy of the tile
    // starts with.
    const auto at = [&](int i, int j) { return hashNoise(((i % cx) + cx) % cx, ((j % cy) + cy) % cy, salt); };
    // Smoothstep weights have zero slope at both ends, so the cell borders do not show as creases;
    // tx = 0.25 gives sx = 0.15625.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = at(x0, y0) * (1 - sx) + at(x0 + 1, y0) * sx;
    const double bottom = at(x0, y0 + 1) * (1 - sx) + at(x0 + 1, y0 + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

QPainterPath roundedBox(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A rounded button with a vertical gradient, a dark rim and a soft highlight on its upper half.
void drawButton(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& rim,
                bool pressed) {
    // The saved state gives the caller its own pen and brush back. The rim is 2 wide and centred
    // on the edge of r, so the button covers one pixel more than r on each side, and r has to lie
    // that far inside its piece.
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Swapping the two colours reverses the light, which makes the pressed face look sunken.
    g.setColorAt(0, pressed ? bottom : top);
    g.setColorAt(1, pressed ? top : bottom);
    p.setPen(QPen(rim, 2));
    p.setBrush(g);
    p.drawPath(roundedBox(r, 14));
    if (!pressed) {
        QLinearGradient shine(r.topLeft(), QPointF(r.left(), r.center().y()));
        shine.setColorAt(0, QColor(255, 255, 255, 170));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        // The highlight ends at the middle of the button, just where its gradient reaches full
        // transparency, so it has no visible lower edge. For r from y = 2 to 76 it runs from y = 6
        // to 39.
        p.drawPath(roundedBox(r.adjusted(6, 4, -6, -r.height() / 2), 9));
    } else {
        p.setPen(QPen(QColor(0, 0, 0, 70), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedBox(r.adjusted(3, 3, -2, -2), 12));
    }
    p.restore();
}

// The letters "OK" drawn as strokes, so that no font is needed.
void drawOkGlyph(QPainter& p, const QPointF& c, const QColor& colour, const QColor& shadow) {
    // All offsets count from the point between the two letters. The lower leg of the K starts at
    // (13, -3), next to the upper arm, which passes about y = -3.4 at that x, so the round caps
    // join them.
    const auto strokes = [&](const QPointF& o, const QColor& col) {
        p.setPen(QPen(col, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(o.x() - 30, o.y() - 15, 24, 30));
        p.drawLine(QPointF(o.x() + 6, o.y() - 15), QPointF(o.x() + 6, o.y() + 15));
        p.drawLine(QPointF(o.x() + 26, o.y() - 15), QPointF(o.x() + 8, o.y() + 1));
        p.drawLine(QPointF(o.x() + 13, o.y() - 3), QPointF(o.x() + 27, o.y() + 15));
    };
    p.save();
    // The shadow goes first, two pixels right and down, so that the letters proper cover most of
    // it.
    strokes(c + QPointF(2, 2), shadow);
    strokes(c, colour);
    p.restore();
}

// Two chevrons pointing right: "go on to the next task".
void drawSkipGlyph(QPainter& p, const QPointF& c, const QColor& colour) {
    p.save();
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The two offsets put the chevrons at x = -13 to -4 and -1 to 8 around c. A polyline is
    // neither closed nor filled, so the current brush does not matter.
    for (double dx : {-9.0, 3.0}) {
        const QPointF pts[3] = {c + QPointF(dx - 4, -8), c + QPointF(dx + 5, 0), c + QPointF(dx - 4, 8)};
        p.drawPolyline(pts, 3);
    }
    p.restore();
}

void skyGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    // Both ends of the gradient have the same x, so the colour changes only from top to bottom.
    // fillRect takes the gradient directly and leaves the painter's pen and brush as they were.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void drawSun(QPainter& p, const QPointF& c, double radius) {
    // The glow reaches 1.8 times the radius, 23.4 for a radius of 13. From half way out the colour
    // stays the same and only the opacity falls to 0, and the solid disc is laid over the middle.
    // The painter's state is not saved, so callers set pen and brush again afterwards.
    QRadialGradient g(c, radius * 1.8);
    g.setColorAt(0, QColor(255, 250, 200));
    g.setColorAt(0.5, QColor(255, 220, 90));
    g.setColorAt(1, QColor(255, 220, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius * 1.8, radius * 1.8);
    p.setBrush(QColor(255, 214, 60));
    p.drawEllipse(c, radius, radius);
}

void drawFlower(QPainter& p, const QPointF& c, double r, const QColor& petal, const QColor& heart) {
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        // The petals stand 72 degrees apart with their centres at distance r and a radius of 0.8
        // r, so the flower reaches 1.8 r from c. The pen is left switched off on return.
        const double a = i * 2 * kPi / 5;
        p.drawEllipse(c + QPointF(std::cos(a) * r, std::sin(a) * r), r * 0.8, r * 0.8);
    }
    p.setBrush(heart);
    p.drawEllipse(c, r * 0.6, r * 0.6);
}

// Picture 0: the active and pressed OK faces and the two tiles.
QImage picture0() {
    QImage img = blankPicture();
    // "Пергамент": warm paper with soft blotches and fine fibres; repeats every 85 × 65 pixels.
    fillPixels(img, {131, 95, 85, 65}, [](int x, int y) {
        const double blotch =
            periodicNoise(x, y, 85, 65, 17, 1) * 0.7 + periodicNoise(x, y, 85, 65, 5, 2) * 0.3;
        // The wave makes whole numbers of turns over the tile, 3 across and 2 down, so the fibres
        // meet at the seams; a fractional number would break them there.
        const double fibre = 0.5 + 0.5 * std::sin(2 * kPi * (x * 3.0 / 85 + y * 2.0 / 65));
        const double grain = hashNoise(x % 85, y % 65, 3);
        // All three parts lie in 0..1, so v runs up to 33. Red can then reach 226 + 33 = 259,
        // which clampChannel cuts to 255; green and blue stay below the limit.
        const double v = blotch * 22 + fibre * 5 + grain * 6;
        return qRgb(clampChannel(226 + v), clampChannel(210 + v * 0.9), clampChannel(166 + v * 0.6));
    });
    // "Накат": the rolled wall ornament, a soft lattice of diamonds with a flower dot in every cell;
    // repeats every 80 × 65 pixels.
    fillPixels(img, {218, 95, 80, 65}, [](int x, int y) {
        // The ornament repeats every 40 × 32.5 pixels. The tile height is 65 because two repeats
        // are needed to reach a whole number of pixels.
        const double u = 2 * kPi * x / 40.0, v = 2 * kPi * y / 32.5;
        // The product is 0 along two crossing sets of slanted lines and 1 in the middle of the
        // diamonds between them, as at x = 20, y = 0.
        const double lattice = std::abs(std::sin(u / 2 + v / 2)) * std::abs(std::sin(u / 2 - v / 2));
        // Negative products have to be cut to 0 before the power: an even power would turn the -1
        // at x = 20, y = 0 into an extra dot. The sixth power narrows the peaks, as 0.5 becomes
        // about 0.016.
        const double dots = std::pow(std::max(0.0, std::cos(u) * std::cos(v)), 6);
        const double grain = periodicNoise(x, y, 80, 65, 5, 4);
        const double t = 1 - lattice;
        // A dot takes much more from red than from blue and so looks bluish: at x = 0, y = 0,
        // lattice is 0 and dots is 1, giving 166, 186, 212 before the grain.
        return qRgb(clampChannel(206 + 30 * lattice - 40 * dots + grain * 8),
                    clampChannel(214 + 26 * lattice - 28 * dots + grain * 8),
                    clampChannel(228 + 20 * lattice - 6 * dots + grain * 6 - 10 * t));
    });
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawButton(p, QRectF(2, 2, 96, 74), QColor(150, 235, 140), QColor(20, 140, 50), QColor(10, 80, 30),
               false);
    drawOkGlyph(p, QPointF(50, 40), Qt::white, QColor(10, 70, 20));
    drawButton(p, QRectF(2, 82, 96, 74), QColor(110, 200, 110), QColor(15, 110, 40), QColor(10, 70, 25),
               true);
    // Relative to its button this glyph sits two pixels further right and down than on the active
    // face, so the label moves with the press.
    drawOkGlyph(p, QPointF(52, 122), QColor(230, 255, 230), QColor(10, 60, 20));
    return img;
}

// Picture 1: the three looks of the skip button and the spring meadow.
QImage picture1() {
    QImage img = blankPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // With its rim the button covers 90 to 145 by 0 to 32 and a little antialiasing-free border
    // pixel row, filling the 55 × 33 piece; the next two follow at steps of 34.
    drawButton(p, QRectF(91, 1, 53, 31), QColor(150, 200, 255), QColor(30, 80, 190), QColor(20, 40, 120),
               false);
    drawSkipGlyph(p, QPointF(118, 17), Qt::white);
    drawButton(p, QRectF(91, 35, 53, 31), QColor(255, 240, 150), QColor(240, 150, 20), QColor(150, 80, 10),
               false);
    drawSkipGlyph(p, QPointF(118, 51), QColor(110, 50, 0));
    drawButton(p, QRectF(91, 69, 53, 31), QColor(200, 200, 200), QColor(130, 130, 130), QColor(80, 80, 80),
               true);
    // The glyph is one pixel further right and down than in the other two looks, to match the
    // pressed button.
    drawSkipGlyph(p, QPointF(119, 86), QColor(235, 235, 235));

    // "Весна": a spring meadow under a morning sun.
    const QRectF meadow(147, 1, 173, 130);
    p.save();
    // The clip keeps the scene inside its own piece. The lowest flower stems need it: they can end
    // at y = 133, while the meadow stops at 131.
    p.setClipRect(meadow);
    skyGradient(p, meadow, QColor(150, 210, 255), QColor(230, 245, 255));
    drawSun(p, QPointF(280, 28), 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    for (const QPointF& c : {QPointF(180, 30), QPointF(192, 26), QPointF(204, 31)})
        p.drawEllipse(c, 12, 8);
    // The outline is left open, since filling joins the last point to the first, and with the pen
    // off no edge is drawn. The nearer slope is painted later, so it covers the foot of this one.
    QPainterPath hill;
    hill.moveTo(147, 95);
    hill.cubicTo(190, 70, 240, 80, 320, 88);
    hill.lineTo(320, 131);
    hill.lineTo(147, 131);
    p.setBrush(QColor(120, 200, 90));
    p.drawPath(hill);
    QPainterPath front;
    front.moveTo(147, 112);
    front.cubicTo(200, 100, 260, 118, 320, 104);
    front.lineTo(320, 131);
    front.lineTo(147, 131);
    p.setBrush(QColor(80, 170, 70));
    p.drawPath(front);
    const QColor petals[] = {QColor(255, 160, 200), QColor(255, 255, 140), QColor(200, 170, 255),
                             QColor(255, 255, 255)};
    for (int i = 0; i < 14; ++i) {
        // The second argument of hashNoise keeps x and y independent of each other; the same value
        // for both would line the flowers up on a diagonal. The results lie in 155..313 and
        // 100..126.
        const double x = 155 + hashNoise(i, 1, 7) * 158, y = 100 + hashNoise(i, 2, 7) * 26;
        // The pen has to be set in every pass, because drawFlower switches it off and the next
        // stem would not be drawn.
        p.setPen(QPen(QColor(40, 120, 40), 1.5));
        p.drawLine(QPointF(x, y), QPointF(x, y + 7));
        drawFlower(p, QPointF(x, y), 2.6, petals[i % 4], QColor(255, 200, 40));
    }
    p.restore();
    return img;
}

// Picture 2: the emblem, the inactive OK face and the key face.
QImage picture2() {
    QImage img = blankPicture();
    // The emblem lies on white, which its users leave out (the bottom-left pixel gives the colour).
    QPainter p(&img);
    // The white field is exactly the emblem's piece. Leaves reach no further left than about x =
    // 8, so the bottom-left pixel, which supplies the left-out colour, stays white.
    p.fillRect(0, 0, 159, 150, Qt::white);
    // The key face: a cool, softly mottled surface that repeats every 40 pixels, as the keyboard tiles
    // its top-left 40 × 40.
    fillPixels(img, {160, 86, 75, 75}, [](int x, int y) {
        // Both cell sizes divide 40, giving 5 and 10 whole cells, and the weights add up to 1, so
        // n stays in 0..1 and the brightest colour is 244, 246, 255.
        const double n = periodicNoise(x, y, 40, 40, 8, 11) * 0.7 + periodicNoise(x, y, 40, 40, 4, 12) * 0.3;
        return qRgb(clampChannel(214 + n * 30), clampChannel(220 + n * 26), clampChannel(240 + n * 15));
    });
    p.setRenderHint(QPainter::Antialiasing);
    // Emblem: a shield with an open book and a rising star, between two laurel branches.
    const QPointF c(79.5, 75);
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        for (int i = 0; i < 9; ++i) {
            // With y pointing down, pi / 2 is the lowest point of the circle. Each branch starts
            // 0.55 radians away from it and climbs to 2.15 radians; side 1 runs up the left. Its
            // first leaf has a = 2.12 and lies near (47, 126).
            const double a = kPi / 2 + side * (0.55 + i * 0.2);
            const QPointF at = c + QPointF(std::cos(a) * 62, std::sin(a) * 60);
            p.save();
            // Moving first and turning second rotates the leaf about its own centre; in the other
            // order it would swing around the picture's origin. The quarter turn lays its long
            // axis along the branch.
            p.translate(at);
            p.rotate(a * 180 / kPi + 90 * side);
            p.setBrush(i % 2 ? QColor(60, 150, 70) : QColor(90, 180, 90));
            p.drawEllipse(QPointF(0, 0), 9, 4);
            p.restore();
        }
    }
    QPainterPath shield;
    shield.moveTo(c.x() - 42, c.y() - 52);
    shield.lineTo(c.x() + 42, c.y() - 52);
    // The two curves mirror each other about c.x() and meet in the point at the bottom; the second
    // one ends where the outline began.
    shield.cubicTo(c.x() + 44, c.y() + 5, c.x() + 30, c.y() + 35, c.x(), c.y() + 56);
    shield.cubicTo(c.x() - 30, c.y() + 35, c.x() - 44, c.y() + 5, c.x() - 42, c.y() - 52);
    QLinearGradient blue(c.x(), c.y() - 52, c.x(), c.y() + 56);
    blue.setColorAt(0, QColor(60, 130, 230));
    blue.setColorAt(1, QColor(20, 50, 140));
    p.setPen(QPen(QColor(230, 180, 40), 4));
    p.setBrush(blue);
    p.drawPath(shield);
    // Star.
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners stand 36 degrees apart, starting straight up, with outer radius 17 and inner
        // radius 7 in turn. The -22 lifts the centre into the upper part of the shield.
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? 7 : 17;
        star << c + QPointF(std::cos(a) * r, -22 + std::sin(a) * r);
    }
    p.setPen(QPen(QColor(200, 140, 20), 1.5));
    p.setBrush(QColor(255, 220, 60));
    p.drawPolygon(star);
    // Book.
    p.setPen(QPen(QColor(60, 60, 90), 2));
    p.setBrush(QColor(250, 250, 240));
    for (int side : {-1, 1}) {
        // Multiplying the x offsets by side mirrors the page, and both pages share the spine at
        // c.x().
        QPainterPath page;
        page.moveTo(c.x(), c.y() + 6);
        page.cubicTo(c.x() + side * 12, c.y() - 2, c.x() + side * 24, c.y() - 2, c.x() + side * 30,
                     c.y() + 2);
        page.lineTo(c.x() + side * 30, c.y() + 30);
        page.cubicTo(c.x() + side * 24, c.y() + 26, c.x() + side * 12, c.y() + 26, c.x(), c.y() + 34);
        page.closeSubpath();
        p.drawPath(page);
        p.setPen(QPen(QColor(140, 140, 170), 1));
        for (int l = 0; l < 4; ++l) {
            const double y = c.y() + 10 + l * 5.5;
            p.drawLine(QPointF(c.x() + side * 5, y), QPointF(c.x() + side * 25, y - 2));
        }
        // The text lines changed the pen, so the outline pen is put back for the second page.
        p.setPen(QPen(QColor(60, 60, 90), 2));
    }
    // Inactive OK face: the same button, greyed out.
    drawButton(p, QRectF(162, 2, 96, 74), QColor(235, 235, 235), QColor(160, 160, 160), QColor(110, 110, 110),
               false);
    // Here the shadow is lighter than the letters, which makes them look engraved rather than
    // raised.
    drawOkGlyph(p, QPointF(210, 40), QColor(180, 180, 180), QColor(245, 245, 245));
    return img;
}

// Picture 3: the six title elements in two rows of 32 × 48 on white (white is left out when drawn).
QImage picture3() {
    QImage img(kLibraryPictureWidth, kLibraryPictureHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws element j in the 32 × 48 cell whose corner is (41 * j, top). The 26 × 40 box r leaves
    // a margin of 3 at the sides and 4 above and below, which keeps the cell's corner pixels
    // white. For QRectF, bottom() is top plus height, without the minus one of QRect.
    const auto element = [&](int j, int top, const QColor& main, const QColor& accent) {
        const QRectF r(41 * j + 3, top + 4, 26, 40);
        const QPointF c = r.center();
        p.save();
        p.setPen(QPen(main.darker(170), 1.5));
        p.setBrush(main);
        switch (j) {
        case 0: // book
            p.drawRect(QRectF(r.left() + 1, r.top() + 6, 24, 30));
            p.setBrush(accent);
            p.drawRect(QRectF(r.left() + 5, r.top() + 12, 16, 6));
            break;
        case 1: { // pencil
            QPolygonF body;
            body << QPointF(c.x() - 5, r.top() + 2) << QPointF(c.x() + 5, r.top() + 2)
                 << QPointF(c.x() + 5, r.bottom() - 10) << QPointF(c.x(), r.bottom() - 1)
                 << QPointF(c.x() - 5, r.bottom() - 10);
            p.drawPolygon(body);
            p.setBrush(accent);
            p.drawRect(QRectF(c.x() - 5, r.top() + 2, 10, 6));
            break;
        }
        case 2: // globe
            p.drawEllipse(c, 12, 12);
            // The brush is switched off so that the meridian ellipse is only an outline and does
            // not paint over the globe.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(accent, 1.5));
            p.drawEllipse(c, 5, 12);
            p.drawLine(QPointF(c.x() - 12, c.y()), QPointF(c.x() + 12, c.y()));
            p.setPen(QPen(main.darker(170), 2));
            p.drawLine(QPointF(c.x(), c.y() + 13), QPointF(c.x(), r.bottom() - 2));
            p.drawLine(QPointF(c.x() - 8, r.bottom() - 2), QPointF(c.x() + 8, r.bottom() - 2));
            break;
        case 3: { // star
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double a = -kPi / 2 + i * kPi / 5;
                // This shape has no accent, so in the second row it is gold all over.
                star << c + QPointF(std::cos(a) * (i % 2 ? 6 : 13), std::sin(a) * (i % 2 ? 6 : 13));
            }
            p.drawPolygon(star);
            break;
        }
        case 4: { // flask
            QPainterPath flask;
            flask.moveTo(c.x() - 4, r.top() + 3);
            flask.lineTo(c.x() + 4, r.top() + 3);
            flask.lineTo(c.x() + 4, r.top() + 15);
            flask.lineTo(c.x() + 12, r.bottom() - 3);
            flask.lineTo(c.x() - 12, r.bottom() - 3);
            flask.lineTo(c.x() - 4, r.top() + 15);
            flask.closeSubpath();
            // The glass has a fixed pale fill, so `main` shows only in the outline and the liquid
            // carries the accent.
            p.setBrush(QColor(240, 250, 255));
            p.drawPath(flask);
            p.setBrush(accent);
            QPainterPath liquid;
            // At this height the glass is about 8.7 wide on each side of the middle, so a half
            // width of 8 keeps the liquid's surface inside it.
            liquid.moveTo(c.x() - 8, r.bottom() - 12);
            liquid.lineTo(c.x() + 8, r.bottom() - 12);
            liquid.lineTo(c.x() + 12, r.bottom() - 3);
            liquid.lineTo(c.x() - 12, r.bottom() - 3);
            liquid.closeSubpath();
            p.drawPath(liquid);
            break;
        }
        default: // bell
            // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
            // ellipse. Its flat side lies one pixel below the top of the rectangle, so dome and
            // body join without a gap.
            p.drawChord(QRectF(c.x() - 11, r.top() + 6, 22, 34), 0, 180 * 16);
            p.drawRect(QRectF(c.x() - 11, r.top() + 22, 22, 10));
            p.setBrush(accent);
            p.drawEllipse(QPointF(c.x(), r.bottom() - 4), 3.5, 3.5);
            break;
        }
        p.restore();
    };
    const QColor bright[6] = {QColor(220, 60, 60),  QColor(250, 200, 40), QColor(60, 140, 230),
                              QColor(250, 210, 40), QColor(120, 200, 90), QColor(200, 120, 240)};
    // The rows share shapes and differ in colouring: bright bodies with a cream accent above, gold
    // bodies with the bright colour as accent below. The tops 10 and 68 are the ones titleElement
    // cuts at.
    for (int j = 0; j < 6; ++j) {
        element(j, 10, bright[j], QColor(255, 250, 220));
        element(j, 68, QColor(230, 180, 50), bright[j]);
    }
    return img;
}

// Picture 4: the sea with slate cliffs ("Морська", "Сланець") and the pink roses ("Рожева").
QImage picture4() {
    QImage img = blankPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sea(0, 0, 157, 160);
    p.save();
    p.setClipRect(sea);
    skyGradient(p, sea, QColor(120, 180, 250), QColor(220, 240, 255));
    drawSun(p, QPointF(40, 35), 12);
    // Slate cliff: layered grey-blue strata on the right.
    for (int layer = 0; layer < 8; ++layer) {
        QPainterPath stratum;
        // Strata begin 10 apart but are at least 12 high, so each covers the lower edge of the one
        // before and no sky shows between them.
        const double top = 40 + layer * 10;
        stratum.moveTo(95 - layer * 2, top);
        stratum.lineTo(157, top - 6);
        stratum.lineTo(157, top + 12);
        stratum.lineTo(92 - layer * 3, top + 12);
        stratum.closeSubpath();
        p.setPen(QPen(QColor(50, 60, 80), 1));
        // The remainders by 3 and by 2 give shades that repeat only after six layers.
        p.setBrush(QColor(90 + (layer % 3) * 18, 100 + (layer % 3) * 18, 125 + (layer % 2) * 20));
        p.drawPath(stratum);
    }
    // Waves.
    for (int band = 0; band < 6; ++band) {
        QPainterPath wave;
        // Each band is filled down to y = 160, so the order from top to bottom matters: drawn the
        // other way round, the upper bands would hide the lower ones. The first bands also cover
        // the foot of the cliff.
        const double top = 100 + band * 10;
        wave.moveTo(0, top);
        for (int x = 0; x <= 157; x += 4)
            wave.lineTo(x, top + 3 * std::sin(x / 9.0 + band));
        // Going down to the bottom edge and back closes the wave into an area that can be filled.
        wave.lineTo(157, 160);
        wave.lineTo(0, 160);
        wave.closeSubpath();
        p.setPen(QPen(QColor(230, 245, 255), 1.2));
        p.setBrush(QColor(20 + band * 8, 90 + band * 12, 180 + band * 8));
        p.drawPath(wave);
    }
    p.setPen(QPen(QColor(40, 40, 60), 2));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& g : {QPointF(70, 30), QPointF(85, 45)}) {
        // Two upper half-ellipses meeting at g form the pair of wings.
        p.drawArc(QRectF(g.x() - 8, g.y(), 8, 6), 0, 180 * 16);
        p.drawArc(QRectF(g.x(), g.y(), 8, 6), 0, 180 * 16);
    }
    p.restore();

    const QRectF roses(181, 0, 139, 140);
    p.save();
    // Leaves can reach from x = 175 to 326, beyond both sides of this piece, so they have to be
    // clipped.
    p.setClipRect(roses);
    skyGradient(p, roses, QColor(255, 225, 240), QColor(245, 180, 215));
    for (int i = 0; i < 7; ++i) {
        const QPointF c(195 + hashNoise(i, 3, 5) * 110, 15 + hashNoise(i, 4, 5) * 110);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 160, 90));
        p.drawEllipse(c + QPointF(12, 8), 9, 4);
        p.drawEllipse(c + QPointF(-12, 9), 8, 4);
        // The largest ring goes first, because each smaller one is painted on top; counting
        // upwards would leave only the outermost visible. Ring 3 is 13.6 wide from the centre and
        // pale, ring 0 is 4 and the deepest pink.
        for (int ring = 3; ring >= 0; --ring) {
            p.setPen(QPen(QColor(170, 40, 100), 1));
            p.setBrush(QColor(255 - ring * 8, 120 + ring * 25, 170 + ring * 15));
            p.drawEllipse(c, 4 + ring * 3.2, 3.5 + ring * 3);
        }
    }
    p.restore();
    return img;
}

// Picture 5: the rain ("Дощ") and the fir tree ("Ялиця").
QImage picture5() {
    QImage img = blankPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rain(0, 0, 160, 160);
    p.save();
    p.setClipRect(rain);
    skyGradient(p, rain, QColor(140, 160, 175), QColor(200, 205, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 120, 135));
    for (const QPointF& c :
         {QPointF(50, 40), QPointF(80, 32), QPointF(110, 42), QPointF(70, 50), QPointF(100, 52)})
        p.drawEllipse(c, 26, 17);
    p.setPen(QPen(QColor(60, 90, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 40; ++i) {
        // Drops start at y = 68 or lower, about where the lowest clouds end at 69, so they seem to
        // fall out of them.
        const double x = 20 + hashNoise(i, 5, 9) * 125, y = 68 + hashNoise(i, 6, 9) * 70;
        p.drawLine(QPointF(x, y), QPointF(x - 3, y + 9));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(80, 110, 160), 1.2));
    for (const QPointF& c : {QPointF(40, 150), QPointF(110, 146)}) {
        p.drawEllipse(c, 14, 4);
        p.drawEllipse(c, 7, 2);
    }
    p.restore();

    const QRectF fir(161, 0, 159, 160);
    p.save();
    // The snow mound below starts at x = 140, inside the rain picture; without this clip it would
    // paint over that scene's lower right corner.
    p.setClipRect(fir);
    skyGradient(p, fir, QColor(170, 210, 240), QColor(235, 245, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 252, 255));
    p.drawEllipse(QRectF(140, 125, 200, 70));
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(235, 128, 10, 18));
    for (int tier = 0; tier < 4; ++tier) {
        // Tops are 24 apart and each tier is 42 high, so neighbours overlap by 18, with the lower
        // and wider tier in front. The last one ends at y = 132 and hides the top of the trunk,
        // which is why the trunk is drawn first.
        const double top = 18 + tier * 24, half = 20 + tier * 11;
        QPolygonF t;
        t << QPointF(240, top) << QPointF(240 + half, top + 42) << QPointF(240 - half, top + 42);
        p.setBrush(QColor(20 + tier * 6, 110 + tier * 8, 50 + tier * 4));
        p.setPen(QPen(QColor(10, 70, 30), 1.5));
        p.drawPolygon(t);
        // The snow is drawn without an outline. This also leaves the pen off for the flakes after
        // the loop, while the next tier sets its own.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(240 - half * 0.6, top + 40), 6, 2.5);
        p.drawEllipse(QPointF(240 + half * 0.5, top + 40), 5, 2);
    }
    p.setBrush(QColor(255, 255, 255));
    for (int i = 0; i < 25; ++i)
        p.drawEllipse(QPointF(165 + hashNoise(i, 7, 2) * 150, 5 + hashNoise(i, 8, 2) * 120), 1.6, 1.6);
    p.restore();
    return img;
}

// Picture 6: pumpkins in autumn ("Гарбуз").
QImage picture6() {
    QImage img = blankPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF scene(0, 0, 318, 160);
    // No save is needed, as the clip lasts as long as the painter and everything here belongs to
    // one scene. The two columns right of x = 318 keep the ground colour.
    p.setClipRect(scene);
    skyGradient(p, scene, QColor(255, 235, 170), QColor(245, 170, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 100, 50));
    p.drawRect(QRectF(0, 125, 318, 35));
    const auto leaf = [&](const QPointF& c, double angle, const QColor& colour) {
        p.save();
        p.translate(c);
        p.rotate(angle);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0, 0), 10, 5);
        p.restore();
    };
    for (int i = 0; i < 16; ++i)
        leaf(QPointF(hashNoise(i, 1, 3) * 318, hashNoise(i, 2, 3) * 90), hashNoise(i, 3, 3) * 180,
             i % 2 ? QColor(210, 90, 30) : QColor(230, 170, 40));
    const auto pumpkin = [&](const QPointF& c, double w, double h) {
        p.setPen(QPen(QColor(60, 110, 30), 4, Qt::SolidLine, Qt::RoundCap));
        // The stem starts 4 below the top of the body, so the ribs drawn next cover its lower end.
        p.drawLine(c + QPointF(0, -h / 2 + 4), c + QPointF(4, -h / 2 - 8));
        // Outer ribs first, so that the middle one lies in front.
        for (int rib : {0, 4, 1, 3, 2}) {
            // For w = 110 the rib centres lie at -40, -20, 0, 20 and 40 from the middle. The half
            // widths are 30.6 for the middle rib and 26.2 for the others, so neighbours overlap
            // well.
            const double offset = (rib - 2) * w / 5.5;
            const double rw = w / (rib == 2 ? 3.6 : 4.2);
            QRadialGradient g(c + QPointF(offset - rw / 3, -h / 5), h);
            g.setColorAt(0, QColor(255, 170, 50));
            g.setColorAt(1, QColor(200, 80, 0));
            p.setPen(QPen(QColor(150, 60, 0), 1.2));
            p.setBrush(g);
            p.drawEllipse(c + QPointF(offset, 0), rw, h / 2);
        }
    };
    pumpkin(QPointF(80, 118), 90, 56);
    pumpkin(QPointF(250, 122), 70, 44);
    // The biggest pumpkin comes last because it overlaps the other two and should stand in front.
    pumpkin(QPointF(165, 110), 110, 70);
    return img;
}

} // namespace

// The cases have to cover every number below kLibraryPictureCount: pictureList() passes those
// numbers on and would keep the null image of the default branch without reporting it.
QImage drawLibraryPicture(int n) {
    switch (n) {
    case 0:
        return picture0();
    case 1:
        return picture1();
    case 2:
        return picture2();
    case 3:
        return picture3();
    case 4:
        return picture4();
    case 5:
        return picture5();
    case 6:
        return picture6();
    default:
        return QImage();
    }
}

} // namespace zv
