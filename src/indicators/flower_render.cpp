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
#include <cmath>
#include <cstring>
#include <numbers>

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

void drawPetals(QPainter& p, const FlowerDiagram& d, const FlowerGeometry& g) {
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= d.taskCount; ++i) {
        p.setBrush(toQColor(petalColour(d.petal(i))));
        p.drawPolygon(polygonOf(g.outlines[static_cast<std::size_t>(i - 1)]));
    }
    QPen pen(toQColor(kFlowerOutline), kOutlinePen);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const auto& outline : g.outlines)
        p.drawPolyline(polygonOf(outline));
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
        const double share = d.pieTotal > 0 ? static_cast<double>(d.pieErrors) / d.pieTotal : 0.0;
        p.setBrush(toQColor(kDiscErrors));
        p.drawPie(disc, 0, -roundHalfEven(share * 360.0 * 16.0));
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

void paintFlower(QImage& big, const FlowerDiagram& d, const ScreenScale& s) {
    big.fill(Qt::white);
    const FlowerGeometry g = flowerGeometry(d.taskCount, s);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        if (d.taskCount > 0) {
            drawPetals(p, d, g);
            drawDisc(p, d, g);
        }
        drawTexts(p, d, s, g);
        if (d.iconShown) {
            const PixelPoint c = modeIconCentre(s);
            ModeIconShape icon = modeIconShape(d.mode, c.left * 3, c.top * 3, modeIconStartAngle(d.mode),
                                               true, d.hintsUsed, s.u);
            paintModeIcon(p, icon);
        }
    }
    drawFinalGrade(big, d, s, g);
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

// Copies the rectangle `r` of `source` into the same place of `target` (of the same size and format).
void copyRect(QImage& target, const QImage& source, const QRect& r) {
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(target.scanLine(y)) + r.left(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(y)) + r.left(), bytes);
}

// drawTransparent of the rectangle `r` of `source` onto the same place of `target`.
void drawTransparentRect(QImage& target, const QImage& source, const QRect& r, QRgb transparent) {
    const QRgb key = transparent | 0xff000000u;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if ((in[x] | 0xff000000u) != key)
                out[x] = in[x];
    }
}

} // namespace

bool DiagramComposer::composeArea(const QRect& area, const IndicatorBackdrop& backdrop) {
    const int w = flower_.width() / 3, h = flower_.height() / 3;
    const QRect r = area & QRect(0, 0, 3 * w, 3 * h);
    if (face_.size() != flower_.size() || result_.size() != QSize(w, h) ||
        result_.format() != QImage::Format_RGB32)
        return false;
    copyRect(face_, framedGround(backdrop, w, h), r);
    drawTransparentRect(face_, flower_, r, qRgb(255, 255, 255));
    const QImage* reduced = &face_;
    if (!backdrop.threefoldPattern.isNull()) {
        // The pattern shows through the face's colour at one point: where that changed, so may all.
        if (face_.pixel(face_.width() / 3, face_.height() / 2) != made_.faceKey ||
            working_.size() != face_.size())
            return false;
        copyRect(working_, ground(patternGround_, backdrop.threefoldPattern, w, h, true), r);
        drawTransparentRect(working_, face_, r, made_.faceKey);
        reduced = &working_;
    }
    reduceThreefoldArea(*reduced, QRect(r.left() / 3, r.top() / 3, r.width() / 3, r.height() / 3), result_);
    return true;
}

QImage DiagramComposer::compose(const FlowerDiagram& diagram, const ScreenScale& scale, QSize panelSize,
                                const IndicatorBackdrop& backdrop) {
    const QSize size(panelSize.width() * 3, panelSize.height() * 3);
    // What the last composition drew is kept, to see what changed.
    std::swap(flower_, previous_);
    if (flower_.size() != size)
        flower_ = QImage(size, QImage::Format_RGB32);
    paintFlower(flower_, diagram, scale);
    Made over{backdrop.panelBackground.cacheKey(), backdrop.threefoldPattern.cacheKey(), backdrop.themeActive,
              backdrop.frameColour.rgb(), made_.faceKey};
    if (partial_ && previous_.size() == size && over == made_) {
        const QRect changed = changedBlocks(flower_, previous_);
        if (changed.isEmpty() || composeArea(changed, backdrop))
            return result_;
    }
    result_ = compose(flower_, backdrop);
    partial_ = !result_.isNull();
    return result_;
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
