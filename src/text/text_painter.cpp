#include "text/text_painter.h"

#include "platform/cp1251.h"
#include "platform/font_map.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace zv {

namespace {

struct CachedFont {
    QFont font;
    int ascent = 0;
};

// Fonts are made once per face, size and style: a question and its options use a handful of them, and
// making a QFont with its metrics costs more than drawing the glyph.
const CachedFont& cachedFont(const GlyphOp& g) {
    using Key = std::tuple<int, int, bool, bool, bool>;
    static std::map<Key, CachedFont> cache;
    const Key key{static_cast<int>(g.face), g.size, g.bold, g.italic, g.underline};
    auto it = cache.find(key);
    if (it == cache.end()) {
        CachedFont f;
        f.font = mappedFont(faceName(g.face), g.size, g.bold, g.italic, g.underline);
        f.ascent = QFontMetrics(f.font).ascent();
        it = cache.emplace(key, std::move(f)).first;
    }
    return it->second;
}

QChar glyphChar(const GlyphOp& g) {
    const char32_t c = g.face == TextFace::Symbol ? symbolToUnicode(g.byte) : cp1251ToUnicode(g.byte);
    return QChar(static_cast<char16_t>(c));
}

// A glyph rendered once in one colour, cropped to its pixels; `at` is where the cell's top-left corner
// lies relative to the picture. Glyphs stand on whole pixels and are drawn without antialiasing, so a
// copy of the rendered glyph gives exactly the pixels drawing it again would, at a fraction of the cost.
struct GlyphImage {
    QImage image;
    QPoint at;
};

const GlyphImage& cachedGlyph(const GlyphOp& g, QRgb colour) {
    using Key = std::tuple<int, int, bool, bool, bool, int, QRgb>;
    static std::map<Key, GlyphImage> cache;
    const Key key{static_cast<int>(g.face), g.size, g.bold, g.italic, g.underline, g.byte, colour};
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    if (cache.size() > 20000) // hostile texts with endless sizes must not grow memory without end
        cache.clear();
    const CachedFont& f = cachedFont(g);
    const int em = std::max(1, f.font.pixelSize());
    QImage canvas(4 * em, 3 * em, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f.font);
        p.setPen(QColor::fromRgb(colour));
        p.drawText(QPoint(em, em + f.ascent), QString(glyphChar(g)));
    }
    const int width = canvas.width(), height = canvas.height();
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    GlyphImage out;
    if (right >= 0) {
        out.image = canvas.copy(left, top, right - left + 1, bottom - top + 1);
        out.at = QPoint(left - em, top - em);
    }
    return cache.emplace(key, std::move(out)).first->second;
}

// Angles on the screen (y down, anticlockwise positive) of the ray from the box's centre through p, as Qt
// counts them on an ellipse: Qt's angle is that of the circle the ellipse is stretched from.
double qtAngle(const ArcOp& a, const TextPoint& p) {
    const double cx = (a.left + a.right) / 2.0;
    const double cy = (a.top + a.bottom) / 2.0;
    const double rx = std::max(1.0, (a.right - a.left) / 2.0);
    const double ry = std::max(1.0, (a.bottom - a.top) / 2.0);
    return std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx) * 180.0 / std::numbers::pi;
}

} // namespace

QRect textOpsBounds(const TextDisplayList& ops, const QColor& colour) {
    QRect bounds;
    // Around a stroke its pen and the square ends it is drawn with; a pixel more for the rasteriser.
    const auto stroked = [](QRect r, int pen) {
        return r.normalized().adjusted(-pen - 1, -pen - 1, pen + 1, pen + 1);
    };
    for (const TextOp& op : ops) {
        if (const auto* g = std::get_if<GlyphOp>(&op)) {
            const GlyphImage& gi = cachedGlyph(*g, colour.rgb());
            if (!gi.image.isNull())
                bounds |= QRect(QPoint(g->x, g->y) + gi.at, gi.image.size());
        } else if (const auto* l = std::get_if<LineOp>(&op)) {
            bounds |= stroked(QRect(QPoint(l->from.x, l->from.y), QPoint(l->to.x, l->to.y)), l->pen);
        } else if (const auto* a = std::get_if<ArcOp>(&op)) {
            bounds |= stroked(QRect(QPoint(a->left, a->top), QPoint(a->right, a->bottom)), a->pen);
        } else if (const auto* d = std::get_if<PolylineOp>(&op)) {
            for (const TextPoint& pt : d->points)
                bounds |= QRect(pt.x, pt.y, d->pen, d->pen);
        } else if (const auto* pic = std::get_if<PictureOp>(&op)) {
            bounds |= QRect(0, 0, pic->width, pic->height);
        }
    }
    return bounds;
}

const char* faceName(TextFace face) {
    return face == TextFace::Symbol ? "Symbol" : "Courier New";
}

void paintTextOps(QImage& image, const TextDisplayList& ops, const QColor& colour) {
    if (image.isNull() || ops.empty())
        return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    auto pen = [&](int width) {
        QPen q(colour);
        q.setWidth(width);
        p.setPen(q);
    };
    pen(1);
    for (const TextOp& op : ops) {
        if (const auto* g = std::get_if<GlyphOp>(&op)) {
            const GlyphImage& gi = cachedGlyph(*g, colour.rgb());
            if (!gi.image.isNull())
                p.drawImage(g->x + gi.at.x(), g->y + gi.at.y(), gi.image);
        } else if (const auto* l = std::get_if<LineOp>(&op)) {
            pen(l->pen);
            p.drawLine(l->from.x, l->from.y, l->to.x, l->to.y);
        } else if (const auto* a = std::get_if<ArcOp>(&op)) {
            pen(a->pen);
            const double start = qtAngle(*a, a->start);
            double span = qtAngle(*a, a->end) - start;
            if (span <= 0)
                span += 360;
            p.drawArc(QRect(QPoint(a->left, a->top), QPoint(a->right - 1, a->bottom - 1)),
                      static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
        } else if (const auto* d = std::get_if<PolylineOp>(&op)) {
            for (const TextPoint& pt : d->points)
                p.fillRect(pt.x, pt.y, d->pen, d->pen, colour);
        }
    }
}

} // namespace zv
