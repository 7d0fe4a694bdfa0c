/*
 * Builds the picture behind the drop-down's labels in memory. The theme name is looked up in a
 * table of fills; on a match each point's colour is computed row by row and its channels wrapped
 * into bytes, otherwise the picture underneath or a flat theme colour is used. The frame is drawn
 * last, so it lies over whichever background was made.
 */
#include "shell/drop_down_background.h"

#include "platform/cp1251.h"
#include "platform/random.h"

#include <QPainter>
#include <cstdlib>

namespace zv {

namespace {

enum class Fill { None, Plain, Pattern1, Pattern4, Pattern5 };

struct ThemeFill {
    const char* name;
    Rgb top;
    Rgb bottom;
    Fill fill;
};

// The fills of the drop-down by theme: top colour T, bottom colour B and the way they are combined.
constexpr ThemeFill kFills[] = {
    {"Гарбуз", {240, 192, 64}, {200, 200, 128}, Fill::Plain},
    {"Ялиця", {0, 255, 128}, {128, 240, 240}, Fill::Plain},
    {"Рожева", {255, 140, 255}, {255, 240, 255}, Fill::Plain},
    {"Дощ", {140, 192, 180}, {192, 160, 140}, Fill::Plain},
    {"Весна", {200, 255, 128}, {0, 255, 128}, Fill::Pattern5},
    {"Морська", {200, 255, 128}, {0, 255, 128}, Fill::Pattern1},
    {"Сланець", {128, 255, 255}, {160, 160, 255}, Fill::Pattern4},
};

// Channel values are computed in whole numbers and kept modulo 256, which is what makes the patterns
// wrap into stripes.
int wrap(int v) {
    return ((v % 256) + 256) % 256;
}

Rgb pixel(const ThemeFill& t, int x, int y, int w, int h, Random& random) {
    switch (t.fill) {
    case Fill::Plain:
        return {t.top.r - y * (t.top.r - t.bottom.r) / h, t.top.g - y * (t.top.g - t.bottom.g) / h,
                t.top.b - y * (t.top.b - t.bottom.b) / h};
    // After wrapping, red rises and falls twice across the width. With w = 200, x = 50 gives 128,
    // x = 51 gives -130, which wraps to 126, and x = 100 gives -256, which wraps to 0.
    case Fill::Pattern1: {
        int r = 0;
        if (x <= w / 4)
            r = 512 * x / w;
        else if (x <= w / 2)
            r = -512 * x / w;
        else if (x <= 3 * w / 4)
            r = 512 * x / w;
        else
            r = -512 * x / w;
        return {r, 192, 255};
    }
    case Fill::Pattern4: {
        const int g = random.uniform(0, 19) - 56;
        // Red climbs to 255 at mid-height and falls again: with h = 100, y = 50 gives 255 and y =
        // 51 gives -260, wrapped to 252.
        int r = y <= h / 2 ? 510 * y / h : -510 * y / h;
        if (std::abs(y - h / 2) < 5)
            r = 255;
        return {r, g, 255};
    }
    case Fill::Pattern5:
        // The gradient runs along x but is divided by the height, so red starts over once x passes
        // h: with h = 100, x = 100 gives 0 and x = 101 gives -2, wrapped to 254.
        return {t.top.r - x * (t.top.r - t.bottom.r) / h, t.top.g - x * (t.top.g - t.bottom.g) / h,
                y > 2 ? (y / 3) * 255 : 0};
    case Fill::None:
        break;
    }
    return {};
}

} // namespace

QImage dropDownBackground(std::string_view theme, int width, int height, Rgb frame, Random& random,
                          const QImage& underneath) {
    if (width < 1 || height < 1)
        return {};
    const ThemeFill* fill = nullptr;
    for (const auto& t : kFills)
        if (utf8ToCp1251(t.name) == theme)
            fill = &t;

    QImage image(width, height, QImage::Format_RGB32);
    if (fill) {
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const Rgb c = pixel(*fill, x, y, width, height, random);
                line[x] = qRgb(wrap(c.r), wrap(c.g), wrap(c.b));
            }
        }
    } else if (!underneath.isNull()) {
        image = underneath.convertToFormat(QImage::Format_RGB32).copy(0, 0, width, height);
    } else {
        const Rgb c = colourTheme(theme).control;
        image.fill(QColor(c.r, c.g, c.b));
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(frame.r, frame.g, frame.b));
    pen.setWidth(2);
    painter.setPen(pen);
    // A 2-pixel pen centred on coordinate 1 covers pixels 0 and 1, so these corners keep the whole
    // frame inside the image.
    const QPoint corners[] = {{1, 1}, {width - 1, 1}, {width - 1, height - 1}, {1, height - 1}, {1, 1}};
    painter.drawPolyline(corners, 5);
    return image;
}

} // namespace zv
