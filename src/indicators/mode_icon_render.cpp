/*
 * Turns a ModeIconShape into pixels: drawModeIcon has the shape computed, puts the caller's
 * colours into it and passes it to paintModeIcon, which can also be called with an existing
 * painter.
 */
#include "indicators/mode_icon_render.h"

#include <QPainter>
#include <QPolygon>

namespace zv {

void paintModeIcon(QPainter& painter, const ModeIconShape& shape) {
    // The caller's pen, brush and render hints come back at restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(toQColor(shape.outline), shape.penWidth);
    // Mitred joins keep the corners of the star and the cog pointed even with the three-pixel pen.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(toQColor(shape.fill));
    QPolygon polygon;
    for (const PixelPoint& p : shape.polygon)
        polygon << QPoint(p.left, p.top);
    painter.drawPolygon(polygon);
    if (shape.circleRadius > 0) {
        // The sun's disc covers the inner ends of its rays.
        const int r = shape.circleRadius;
        painter.drawEllipse(shape.centre.left - r, shape.centre.top - r, 2 * r, 2 * r);
    }
    if (shape.hasStem)
        painter.drawLine(shape.stemFrom.left, shape.stemFrom.top, shape.stemTo.left, shape.stemTo.top);
    painter.restore();
}

void drawModeIcon(QImage& image, WorkMode mode, int x, int y, double angle, Rgb fill, Rgb outline, bool large,
                  int hintsUsed, double u) {
    ModeIconShape shape = modeIconShape(mode, x, y, angle, large, hintsUsed, u);
    // Replaces the mode's own colours, which modeIconShape has already filled in.
    shape.fill = fill;
    shape.outline = outline;
    QPainter painter(&image);
    paintModeIcon(painter, shape);
}

} // namespace zv
