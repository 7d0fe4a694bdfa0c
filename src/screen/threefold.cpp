#include "screen/threefold.h"

#include "platform/large_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zv {

QImage reduceThreefold(const QImage& big) {
    const int w = big.width() / 3;
    const int h = big.height() / 3;
    if (w < 1 || h < 1)
        return QImage();
    QImage out(w, h, QImage::Format_RGB32);
    reduceThreefoldArea(big, QRect(0, 0, w, h), out);
    return out;
}

void reduceThreefoldArea(const QImage& big, const QRect& area, QImage& out) {
    const QRect r =
        area & QRect(0, 0, std::min(out.width(), big.width() / 3), std::min(out.height(), big.height() / 3));
    if (r.isEmpty())
        return;
    const QImage src = big.format() == QImage::Format_RGB32 ? big : big.convertToFormat(QImage::Format_RGB32);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(3 * y));
        const auto* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(3 * y + 1));
        const auto* r2 = reinterpret_cast<const QRgb*>(src.constScanLine(3 * y + 2));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            // Red and blue are summed side by side in one word and green in another: nine samples of at
            // most 255 never reach the neighbouring 16-bit field.
            std::uint32_t redBlue = 0, green = 0;
            for (const QRgb* row : {r0, r1, r2}) {
                for (int i = 3 * x; i < 3 * x + 3; ++i) {
                    redBlue += row[i] & 0x00ff00ffu;
                    green += (row[i] >> 8) & 0xffu;
                }
            }
            dst[x] = qRgb(static_cast<int>((redBlue >> 16) / 9), static_cast<int>(green / 9),
                          static_cast<int>((redBlue & 0xffffu) / 9));
        }
    }
}

QImage stretchPlain(const QImage& source, int w, int h) {
    if (source.isNull() || w < 1 || h < 1)
        return QImage();
    QImage out = newLargePicture(w, h, QImage::Format_RGB32);
    stretchPlainRows(source, out, 0, h);
    return out;
}

namespace {

// Rows fromRow to toRow - 1 of the stretch of `source` to w × h, row y written to line(y) (RGB32).
template <typename Line>
void stretchRowsTo(const QImage& source, int w, int h, int fromRow, int toRow, Line line) {
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, h);
    if (source.isNull() || w < 1 || fromRow >= toRow)
        return;
    // A picture of 256 colours (as the design's BMP backgrounds are) is read through its colour table,
    // which spares making a full-colour copy of it first.
    const bool indexed = source.format() == QImage::Format_Indexed8;
    std::vector<QRgb> colours;
    if (indexed) {
        const QList<QRgb> table = source.colorTable();
        colours.assign(256, qRgb(0, 0, 0));
        for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
            colours[static_cast<std::size_t>(i)] = table[i] | 0xff000000u;
    }
    const QImage src = indexed || source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    // Each target pixel takes the source pixel under its centre. A line whose source line is the one of the
    // line above is a copy of it, which makes an enlargement cost little more than the copying.
    std::vector<int> xs(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        xs[static_cast<std::size_t>(x)] = static_cast<int>((2LL * x + 1) * sw / (2LL * w));
    auto sourceRow = [sh, h](int y) { return static_cast<int>((2LL * y + 1) * sh / (2LL * h)); };
    int previous = -1;
    for (int y = fromRow; y < toRow; ++y) {
        const int sy = sourceRow(y);
        QRgb* to = line(y);
        if (sy == previous) {
            std::memcpy(to, line(y - 1), static_cast<std::size_t>(w) * sizeof(QRgb));
            continue;
        }
        if (indexed) {
            const uchar* from = src.constScanLine(sy);
            for (int x = 0; x < w; ++x)
                to[x] = colours[from[xs[static_cast<std::size_t>(x)]]];
        } else {
            const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
            for (int x = 0; x < w; ++x)
                to[x] = from[xs[static_cast<std::size_t>(x)]];
        }
        previous = sy;
    }
}

} // namespace

void stretchPlainRows(const QImage& source, QImage& out, int fromRow, int toRow) {
    if (out.format() != QImage::Format_RGB32)
        return;
    stretchRowsTo(source, out.width(), out.height(), fromRow, toRow,
                  [&out](int y) { return reinterpret_cast<QRgb*>(out.scanLine(y)); });
}

void stretchPlainBand(const QImage& source, int w, int h, int top, QImage& band) {
    if (band.format() != QImage::Format_RGB32 || band.width() != w)
        return;
    stretchRowsTo(source, w, h, top, top + band.height(),
                  [&band, top](int y) { return reinterpret_cast<QRgb*>(band.scanLine(y - top)); });
}

QImage threefoldCanvas(int w, int h, const QImage& background) {
    if (w < 1 || h < 1)
        return QImage();
    if (!background.isNull())
        return stretchPlain(background, 3 * w, 3 * h);
    QImage canvas = newLargePicture(3 * w, 3 * h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

QImage drawThreefold(int w, int h, const std::function<void(QImage& big)>& draw, const QImage& background) {
    QImage big = threefoldCanvas(w, h, background);
    if (big.isNull())
        return QImage();
    if (draw)
        draw(big);
    return reduceThreefold(big);
}

} // namespace zv
