#pragma once

#include <QComboBox>

namespace zv {

// A completion field: a drop-down list at a gap of the text. The list opens with the mouse; typing and
// the wheel change nothing.
class GapField : public QComboBox {
    Q_OBJECT
public:
    explicit GapField(QWidget* parent = nullptr);
    void setFaceColour(const QColor& colour);
    QColor faceColour() const { return colour_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QColor colour_;
};

} // namespace zv
