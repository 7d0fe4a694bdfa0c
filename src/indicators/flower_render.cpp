#include "indicators/flower_render.h"

#include "indicators/clock_face.h"
#include "indicators/grade_render.h"
#include "indicators/mode_icon_render.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "screen/threefold.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace zv {

namespace {

constexpr double kPi = std::numbers::pi;

constexpr int kOutlinePen = 4;
constexpr int kCreditDiscPen = 3;
constexpr int kFramePen = 6;

// Texts written into the flower, in the panel's base pixels and points before the tripling.
constexpr double kTaskNumberLeft = 195, kTaskNumberTop = 10, kTaskNumberRight = 220, kTaskNumberBottom = 35;
constexpr double kTaskNumberX = 200; // one digit; two digits start at kTaskNumberLeft
constexpr int kTaskNumberPoints = 13;
constexpr int kRoundNumberPoints = 28;
constexpr double kScoreLeft = 16, kScoreTop = 70, kScoreRight = 71, kScoreBottom = 105;
constexpr double kBestScoreLeft = 15, kBestScoreRight = 70;
constexpr double kScoreX = 20; // the count's left, scaled by u
constexpr int kScorePoints = 24, kScoreWidePoints = 20, kScorePercentPoints = 20;
// The result file's name in the top left corner, underlined (wavy when the tasks were sorted).
constexpr double kResultNameX = 6, kResultNameY = 4;
constexpr int kResultNamePoints = 11;
constexpr QColor kResultNameColour{0, 0, 128};

QPoint toQPoint(const PixelPoint& p) {
    return {p.left, p.top};
}

QPolygon polygonOf(const std::vector<PixelPoint>& points) {
    QPolygon polygon;
    for (const PixelPoint& p : points)
        polygon << toQPoint(p);
    return polygon;
}

// Text whose top-left corner stands at (x, y), as the pictures' texts are placed.
void textAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

QRect tripled(const ScreenScale& s, double left, double top, double right, double bottom) {
    const int l = s.x(left) * 3, t = s.y(top) * 3;
    return {l, t, s.x(right) * 3 - l, s.y(bottom) * 3 - t};
}

// Every tile where the petal of `outline` can paint: its fill and its outline with the pen's width and
// the joins beyond it.
PictureTiles petalArea(const std::vector<PixelPoint>& outline, QSize size) {
    constexpr int margin = 3 * kOutlinePen;
    constexpr int chunk = 16; // long edges are covered piece by piece, so that a slanted one stays narrow
    PictureTiles area(size);
    for (const QRect& r : QRegion(polygonOf(outline), Qt::OddEvenFill))
        area.add(r);
    for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
        const PixelPoint a = outline[k], b = outline[k + 1];
        const int pieces = std::max(1, std::max(std::abs(b.left - a.left), std::abs(b.top - a.top)) / chunk);
        for (int j = 0; j < pieces; ++j) {
            const QPoint p(a.left + (b.left - a.left) * j / pieces, a.top + (b.top - a.top) * j / pieces);
            const QPoint q(a.left + (b.left - a.left) * (j + 1) / pieces,
                           a.top + (b.top - a.top) * (j + 1) / pieces);
            area.add(QRect(p, q).normalized().adjusted(-margin, -margin, margin, margin));
        }
    }
    return area;
}

// The errors' sector of the pie, in sixteenths of a degree clockwise from 3 o'clock.
int pieSpan(const FlowerDiagram& d) {
    const double share = d.pieTotal > 0 ? static_cast<double>(d.pieErrors) / d.pieTotal : 0.0;
    return roundHalfEven(share * 360.0 * 16.0);
}

// The petals' fills in order, each in `colourOf(i)`, then every outline in `outline` over them.
template <typename ColourOf>
void drawPetals(QPainter& p, const FlowerGeometry& g, int taskCount, ColourOf colourOf,
                const QColor& outline) {
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= taskCount; ++i) {
        p.setBrush(colourOf(i));
        p.drawPolygon(polygonOf(g.outlines[static_cast<std::size_t>(i - 1)]));
    }
    QPen pen(outline, kOutlinePen);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const auto& o : g.outlines)
        p.drawPolyline(polygonOf(o));
}

