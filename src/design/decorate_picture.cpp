#include "design/decorate_picture.h"

#include "platform/rounding.h"
#include "screen/threefold.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace zv {

namespace {

QColor toColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The angle of the ray from the ellipse's centre through `p` as the parameter of the ellipse, in
// sixteenths of a degree counter-clockwise from the right (y grows downwards on screen).
double parameterAngle(QPointF centre, double rx, double ry, QPoint p) {
    const double dx = (p.x() - centre.x()) / (rx > 0 ? rx : 1);
    const double dy = -(p.y() - centre.y()) / (ry > 0 ? ry : 1);
    return std::atan2(dy, dx) * 180.0 / M_PI * 16.0;
}

void polyline(QPainter& p, std::initializer_list<QPoint> points) {
    QPolygon line;
    for (const QPoint& point : points)
        line << point;
    p.drawPolyline(line);
}

} // namespace

void drawEllipseArc(QPainter& p, QPoint corner1, QPoint corner2, QPoint start, QPoint end) {
    const QRect box = QRect(corner1, corner2).normalized();
    const double w = std::abs(corner2.x() - corner1.x());
    const double h = std::abs(corner2.y() - corner1.y());
    const QPointF centre((corner1.x() + corner2.x()) / 2.0, (corner1.y() + corner2.y()) / 2.0);
    const double a0 = parameterAngle(centre, w / 2, h / 2, start);
    const double a1 = parameterAngle(centre, w / 2, h / 2, end);
    double span = a1 - a0;
    while (span <= 0)
        span += 360 * 16;
    p.drawArc(QRectF(box.left(), box.top(), w, h), static_cast<int>(std::lround(a0)),
              static_cast<int>(std::lround(span)));
}

FloodFill::FloodFill(QImage& picture, int x, int y, QRgb border, QRgb fill)
    : picture_(picture), border_(border | 0xff000000u), fill_(fill | 0xff000000u) {
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && picture.depth() == 32)
        stack_.push_back({x, y});
}

bool FloodFill::run(long long pixels) {
    if (stack_.empty())
        return true;
    const int w = picture_.width(), h = picture_.height();
    // The lines are taken once: asking the picture for each pixel's line would cost more than the fill.
    uchar* bits = picture_.bits();
    const qsizetype line = picture_.bytesPerLine();
    auto at = [bits, line](int px, int py) { return reinterpret_cast<QRgb*>(bits + py * line) + px; };
    // Pixels already of the fill colour are treated as done, so the fill never loops on them.
    auto open = [&](int px, int py) {
        const QRgb c = *at(px, py) | 0xff000000u;
        return c != border_ && c != fill_;
    };
    long long done = 0;
    while (!stack_.empty() && done < pixels) {
        const QPoint s = stack_.back();
        stack_.pop_back();
        if (!open(s.x(), s.y()))
            continue;
        int left = s.x(), right = s.x();
        while (left > 0 && open(left - 1, s.y()))
            --left;
        while (right < w - 1 && open(right + 1, s.y()))
            ++right;
        QRgb* row = at(0, s.y());
        std::fill(row + left, row + right + 1, fill_);
        done += right - left + 1;
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun)
                    stack_.push_back({px, ny});
                inRun = o;
            }
        }
    }
    return stack_.empty();
}

void floodFillToBorder(QImage& picture, int x, int y, QRgb border, QRgb fill) {
    FloodFill(picture, x, y, border, fill).run(std::numeric_limits<long long>::max());
}

