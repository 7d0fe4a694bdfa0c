#include "design/decorate_picture.h"

#include "design/pattern.h"
#include "platform/rounding.h"
#include "screen/threefold.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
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

namespace {

// The scanline fill of a w × h grid: `open(x, y)` tells whether a pixel is still to be filled,
// `fillRun(y, left, right)` fills a run of a row. Fills up to about `pixels` pixels; true once the fill is
// complete.
template <typename Open, typename FillRun>
bool scanFill(std::vector<QPoint>& stack, int w, int h, long long pixels, Open open, FillRun fillRun) {
    long long done = 0;
    while (!stack.empty() && done < pixels) {
        const QPoint s = stack.back();
        stack.pop_back();
        if (!open(s.x(), s.y()))
            continue;
        int left = s.x(), right = s.x();
        while (left > 0 && open(left - 1, s.y()))
            --left;
        while (right < w - 1 && open(right + 1, s.y()))
            ++right;
        fillRun(s.y(), left, right);
        done += right - left + 1;
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun)
                    stack.push_back({px, ny});
                inRun = o;
            }
        }
    }
    return stack.empty();
}

} // namespace

FloodFill::FloodFill(QImage& picture, int x, int y, QRgb border, QRgb fill)
    : picture_(picture), border_(border | 0xff000000u), fill_(fill | 0xff000000u) {
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && picture.depth() == 32)
        stack_.push_back({x, y});
}

bool FloodFill::run(long long pixels) {
    if (stack_.empty())
        return true;
    // The lines are taken once: asking the picture for each pixel's line would cost more than the fill.
    uchar* bits = picture_.bits();
    const qsizetype line = picture_.bytesPerLine();
    auto at = [bits, line](int px, int py) { return reinterpret_cast<QRgb*>(bits + py * line) + px; };
    // Pixels already of the fill colour are treated as done, so the fill never loops on them.
    const QRgb border = border_, fill = fill_;
    auto open = [&at, border, fill](int px, int py) {
        const QRgb c = *at(px, py) | 0xff000000u;
        return c != border && c != fill;
    };
    auto fillRun = [&at, fill](int py, int left, int right) {
        std::fill(at(left, py), at(right, py) + 1, fill);
    };
    return scanFill(stack_, picture_.width(), picture_.height(), pixels, open, fillRun);
}

void floodFillToBorder(QImage& picture, int x, int y, QRgb border, QRgb fill) {
    FloodFill(picture, x, y, border, fill).run(std::numeric_limits<long long>::max());
}

void drawDecorationFrame(QImage& face3, int style, int p, Rgb colour) {
    drawDecorationFrame(face3, face3.size(), 0, style, p, colour);
}