void drawDisc(QPainter& p, const FlowerDiagram& d, const FlowerGeometry& g) {
    const int cx = roundHalfEven(g.cx), cy = roundHalfEven(g.cy);
    const int rc = g.discRadius;
    const QRect disc(cx - rc + 1, cy - rc + 1, 2 * rc - 1, 2 * rc - 1);
    QPen outline(toQColor(kFlowerOutline), kOutlinePen);
    switch (d.disc) {
    case DiscFill::Start:
    case DiscFill::Right:
    case DiscFill::Errors: {
        const Rgb fill = d.disc == DiscFill::Start   ? kDiscStart
                         : d.disc == DiscFill::Right ? kDiscRight
                                                     : kDiscErrors;
        p.setPen(outline);
        p.setBrush(toQColor(fill));
        p.drawEllipse(disc);
        break;
    }
    case DiscFill::Pie: {
        // Green for the right share, orange from 3 o'clock clockwise for the errors.
        p.setPen(outline);
        p.setBrush(toQColor(kDiscRight));
        p.drawEllipse(disc);
        p.setBrush(toQColor(kDiscErrors));
        p.drawPie(disc, 0, -pieSpan(d));
        break;
    }
    case DiscFill::CreditRounds: {
        const bool green = d.creditAllPassed && d.creditRounds <= 1;
        p.setPen(QPen(toQColor(kCreditDiscOutline), kCreditDiscPen));
        p.setBrush(toQColor(green ? kDiscRight : kDiscErrors));
        p.drawEllipse(disc);
        if (d.creditRounds > 1) {
            if (d.creditAllPassed) {
                // The first sector, from 3 o'clock to the first line, shows the round that passed.
                p.setBrush(toQColor(kDiscRight));
                p.drawPie(disc, 0, -roundHalfEven(360.0 * 16.0 / d.creditRounds));
            }
            for (int j = 0; j < d.creditRounds; ++j) {
                const double a = 2.0 * kPi * j / d.creditRounds;
                p.drawLine(cx, cy, roundHalfEven(cx + rc * std::cos(a)),
                           roundHalfEven(cy + rc * std::sin(a)));
            }
        }
        break;
    }
    }
}

void drawCentredText(QPainter& p, int cx, int cy, const QString& text) {
    const QFontMetrics m(p.font());
    const int w = m.horizontalAdvance(text);
    textAt(p, cx - w / 2, cy - m.height() / 2, text);
}

void drawTexts(QPainter& p, const FlowerDiagram& d, const ScreenScale& s, const FlowerGeometry& g) {
    if (d.roundNumber > 0) {
        p.setFont(mappedFont("Tahoma", s.uniform(kRoundNumberPoints) * 3, true));
        p.setPen(toQColor(kRoundNumber));
        drawCentredText(p, roundHalfEven(g.cx), roundHalfEven(g.cy), QString::number(d.roundNumber));
    }
    if (d.taskNumber > 0) {
        p.fillRect(tripled(s, kTaskNumberLeft, kTaskNumberTop, kTaskNumberRight, kTaskNumberBottom),
                   Qt::white);
        p.setFont(mappedFont("Comic Sans MS", s.uniform(kTaskNumberPoints) * 3, false, true));
        const int x = s.x(d.taskNumber < 10 ? kTaskNumberX : kTaskNumberLeft) * 3;
        const int y = s.y(kTaskNumberTop) * 3;
        p.setPen(toQColor(kTaskNumber));
        textAt(p, x, y, QString::number(d.taskNumber));
        if (d.transparentTheme) {
            p.setPen(toQColor(kTaskNumberTransparentTheme));
            textAt(p, x, y, QString::number(d.taskNumber));
        }
    }
    if (d.score) {
        const auto& sc = *d.score;
        p.fillRect(tripled(s, sc.best ? kBestScoreLeft : kScoreLeft, kScoreTop,
                           sc.best ? kBestScoreRight : kScoreRight, kScoreBottom),
                   Qt::white);
        p.setPen(toQColor(scoreColour(d.scoreTint)));
        if (sc.percent) {
            p.setFont(mappedFont("Arial", s.uniform(kScorePercentPoints) * 3, true, true));
            textAt(p, s.x(kScoreLeft) * 3, s.y(kScoreTop) * 3, QString::number(sc.value) + QLatin1Char('%'));
        } else {
            const int points = sc.value >= 100 ? kScoreWidePoints : kScorePoints;
            p.setFont(mappedFont("Arial", s.uniform(points) * 3, true, true));
            textAt(p, s.uniform(kScoreX) * 3, s.y(kScoreTop) * 3, QString::number(sc.value));
        }
    }
    if (!d.resultName.empty()) {
        const QFont font = mappedFont("Arial", s.uniform(kResultNamePoints) * 3, true);
        p.setFont(font);
        p.setPen(kResultNameColour);
        const QString name = toQString(d.resultName);
        const int x = s.x(kResultNameX) * 3, y = s.y(kResultNameY) * 3;
        textAt(p, x, y, name);
        const QFontMetrics m(font);
        const int w = m.horizontalAdvance(name);
        const int base = y + m.height();
        const int pen = std::max(3, s.uniform(1) * 3);
        p.setPen(QPen(kResultNameColour, pen));
        if (d.resultNameWavy) {
            QPolygon wave;
            const int step = 3 * pen;
            for (int i = 0, xx = x; xx <= x + w; ++i, xx += step)
                wave << QPoint(xx, base + (i % 2 == 0 ? 0 : pen * 2));
            p.drawPolyline(wave);
        } else {
            p.drawLine(x, base, x + w, base);
        }
    }
}

