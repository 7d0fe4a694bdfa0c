#include "show/transition.h"

#include "platform/rounding.h"
#include "show/cross_fade.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace zv {

namespace {

constexpr QRgb kWhite = 0xffffffu;
// Beyond this many pixels from its edges a frame is white, whatever its size: its corners (quarters of
// 30 × 30 ellipses from (1, 1), reaching pixel 16) and outline lie within it.
constexpr int kFrameBand = 17;

inline QRgb rgb(QRgb c) {
    return c & 0xffffffu;
}

QImage rgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// A picture of exactly w × h in RGB32: a smaller one is laid over `fill` (or black), a larger one cut.
QImage fitted(const QImage& image, int w, int h, const QImage& fill = QImage()) {
    if (image.width() == w && image.height() == h)
        return rgb32(image);
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    if (!fill.isNull())
        p.drawImage(0, 0, fill);
    if (!image.isNull())
        p.drawImage(0, 0, image);
    return out;
}

// The rows of a picture, found once: scanLine asks at every call whether the picture must be copied first.
struct Rows {
    uchar* bits;
    qsizetype stride;
    explicit Rows(QImage& image) : bits(image.bits()), stride(image.bytesPerLine()) {}
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
};
struct ConstRows {
    const uchar* bits;
    qsizetype stride;
    explicit ConstRows(const QImage& image) : bits(image.constBits()), stride(image.bytesPerLine()) {}
    const QRgb* operator[](int y) const { return reinterpret_cast<const QRgb*>(bits + y * stride); }
};

// Copies the rectangle `r` of `from` to the same place in `to` (both RGB32).
void copyRect(QImage& to, const QImage& from, QRect r) {
    r &= to.rect() & from.rect();
    if (r.isEmpty())
        return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
    const Rows t(to);
    const ConstRows f(from);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(t[y] + r.left(), f[y] + r.left(), bytes);
}

// Copies `r` of `from` to `to` except the part inside `inner`, which `to` already shows.
void copyRing(QImage& to, const QImage& from, QRect r, QRect inner) {
    r &= to.rect() & from.rect();
    inner &= r;
    if (inner.isEmpty()) {
        copyRect(to, from, r);
        return;
    }
    copyRect(to, from, QRect(r.left(), r.top(), r.width(), inner.top() - r.top()));
    copyRect(to, from, QRect(r.left(), inner.bottom() + 1, r.width(), r.bottom() - inner.bottom()));
    copyRect(to, from, QRect(r.left(), inner.top(), inner.left() - r.left(), inner.height()));
    copyRect(to, from, QRect(inner.right() + 1, inner.top(), r.right() - inner.right(), inner.height()));
}

// One pixel of a frame drawn over a picture whose pixel is `pixel`: the frame's white lets it through,
// the key colour shows `under` (the picture with the key colour is drawn over what lies below), the
// outline is drawn. `keepWhiteUnder`: the fade's frame holds the old picture where the key colour would
// be, and the old picture's white lets the new content through as well.
inline void framePixel(QRgb& pixel, QRgb frame, QRgb key, QRgb under, bool keepWhiteUnder) {
    frame = rgb(frame);
    if (frame == kWhite)
        return;
    if (frame == rgb(key)) {
        if (!(keepWhiteUnder && rgb(under) == kWhite))
            pixel = under;
        return;
    }
    pixel = frame | 0xff000000u;
}

using FrameSpans = std::vector<std::vector<std::pair<int, int>>>;

// The spans of each row of `frame` whose pixels are not white.
FrameSpans nonWhiteSpans(const QImage& frame) {
    FrameSpans spans(static_cast<std::size_t>(frame.height()));
    const ConstRows rows(frame);
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb* f = rows[y];
        auto& row = spans[static_cast<std::size_t>(y)];
        for (int x = 0; x < frame.width();) {
            if (rgb(f[x]) == kWhite) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < frame.width() && rgb(f[x]) != kWhite)
                ++x;
            row.emplace_back(begin, x);
        }
    }
    return spans;
}

