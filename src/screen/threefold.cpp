#include "screen/threefold.h"

namespace zv {

QImage reduceThreefold(const QImage& big) {
    const int w = big.width() / 3;
    const int h = big.height() / 3;
    if (w < 1 || h < 1)
        return QImage();
    const QImage src = big.format() == QImage::Format_RGB32 ? big : big.convertToFormat(QImage::Format_RGB32);
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(3 * y));
        const auto* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(3 * y + 1));
        const auto* r2 = reinterpret_cast<const QRgb*>(src.constScanLine(3 * y + 2));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (const QRgb* row : {r0, r1, r2}) {
                for (int i = 3 * x; i < 3 * x + 3; ++i) {
                    r += qRed(row[i]);
                    g += qGreen(row[i]);
                    b += qBlue(row[i]);
                }
            }
            dst[x] = qRgb(r / 9, g / 9, b / 9);
        }
    }
    return out;
}

QImage stretchPlain(const QImage& source, int w, int h) {
    if (source.isNull() || w < 1 || h < 1)
        return QImage();
    QImage out = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return out.format() == QImage::Format_RGB32 ? out : out.convertToFormat(QImage::Format_RGB32);
}

QImage threefoldCanvas(int w, int h, const QImage& background) {
    if (w < 1 || h < 1)
        return QImage();
    if (!background.isNull())
        return stretchPlain(background, 3 * w, 3 * h);
    QImage canvas(3 * w, 3 * h, QImage::Format_RGB32);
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