// The flower is painted in two layers: the petals on white, then what is drawn over them (the centre disc,
// the texts, the mode icon and the grade). Each may be painted again inside a clip only, where the rest of
// the picture already shows the same diagram: what lies outside the clip is left as it is, and what the clip
// holds comes out as a whole painting would make it.
void paintPetalLayer(QImage& big, const FlowerDiagram& d, const FlowerGeometry& g) {
    QPainter p(&big);
    p.fillRect(big.rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (d.taskCount > 0)
        drawPetals(
            p, g, d.taskCount, [&d](int i) { return toQColor(petalColour(d.petal(i))); },
            toQColor(kFlowerOutline));
}

// Where each petal's own colour shows in the petal layer: the rows' runs of pixels that its fill covers and
// no later fill nor any outline covers. Painting without antialiasing covers the same pixels whatever the
// colours, so the petals are painted once in colours that name them.
std::vector<std::vector<PetalRun>> petalRuns(const FlowerGeometry& g, QSize size) {
    const int n = g.taskCount;
    std::vector<std::vector<PetalRun>> runs(static_cast<std::size_t>(std::max(n, 0)));
    if (n <= 0 || size.isEmpty())
        return runs;
    QImage owners(size, QImage::Format_RGB32);
    owners.fill(qRgb(0, 0, 0)); // no petal
    {
        QPainter p(&owners);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawPetals(
            p, g, n, [](int i) { return QColor(0, (i >> 8) & 0xff, i & 0xff); }, QColor(255, 255, 255));
    }
    for (int y = 0; y < size.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(owners.constScanLine(y));
        for (int x = 0; x < size.width();) {
            const QRgb c = line[x] & 0xffffffu;
            int end = x + 1;
            while (end < size.width() && (line[end] & 0xffffffu) == c)
                ++end;
            const int i = static_cast<int>(c & 0xffffu);
            if (c >> 16 == 0 && i >= 1 && i <= n)
                runs[static_cast<std::size_t>(i - 1)].push_back({y, x, end});
            x = end;
        }
    }
    return runs;
}

// Where painting the icon can put ink: its outline, stem and disc, with room for its pen's mitred corners
// (at most twice the pen beyond a corner) and a pixel more.
QRect iconBounds(const ModeIconShape& icon) {
    QRect r;
    for (const PixelPoint& pt : icon.polygon)
        r |= QRect(pt.left, pt.top, 1, 1);
    if (icon.hasStem)
        r |= QRect(QPoint(icon.stemFrom.left, icon.stemFrom.top), QPoint(icon.stemTo.left, icon.stemTo.top))
                 .normalized();
    if (icon.circleRadius > 0)
        r |= QRect(icon.centre.left - icon.circleRadius, icon.centre.top - icon.circleRadius,
                   2 * icon.circleRadius + 1, 2 * icon.circleRadius + 1);
    const int m = 3 * icon.penWidth + 2;
    return r.adjusted(-m, -m, m, m);
}

void paintOverPetals(QImage& big, const FlowerDiagram& d, const ScreenScale& s, const FlowerGeometry& g,
                     const QRegion* clip = nullptr) {
    {
        QPainter p(&big);
        if (clip)
            p.setClipRegion(*clip);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        if (d.taskCount > 0)
            drawDisc(p, d, g);
        drawTexts(p, d, s, g);
        if (d.iconShown) {
            const PixelPoint c = modeIconCentre(s);
            ModeIconShape icon = modeIconShape(d.mode, c.left * 3, c.top * 3, modeIconStartAngle(d.mode),
                                               true, d.hintsUsed, s.u);
            // A part painted again that does not reach the icon leaves it as it stands.
            if (!clip || clip->intersects(iconBounds(icon)))
                paintModeIcon(p, icon);
        }
    }
    drawFinalGrade(big, d, s, g);
}

void paintFlower(QImage& big, const FlowerDiagram& d, const ScreenScale& s, const FlowerGeometry& g) {
    paintPetalLayer(big, d, g);
    paintOverPetals(big, d, s, g);
}

void paintFlower(QImage& big, const FlowerDiagram& d, const ScreenScale& s) {
    paintFlower(big, d, s, flowerGeometry(d.taskCount, s));
}

// Where a text written at (x, y) in `font` can put ink: its box and its glyphs' own bounds, with room for
// slanted and overhanging glyphs.
QRect textBounds(const QFont& font, int x, int y, const QString& text) {
    const QFontMetrics m(font);
    const QRect box =
        m.boundingRect(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    const QRect ink = m.boundingRect(text).translated(x, y + m.ascent());
    const int margin = m.height() / 2 + 3;
    return box.united(ink).adjusted(-margin, -margin, margin, margin);
}

QRect taskNumberBounds(const FlowerDiagram& d, const ScreenScale& s) {
    if (d.taskNumber <= 0)
        return QRect();
    const QFont font = mappedFont("Comic Sans MS", s.uniform(kTaskNumberPoints) * 3, false, true);
    const int x = s.x(d.taskNumber < 10 ? kTaskNumberX : kTaskNumberLeft) * 3;
    return tripled(s, kTaskNumberLeft, kTaskNumberTop, kTaskNumberRight, kTaskNumberBottom)
        .united(textBounds(font, x, s.y(kTaskNumberTop) * 3, QString::number(d.taskNumber)));
}

QRect scoreBounds(const FlowerDiagram& d, const ScreenScale& s) {
    if (!d.score)
        return QRect();
    const auto& sc = *d.score;
    const QRect cleared = tripled(s, sc.best ? kBestScoreLeft : kScoreLeft, kScoreTop,
                                  sc.best ? kBestScoreRight : kScoreRight, kScoreBottom);
    if (sc.percent)
        return cleared.united(textBounds(mappedFont("Arial", s.uniform(kScorePercentPoints) * 3, true, true),
                                         s.x(kScoreLeft) * 3, s.y(kScoreTop) * 3,
                                         QString::number(sc.value) + QLatin1Char('%')));
    const int points = sc.value >= 100 ? kScoreWidePoints : kScorePoints;
    return cleared.united(textBounds(mappedFont("Arial", s.uniform(points) * 3, true, true),
                                     s.uniform(kScoreX) * 3, s.y(kScoreTop) * 3, QString::number(sc.value)));
}

// Whether the centre disc is painted alike for both diagrams: the plain fills do not show the share they
// stand for (a right answer leaves the green disc as it was), the pie shows only its sector.
bool sameDiscLook(const FlowerDiagram& a, const FlowerDiagram& b) {
    if (a.disc != b.disc)
        return false;
    switch (a.disc) {
    case DiscFill::Start:
    case DiscFill::Right:
    case DiscFill::Errors:
        return true;
    case DiscFill::Pie:
        return pieSpan(a) == pieSpan(b);
    case DiscFill::CreditRounds:
        return a.creditRounds == b.creditRounds && a.creditAllPassed == b.creditAllPassed;
    }
    return false;
}

// Adds the tiles where the pie of span `from` and that of span `to` can differ: the sector between the two
// edges, each edge's line with the pen's width and joins round it, and the rim from the quarter that holds
// the shorter pie's end on, since the arc's last quarter curve is cut differently for every span.
void addPieChange(PictureTiles& tiles, const FlowerGeometry& g, int from, int to) {
    if (from == to)
        return;
    constexpr int margin = 3 * kOutlinePen;
    constexpr double full = 360.0 * 16.0;
    const double cx = roundHalfEven(g.cx), cy = roundHalfEven(g.cy);
    const double reach = g.discRadius + margin;
    const double inner = std::max(0, g.discRadius - margin);
    const double first = std::min(from, to), last = std::max(from, to);
    // Qt draws the arc as quarter curves from its start: the rim can change only from the quarter that
    // holds the shorter pie's end on.
    const double rimFrom = std::floor(first / (90.0 * 16.0)) * (90.0 * 16.0);
    const double overhang = std::ceil(margin / std::max(inner, 1.0) * 180.0 / kPi * 16.0);
    // Qt's spans run counter-clockwise on screen; the pie's, drawn negative, clockwise from 3 o'clock (y
    // grows downwards): the angle of a point is atan2(y − cy, x − cx).
    const auto angleOf = [&](double x, double y) { return std::atan2(y - cy, x - cx) * 180.0 / kPi * 16.0; };
    // Whether a tile may hold a point of the ring between radii r0 and r1 whose angle lies in [a0, a1]: its
    // nearest and farthest points reach the ring, and its corners' angles (a tile beside the centre sees
    // less than half a turn) meet the span.
    const auto meets = [&](const QRect& t, double a0, double a1, double r0, double r1) {
        const double l = t.left(), r = t.right() + 1.0, top = t.top(), b = t.bottom() + 1.0;
        const double nx = std::clamp(cx, l, r) - cx, ny = std::clamp(cy, top, b) - cy;
        const double fx = std::max(std::abs(l - cx), std::abs(r - cx));
        const double fy = std::max(std::abs(top - cy), std::abs(b - cy));
        if (std::hypot(nx, ny) > r1 || std::hypot(fx, fy) < r0)
            return false;
        if (cx >= l && cx <= r && cy >= top && cy <= b)
            return true;
        const double mid = angleOf((l + r) / 2, (top + b) / 2);
        double lo = 0, hi = 0;
        for (const double x : {l, r})
            for (const double y : {top, b}) {
                double d = angleOf(x, y) - mid;
                d -= std::round(d / full) * full;
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
        for (const double turn : {-full, 0.0, full})
            if (mid + lo <= a1 + turn && mid + hi >= a0 + turn)
                return true;
        return false;
    };
    const double outer = reach + 1.0;
    // Only the tiles within the disc's reach can meet either.
    const auto tileOf = [](double p) {
        return std::max(0, static_cast<int>(std::floor(p)) / PictureTiles::kTile);
    };
    const int lastRow = std::min(tiles.rows() - 1, tileOf(cy + outer)),
              lastColumn = std::min(tiles.columns() - 1, tileOf(cx + outer));
    for (int row = tileOf(cy - outer); row <= lastRow; ++row)
        for (int column = tileOf(cx - outer); column <= lastColumn; ++column) {
            const QRect t = tiles.tileRect(column, row);
            if (meets(t, first - overhang, last + overhang, 0.0, outer) ||
                meets(t, rimFrom - overhang, last + overhang, inner - 1.0, outer))
                tiles.addTile(column, row);
        }
    for (const double edge : {first, last}) {
        const double a = edge / 16.0 * kPi / 180.0;
        const double ex = cx + reach * std::cos(a), ey = cy + reach * std::sin(a);
        const int pieces = static_cast<int>(reach / 8.0) + 1;
        for (int j = 0; j <= pieces; ++j) {
            const int x = static_cast<int>(std::lround(cx + (ex - cx) * j / pieces));
            const int y = static_cast<int>(std::lround(cy + (ey - cy) * j / pieces));
            tiles.add(QRect(x - margin - 8, y - margin - 8, 2 * (margin + 8) + 1, 2 * (margin + 8) + 1));
        }
    }
}

// The tiles of the threefold picture that painting `now` over a picture of `was` changes; nothing where the
// two differ in more than the petals' colours, the centre disc, the task number and the score, which is all
// that a judged task changes.
struct Changed {
    std::vector<int> petals; // the petals that changed colour
    PictureTiles all;        // where they, the disc and the texts changed
};
std::optional<Changed> changedRegion(const FlowerDiagram& was, const FlowerDiagram& now, const ScreenScale& s,
                                     const FlowerGeometry& g, const std::vector<PictureTiles>& areas,
                                     const PictureTiles& discInside, QSize size) {
    if (was.mode != now.mode || was.taskCount != now.taskCount || was.petals.size() != now.petals.size() ||
        was.roundNumber != now.roundNumber || was.transparentTheme != now.transparentTheme ||
        was.resultName != now.resultName || was.resultNameWavy != now.resultNameWavy ||
        was.iconShown != now.iconShown || was.hintsUsed != now.hintsUsed ||
        was.gradeScale != now.gradeScale || was.finalMark != now.finalMark ||
        was.finalGrade != now.finalGrade || now.gradeScale > 0 || now.finalMark != FinalMark::None ||
        now.roundNumber > 0)
        return std::nullopt;
    Changed changed{{}, PictureTiles(size)};
    PictureTiles& all = changed.all;
    for (int i = 1; i <= now.taskCount; ++i)
        if (was.petal(i) != now.petal(i)) {
            changed.petals.push_back(i);
            // Inside the disc the petals do not show: the disc's fill covers them.
            all.add(areas[static_cast<std::size_t>(i - 1)], discInside);
        }
    if (was.disc == DiscFill::Pie && now.disc == DiscFill::Pie) {
        // Only the sector between the two shares is painted differently.
        addPieChange(all, g, pieSpan(was), pieSpan(now));
    } else if (!sameDiscLook(was, now)) {
        const int cx = roundHalfEven(g.cx), cy = roundHalfEven(g.cy), r = g.discRadius + 3 * kOutlinePen;
        all.add(QRect(cx - r, cy - r, 2 * r + 1, 2 * r + 1));
    }
    if (was.taskNumber != now.taskNumber) {
        all.add(taskNumberBounds(was, s));
        all.add(taskNumberBounds(now, s));
    }
    if (was.score != now.score || (now.score && was.scoreTint != now.scoreTint)) {
        all.add(scoreBounds(was, s));
        all.add(scoreBounds(now, s));
    }
    return changed;
}

// Copies `source` into `target`, reusing target's pixels when the sizes agree.
void copyInto(QImage& target, const QImage& source) {
    if (target.size() == source.size() && target.format() == source.format() && !target.isNull()) {
        std::memcpy(target.bits(), source.constBits(), static_cast<std::size_t>(source.sizeInBytes()));
        return;
    }
    target = source.copy();
}

} // namespace

QImage renderFlower(const FlowerDiagram& d, const ScreenScale& s, QSize panelSize) {
    QImage big(panelSize.width() * 3, panelSize.height() * 3, QImage::Format_RGB32);
    paintFlower(big, d, s);
    return big;
}

void drawIndicatorFrame(QImage& big, const QColor& colour, int pen, int cornerRadius) {
    const double W = big.width(), H = big.height(), r = cornerRadius, q = pen;
    QPainterPath path;
    path.moveTo(W - r, H - q);
    path.lineTo(q, H - q);
    path.lineTo(q, r);
    path.arcTo(QRectF(q, q, 2 * (r - q), 2 * (r - q)), 180, -90);
    path.lineTo(W - q, q);
    path.lineTo(W - q, H - r);
    path.arcTo(QRectF(W - q - 2 * (r - q), H - q - 2 * (r - q), 2 * (r - q), 2 * (r - q)), 0, -90);
    path.closeSubpath();
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, pen));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

void drawTransparent(QImage& target, int x, int y, const QImage& source, QRgb transparent) {
    if (target.format() != QImage::Format_RGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    const QImage src =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const QRgb key = transparent | 0xff000000u;
    const int firstX = std::max(0, -x), lastX = std::min(src.width(), target.width() - x);
    const int firstY = std::max(0, -y), lastY = std::min(src.height(), target.height() - y);
    for (int sy = firstY; sy < lastY; ++sy) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y + sy)) + x;
        for (int sx = firstX; sx < lastX; ++sx) {
            if ((in[sx] | 0xff000000u) != key)
                out[sx] = in[sx];
        }
    }
}