// Draws a frame of r's size over `target` at r. `full` is a frame of any size at least r's, whose corners
// and edges stand for the smaller frame's (its middle is white either way), with its non-white spans
// `fullSpans`: only those pixels are visited, the white ones letting the picture through. `exact` builds
// one of r's size where r is too small for that.
template <typename Exact>
void frameOver(QImage& target, const QRect& r, const QImage& full, const FrameSpans& fullSpans, QRgb key,
               const QImage& under, bool keepWhiteUnder, Exact exact) {
    const int w = r.width();
    const int h = r.height();
    if (w <= 0 || h <= 0)
        return;
    const QRect clip = target.rect() & under.rect();
    const Rows targetRows(target);
    const ConstRows underRows(under);
    if (w < 2 * kFrameBand || h < 2 * kFrameBand || w > full.width() || h > full.height()) {
        const QImage frame = exact(w, h);
        const ConstRows frameRows(frame);
        const QRect inside = clip & r;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            QRgb* t = targetRows[y];
            const QRgb* u = underRows[y];
            const QRgb* f = frameRows[y - r.top()];
            for (int x = inside.left(); x <= inside.right(); ++x)
                framePixel(t[x], f[x - r.left()], key, u[x], keepWhiteUnder);
        }
        return;
    }
    // The left half of the frame is the full frame's left part, the right half its right end; rows alike.
    const int shiftX = full.width() - w;
    const int shiftY = full.height() - h;
    const ConstRows fullRows(full);
    const int x0 = r.left();
    // Pixels of the frame (its own coordinates) that stand on the target.
    const int firstX = std::max(0, clip.left() - x0), lastX = std::min(w - 1, clip.right() - x0);
    for (int py = std::max(0, clip.top() - r.top()); py < h && r.top() + py <= clip.bottom(); ++py) {
        const int fy = py < h / 2 ? py : py + shiftY;
        const QRgb* f = fullRows[fy];
        const int y = r.top() + py;
        QRgb* t = targetRows[y];
        const QRgb* u = underRows[y];
        const bool band = py < kFrameBand || py >= h - kFrameBand;
        // Frame pixels [from, to) taken from the full frame at px + offset.
        const auto draw = [&](int from, int to, int offset) {
            from = std::max(from, firstX);
            to = std::min(to, lastX + 1);
            for (int px = from; px < to; ++px)
                framePixel(t[x0 + px], f[px + offset], key, u[x0 + px], keepWhiteUnder);
        };
        // Away from the top and bottom bands only the side bands can draw.
        const auto part = [&](int from, int to, int offset) {
            if (band) {
                draw(from, to, offset);
                return;
            }
            draw(from, std::min(to, kFrameBand), offset);
            draw(std::max(from, w - kFrameBand), to, offset);
        };
        for (const auto& [begin, end] : fullSpans[static_cast<std::size_t>(fy)]) {
            part(begin, std::min(end, w / 2), 0);
            part(std::max(begin, w / 2 + shiftX) - shiftX, end - shiftX, shiftX);
        }
    }
}

} // namespace

QImage buildFrame(int w, int h, int style, const FrameColours& colours, const QImage& old) {
    QImage frame(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    frame.fill(QColor::fromRgb(colours.key));
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (style == kFrameOverOld && !old.isNull())
        p.drawImage(0, 0, old);
    if (w < 6 || h < 6)
        return frame;
    const QPen pen(QColor::fromRgb(colours.pen), 1);
    p.setPen(pen);
    p.setBrush(Qt::white);
    // (1, 1) to (w − 2, h − 2), the far edges left out: the outline runs from 1 to w − 3 and h − 3.
    p.drawRoundedRect(QRectF(1, 1, w - 4, h - 4), 15, 15);
    p.drawLine(17, 1, 21, 1);
    if (style == kFrameTorn) {
        const int c = w / 2;
        const int m = h / 2;
        p.drawRect(QRect(1, m, c - 2, h - 3 - m));
        p.drawRect(QRect(c, 1, w - 3 - c, m - 2));
        // White lines take the two rectangles' inner edges away: the outline now turns square at the
        // bottom-left and top-right corners.
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(2, m, c - 2, m);
        p.drawLine(c - 1, m, c - 1, h - 4);
        p.drawLine(c, 2, c, m - 2);
        p.drawLine(c, m - 1, w - 4, m - 1);
    }
    return frame;
}

void drawKeyed(QImage& target, QPoint at, const QImage& source, QRgb transparent) {
    const QRect r = QRect(at, source.size()) & target.rect();
    const QImage src = rgb32(source);
    const ConstRows from(src);
    const Rows to(target);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* s = from[y - at.y()];
        QRgb* t = to[y];
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = s[x - at.x()];
            if (rgb(c) != rgb(transparent))
                t[x] = c;
        }
    }
}

