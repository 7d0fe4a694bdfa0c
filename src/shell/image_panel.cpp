#include "shell/image_panel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace zv {

ImagePanel::ImagePanel(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ImagePanel::setImage(const QImage& image) {
    source_ = nullptr;
    image_ = image;
    // A picture that covers the panel without transparency spares the window painting its background
    // under it first.
    setAttribute(Qt::WA_OpaquePaintEvent, !image_.isNull() && !image_.hasAlphaChannel() &&
                                              image_.width() >= width() && image_.height() >= height());
    update();
}

void ImagePanel::setSource(std::function<const QImage&()> source) {
    source_ = std::move(source);
    image_ = QImage();
    // The source's pictures are made for the panel: they cover it.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}

QImage& ImagePanel::canvas(QSize size) {
    if (source_) {
        image_ = source_();
        source_ = nullptr;
    }
    if (image_.size() != size || image_.format() != QImage::Format_RGB32) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter p(&picture);
        p.drawImage(0, 0, image_);
        p.end();
        image_ = picture;
    }
    setAttribute(Qt::WA_OpaquePaintEvent, image_.width() >= width() && image_.height() >= height());
    return image_;
}

void ImagePanel::drawAt(QPoint at, const QImage& piece) {
    if (source_) {
        image_ = source_();
        source_ = nullptr;
    }
    if (image_.isNull() || piece.isNull())
        return;
    QPainter p(&image_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(at, piece);
    p.end();
    update();
}

void ImagePanel::paintEvent(QPaintEvent* event) {
    const QRegion& region = event->region();
    QPainter p(this);
    // Only the rectangles asked for are painted, each clipped to itself: a picture drawn through a region
    // of several rectangles goes through the toolkit's span filling (handed to its worker threads) over the
    // whole picture, while one rectangle at a time is a plain copy of its rows.
    const bool several = region.rectCount() > 1;
    const QImage* picture = nullptr; // asked for once, when a part is painted from it
    for (const QRect& area : region) {
        if (several)
            p.setClipRect(area);
        if (paintPart && paintPart(p, area))
            continue;
        if (!picture)
            picture = &image();
        if (picture->isNull())
            return;
        p.drawImage(area.topLeft(), *picture, area);
    }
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