QImage composeDiagram(const QImage& flowerBig, const IndicatorBackdrop& backdrop) {
    DiagramComposer composer;
    return composer.compose(flowerBig, backdrop);
}

QImage renderDiagram(const FlowerDiagram& diagram, const ScreenScale& scale, QSize panelSize,
                     const IndicatorBackdrop& backdrop) {
    DiagramComposer composer;
    return composer.compose(diagram, scale, panelSize, backdrop);
}

const QImage& DiagramComposer::ground(Ground& g, const QImage& source, int w, int h, bool stretched) {
    const QSize size(3 * w, 3 * h);
    if (g.picture.isNull() || g.key != source.cacheKey() || g.picture.size() != size) {
        g.picture =
            stretched ? stretchPlain(source, size.width(), size.height()) : threefoldCanvas(w, h, source);
        g.key = source.cacheKey();
    }
    return g.picture;
}

const QImage& DiagramComposer::framedGround(const IndicatorBackdrop& backdrop, int w, int h) {
    const QImage& plain = ground(faceGround_, backdrop.panelBackground, w, h, false);
    if (!backdrop.themeActive)
        return plain;
    const qint64 key = plain.cacheKey() ^ (static_cast<qint64>(backdrop.frameColour.rgb()) << 32);
    if (framed_.isNull() || framedKey_ != key || framed_.size() != plain.size()) {
        framed_ = plain.copy();
        drawIndicatorFrame(framed_, backdrop.frameColour, kFramePen, framed_.width() / 12);
        framedKey_ = key;
    }
    return framed_;
}

