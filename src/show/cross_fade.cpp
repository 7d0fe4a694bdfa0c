#include "show/cross_fade.h"

#include "platform/rounding.h"

#include <array>

namespace zv {

void crossFade(const QImage& from, const QImage& to, int i, QImage& out) {
    if (from.size() != to.size() || from.isNull())
        return;
    if (out.size() != from.size() || out.format() != QImage::Format_RGB32)
        out = QImage(from.size(), QImage::Format_RGB32);
    // ((100 - i) a + i b) / 100 is a + i (b - a) / 100: one table of the rounded change for every
    // difference of two channel values.
    std::array<int, 511> change{};
    for (int d = -255; d <= 255; ++d)
        change[static_cast<std::size_t>(d + 255)] = roundHalfEven(i * d / 100.0);
    const int w = from.width();
    for (int y = 0; y < from.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(to.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = a[x], q = b[x];
            const int r = qRed(p) + change[static_cast<std::size_t>(qRed(q) - qRed(p) + 255)];
            const int g = qGreen(p) + change[static_cast<std::size_t>(qGreen(q) - qGreen(p) + 255)];
            const int bl = qBlue(p) + change[static_cast<std::size_t>(qBlue(q) - qBlue(p) + 255)];
            o[x] = qRgb(r, g, bl);
        }
    }
}

} // namespace zv
