#pragma once

#include "shell/menu_strip.h"

#include <QLabel>
#include <functional>

namespace zv {

// One title of the menu strip: a plain label that reports the pointer and clicks.
class MenuTitleLabel : public QLabel {
    Q_OBJECT
public:
    MenuTitleLabel(MenuTitle title, QWidget* parent);
    MenuTitle title() const { return title_; }
    std::function<void(MenuTitle)> onPointerOver;
    std::function<void(MenuTitle)> onClick;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MenuTitle title_;
};

} // namespace zv
