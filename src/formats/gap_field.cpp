/*
 * A combo box worked with the mouse: key and wheel events are swallowed before QComboBox could
 * step through its items, and its colour lives in a style sheet that setFaceColour rebuilds.
 */
#include "formats/gap_field.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace zv {

GapField::GapField(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setObjectName(QStringLiteral("gapField"));
    setFaceColour(QColor(220, 240, 160));
}

void GapField::setFaceColour(const QColor& colour) {
    colour_ = colour;
    setStyleSheet(QStringLiteral("QComboBox { background-color: %1; color: black; border: 1px solid gray; "
                                 "padding: 0px 2px; } QComboBox:disabled { color: black; }")
                      .arg(colour.name()));
}

void GapField::keyPressEvent(QKeyEvent* event) {
    // Tab still moves on; every other key is dropped.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        QWidget::keyPressEvent(event);
    else
        event->accept();
}

void GapField::wheelEvent(QWheelEvent* event) {
    // Accepted here, the event does not scroll a parent either.
    event->accept();
}

} // namespace zv