QImage DiagramComposer::compose(const QImage& flowerBig, const IndicatorBackdrop& backdrop) {
    partial_ = false;
    const int w = flowerBig.width() / 3, h = flowerBig.height() / 3;
    lastChanged_ = QRect(0, 0, std::max(w, 0), std::max(h, 0));
    if (w < 1 || h < 1)
        return QImage();
    copyInto(face_, framedGround(backdrop, w, h));
    drawTransparent(face_, 0, 0, flowerBig, qRgb(255, 255, 255));
    made_ = {backdrop.panelBackground.cacheKey(), backdrop.threefoldPattern.cacheKey(), backdrop.themeActive,
             backdrop.frameColour.rgb(), 0};
    if (backdrop.threefoldPattern.isNull()) {
        // Without a theme pattern the ground under the face is the face's own background: nothing would
        // change where it is transparent.
        return reduceThreefold(face_);
    }
    made_.faceKey = face_.pixel(face_.width() / 3, face_.height() / 2);
    copyInto(working_, ground(patternGround_, backdrop.threefoldPattern, w, h, true));
    drawTransparent(working_, 0, 0, face_, made_.faceKey);
    return reduceThreefold(working_);
}

namespace {

// The smallest rectangle of whole 3 × 3 blocks that holds every pixel in which `a` and `b` (of one size)
// differ; empty where they are the same.
QRect changedBlocks(const QImage& a, const QImage& b) {
    const int w = a.width();
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(QRgb);
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(p, q, bytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x = 0;
        while (x < left && p[x] == q[x])
            ++x;
        left = std::min(left, x);
        x = w - 1;
        while (x > right && p[x] == q[x])
            --x;
        right = std::max(right, x);
    }
    if (top < 0)
        return QRect();
    return QRect(QPoint(left / 3 * 3, top / 3 * 3), QPoint(right / 3 * 3 + 2, bottom / 3 * 3 + 2));
}

// The part of the panel picture that a part of whole 3 × 3 blocks of the threefold picture reduces to.
QRegion reduced(const QRegion& threefold) {
    QRegion out;
    for (const QRect& r : threefold)
        out += QRect(r.left() / 3, r.top() / 3, (r.right() + 1) / 3 - r.left() / 3,
                     (r.bottom() + 1) / 3 - r.top() / 3);
    return out;
}

// Copies the rectangle `r` of `source` into the same place of `target` (of the same size and format).
void copyRect(QImage& target, const QImage& source, const QRect& r) {
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(target.scanLine(y)) + r.left(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(y)) + r.left(), bytes);
}

} // namespace

