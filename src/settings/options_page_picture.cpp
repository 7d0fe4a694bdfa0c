#include "settings/options_page_picture.h"

#include "platform/random.h"

#include <cstdlib>

namespace zv {

namespace {

// Channel values wrap round modulo 256, as a byte store of the value keeps its low byte.
int wrap(int v) {
    return v & 0xFF;
}

// The bright band of schemes 3, 4 and 7: rising to the middle row, falling below it, white at the middle.
int band(int y, int h) {
    if (std::abs(y - h / 2) < 3)
        return 255;
    return y <= h / 2 ? 510 * y / h : -510 * y / h;
}

} // namespace

QImage optionsPageBackground(int t, int width, int height, Random& random) {
    QImage image(width > 0 ? width : 1, height > 0 ? height : 1, QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    if (t < 1 || t > 7)
        t = 2;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            switch (t) {
            case 1:
                r = 240, g = 240, b = 255 * y / h;
                break;
            case 2: {
                const int r50 = random.uniform(0, 49);
                const int r90 = random.uniform(0, 89);
                r = 192, g = (y + r50) * 55 / h - 106, b = (y + r90) * 55 / h + 110;
                break;
            }
            case 3:
                r = band(y, h), g = random.uniform(0, 39) - 41, b = 255;
                break;
            case 4:
                r = 255, g = band(y, h), b = 255;
                break;
            case 5:
                r = x == w / 2 ? 16 : x <= w / 2 ? -512 * x / w : 512 * x / w;
                g = 192, b = 255;
                break;
            case 6:
                r = 160 * y / h, g = 255, b = 255 * y / h;
                break;
            default:
                r = 255, g = band(y, h), b = 0;
                break;
            }
            line[x] = qRgb(wrap(r), wrap(g), wrap(b));
        }
    }
    return image;
}

} // namespace zv