void drawDecorationFrame(QImage& band, QSize face3, int top, int style, int p, Rgb colour) {
    if (style <= 0 || style > 6 || band.isNull())
        return;
    const int W3 = face3.width(), H3 = face3.height();
    const int M = std::min(W3, H3);
    QPainter painter(&band);
    painter.translate(0, -top);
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
        // A wave lies within a few of its pen's widths of y0: on a band of other rows it draws nothing.
        if (!mayPaint(painter, QRect(0, y0 - 3 - p, W3 + 1, 2 * (3 + p) + 1)))
            break;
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

bool mayPaint(const QPainter& p, const QRect& rect) {
    const QPaintDevice* device = p.device();
    if (!device)
        return false;
    QRect visible = p.worldTransform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    if (p.hasClipping())
        visible &= p.clipBoundingRect().toAlignedRect();
    return rect.intersects(visible);
}

void drawTextAt(QPainter& p, int x, int y, const QString& text) {
    const QFontMetrics metrics(p.font());
    // A text wholly beside the band being painted is left out (a face made in bands draws its texts once
    // for each band); its glyphs may reach a line height beyond the text's cell.
    const int reach = metrics.height();
    if (!mayPaint(p, QRect(x - reach, y - reach, metrics.horizontalAdvance(text) + 2 * reach, 3 * reach)))
        return;
    p.drawText(x, y + metrics.ascent(), text);
}

void drawKeyedPicture(QPainter& p, int x, int y, const QImage& picture) {
    if (picture.isNull() || !mayPaint(p, QRect(QPoint(x, y), picture.size())))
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

// The work of one step of a DecorateJob: a band of rows outlined or composed, pixels filled; each about a
// millisecond or two on a full screen's start panel.
constexpr int kBandResultPixels = 1 << 14;
constexpr long long kFillPixelsPerStep = 1 << 19;

constexpr QRgb kOpaque = 0xff000000u;
constexpr QRgb kWhite = 0xffffffffu;

} // namespace

// One bit for each pixel of a threefold face.
class DecorateJob::Bits {
public:
    // Zeroed by the allocator: a large block comes as fresh pages that take memory only as rows are set.
    Bits(int w, int h)
        : words_((w + 63) / 64),
          bits_(static_cast<std::uint64_t*>(std::calloc(
              static_cast<std::size_t>(words_) * static_cast<std::size_t>(h), sizeof(std::uint64_t)))) {
        if (!bits_)
            throw std::bad_alloc();
    }
    int words() const { return words_; }
    std::uint64_t* row(int y) { return word(y); }
    const std::uint64_t* row(int y) const { return word(y); }
    // Sets bits left to right of row y.
    void setRun(int y, int left, int right) {
        std::uint64_t* r = word(y);
        for (int k = left / 64; k <= right / 64; ++k)
            r[k] |= runMask(k, left, right);
    }
    // The bits of word k that lie in left to right.
    static std::uint64_t runMask(int k, int left, int right) {
        const int from = std::max(left - 64 * k, 0), to = std::min(right - 64 * k, 63);
        const std::uint64_t upTo = to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1;
        return upTo & ~((std::uint64_t{1} << from) - 1);
    }
    // Calls f(x) for each set bit of row y, left to right.
    template <typename F> void forEachSet(int y, F f) const {
        const std::uint64_t* row = word(y);
        for (int i = 0; i < words_; ++i)
            for (std::uint64_t w = row[i]; w != 0; w &= w - 1)
                f(64 * i + std::countr_zero(w));
    }

private:
    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };
    std::uint64_t* word(int y) { return bits_.get() + static_cast<std::size_t>(y) * words_; }
    const std::uint64_t* word(int y) const { return bits_.get() + static_cast<std::size_t>(y) * words_; }
    int words_;
    std::unique_ptr<std::uint64_t[], Free> bits_;
};

// The flood fill over the bits: from (x, y) into every open pixel 4-connected to it, as FloodFill fills
// the face's pixels that are neither of the border's nor of the fill's colour. The same runs, found and
// filled a word of 64 pixels at a time.
class DecorateJob::BitFill {
public:
    BitFill(const Bits& open, Bits& filled, int w, int h, int x, int y)
        : open_(open), filled_(filled), w_(w), h_(h) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            stack_.push_back({x, y});
    }
    bool run(long long pixels) {
        long long done = 0;
        const int words = open_.words();
        while (!stack_.empty() && done < pixels) {
            const QPoint s = stack_.back();
            stack_.pop_back();
            const int y = s.y();
            const int k0 = s.x() / 64, b0 = s.x() % 64;
            if (!((avail(y, k0) >> b0) & 1u))
                continue;
            // The run reaches right to the first pixel not open, and left the same.
            int k = k0;
            std::uint64_t closed = ~avail(y, k) & (~std::uint64_t{0} << b0);
            while (closed == 0 && ++k < words)
                closed = ~avail(y, k);
            const int right =
                std::min(w_ - 1, k < words ? 64 * k + std::countr_zero(closed) - 1 : 64 * words - 1);
            k = k0;
            closed = ~avail(y, k) & (b0 == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (b0 + 1)) - 1);
            while (closed == 0 && --k >= 0)
                closed = ~avail(y, k);
            const int left = k >= 0 ? 64 * k + (63 - std::countl_zero(closed)) + 1 : 0;
            filled_.setRun(y, left, right);
            done += right - left + 1;
            // A seed at the start of each open run above and below the filled one.
            for (int ny : {y - 1, y + 1}) {
                if (ny < 0 || ny >= h_)
                    continue;
                std::uint64_t carry = 0;
                for (int kk = left / 64; kk <= right / 64; ++kk) {
                    const std::uint64_t a = avail(ny, kk) & Bits::runMask(kk, left, right);
                    for (std::uint64_t starts = a & ~((a << 1) | carry); starts != 0; starts &= starts - 1)
                        stack_.push_back({64 * kk + std::countr_zero(starts), ny});
                    carry = a >> 63;
                }
            }
        }
        return stack_.empty();
    }

