#include "shell/layout_indicator.h"

#include "platform/font_map.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

namespace {

const QColor kNavy(0, 0, 128);
// What the "Webdings" character "6" shows: a down-pointing triangle. The stand-in font has no such
// encoding, so the same shape is taken from Unicode.
constexpr char16_t kWebdingsDownArrow = 0x25BC;

} // namespace

LayoutIndicator::LayoutIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("layoutIndicator"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LayoutIndicator::setItem(const QString& item) {
    text_ = QStringLiteral(" ") + item;
    update();
}

void LayoutIndicator::setPixelSize(int pixels) {
    pixels_ = pixels > 0 ? pixels : 1;
    update();
}

void LayoutIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(96, 96, 96));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont text = mappedFont("Courier New", 8, true);
    text.setPixelSize(pixels_);
    p.setFont(text);
    p.setPen(kNavy);
    p.drawText(rect().adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
    QFont arrow = mappedFont("Webdings", 8);
    arrow.setPixelSize(pixels_);
    p.setFont(arrow);
    p.drawText(rect().adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
               QString(QChar(kWebdingsDownArrow)));
}

void LayoutIndicator::mousePressEvent(QMouseEvent* event) {
    // The whole panel opens the chooser: the arrow is only its sign, and a pupil aims at the letters too.
    if (event->button() == Qt::LeftButton && onOpen)
        onOpen();
    event->accept();
}

} // namespace zv
