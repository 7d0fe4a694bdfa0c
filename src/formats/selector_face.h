#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

namespace zv {

// The face of a drop-down control as the formats draw it: a matching letter selector or a completion
// field in the command-line pictures. `text` stands at the left in `font`; the arrow at the right edge
// is navy, or blue while the pointer is on it.
struct ControlFace {
    QRect rect;
    QColor colour;
    QString text;
    QFont font;
    bool lowered = false;
    bool arrowHovered = false;
};

// Where the arrow of a face of this size is.
QRect controlArrowRect(const QRect& face);
void drawControlFace(QPainter& p, const ControlFace& face);

} // namespace zv