bool DiagramComposer::composeArea(const QRect& area, const IndicatorBackdrop& backdrop) {
    const int w = flower_.width() / 3, h = flower_.height() / 3;
    const QRect r = area & QRect(0, 0, 3 * w, 3 * h);
    if (face_.size() != flower_.size() || composed_.size() != flower_.size() ||
        result_.size() != QSize(w, h) || result_.format() != QImage::Format_RGB32)
        return false;
    const QImage& faceGround = framedGround(backdrop, w, h);
    const QImage* pattern = nullptr;
    constexpr QRgb white = 0xffffffffu;
    const auto faceAt = [&](int x, int y) {
        const QRgb f = flower_.pixel(x, y) | 0xff000000u;
        return f != white ? flower_.pixel(x, y) : faceGround.pixel(x, y);
    };
    const QRgb key = made_.faceKey | 0xff000000u;
    if (!backdrop.threefoldPattern.isNull()) {
        // The pattern shows through the face's colour at one point: where that changed, so may all.
        if (faceAt(face_.width() / 3, face_.height() / 2) != made_.faceKey || working_.size() != face_.size())
            return false;
        pattern = &ground(patternGround_, backdrop.threefoldPattern, w, h, true);
    }
    // The face (the flower over its ground) and, with a theme, the pattern through the face's colour, made
    // and reduced block by block without the threefold pictures in between; only for the blocks whose
    // flower changed since the last composition, as the ground and the pattern are the same.
    const QRect blocks(r.left() / 3, r.top() / 3, r.width() / 3, r.height() / 3);
    const QRect out = blocks & result_.rect();
    if (out.isEmpty())
        return true;
    const std::size_t rowBytes = static_cast<std::size_t>(3 * out.width()) * sizeof(QRgb);
    for (int by = out.top(); by <= out.bottom(); ++by) {
        const QRgb* flowerRows[3];
        QRgb* composedRows[3];
        const QRgb* groundRows[3];
        const QRgb* patternRows[3] = {nullptr, nullptr, nullptr};
        bool changed = false;
        for (int k = 0; k < 3; ++k) {
            flowerRows[k] = reinterpret_cast<const QRgb*>(flower_.constScanLine(3 * by + k));
            composedRows[k] = reinterpret_cast<QRgb*>(composed_.scanLine(3 * by + k));
            groundRows[k] = reinterpret_cast<const QRgb*>(faceGround.constScanLine(3 * by + k));
            if (pattern)
                patternRows[k] = reinterpret_cast<const QRgb*>(pattern->constScanLine(3 * by + k));
            changed = changed || std::memcmp(flowerRows[k] + 3 * out.left(), composedRows[k] + 3 * out.left(),
                                             rowBytes) != 0;
        }
        if (!changed)
            continue;
        auto* dst = reinterpret_cast<QRgb*>(result_.scanLine(by));
        for (int bx = out.left(); bx <= out.right(); ++bx) {
            const int x0 = 3 * bx;
            QRgb differs = 0;
            for (int k = 0; k < 3; ++k)
                differs |= (flowerRows[k][x0] ^ composedRows[k][x0]) |
                           (flowerRows[k][x0 + 1] ^ composedRows[k][x0 + 1]) |
                           (flowerRows[k][x0 + 2] ^ composedRows[k][x0 + 2]);
            if (differs == 0)
                continue;
            std::uint32_t redBlue = 0, green = 0;
            for (int k = 0; k < 3; ++k) {
                for (int x = 3 * bx; x < 3 * bx + 3; ++x) {
                    const QRgb f = flowerRows[k][x];
                    QRgb c = (f | 0xff000000u) != white ? f : groundRows[k][x];
                    if (pattern && (c | 0xff000000u) == key)
                        c = patternRows[k][x];
                    redBlue += c & 0x00ff00ffu;
                    green += (c >> 8) & 0xffu;
                }
            }
            dst[bx] = qRgb(static_cast<int>((redBlue >> 16) / 9), static_cast<int>(green / 9),
                           static_cast<int>((redBlue & 0xffffu) / 9));
        }
        for (int k = 0; k < 3; ++k)
            std::memcpy(composedRows[k] + 3 * out.left(), flowerRows[k] + 3 * out.left(), rowBytes);
    }
    return true;
}

