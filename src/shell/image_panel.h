#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

namespace zv {

// A custom-drawn area of a window: it paints one picture at its top-left corner and passes pointer
// movements and presses (in its own coordinates) to whoever listens.
class ImagePanel : public QWidget {
    Q_OBJECT
public:
    explicit ImagePanel(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // Shows the picture `source` gives, asked for when the panel paints: a picture that changes several
    // times in one turn of the event loop is then made once, for the paint. Until the next setImage. The
    // source's pictures cover the panel.
    void setSource(std::function<const QImage&()> source);
    // Whether the panel shows a source's picture (until the next setImage).
    bool showsSource() const { return static_cast<bool>(source_); }
    // The picture shown (from the source, when there is one).
    const QImage& image() const { return source_ ? source_() : image_; }
    // The picture itself, to be drawn into in place, made `size` in RGB32 first if it is not (the old
    // picture at the top-left, black beyond it). Call update with what was changed.
    QImage& canvas(QSize size);
    // Draws `piece` into the picture at `at`.
    void drawAt(QPoint at, const QImage& piece);

    // Paints the part `area` of the panel in place of its picture and returns true; false: it painted
    // nothing, and the panel paints that part from its picture. A picture that changes piece by piece can
    // then be painted from its pieces. The panel paints only the parts it is asked to, one rectangle at a
    // time.
    std::function<bool(QPainter&, const QRect& area)> paintPart;

    std::function<void(QPoint)> onPointerMove;
    std::function<void(QPoint)> onPress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage image_;
    std::function<const QImage&()> source_;
};

} // namespace zv