const QImage& Transition::fullFrame(int style) {
    QImage& frame = frames_[style == kFrameTorn ? 1 : 0];
    if (frame.width() != width_ || frame.height() != height_ || framesColours_.key != colours_.key ||
        framesColours_.pen != colours_.pen) {
        frames_[0] = buildFrame(width_, height_, kFramePlain, colours_);
        frames_[1] = buildFrame(width_, height_, kFrameTorn, colours_);
        frameSpans_[0] = nonWhiteSpans(frames_[0]);
        frameSpans_[1] = nonWhiteSpans(frames_[1]);
        framesColours_ = colours_;
    }
    return frame;
}

void Transition::start(const TransitionSetUp& setUp, const QImage& screen, Random& random) {
    effect_ = setUp.effect;
    colours_ = setUp.frame;
    width_ = screen.width();
    height_ = screen.height();
    sx_ = setUp.sx;
    sy_ = setUp.sy;
    x_ = y_ = 0;
    k_ = 1;
    steps_ = 0;
    lastOld_ = QRect();
    const QImage box = rgb32(screen);

    // The kept content: the question background under a transparent content, else the content itself.
    const QImage background = fitted(setUp.background, width_, height_);
    if (setUp.contentTransparent && !setUp.content.isNull()) {
        kept_ = background.copy();
        const QImage content = rgb32(setUp.content);
        drawKeyed(kept_, QPoint(0, 0), content, content.pixel(0, content.height() - 1));
    } else {
        kept_ = fitted(setUp.content, width_, height_, background);
    }

    const bool sliding = effect_ == TransitionEffect::TearAway || effect_ == TransitionEffect::SlideOut ||
                         effect_ == TransitionEffect::Fall;
    // The box's picture is drawn into at every step: the old picture must not share its pixels.
    old_ = sliding && setUp.kept.size() == box.size() ? rgb32(setUp.kept) : box.copy();

    // The new picture in its frame, drawn over the box as it is: every effect copies from this.
    final_ = kept_.copy();
    const bool fade = effect_ == TransitionEffect::Fade;
    frameOver(final_, final_.rect(), fullFrame(kFramePlain), frameSpans_[0], colours_.key, box, fade,
              [&](int w, int h) { return buildFrame(w, h, kFramePlain, colours_); });

    cells_.clear();
    nextCell_ = 0;
    if (effect_ == TransitionEffect::Dissolve)
        cells_ = dissolveOrder(random);
    active_ = true;
}

void Transition::drawFramedOld(QImage& screen, int x, int y, int w, int h, int style) {
    const QRect r = QRect(x, y, w, h) & screen.rect();
    if (r.isEmpty())
        return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
    const Rows to(screen);
    const ConstRows from(old_);
    for (int row = r.top(); row <= r.bottom(); ++row)
        std::memcpy(to[row] + r.left(), from[row - y] + (r.left() - x), bytes);
    const QImage& full = fullFrame(style);
    frameOver(screen, QRect(x, y, w, h), full, frameSpans_[style == kFrameTorn ? 1 : 0], colours_.key, final_,
              false, [&](int fw, int fh) { return buildFrame(fw, fh, style, colours_); });
}

