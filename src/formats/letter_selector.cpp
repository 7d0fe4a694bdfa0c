#include "formats/letter_selector.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace zv {

namespace {

const QColor kArrowColour(0, 0, 128); // navy; blue while the pointer is on the arrow
const QColor kArrowHover(0, 0, 255);

} // namespace

LetterSelector::LetterSelector(QWidget* parent) : QWidget(parent), colour_(220, 240, 160) {
    setFocusPolicy(Qt::NoFocus); // typing never reaches the selector
    setMouseTracking(true);
    setObjectName(QStringLiteral("letterSelector"));
}

void LetterSelector::setLetterFont(const QFont& letter, const QFont& arrow) {
    setFont(letter);
    arrowFont_ = arrow;
    update();
}

void LetterSelector::showChoice(int row, const QColor& colour, bool lowered) {
    row_ = row;
    colour_ = colour;
    lowered_ = lowered;
    update();
}

QRect LetterSelector::arrowRect() const {
    const int w = std::max(height() * 2 / 3, 8);
    return QRect(width() - w - 2, 2, w, height() - 4);
}

void LetterSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
    qDrawShadePanel(&p, rect(), palette(), lowered_, 2);
    if (row_ >= 1 && row_ <= letters_.size()) {
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(rect().adjusted(4, 0, -arrowRect().width(), 0), Qt::AlignVCenter | Qt::AlignLeft,
                   letters_[row_ - 1]);
    }
    // The drop-down arrow: a small triangle pointing down.
    const QRect a = arrowRect();
    const int side = std::min(a.width(), a.height()) / 2;
    const QPoint c = a.center();
    const QPolygon triangle({QPoint(c.x() - side, c.y() - side / 2), QPoint(c.x() + side, c.y() - side / 2),
                             QPoint(c.x(), c.y() + side / 2 + 1)});
    const QColor arrow = hovered_ ? kArrowHover : kArrowColour;
    p.setPen(arrow);
    p.setBrush(arrow);
    p.drawPolygon(triangle);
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
