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
// Frames are kept no larger than this: a larger one is read through its middle (frameIndex).
constexpr int kKeptFrame = 64;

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

// Copies `r` with `copy` (a rectangle at a time) except the part inside `inner`, which is already shown.
template <typename Copy> void copyRing(QRect r, QRect inner, Copy copy) {
    inner &= r;
    if (inner.isEmpty()) {
        copy(r);
        return;
    }
    copy(QRect(r.left(), r.top(), r.width(), inner.top() - r.top()));
    copy(QRect(r.left(), inner.bottom() + 1, r.width(), r.bottom() - inner.bottom()));
    copy(QRect(r.left(), inner.top(), inner.left() - r.left(), inner.height()));
    copy(QRect(inner.right() + 1, inner.top(), r.right() - inner.right(), inner.height()));
}

// One pixel of a frame drawn over a picture whose pixel is `pixel`: the frame's white lets it through,
// the key colour shows `under` (the picture with the key colour is drawn over what lies below), the
// outline is drawn. `keepWhiteUnder`: the fade's frame holds the old picture where the key colour would
// be, and the old picture's white lets the new content through as well.
// `under()` gives that pixel of the picture below; it is asked only where the key colour shows it.
template <typename Under>
inline void framePixel(QRgb& pixel, QRgb frame, QRgb key, Under under, bool keepWhiteUnder) {
    frame = rgb(frame);
    if (frame == kWhite)
        return;
    if (frame == rgb(key)) {
        const QRgb below = under();
        if (!(keepWhiteUnder && rgb(below) == kWhite))
            pixel = below;
        return;
    }
    pixel = frame | 0xff000000u;
}

// Where pixel p of a frame `size` long (along one side) is found in a kept frame `kept` long. A kept
// frame at least as long stands for the shorter one by its two ends; a shorter one by its ends and, for
// everything between, its middle: the corners and the outline lie within kFrameBand of the edges, and
// between them every line of a frame is the same.
inline int frameIndex(int p, int size, int kept) {
    if (size <= kept)
        return p < size / 2 ? p : p + (kept - size);
    if (p < kFrameBand)
        return p;
    if (p >= size - kFrameBand)
        return p - (size - kept);
    return kept / 2;
}

// For each row of a frame, its columns that are not white.
FrameInk frameInk(const QImage& frame) {
    FrameInk ink(static_cast<std::size_t>(frame.height()));
    const ConstRows rows(frame);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (rgb(rows[y][x]) != kWhite)
                ink[static_cast<std::size_t>(y)].push_back(x);
    return ink;
}