QRect Transition::slideStep(QImage& screen, int dx, int dy, bool& ended) {
    const bool goesOn = dx > 0 && dy == 0 ? x_ < width_ - 35 : y_ < height_ - 30;
    const QRect whole(0, 0, width_, height_);
    // Outside where the old picture stood at the last step the box already shows the new one.
    const QRect uncovered = steps_ == 1 ? whole : lastOld_;
    if (!goesOn) {
        copyRect(screen, final_, uncovered);
        ended = true;
        return uncovered;
    }
    const QRect old(x_, y_, width_ - x_, height_ - y_);
    // The part the old picture leaves shows the new one; the rest it covers again.
    copyRing(screen, final_, uncovered, old);
    const int style = effect_ == TransitionEffect::TearAway && x_ >= 30 ? kFrameTorn : kFramePlain;
    drawFramedOld(screen, old.x(), old.y(), old.width(), old.height(), style);
    lastOld_ = old;
    x_ += dx;
    y_ += dy;
    return uncovered | old;
}

void Transition::stop() {
    active_ = false;
    old_ = QImage();
    cells_.clear();
}

bool Transition::step(QImage& screen, QRect* changed) {
    if (changed)
        *changed = QRect();
    if (!active_)
        return true;
    ++steps_;
    const QRect whole(0, 0, width_, height_);
    QRect drawn;
    bool ended = false;
    switch (effect_) {
    case TransitionEffect::TearAway:
        drawn = slideStep(screen, 10, 10, ended);
        break;
    case TransitionEffect::SlideOut:
        drawn = slideStep(screen, 10, 0, ended);
        break;
    case TransitionEffect::Fall:
        drawn = slideStep(screen, 0, 10, ended);
        break;
    case TransitionEffect::Grow:
        if (y_ < roundHalfEven(100 * sy_) || x_ < width_ / 2) {
            const QRect r(width_ / 2 - x_ - 5, height_ / 2 - y_ - 5, 2 * x_ + 10, 2 * y_ + 10);
            copyRing(screen, final_, r, lastOld_);
            drawn = r & whole;
            lastOld_ = drawn;
            x_ += 14;
            y_ += 6;
        } else {
            ended = true;
        }
        break;
    case TransitionEffect::Blinds:
        if (k_ <= width_ / 14) {
            // Each strip has grown by one column since the last step: only that column is copied.
            for (int i = 0; i <= 15; ++i) {
                const QRect column(width_ * i / 15 + k_ - 1, 0, 1, height_);
                copyRect(screen, final_, column);
                drawn |= column & whole;
            }
            ++k_;
        } else {
            ended = true;
        }
        break;
    case TransitionEffect::Dissolve:
        if (nextCell_ < cells_.size()) {
            const int s = roundHalfEven(11 * std::max(sx_, sy_));
            for (int n = 0; n < kDissolveCellsPerStep && nextCell_ < cells_.size(); ++n) {
                const int cell = cells_[nextCell_++] - 1;
                const QRect square(s * (cell % kDissolveColumns), s * (cell / kDissolveColumns), s, s);
                copyRect(screen, final_, square);
                drawn |= square & whole;
            }
        } else {
            ended = true;
        }
        break;
    case TransitionEffect::Fade:
        // One frame of the fade at each step, then the new picture; answer clicks wait meanwhile, as
        // they wait for every transition.
        if (k_ <= 99) {
            crossFade(old_, final_, k_, screen);
            drawn = whole;
        } else if (k_ == 100) {
            copyRect(screen, final_, whole);
            drawn = whole;
        } else {
            ended = true;
        }
        ++k_;
        break;
    case TransitionEffect::None:
        if (k_ == 1) {
            copyRect(screen, final_, whole);
            drawn = whole;
        }
        ended = k_ > 15;
        ++k_;
        break;
    }
    if (changed)
        *changed = drawn & screen.rect();
    if (ended)
        stop();
    return ended;
}

} // namespace zv
