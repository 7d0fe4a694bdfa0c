#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace zv {

// A custom-drawn area of a window: it paints one picture at its top-left corner and passes pointer
// movements and presses (in its own coordinates) to whoever listens.
class ImagePanel : public QWidget {
    Q_OBJECT
public:
    explicit ImagePanel(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // Draws `piece` into the picture at `at`.
    void drawAt(QPoint at, const QImage& piece);

    std::function<void(QPoint)> onPointerMove;
    std::function<void(QPoint)> onPress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

} // namespace zv
