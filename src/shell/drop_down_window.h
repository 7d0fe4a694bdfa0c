#pragma once

#include "shell/drop_down_menu.h"

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

namespace zv {

// One label of the drop-down; it reports the pointer and clicks by its number.
class DropDownItem : public QLabel {
    Q_OBJECT
public:
    DropDownItem(int number, QWidget* parent);
    int number() const { return number_; }

    std::function<void(int)> onPointerOver;
    std::function<void(int)> onClick;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int number_;
};

// The drop-down window (TForm6): borderless, its background painted by the colour theme, 24 labels
// placed as the menu model says. It closes when the pointer presses outside it.
class DropDownWindow : public QWidget {
    Q_OBJECT
public:
    explicit DropDownWindow(QWidget* parent = nullptr);

    // Shows the model's labels at their places; the background is given for the model's size.
    void present(const DropDownMenu& menu, const QImage& background);
    // Hides the window after a choice (no "closed" report).
    void dismiss();

    DropDownItem* item(int number) const { return items_.at(static_cast<std::size_t>(number - 1)); }
    // The items shown, top to bottom (the separator left out).
    QStringList visibleCaptions() const;

    std::function<void(int)> onPointerOver;
    std::function<void(int)> onClick;
    // Closed without a choice.
    std::function<void()> onClosed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::array<DropDownItem*, DropDownMenu::kLabelCount> items_{};
    QImage background_;
    bool dismissing_ = false;
};

} // namespace zv
