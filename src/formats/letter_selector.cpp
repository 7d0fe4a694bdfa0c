/*
 * Draws a small control showing one letter and a drop-down arrow, and reports picks from its popup
 * list. A pick does not change the face by itself: openList only calls onChosen, and showChoice
 * sets the row, colour and lowered state that paintEvent reads.
 */
#include "formats/letter_selector.h"

#include "formats/selector_face.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

LetterSelector::LetterSelector(QWidget* parent) : QWidget(parent), colour_(220, 240, 160) {
    setFocusPolicy(Qt::NoFocus); // typing never reaches the selector
    // Without tracking, move events come only while a button is held and the arrow would not react
    // to hovering.
    setMouseTracking(true);
    setObjectName(QStringLiteral("letterSelector"));
}

void LetterSelector::setLetterFont(const QFont& letter) {
    setFont(letter);
    update();
}

void LetterSelector::showChoice(int row, const QColor& colour, bool lowered) {
    row_ = row;
    colour_ = colour;
    lowered_ = lowered;
    update();
}

QRect LetterSelector::arrowRect() const {
    return controlArrowRect(rect());
}

void LetterSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ControlFace face;
    face.rect = rect();
    face.colour = colour_;
    // Rows count from 1, so row 2 shows letters_[1]; row 0 or one past the list paints an empty
    // face.
    face.text = row_ >= 1 && row_ <= letters_.size() ? letters_[row_ - 1] : QString();
    face.font = font();
    face.lowered = lowered_;
    face.arrowHovered = hovered_;
    drawControlFace(p, face);
}

void LetterSelector::mouseMoveEvent(QMouseEvent* event) {
    const bool on = arrowRect().contains(event->position().toPoint());
    if (on != hovered_) {
        hovered_ = on;
        update();
    }
}

void LetterSelector::leaveEvent(QEvent*) {
    if (hovered_) {
        hovered_ = false;
        update();
    }
}

void LetterSelector::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && arrowEnabled_ &&
        arrowRect().contains(event->position().toPoint()))
        openList();
}

void LetterSelector::openList() {
    // popup() returns at once, so the menu must outlive this call: it is on the heap and deletes
    // itself on closing.
    auto* list = new QMenu(this);
    list->setObjectName(QStringLiteral("letterList"));
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setFont(font());
    for (int r = 1; r <= letters_.size(); ++r) {
        QAction* a = list->addAction(letters_[r - 1]);
        connect(a, &QAction::triggered, this, [this, r] {
            if (onChosen)
                onChosen(r);
        });
    }
    list->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace zv