// How many rows (columns) from each side hold the frame's pixels that are not white between its corners:
// the rest of a frame's edges, like all of its middle, lets the picture through.
InkMargins inkMargins(const QImage& frame, const FrameInk& ink) {
    const int w = frame.width();
    const int h = frame.height();
    InkMargins m{0, 0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (const int x : ink[static_cast<std::size_t>(y)]) {
            const bool middleRow = y >= kFrameBand && y < h - kFrameBand;
            const bool middleColumn = x >= kFrameBand && x < w - kFrameBand;
            if (middleRow && x < kFrameBand)
                m.left = std::max(m.left, x + 1);
            else if (middleRow)
                m.right = std::max(m.right, w - x);
            if (middleColumn && y < kFrameBand)
                m.top = std::max(m.top, y + 1);
            else if (middleColumn)
                m.bottom = std::max(m.bottom, h - y);
        }
    return m;
}

// A frame of w × h read through a kept frame of the same style; where w or h is too small for that, a
// frame of exactly that size is built.
class FrameView {
public:
    // `ink` lists the kept frame's columns that are not white, row by row (frameInk).
    template <typename Exact>
    FrameView(const QImage& kept, const FrameInk& ink, int w, int h, Exact exact)
        : exactFrame_(w < 2 * kFrameBand || h < 2 * kFrameBand ? exact(w, h) : QImage()),
          exact_(!exactFrame_.isNull()), rows_(exact_ ? exactFrame_ : kept), w_(w), h_(h),
          keptW_(kept.width()), keptH_(kept.height()), ink_(ink) {}
    const QRgb* row(int py) const { return rows_[exact_ ? py : frameIndex(py, h_, keptH_)]; }
    int column(int px) const { return exact_ ? px : frameIndex(px, w_, keptW_); }

    // Calls draw(px0, px1, pixel) for the columns px0 to px1 of row py that hold the frame's pixel `pixel`,
    // which is not white: white lets the picture through and needs nothing. Away from the top and bottom
    // bands (`band` false) only the columns within kFrameBand of the sides are asked for.
    template <typename Draw> void forInk(int py, bool band, Draw draw) const {
        const auto asked = [&](int px) { return band || px < kFrameBand || px >= w_ - kFrameBand; };
        if (exact_) {
            const QRgb* f = rows_[py];
            for (int px = 0; px < w_; ++px)
                if (asked(px) && rgb(f[px]) != kWhite)
                    draw(px, px, f[px]);
            return;
        }
        const int ky = frameIndex(py, h_, keptH_);
        const QRgb* f = rows_[ky];
        for (const int kx : ink_[static_cast<std::size_t>(ky)]) {
            // The columns that read kept column kx (the inverse of frameIndex).
            if (w_ > keptW_) {
                if (kx < kFrameBand)
                    draw(kx, kx, f[kx]);
                else if (kx >= keptW_ - kFrameBand)
                    draw(kx + (w_ - keptW_), kx + (w_ - keptW_), f[kx]);
                else if (kx == keptW_ / 2 && band)
                    draw(kFrameBand, w_ - kFrameBand - 1, f[kx]);
                continue;
            }
            int px = -1;
            if (kx < w_ / 2)
                px = kx;
            else if (kx >= w_ / 2 + (keptW_ - w_))
                px = kx - (keptW_ - w_);
            if (px >= 0 && asked(px))
                draw(px, px, f[kx]);
        }
    }

private:
    QImage exactFrame_;
    bool exact_;
    ConstRows rows_;
    int w_;
    int h_;
    int keptW_;
    int keptH_;
    const FrameInk& ink_;
};

// Draws a frame of r's size over `target` at r, as far as it lies within `area`; `under(to, x0, x1, y)`
// writes to `to` the picture under the target's pixels x0 to x1 of row y, where the frame's key colour
// shows it. Beyond kFrameBand of r's edges the frame is white, which leaves the target as it is; so does
// its white anywhere, and only its other pixels are visited, a run of them at a time.
template <typename Under>
void frameOver(QImage& target, const QRect& r, const QRect& area, const FrameView& frame, QRgb key,
               Under under) {
    const QRect inside = area & r & target.rect();
    if (inside.isEmpty())
        return;
    const Rows targetRows(target);
    const int h = r.height();
    key = rgb(key);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const int py = y - r.top();
        QRgb* t = targetRows[y];
        // Neighbouring pixels of one colour are drawn as one run.
        int runFrom = 0;
        int runTo = -1;
        QRgb runPixel = 0;
        const auto drawRun = [&] {
            if (runFrom > runTo)
                return;
            if (rgb(runPixel) == key)
                under(t + runFrom, runFrom, runTo, y);
            else
                std::fill(t + runFrom, t + runTo + 1, runPixel | 0xff000000u);
        };
        frame.forInk(py, py < kFrameBand || py >= h - kFrameBand, [&](int px0, int px1, QRgb pixel) {
            const int from = std::max(r.left() + px0, inside.left());
            const int to = std::min(r.left() + px1, inside.right());
            if (from > to)
                return;
            if (runFrom <= runTo && from == runTo + 1 && pixel == runPixel) {
                runTo = to;
                return;
            }
            drawRun();
            runFrom = from;
            runTo = to;
            runPixel = pixel;
        });
        drawRun();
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

const QImage& Transition::keptFrame(int style) {
    const int i = style == kFrameTorn ? 1 : 0;
    QImage& frame = frames_[i];
    const QSize size(std::min(width_, kKeptFrame), std::min(height_, kKeptFrame));
    if (frame.size() != size || framesColours_[i].key != colours_.key ||
        framesColours_[i].pen != colours_.pen) {
        frame =
            buildFrame(size.width(), size.height(), style == kFrameTorn ? kFrameTorn : kFramePlain, colours_);
        framesInk_[i] = frameInk(frame);
        framesMargins_[i] = inkMargins(frame, framesInk_[i]);
        framesColours_[i] = colours_;
    }
    return frame;
}

void Transition::copyNewRow(QRgb* to, int y, int x0, int x1) const {
    const NewPicture& n = new_;
    auto part = [&](const QRgb* from, int a, int b, int shift) {
        if (a <= b)
            std::memcpy(to + (a - x0), from + a - shift, static_cast<std::size_t>(b - a + 1) * sizeof(QRgb));
    };
    if (y < n.topRows) {
        part(n.rowsTop[y], x0, x1, 0);
    } else if (y >= n.bottomFrom) {
        part(n.rowsBottom[y - n.bottomFrom], x0, x1, 0);
    } else {
        const int row = y - n.topRows;
        if (x0 < n.leftColumns)
            part(n.rowsLeft[row], x0, std::min(x1, n.leftColumns - 1), 0);
        part(n.rowsKept[y], std::max(x0, n.leftColumns), std::min(x1, n.rightFrom - 1), 0);
        if (x1 >= n.rightFrom)
            part(n.rowsRight[row], std::max(x0, n.rightFrom), x1, n.rightFrom);
    }
}

void Transition::copyNew(QImage& to, QRect r) const {
    r &= to.rect() & QRect(0, 0, width_, height_);
    if (r.isEmpty())
        return;
    const Rows t(to);
    for (int y = r.top(); y <= r.bottom(); ++y)
        copyNewRow(t[y] + r.left(), y, r.left(), r.right());
}

const QImage& Transition::finalPicture() const {
    if (finalCache_.isNull() && width_ > 0 && height_ > 0) {
        finalCache_ = QImage(width_, height_, QImage::Format_RGB32);
        copyNew(finalCache_, finalCache_.rect());
    }
    return finalCache_;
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
    lastStyle_ = kFramePlain;
    oldToPaint_ = false;
    finalCache_ = QImage();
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
    const bool fade = effect_ == TransitionEffect::Fade;
    // The old picture, for the effects that show it. The box as it shows is shared, not copied: the first
    // step that draws into the box's picture gives the box pixels of its own.
    if (sliding && setUp.kept.size() == box.size())
        old_ = rgb32(setUp.kept);
    else if (sliding || fade)
        old_ = box;
    else
        old_ = QImage();

    // The new picture is the kept content in its frame over the box as it is. Beyond kFrameBand of the
    // box's edges the frame lets the content through, so only that band is made, from the box now.
    NewPicture& n = new_;
    n.topRows = std::min(kFrameBand, height_);
    n.bottomFrom = std::max(n.topRows, height_ - kFrameBand);
    n.leftColumns = std::min(kFrameBand, width_);
    n.rightFrom = std::max(n.leftColumns, width_ - kFrameBand);
    const int middle = n.bottomFrom - n.topRows;
    n.top = kept_.copy(0, 0, width_, n.topRows);
    n.bottom = kept_.copy(0, n.bottomFrom, width_, height_ - n.bottomFrom);
    n.left = kept_.copy(0, n.topRows, n.leftColumns, middle);
    n.right = kept_.copy(n.rightFrom, n.topRows, width_ - n.rightFrom, middle);
    const FrameView frame(keptFrame(kFramePlain), framesInk_[0], width_, height_,
                          [&](int w, int h) { return buildFrame(w, h, kFramePlain, colours_); });
    const ConstRows boxRows(box);
    // Each part of the band is framed where it stands in the box: the frame's key colour shows the box
    // (the fade's frame holds the box there, whose white lets the content through).
    auto frameBand = [&](QImage& part, QPoint at) {
        if (part.isNull())
            return;
        const int partRight = at.x() + part.width() - 1;
        const Rows partRows(part);
        for (int y = at.y(); y < at.y() + part.height(); ++y) {
            QRgb* t = partRows[y - at.y()];
            const QRgb* b = boxRows[y];
            const bool band = y < kFrameBand || y >= height_ - kFrameBand;
            frame.forInk(y, band, [&](int px0, int px1, QRgb pixel) {
                const int from = std::max(px0, at.x());
                const int to = std::min(px1, partRight);
                for (int x = from; x <= to; ++x)
                    framePixel(
                        t[x - at.x()], pixel, colours_.key, [&] { return b[x]; }, fade);
            });
        }
    };
    frameBand(n.top, QPoint(0, 0));
    frameBand(n.bottom, QPoint(0, n.bottomFrom));
    frameBand(n.left, QPoint(0, n.topRows));
    frameBand(n.right, QPoint(n.rightFrom, n.topRows));
    n.rowsTop = PixelRows(n.top);
    n.rowsBottom = PixelRows(n.bottom);
    n.rowsLeft = PixelRows(n.left);
    n.rowsRight = PixelRows(n.right);
    n.rowsKept = PixelRows(kept_);
    // The fade blends whole pictures.
    final_ = QImage();
    if (fade) {
        final_ = QImage(width_, height_, QImage::Format_RGB32);
        copyNew(final_, final_.rect());
    }

    cells_.clear();
    nextCell_ = 0;
    if (effect_ == TransitionEffect::Dissolve)
        cells_ = dissolveOrder(random);
    active_ = true;
}

void Transition::drawFramedOld(QImage& target, QPoint origin, const QRect& clip, const QRect& frameRect,
                               int style) {
    const QRect r = frameRect & clip & QRect(origin, target.size());
    if (r.isEmpty())
        return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
    const Rows to(target);
    const ConstRows from(old_);
    for (int row = r.top(); row <= r.bottom(); ++row)
        std::memcpy(to[row - origin.y()] + (r.left() - origin.x()),
                    from[row - frameRect.y()] + (r.left() - frameRect.x()), bytes);
    const FrameView frame(keptFrame(style), framesInk_[style == kFrameTorn ? 1 : 0], frameRect.width(),
                          frameRect.height(),
                          [&](int fw, int fh) { return buildFrame(fw, fh, style, colours_); });
    // Where the old picture's frame shows its key colour, the new picture lies below.
    frameOver(target, frameRect.translated(-origin), r.translated(-origin), frame, colours_.key,
              [&](QRgb* to, int x0, int x1, int y) {
                  copyNewRow(to, y + origin.y(), x0 + origin.x(), x1 + origin.x());
              });
}

void Transition::paint(QPainter& painter, const QRect& area, const QImage& screen) {
    const QRect r = area & screen.rect();
    if (r.isEmpty())
        return;
    if (!active_ || !oldToPaint_) {
        painter.drawImage(r.topLeft(), screen, r);
        return;
    }
    // Around the old picture the box's picture shows the new one.
    const QRect old = lastOld_;
    copyRing(r, old, [&](QRect q) {
        if (!q.isEmpty())
            painter.drawImage(q.topLeft(), screen, q);
    });
    const QRect inside = r & old;
    if (inside.isEmpty())
        return;
    // Only the frame's corners and a few rows and columns along its edges change the old picture (the
    // frame's pixels that are not white): the rest is drawn straight from it, and those parts are
    // composed with their frame one at a time. A frame too small to be read through a kept one is composed
    // whole.
    const int w = old.width();
    const int h = old.height();
    const auto paintEdge = [&](const QRect& q, auto compose) {
        if (q.isEmpty())
            return;
        scratch_.resize(std::max(scratch_.size(), static_cast<std::size_t>(q.width()) * q.height()));
        QImage edge(reinterpret_cast<uchar*>(scratch_.data()), q.width(), q.height(),
                    q.width() * static_cast<qsizetype>(sizeof(QRgb)), QImage::Format_RGB32);
        compose(edge, q);
        painter.drawImage(q.topLeft(), edge);
    };
    if (w < 2 * kFrameBand || h < 2 * kFrameBand) {
        paintEdge(inside, [&](QImage& edge, const QRect& q) {
            drawFramedOld(edge, q.topLeft(), q, old, lastStyle_);
        });
        return;
    }
    const QImage& kept = keptFrame(lastStyle_);
    const InkMargins& m = framesMargins_[lastStyle_ == kFrameTorn ? 1 : 0];
    const int b = kFrameBand;
    const QPoint at = old.topLeft();
    // Where the frame is white the old picture shows as it is: between the corners along the top and the
    // bottom, and between the side strips.
    for (const QRect& q :
         {QRect(b, m.top, w - 2 * b, b - m.top), QRect(m.left, b, w - m.left - m.right, h - 2 * b),
          QRect(b, h - b, w - 2 * b, b - m.bottom)}) {
        const QRect part = q.translated(at) & inside;
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), old_, part.translated(-at));
    }
    // The corners and the top and bottom strips are composed with their frame.
    for (const QRect& q : {QRect(0, 0, w, m.top), QRect(0, h - m.bottom, w, m.bottom),
                           QRect(0, m.top, b, b - m.top), QRect(w - b, m.top, b, b - m.top),
                           QRect(0, h - b, b, b - m.bottom), QRect(w - b, h - b, b, b - m.bottom)})
        paintEdge(q.translated(at) & inside, [&](QImage& edge, const QRect& part) {
            drawFramedOld(edge, part.topLeft(), part, old, lastStyle_);
        });
    const QRect sides[] = {QRect(0, b, m.left, h - 2 * b), QRect(w - m.right, b, m.right, h - 2 * b)};
    if (h <= kept.height()) {
        for (const QRect& q : sides)
            paintEdge(q.translated(at) & inside, [&](QImage& edge, const QRect& part) {
                drawFramedOld(edge, part.topLeft(), part, old, lastStyle_);
            });
        return;
    }
    // Between the corners of a frame taller than the kept one every row of its sides is read through the
    // kept frame's middle row: its columns are looked up once, and each row takes the old picture where
    // they are white, the new one where they show the key colour, and their colour elsewhere.
    const QRgb* middle = ConstRows(kept)[frameIndex(b, h, kept.height())];
    const QRgb key = rgb(colours_.key);
    const ConstRows from(old_);
    for (const QRect& q : sides)
        paintEdge(q.translated(at) & inside, [&](QImage& edge, const QRect& part) {
            const int n = part.width();
            frameRow_.resize(static_cast<std::size_t>(n));
            bool showsNew = false;
            for (int i = 0; i < n; ++i) {
                const QRgb f = middle[frameIndex(part.left() + i - at.x(), w, kept.width())];
                frameRow_[static_cast<std::size_t>(i)] = f;
                showsNew = showsNew || rgb(f) == key;
            }
            const Rows to(edge);
            for (int y = part.top(); y <= part.bottom(); ++y) {
                QRgb* t = to[y - part.top()];
                const QRgb* o = from[y - at.y()] + (part.left() - at.x());
                if (showsNew)
                    copyNewRow(t, y, part.left(), part.right());
                for (int i = 0; i < n; ++i) {
                    const QRgb f = frameRow_[static_cast<std::size_t>(i)];
                    if (rgb(f) == kWhite)
                        t[i] = o[i];
                    else if (rgb(f) != key)
                        t[i] = f | 0xff000000u;
                }
            }
        });
}

