#pragma once

#include "design/design_theme.h"

#include <QDialog>
#include <QImage>

namespace zv {

class Scheduler;

// The about window (TForm5): a card on the theme's panel colour, its caption turning for a few ticks.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(Scheduler& scheduler, QWidget* parent = nullptr);
    ~AboutWindow() override;

    // Shows the window modally at `topLeft` (screen coordinates), without blocking the caller.
    void present(QPoint topLeft, Rgb panelColour, const QImage& tile);

    static constexpr int kWidth = 318;
    static constexpr int kHeight = 216;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void captionTick();

    Scheduler& scheduler_;
    QString caption_;
    int ticksLeft_ = 0;
    Rgb panel_{};
    QImage tile_;
};

} // namespace zv