private:
    std::uint64_t avail(int y, int k) const { return open_.row(y)[k] & ~filled_.row(y)[k]; }

    const Bits& open_;
    Bits& filled_;
    int w_, h_;
    std::vector<QPoint> stack_;
};

DecorateJob::DecorateJob(DecorateRequest request) : DecorateJob(std::move(request), 0) {}

DecorateJob::DecorateJob(DecorateRequest request, int bandRows)
    : r_(std::move(request)),
      bandRows_(std::max(1, bandRows > 0 ? bandRows : kBandResultPixels / std::max(r_.width, 1))) {
    if (r_.width < 1 || r_.height < 1)
        stage_ = Stage::Done;
    else if (r_.style == 0)
        stage_ = Stage::Key; // no frame and no fill: the face is the stretch and the texts
}

DecorateJob::~DecorateJob() = default;

void DecorateJob::stretchFaceBand(int top, int rows) {
    const int W3 = 3 * r_.width, H3 = 3 * r_.height;
    if (band_.width() != W3 || band_.height() != rows)
        band_ = QImage(W3, rows, QImage::Format_RGB32);
    if (r_.face.isNull())
        band_.fill(Qt::white);
    else
        stretchPlainBand(r_.face, W3, H3, top, band_);
}

void DecorateJob::makeFaceBand(int top, int rows, bool texts) {
    const int W3 = 3 * r_.width, H3 = 3 * r_.height;
    stretchFaceBand(top, rows);
    if (pen_) {
        const QRgb pen = qRgb(r_.penColour.r, r_.penColour.g, r_.penColour.b) | kOpaque;
        for (int y = 0; y < rows; ++y) {
            auto* line = reinterpret_cast<QRgb*>(band_.scanLine(y));
            pen_->forEachSet(top + y, [line, pen](int x) { line[x] = pen; });
            if (filled_)
                filled_->forEachSet(top + y, [line](int x) { line[x] = kWhite; });
        }
    }
    if (texts && r_.drawTexts && ((r_.style >= 1 && r_.style <= 3) || r_.style == 6)) {
        QPainter painter(&band_);
        painter.translate(0, -top);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setBackgroundMode(Qt::TransparentMode);
        r_.drawTexts(painter, QSize(W3, H3));
    }
}