void Transition::completePicture(QImage& screen) {
    if (!active_ || !oldToPaint_)
        return;
    drawFramedOld(screen, QPoint(0, 0), screen.rect(), lastOld_, lastStyle_);
    oldToPaint_ = false;
}

QRect Transition::slideStep(QImage& screen, int dx, int dy, StepDrawing drawing, bool& ended) {
    const bool goesOn = dx > 0 && dy == 0 ? x_ < width_ - 35 : y_ < height_ - 30;
    const QRect whole(0, 0, width_, height_);
    // Outside where the old picture stood at the last step the box already shows the new one.
    const QRect uncovered = steps_ == 1 ? whole : lastOld_;
    if (!goesOn) {
        copyNew(screen, uncovered);
        ended = true;
        oldToPaint_ = false;
        return uncovered;
    }
    const QRect old(x_, y_, width_ - x_, height_ - y_);
    // The part the old picture leaves shows the new one; the rest it covers again.
    copyRing(uncovered & screen.rect(), old, [&](QRect q) { copyNew(screen, q); });
    const int style = effect_ == TransitionEffect::TearAway && x_ >= 30 ? kFrameTorn : kFramePlain;
    oldToPaint_ = drawing == StepDrawing::Underneath;
    if (!oldToPaint_)
        drawFramedOld(screen, QPoint(0, 0), screen.rect(), old, style);
    lastOld_ = old;
    lastStyle_ = style;
    x_ += dx;
    y_ += dy;
    return uncovered | old;
}