void drawDecorationFrame(QImage& face3, int style, int p, Rgb colour) {
    if (style <= 0 || style > 6)
        return;
    const int W3 = face3.width(), H3 = face3.height();
    const int M = std::min(W3, H3);
    QPainter painter(&face3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(toColor(colour), p, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    auto arc = [&painter](QPoint c1, QPoint c2, QPoint s, QPoint e) {
        drawEllipseArc(painter, c1, c2, s, e);
    };
    switch (style) {
    case 1: {
        const int a = M / 8, b = M / 30, c = M / 5;
        polyline(painter, {{a, b}, {a, p}, {W3 - a, p}, {W3 - a, b}});
        polyline(painter, {{W3 - b, a}, {W3 - p, a}, {W3 - p, H3 - a}, {W3 - b, H3 - a}});
        polyline(painter, {{W3 - a, H3 - b}, {W3 - a, H3 - p}, {a, H3 - p}, {a, H3 - b}});
        polyline(painter, {{b, H3 - a}, {p, H3 - a}, {p, a}, {b, a}});
        arc({W3 - b, b}, {W3 - c, c}, {W3 - b, a}, {W3 - a, b});
        arc({W3 - b, H3 - b}, {W3 - c, H3 - c}, {W3 - a, H3 - b}, {W3 - p, H3 - a});
        arc({b, H3 - b}, {c, H3 - c}, {b, H3 - a}, {a, H3 - b});
        arc({b, b}, {c, c}, {a, b}, {b, a});
        break;
    }
    case 2: {
        const int a = M / 10, d = M / 12;
        painter.drawLine(a, p, W3 - a, p);
        arc({W3 - a, a}, {W3 + d, -d}, {W3 - a, p}, {W3 - p, a});
        painter.drawLine(W3 - p, a, W3 - p, H3 - a);
        arc({W3 - a, H3 - a}, {W3 + d, H3 + d}, {W3 - p, H3 - a}, {W3 - a, H3 - p});
        painter.drawLine(W3 - a, H3 - p, a, H3 - p);
        arc({a, H3 - a}, {-d, H3 + d}, {a, H3 - p}, {p, H3 - a});
        painter.drawLine(p, H3 - a, p, a);
        arc({a, a}, {-d, -d}, {p, a}, {a, p});
        break;
    }
    case 3:
    case 4: {
        const int e = W3 / 6, f = W3 / 3;
        polyline(painter, {{W3 - e, H3 - p}, {p, H3 - p}, {p, e}});
        polyline(painter, {{e, p}, {W3 - p, p}, {W3 - p, H3 - e}});
        arc({p, p}, {f, f}, {e, p}, {p, e});
        arc({W3 - f, H3 - f}, {W3 - p, H3 - p}, {W3 - e, H3}, {W3, H3 - e});
        break;
    }
    case 5:
    case 6: {
        const int y0 = style == 5 ? H3 - p - 1 : p - 1;
        QPolygon wave;
        wave << QPoint(0, y0);
        for (int x = 0; x <= W3; ++x)
            wave << QPoint(x, roundHalfEven(3 * std::cos(0.05 * x) + y0));
        // Stroked in pieces: the round caps where two pieces meet cover what the round join would, so
        // the pixels are the same, and the stroker's time grows faster than the length of a line (a
        // full screen's wave in one piece takes some 20 ms, in pieces a fifth of that).
        constexpr int kPiece = 64;
        for (int i = 0; i + 1 < static_cast<int>(wave.size()); i += kPiece)
            painter.drawPolyline(wave.constData() + i,
                                 std::min(kPiece + 1, static_cast<int>(wave.size()) - i));
        break;
    }
    default:
        break;
    }
}

void drawTextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(x, y + QFontMetrics(p.font()).ascent(), text);
}

void drawKeyedPicture(QPainter& p, int x, int y, const QImage& picture) {
    if (picture.isNull())
        return;
    const QImage source =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int w = source.width(), h = source.height();
    QImage keyed(w, h, QImage::Format_ARGB32_Premultiplied);
    const QRgb key = reinterpret_cast<const QRgb*>(source.constScanLine(h - 1))[0] | 0xff000000u;
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(keyed.scanLine(row));
        for (int col = 0; col < w; ++col) {
            const QRgb c = from[col] | 0xff000000u;
            to[col] = c == key ? 0u : c;
        }
    }
    p.drawImage(x, y, keyed);
}

namespace {

// The work of one step of a DecorateJob: rows of the threefold picture stretched, pixels filled, rows of
// the result composed; each about a millisecond or two on a full screen's start panel.
constexpr int kCanvasPixelsPerStep = 1 << 18;
constexpr long long kFillPixelsPerStep = 1 << 19;
constexpr int kResultPixelsPerStep = 1 << 16;

} // namespace

DecorateJob::DecorateJob(DecorateRequest request) : r_(std::move(request)) {
    if (r_.width < 1 || r_.height < 1)
        stage_ = Stage::Done;
}

DecorateJob::~DecorateJob() = default;