const FlowerGeometry& DiagramComposer::geometry(int taskCount, const ScreenScale& scale, QSize size) {
    if (!geometry_ || geometry_->taskCount != taskCount || !(geometryScale_ == scale) ||
        geometrySize_ != size) {
        geometry_ = flowerGeometry(taskCount, scale);
        geometryScale_ = scale;
        geometrySize_ = size;
        petalAreas_.clear();
        for (const auto& outline : geometry_->outlines)
            petalAreas_.push_back(petalArea(outline, size));
        petalRuns_ = petalRuns(*geometry_, size);
        // The tiles that the centre disc's fill covers whole, well inside its outline.
        discInside_ = PictureTiles(size);
        const double cx = roundHalfEven(geometry_->cx), cy = roundHalfEven(geometry_->cy);
        const double inside = geometry_->discRadius - 3.0 * kOutlinePen;
        for (int row = 0; row < discInside_.rows(); ++row)
            for (int column = 0; column < discInside_.columns(); ++column) {
                const QRect t = discInside_.tileRect(column, row);
                const double fx = std::max(std::abs(t.left() - cx), std::abs(t.right() + 1.0 - cx));
                const double fy = std::max(std::abs(t.top() - cy), std::abs(t.bottom() + 1.0 - cy));
                if (geometry_->taskCount > 0 && std::hypot(fx, fy) < inside)
                    discInside_.addTile(column, row);
            }
    }
    return *geometry_;
}

