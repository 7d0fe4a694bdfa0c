#include "shell/image_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

ImagePanel::ImagePanel(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ImagePanel::setImage(const QImage& image) {
    image_ = image;
    update();
}

void ImagePanel::drawAt(QPoint at, const QImage& piece) {
    if (image_.isNull() || piece.isNull())
        return;
    QPainter p(&image_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(at, piece);
    p.end();
    update();
}

void ImagePanel::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void ImagePanel::mouseMoveEvent(QMouseEvent* event) {
    if (onPointerMove)
        onPointerMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void ImagePanel::mousePressEvent(QMouseEvent* event) {
    if (onPress)
        onPress(event->position().toPoint());
    else
        QWidget::mousePressEvent(event);
}

} // namespace zv
