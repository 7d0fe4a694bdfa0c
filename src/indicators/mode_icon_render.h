#pragma once

#include "indicators/flower_colours.h"
#include "indicators/mode_icon_shape.h"

#include <QColor>
#include <QImage>

class QPainter;

namespace zv {

inline QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Paints an icon shape: the polygon filled and outlined, the apple's stem, the sun's disc.
void paintModeIcon(QPainter& painter, const ModeIconShape& shape);

// The mode icon of `mode` at (x, y) of `image` (threefold sizes when large), turned by `angle`, filled and
// outlined in the given colours.
void drawModeIcon(QImage& image, WorkMode mode, int x, int y, double angle, Rgb fill, Rgb outline, bool large,
                  int hintsUsed, double u);

} // namespace zv
