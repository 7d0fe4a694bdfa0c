#include "settings/task_strip_picture.h"

#include "platform/font_map.h"

#include <QPainter>

namespace zv {

namespace {

QColor qcolor(Rgb c) {
    return {c.r, c.g, c.b};
}

// A framed rectangle whose right and bottom edges lie just outside it, as the strip's geometry counts
// them (Qt's outline would otherwise take one pixel more on each of those sides).
void rectangle(QPainter& p, int left, int top, int right, int bottom) {
    p.drawRect(left, top, right - left - 1, bottom - top - 1);
}

} // namespace

QImage taskStripPicture(const std::vector<TaskStripBox>& boxes, bool intervalMarks) {
    QImage image(kTaskStripWidth, kTaskStripHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.drawRect(0, 0, kTaskStripWidth - 1, kTaskStripHeight - 1);
    p.setFont(mappedFont("Arial", 7));
    for (const TaskStripBox& box : boxes) {
        p.setPen(Qt::black);
        p.setBrush(qcolor(box.colour));
        rectangle(p, box.left, box.top, box.right, box.bottom);
        if (box.connectorToNext) {
            const int nextLeft = box.left + 35;
            rectangle(p, box.right - 1, 11, nextLeft + 1, 19);
        }
        const int textLeft = box.left + (box.task >= 10 ? 3 : 7);
        p.setBrush(Qt::NoBrush);
        p.drawText(QRect(textLeft, box.top + 8 - 4, 20, 14), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(box.task));
        if (intervalMarks && box.intervalEnd)
            p.fillRect(box.left + 28, 0, 2, 26, Qt::black);
    }
    // The closing line at the right edge.
    p.setPen(Qt::black);
    p.drawLine(kTaskStripWidth - 1, 0, kTaskStripWidth - 1, kTaskStripHeight - 1);
    return image;
}

} // namespace zv