void Transition::stop() {
    active_ = false;
    oldToPaint_ = false;
    old_ = QImage();
    cells_.clear();
}

void Transition::release() {
    old_ = QImage();
    new_ = NewPicture();
    final_ = QImage();
    finalCache_ = QImage();
}

bool Transition::step(QImage& screen, QRect* changed, StepDrawing drawing) {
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
        drawn = slideStep(screen, 10, 10, drawing, ended);
        break;
    case TransitionEffect::SlideOut:
        drawn = slideStep(screen, 10, 0, drawing, ended);
        break;
    case TransitionEffect::Fall:
        drawn = slideStep(screen, 0, 10, drawing, ended);
        break;
    case TransitionEffect::Grow:
        if (y_ < roundHalfEven(100 * sy_) || x_ < width_ / 2) {
            const QRect r(width_ / 2 - x_ - 5, height_ / 2 - y_ - 5, 2 * x_ + 10, 2 * y_ + 10);
            copyRing(r & screen.rect(), lastOld_, [&](QRect q) { copyNew(screen, q); });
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
                copyNew(screen, column);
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
                copyNew(screen, square);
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
            copyNew(screen, whole);
            drawn = whole;
        } else {
            ended = true;
        }
        ++k_;
        break;
    case TransitionEffect::None:
        if (k_ == 1) {
            copyNew(screen, whole);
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
