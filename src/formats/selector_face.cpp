/*
 * Paints a drop-down control in layers: the fill, the bevel, the text, then the arrow, each over
 * the one before. The arrow's rectangle comes from one function, which also ends the text area, so
 * the text stops where the arrow begins.
 */
#include "formats/selector_face.h"

#include <QPolygon>
#include <algorithm>

namespace zv {

namespace {

const QColor kArrowColour(0, 0, 128);
const QColor kArrowHover(0, 0, 255);

// A two-pixel bevel: light above and left when raised, dark there when lowered.
void bevel(QPainter& p, const QRect& r, bool lowered) {
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    const QColor& topLeft = lowered ? dark : light;
    const QColor& bottomRight = lowered ? light : dark;
    for (int i = 0; i < 2; ++i) {
        const QRect e = r.adjusted(i, i, -i, -i);
        p.setPen(topLeft);
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        // Drawn second, so the bottom and right colour takes the two corner pixels that both pairs
        // of lines share.
        p.setPen(bottomRight);
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    }
}

} // namespace

QRect controlArrowRect(const QRect& face) {
    // A face 100 wide and 24 high from 0 gives w = 16 and columns 82 to 97, which leaves the two
    // bevel columns 98 and 99 free.
    const int w = std::max(face.height() * 2 / 3, 8);
    return QRect(face.right() - w - 1, face.top() + 2, w, face.height() - 4);
}

void drawControlFace(QPainter& p, const ControlFace& face) {
    p.save();
    p.fillRect(face.rect, face.colour);
    bevel(p, face.rect, face.lowered);
    const QRect a = controlArrowRect(face.rect);
    if (!face.text.isEmpty()) {
        p.setPen(Qt::black);
        p.setFont(face.font);
        p.drawText(
            QRect(face.rect.left() + 4, face.rect.top(), a.left() - face.rect.left() - 4, face.rect.height()),
            Qt::AlignVCenter | Qt::AlignLeft, face.text);
    }
    // An arrow rectangle of 16 by 20 gives side 8: the base runs 8 pixels each way from the
    // centre, 4 above it, and the tip is 5 below.
    const int side = std::min(a.width(), a.height()) / 2;
    const QPoint c = a.center();
    const QPolygon triangle({QPoint(c.x() - side, c.y() - side / 2), QPoint(c.x() + side, c.y() - side / 2),
                             QPoint(c.x(), c.y() + side / 2 + 1)});
    const QColor arrow = face.arrowHovered ? kArrowHover : kArrowColour;
    p.setPen(arrow);
    p.setBrush(arrow);
    p.drawPolygon(triangle);
    p.restore();
}

} // namespace zv
