#include "shell/menu_title_label.h"

#include <QMouseEvent>

namespace zv {

MenuTitleLabel::MenuTitleLabel(MenuTitle title, QWidget* parent) : QLabel(parent), title_(title) {
    setObjectName(QStringLiteral("menuTitle"));
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void MenuTitleLabel::mouseMoveEvent(QMouseEvent* event) {
    if (onPointerOver)
        onPointerOver(title_);
    QLabel::mouseMoveEvent(event);
}

void MenuTitleLabel::enterEvent(QEnterEvent* event) {
    if (onPointerOver)
        onPointerOver(title_);
    QLabel::enterEvent(event);
}

void MenuTitleLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press can only come with the pointer over the title, even when no movement was reported first.
    if (onPointerOver)
        onPointerOver(title_);
    if (onClick)
        onClick(title_);
}

} // namespace zv
