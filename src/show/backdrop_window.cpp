/*
 * Puts a BackdropLook on the screen as a real window. Each change is made to the stored look first
 * and then carried to the window, through apply() where place, shape or visibility may differ, or
 * by a plain repaint for the user line. Painting reads the same stored look.
 */
#include "show/backdrop_window.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace zv {

BackdropWindow::BackdropWindow(std::function<QImage()> desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput),
      desktop_(std::move(desktop)) {
    setObjectName(QStringLiteral("backdrop"));
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void BackdropWindow::apply() {
    setGeometry(look_.geometry);
    if (look_.shaped) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, look_.geometry.width(), look_.geometry.height()), 20, 20);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
    if (look_.visible) {
        show();
        // Comes after show(), which may place the window above the main one.
        lower();
    } else {
        hide();
    }
    update();
}

void BackdropWindow::create(const BackdropSetting& setting) {
    look_ = backdropLook(setting);
    apply();
}

void BackdropWindow::setFrameColour(Rgb colour) {
    roundBackdrop(look_, colour);
    apply();
}

void BackdropWindow::setDesktopLock(Rgb colourAtLock) {
    lockBackdrop(look_, colourAtLock);
    apply();
}

void BackdropWindow::showUserLine(const std::string& cp1251UserLine) {
    showBackdropUserLine(look_, cp1251UserLine);
    update();
}

void BackdropWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The desktop is fetched anew at each paint that shows it, and only when a function was given,
    // since calling an empty std::function throws.
    const bool desktopShown = look_.setting.proportional || look_.locked;
    paintBackdrop(p, look_, desktopShown && desktop_ ? desktop_() : QImage());
}

} // namespace zv
