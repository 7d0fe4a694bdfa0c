#include "design/pattern.h"

#include "platform/large_picture.h"
#include "platform/random.h"
#include "screen/screen_layout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zv {

namespace {

int wrap(int v) {
    return v & 0xff;
}

} // namespace

// A pattern a row at a time: the channels that depend on the column alone are computed once, and each
// row is painted from them and its own gradient, drawing its noise from the generator left to right.
class PatternPainter {
public:
    PatternPainter(int w, int h, Rgb a, Rgb b, int style, bool textured)
        : w_(w), h_(h), a_(a), b_(b), style_(style), textured_(textured),
          columnA_(static_cast<std::size_t>(std::max(w, 0))),
          columnB_(static_cast<std::size_t>(std::max(w, 0))) {
        if (textured) {
            for (int x = 0; x < w; ++x) {
                int& first = columnA_[static_cast<std::size_t>(x)];
                int& second = columnB_[static_cast<std::size_t>(x)];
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
    }

    // Row y into `line` (w pixels).
    void paintRow(QRgb* line, int y, Random& random) const {
        const int w = w_, h = h_, style = style_;
        const bool textured = textured_;
        const Rgb& a = a_;
        const Rgb& b = b_;
        const int longer = h < w ? w : h;
        // The vertical gradient from A to B, the base of every plain pattern and of several textures.
        const int gr = a.r - y * (a.r - b.r) / h;
        const int gg = a.g - y * (a.g - b.g) / h;
        const int gb = a.b - y * (a.b - b.b) / h;
        for (int x = 0; x < w; ++x) {
            const int colA = columnA_[static_cast<std::size_t>(x)];
            const int colB = columnB_[static_cast<std::size_t>(x)];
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

private:
    int w_, h_;
    Rgb a_, b_;
    int style_;
    bool textured_;
    std::vector<int> columnA_, columnB_;
};

void paintPattern(QImage& canvas, Rgb a, Rgb b, int style, bool textured, Random& random) {
    const int w = canvas.width();
    const int h = canvas.height();
    if (w < 1 || h < 1)
        return;
    if (canvas.format() != QImage::Format_RGB32)
        canvas = canvas.convertToFormat(QImage::Format_RGB32);
    const PatternPainter painter(w, h, a, b, style, textured);
    for (int y = 0; y < h; ++y)
        painter.paintRow(reinterpret_cast<QRgb*>(canvas.scanLine(y)), y, random);
}

bool patternDrawsChance(const PatternRecipe& pattern) {
    return pattern.textured && pattern.style >= 1 && pattern.style <= 4;
}

PatternRows::PatternRows(int w, int h, const PatternRecipe& pattern)
    : painter_(std::make_unique<PatternPainter>(w, h, pattern.a, pattern.b, pattern.style, pattern.textured)),
      width_(std::max(w, 0)), height_(std::max(h, 0)) {
    for (auto& line : lines_)
        line.row = std::vector<QRgb>(static_cast<std::size_t>(width_));
}

PatternRows::~PatternRows() = default;

const QRgb* PatternRows::row(int y) {
    if (y < 0 || y >= height_ || width_ < 1)
        return nullptr;
    for (Line& line : lines_)
        if (line.y == y)
            return line.row.data();
    // The older of the two lines is painted over; a pattern without noise draws nothing from this one.
    static Random noNoise;
    Line& line = lines_[next_];
    next_ = 1 - next_;
    painter_->paintRow(line.row.data(), y, noNoise);
    line.y = y;
    return line.row.data();
}

QImage patternPicture(int w, int h, const PatternRecipe& pattern, Random& random) {
    if (w < 1 || h < 1)
        return QImage();
    QImage picture = newLargePicture(w, h, QImage::Format_RGB32);
    paintPattern(picture, pattern.a, pattern.b, pattern.style, pattern.textured, random);
    return picture;
}

} // namespace zv
