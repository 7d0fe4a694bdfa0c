/*
 * Shows the menu model as a popup of child labels. Each label reports the pointer and left clicks
 * by its number to the window, which passes them on to its own callbacks; present() copies the
 * model's state into the labels and can be called again while the window is open. Hiding the
 * window reports a close unless dismiss() caused it.
 */
#include "shell/drop_down_window.h"

#include "platform/qt_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zv {

namespace {
const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
const QColor kGray(128, 128, 128);
} // namespace

DropDownItem::DropDownItem(int number, QWidget* parent) : QLabel(parent), number_(number) {
    // Without tracking, Qt sends move events only while a mouse button is held.
    setMouseTracking(true);
    setObjectName(QStringLiteral("dropDownItem"));
}

void DropDownItem::mouseMoveEvent(QMouseEvent* event) {
    if (onPointerOver)
        onPointerOver(number_);
    QLabel::mouseMoveEvent(event);
}

void DropDownItem::enterEvent(QEnterEvent* event) {
    if (onPointerOver)
        onPointerOver(number_);
    QLabel::enterEvent(event);
}

// The base class is not called, so the press stays accepted and does not travel on to the popup
// window.
void DropDownItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onClick)
        onClick(number_);
}

DropDownWindow::DropDownWindow(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("dropDown"));
    for (int i = 1; i <= DropDownMenu::kLabelCount; ++i) {
        auto* item = new DropDownItem(i, this);
        // The window's callback is looked up at the time of the event, so it may be set or
        // replaced after construction.
        item->onPointerOver = [this](int n) {
            if (onPointerOver)
                onPointerOver(n);
        };
        item->onClick = [this](int n) {
            if (onClick)
                onClick(n);
        };
        item->hide();
        items_[static_cast<std::size_t>(i - 1)] = item;
    }
}

void DropDownWindow::present(const DropDownMenu& menu, const QImage& background) {
    background_ = background;
    const PixelRect g = menu.geometry();
    setGeometry(g.left, g.top, g.width, g.height);
    for (int i = 1; i <= DropDownMenu::kLabelCount; ++i) {
        const DropDownLabel& model = menu.label(i);
        DropDownItem* item = this->item(i);
        if (!model.visible || i == DropDownMenu::kChosen) {
            item->hide();
            continue;
        }
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSize(std::max(1, model.fontSize));
        font.setBold(true);
        item->setFont(font);
        item->setText(QString::fromUtf8(model.caption.data(), static_cast<qsizetype>(model.caption.size())));
        QPalette palette = item->palette();
        // Grey only changes the colour: the label stays an enabled widget and still reports its
        // clicks.
        palette.setColor(QPalette::WindowText, !model.enabled ? kGray : model.yellow ? kYellow : kNavy);
        item->setPalette(palette);
        // The size follows from font and text, so both must be set before this.
        item->adjustSize();
        item->move(model.left, model.top);
        item->show();
    }
    if (!isVisible())
        show();
    // A window that is already open gets no repaint from show(), so the new background has to be
    // requested.
    update();
}

void DropDownWindow::dismiss() {
    // hide() delivers the hide event before it returns, so the flag is still set when hideEvent
    // reads it.
    dismissing_ = true;
    hide();
    dismissing_ = false;
}

// Qt counts a child as visible only while its window is, so the list is empty when the drop-down
// is hidden.
QStringList DropDownWindow::visibleCaptions() const {
    std::vector<DropDownItem*> shown;
    for (auto* item : items_)
        if (item->isVisible() && item->number() != DropDownMenu::kSeparator)
            shown.push_back(item);
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList captions;
    for (auto* item : shown)
        captions << item->text();
    return captions;
}

void DropDownWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!background_.isNull())
        p.drawImage(0, 0, background_);
}

void DropDownWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!dismissing_ && onClosed)
        onClosed();
}

} // namespace zv