bool DecorateJob::step() {
    const int W3 = 3 * r_.width, H3 = 3 * r_.height, p = 3 * r_.pen;
    switch (stage_) {
    case Stage::Outline: {
        // The frame drawn over the stretched face a band at a time; what it leaves is kept as bits.
        const bool fills = r_.transparent;
        if (row_ == 0) {
            pen_ = std::make_unique<Bits>(W3, H3);
            if (fills)
                open_ = std::make_unique<Bits>(W3, H3);
        }
        const int rows = std::min(3 * bandRows_, H3 - row_);
        stretchFaceBand(row_, rows);
        drawDecorationFrame(band_, QSize(W3, H3), row_, r_.style, p, r_.penColour);
        const QRgb pen = qRgb(r_.penColour.r, r_.penColour.g, r_.penColour.b) | kOpaque;
        for (int y = 0; y < rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(band_.constScanLine(y));
            std::uint64_t* penRow = pen_->row(row_ + y);
            std::uint64_t* openRow = fills ? open_->row(row_ + y) : nullptr;
            for (int k = 0; 64 * k < W3; ++k) {
                std::uint64_t penBits = 0, openBits = 0;
                const int end = std::min(64, W3 - 64 * k);
                for (int b = 0; b < end; ++b) {
                    const QRgb c = line[64 * k + b] | kOpaque;
                    penBits |= std::uint64_t{c == pen} << b;
                    openBits |= std::uint64_t{c != pen && c != kWhite} << b;
                }
                penRow[k] = penBits;
                if (openRow)
                    openRow[k] = openBits;
            }
        }
        row_ += rows;
        if (row_ < H3)
            return false;
        row_ = 0;
        stage_ = Stage::Fill;
        if (fills) {
            filled_ = std::make_unique<Bits>(W3, H3);
            fill_ = std::make_unique<BitFill>(*open_, *filled_, W3, H3, W3 / 2, H3 / 2);
        }
        return false;
    }
    case Stage::Fill:
        if (fill_ && !fill_->run(kFillPixelsPerStep))
            return false;
        fill_.reset();
        open_.reset();
        stage_ = Stage::Key;
        return false;
    case Stage::Key:
        // The transparent colour is the face's, texts included, at (W3 div 10, H3 div 3).
        makeFaceBand(H3 / 3, 1, true);
        key_ = band_.pixel(W3 / 10, 0) | kOpaque;
        if (r_.transparent && !r_.backdrop.isNull() && r_.backdrop.format() != QImage::Format_RGB32)
            r_.backdrop = r_.backdrop.convertToFormat(QImage::Format_RGB32);
        out_ = QImage(r_.width, r_.height, QImage::Format_RGB32);
        row_ = 0;
        stage_ = Stage::Composite;
        return false;
    case Stage::Composite: {
        const int rows = std::min(bandRows_, r_.height - row_);
        makeFaceBand(3 * row_, 3 * rows, true);
        composeRows(row_, row_ + rows);
        row_ += rows;
        if (row_ < r_.height)
            return false;
        band_ = QImage();
        pen_.reset();
        filled_.reset();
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
// each result pixel takes rows 3y and 3y + 2 of the composite and row 3y + 1 of the face. The face's band
// holds rows 3 from to 3 to - 1.
void DecorateJob::composeRows(int from, int to) {
    const QImage& face = band_;
    const QImage& backdrop = r_.backdrop;
    PatternRows* const madeRows = backdrop.isNull() ? r_.backdropRows.get() : nullptr;
    const bool seeThrough = r_.transparent && (!backdrop.isNull() || madeRows);
    const int bw = !seeThrough ? 0 : madeRows ? madeRows->width() : backdrop.width();
    const int bh = !seeThrough ? 0 : madeRows ? madeRows->height() : backdrop.height();
    const bool tiled = r_.tiledBackdrop && bw > 0 && bh > 0;
    const QRgb key = key_;
    for (int y = from; y < to; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out_.scanLine(y));
        const int rows[3] = {3 * y, 3 * y + 1, 3 * y + 2};
        const QRgb* faceRows[3];
        const QRgb* backRows[3] = {nullptr, nullptr, nullptr};
        for (int k = 0; k < 3; ++k) {
            faceRows[k] = reinterpret_cast<const QRgb*>(face.constScanLine(rows[k] - 3 * from));
            const int by = tiled ? rows[k] % bh : rows[k];
            // The middle row never shows the backdrop; a made pattern keeps only the two others.
            if (!seeThrough || by >= bh || (madeRows && k == 1))
                continue;
            backRows[k] =
                madeRows ? madeRows->row(by) : reinterpret_cast<const QRgb*>(backdrop.constScanLine(by));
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
