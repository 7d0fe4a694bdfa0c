#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace zv {

// The keyboard layout indicator of the main window: a small panel in the layout chooser's place that
// shows a blank and the chosen item (" UK") and, at its right, the down-arrow of the "Webdings" font
// (its character "6"). A press on it opens the chooser.
class LayoutIndicator : public QWidget {
public:
    explicit LayoutIndicator(QWidget* parent);

    // The chooser's item ("UK", "EN", "RU"); the panel shows it after a blank.
    void setItem(const QString& item);
    QString text() const { return text_; }
    // The font's size in pixels (the chooser's, scaled).
    void setPixelSize(int pixels);

    std::function<void()> onOpen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString text_ = QStringLiteral(" UK");
    int pixels_ = 11;
};

} // namespace zv