bool DecorateJob::step() {
    const int W3 = 3 * r_.width, H3 = 3 * r_.height, p = 3 * r_.pen;
    const QRgb penRgb = qRgb(r_.penColour.r, r_.penColour.g, r_.penColour.b);
    switch (stage_) {
    case Stage::Canvas: {
        // The face stretched over the threefold picture (as threefoldCanvas makes it), a band at a step.
        // In ordinary pages: a large page is cleared by the system at its first touch, which can hold one
        // step for several milliseconds.
        if (row_ == 0) {
            face_ = QImage(W3, H3, QImage::Format_RGB32);
            if (r_.face.isNull())
                face_.fill(Qt::white);
        }
        if (!r_.face.isNull()) {
            const int rows = std::max(1, kCanvasPixelsPerStep / std::max(W3, 1));
            stretchPlainRows(r_.face, face_, row_, row_ + rows);
            row_ += rows;
            if (row_ < H3)
                return false;
        }
        row_ = 0;
        stage_ = Stage::Frame;
        return false;
    }
    case Stage::Frame:
        drawDecorationFrame(face_, r_.style, p, r_.penColour);
        stage_ = Stage::Fill;
        if (r_.transparent && r_.style != 0)
            fill_ = std::make_unique<FloodFill>(face_, W3 / 2, H3 / 2, penRgb, qRgb(255, 255, 255));
        return false;
    case Stage::Fill:
        if (fill_ && !fill_->run(kFillPixelsPerStep))
            return false;
        fill_.reset();
        stage_ = Stage::Texts;
        return false;
    case Stage::Texts:
        if (r_.drawTexts && ((r_.style >= 1 && r_.style <= 3) || r_.style == 6)) {
            QPainter painter(&face_);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setBackgroundMode(Qt::TransparentMode);
            r_.drawTexts(painter, face_);
        }
        key_ = face_.pixel(W3 / 10, H3 / 3) | 0xff000000u;
        if (r_.transparent && !r_.backdrop.isNull() && r_.backdrop.format() != QImage::Format_RGB32)
            r_.backdrop = r_.backdrop.convertToFormat(QImage::Format_RGB32);
        out_ = QImage(r_.width, r_.height, QImage::Format_RGB32);
        row_ = 0;
        stage_ = Stage::Composite;
        return false;
    case Stage::Composite: {
        const int rows = std::max(1, kResultPixelsPerStep / r_.width);
        composeRows(row_, std::min(row_ + rows, r_.height));
        row_ += rows;
        if (row_ < r_.height)
            return false;
        face_ = QImage();
        stage_ = Stage::Done;
        return true;
    }
    case Stage::Done:
        return true;
    }
    return true;
}

QImage DecorateJob::take() {
    while (!step()) {
    }
    return std::exchange(out_, QImage());
}

// The composite is the backdrop where the face shows its transparent colour and the face elsewhere;
// each result pixel takes rows 3y and 3y + 2 of the composite and row 3y + 1 of the face.
void DecorateJob::composeRows(int from, int to) {
    const QImage& face = face_;
    const QImage& backdrop = r_.backdrop;
    const bool seeThrough = r_.transparent && !backdrop.isNull();
    const int bw = seeThrough ? backdrop.width() : 0, bh = seeThrough ? backdrop.height() : 0;
    const bool tiled = r_.tiledBackdrop && bw > 0 && bh > 0;
    const QRgb key = key_;
    for (int y = from; y < to; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out_.scanLine(y));
        const int rows[3] = {3 * y, 3 * y + 1, 3 * y + 2};
        const QRgb* faceRows[3];
        const QRgb* backRows[3] = {nullptr, nullptr, nullptr};
        for (int k = 0; k < 3; ++k) {
            faceRows[k] = reinterpret_cast<const QRgb*>(face.constScanLine(rows[k]));
            const int by = tiled ? rows[k] % bh : rows[k];
            if (seeThrough && by < bh)
                backRows[k] = reinterpret_cast<const QRgb*>(backdrop.constScanLine(by));
        }
        for (int x = 0; x < r_.width; ++x) {
            int red = 0, green = 0, blue = 0;
            for (int k = 0; k < 3; ++k) {
                for (int i = 3 * x; i < 3 * x + 3; ++i) {
                    QRgb c = faceRows[k][i];
                    // The middle row is the face itself; the outer rows are the composite.
                    if (k != 1 && seeThrough && (c | 0xff000000u) == key) {
                        const int bx = tiled ? i % bw : i;
                        c = backRows[k] && bx < bw ? backRows[k][bx] : qRgb(0, 0, 0);
                    }
                    red += qRed(c);
                    green += qGreen(c);
                    blue += qBlue(c);
                }
            }
            dst[x] = qRgb(red / 9, green / 9, blue / 9);
        }
    }
}

QImage decoratePicture(const DecorateRequest& r) {
    return DecorateJob(r).take();
}

} // namespace zv
