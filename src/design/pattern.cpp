#include "design/pattern.h"

#include "platform/large_picture.h"
#include "platform/random.h"
#include "screen/screen_layout.h"

#include <cstdlib>
#include <vector>

namespace zv {

namespace {

int wrap(int v) {
    return v & 0xff;
}

} // namespace

void paintPattern(QImage& canvas, Rgb a, Rgb b, int style, bool textured, Random& random) {
    const int w = canvas.width();
    const int h = canvas.height();
    if (w < 1 || h < 1)
        return;
    if (canvas.format() != QImage::Format_RGB32)
        canvas = canvas.convertToFormat(QImage::Format_RGB32);
    const int longer = h < w ? w : h;

    // The channels that depend on the column alone are computed once per column.
    std::vector<int> columnA(static_cast<std::size_t>(w)), columnB(static_cast<std::size_t>(w));
    if (textured) {
        for (int x = 0; x < w; ++x) {
            int& first = columnA[static_cast<std::size_t>(x)];
            int& second = columnB[static_cast<std::size_t>(x)];
            switch (style) {
            case 1: {
                // Red rises across the left quarter, then runs negated up to the middle, rises again to
                // the last quarter and is negated in it.
                const int rise = x * 512 / w;
                if (x <= w / 4)
                    first = rise;
                else if (x > 3 * w / 4)
                    first = -rise;
                else
                    first = x > w / 2 ? rise : -rise;
                break;
            }
            case 5:
                first = a.r - x * a.r / w;
                break;
            case 6:
                // Across the width, though scaled by the height: the stripes lean with the shape.
                first = a.r - x * (a.r - b.r) / h;
                second = a.b - x * (a.b - b.b) / h;
                break;
            case 7: {
                const int half = w / 2;
                if (x == half) {
                    first = 255;
                } else {
                    const int sign = half - x > 0 ? 1 : -1;
                    first = sign * roundHalfEven(x * 510.0 / w);
                    if (first < 4 && x > w / 4 && x < w - w / 4)
                        first = 254;
                }
                break;
            }
            default:
                break;
            }
        }
    }

    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        // The vertical gradient from A to B, the base of every plain pattern and of several textures.
        const int gr = a.r - y * (a.r - b.r) / h;
        const int gg = a.g - y * (a.g - b.g) / h;
        const int gb = a.b - y * (a.b - b.b) / h;
        for (int x = 0; x < w; ++x) {
            const int colA = columnA[static_cast<std::size_t>(x)];
            const int colB = columnB[static_cast<std::size_t>(x)];
            int r = gr, g = gg, bl = gb;
            if (textured) {
                switch (style) {
                case 1:
                    r = colA;
                    g = random.uniform(100, 159);
                    bl = 255;
                    break;
                case 2:
                    bl = random.uniform(0, 59);
                    break;
                case 3:
                    r = random.uniform(0, 254);
                    g = 255;
                    bl = y * 255 / longer;
                    break;
                case 4:
                    g = random.uniform(0, 94) - 96;
                    if (std::abs(y - h / 2) <= 5)
                        r = 255;
                    else
                        r = y < h / 2 ? y * 510 / h : -y * 510 / h;
                    bl = 255;
                    break;
                case 5:
                    r = colA;
                    bl = y > 2 ? -(y / 4) : 0;
                    break;
                case 6:
                    r = colA;
                    bl = colB;
                    break;
                case 7:
                    r = 255;
                    g = colA;
                    bl = 255;
                    break;
                default:
                    break;
                }
            }
            line[x] = qRgb(wrap(r), wrap(g), wrap(bl));
        }
    }
}

QImage patternPicture(int w, int h, const PatternRecipe& pattern, Random& random) {
    if (w < 1 || h < 1)
        return QImage();
    QImage picture = newLargePicture(w, h, QImage::Format_RGB32);
    paintPattern(picture, pattern.a, pattern.b, pattern.style, pattern.textured, random);
    return picture;
}

} // namespace zv