QImage DiagramComposer::compose(const FlowerDiagram& diagram, const ScreenScale& scale, QSize panelSize,
                                const IndicatorBackdrop& backdrop) {
    const QSize size(panelSize.width() * 3, panelSize.height() * 3);
    const FlowerGeometry& g = geometry(diagram.taskCount, scale, size);
    Made over{backdrop.panelBackground.cacheKey(), backdrop.threefoldPattern.cacheKey(), backdrop.themeActive,
              backdrop.frameColour.rgb(), made_.faceKey};
    const bool same =
        partial_ && painted_ && flower_.size() == size && paintedScale_ == scale && over == made_;
    // After a judged task only the petals, the disc and the texts that changed are painted again, and
    // only their part of the panel composed.
    if (same) {
        if (const auto changed =
                changedRegion(*painted_, diagram, scale, g, petalAreas_, discInside_, size)) {
            painted_ = diagram;
            lastChanged_ = QRegion();
            if (changed->all.empty())
                return result_;
            const QRegion region = changed->all.region();
            // The petal layer is kept from the first judged task on, and a petal that changed colour takes
            // its new colour where its own shows.
            if (petals_.size() != size || !petalsValid_) {
                petals_ = QImage(size, QImage::Format_RGB32);
                paintPetalLayer(petals_, diagram, g);
                petalsValid_ = true;
            } else {
                for (const int i : changed->petals) {
                    const QRgb colour = toQColor(petalColour(diagram.petal(i))).rgb();
                    for (const PetalRun& run : petalRuns_[static_cast<std::size_t>(i - 1)]) {
                        auto* line = reinterpret_cast<QRgb*>(petals_.scanLine(run.y));
                        std::fill(line + run.left, line + run.right, colour);
                    }
                }
            }
            for (const QRect& r : region)
                copyRect(flower_, petals_, r);
            paintOverPetals(flower_, diagram, scale, g, &region);
            bool composed = true;
            for (const QRect& r : region)
                composed = composed && composeArea(r, backdrop);
            if (composed) {
                lastChanged_ = reduced(region);
                return result_;
            }
            return composeWhole(backdrop);
        }
    }
    // Otherwise the whole flower is painted; what the last composition drew is kept, to see what changed.
    std::swap(flower_, previous_);
    if (flower_.size() != size)
        flower_ = QImage(size, QImage::Format_RGB32);
    paintFlower(flower_, diagram, scale, g);
    petalsValid_ = false;
    painted_ = diagram;
    paintedScale_ = scale;
    if (partial_ && previous_.size() == size && over == made_) {
        const QRect changed = changedBlocks(flower_, previous_);
        if (changed.isEmpty() || composeArea(changed, backdrop)) {
            lastChanged_ = reduced(changed);
            return result_;
        }
    }
    return composeWhole(backdrop);
}

const QImage& DiagramComposer::composeWhole(const IndicatorBackdrop& backdrop) {
    result_ = compose(flower_, backdrop);
    partial_ = !result_.isNull();
    copyInto(composed_, flower_);
    return result_;
}

PictureTiles::PictureTiles(QSize picture)
    : size_(picture), columns_((picture.width() + kTile - 1) / kTile),
      rows_((picture.height() + kTile - 1) / kTile), bits_(static_cast<std::size_t>(columns_ * rows_), 0) {}

void PictureTiles::add(const QRect& r) {
    const QRect in = r & QRect(QPoint(0, 0), size_);
    if (in.isEmpty())
        return;
    for (int row = in.top() / kTile; row <= in.bottom() / kTile; ++row)
        for (int column = in.left() / kTile; column <= in.right() / kTile; ++column)
            addTile(column, row);
}

void PictureTiles::add(const PictureTiles& other, const PictureTiles& except) {
    if (other.bits_.size() != bits_.size() || except.bits_.size() != bits_.size())
        return;
    for (std::size_t i = 0; i < bits_.size(); ++i)
        bits_[i] |= other.bits_[i] & static_cast<unsigned char>(!except.bits_[i]);
}

bool PictureTiles::empty() const {
    return std::none_of(bits_.begin(), bits_.end(), [](unsigned char b) { return b != 0; });
}

QRect PictureTiles::tileRect(int column, int row) const {
    return QRect(column * kTile, row * kTile, kTile, kTile) & QRect(QPoint(0, 0), size_);
}

QRegion PictureTiles::region() const {
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band, runs; // runs of tiles [first, last] in a row
    int bandTop = 0, bandRows = 0;
    const auto closeBand = [&] {
        for (const auto& [first, last] : band)
            rects.push_back(tileRect(first, bandTop).united(tileRect(last, bandTop + bandRows - 1)));
    };
    for (int row = 0; row < rows_; ++row) {
        runs.clear();
        for (int column = 0; column < columns_; ++column) {
            if (!bits_[static_cast<std::size_t>(row * columns_ + column)])
                continue;
            if (!runs.empty() && runs.back().second == column - 1)
                runs.back().second = column;
            else
                runs.emplace_back(column, column);
        }
        if (bandRows > 0 && runs == band) {
            ++bandRows;
            continue;
        }
        closeBand();
        band = runs;
        bandTop = row;
        bandRows = 1;
    }
    closeBand();
    QRegion out;
    out.setRects(rects.data(), static_cast<int>(rects.size()));
    return out;
}

void drawEndAnimationStep(QImage& panel, const QImage& iconBackground, const ScreenScale& scale,
                          WorkMode mode, int hintsUsed, const EndAnimationStep& step) {
    if (!step.drawIcon)
        return;
    const PixelRect r = modeIconBackgroundRect(scale);
    {
        QPainter p(&panel);
        p.drawImage(r.left, r.top, iconBackground);
    }
    const PixelPoint c = modeIconCentre(scale);
    drawModeIcon(panel, mode, c.left, c.top, step.angle, step.fill, modeIconOutline(mode), false, hintsUsed,
                 scale.u);
}

} // namespace zv
