#pragma once

#include "show/backdrop_look.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

namespace zv {

// The backdrop window (TForm4): a borderless window that takes no input and lies behind the main window,
// looking as BackdropLook says.
class BackdropWindow : public QWidget {
    Q_OBJECT
public:
    // `desktop` gives the desktop's picture when the backdrop paints it (under the lock or proportional).
    explicit BackdropWindow(std::function<QImage()> desktop = {});

    // Places and shapes the window and its texts for `setting`; shows it unless it is to stay hidden (an
    // 800-pixel-wide screen).
    void create(const BackdropSetting& setting);

    // The options dialog's OK with "Пропорційно" off: the colour and the rounded shape (none once locked).
    void setFrameColour(Rgb colour);
    // The lock set by the options dialog: the window covers the screen, the desktop shows through round a
    // plate of `colourAtLock` behind the main window, and the texts stand just above the main window.
    void setDesktopLock(Rgb colourAtLock);
    // The start-up animation's step: the user line shows, centred between its old left and x = 800.
    void showUserLine(const std::string& cp1251UserLine);

    const BackdropLook& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    std::function<QImage()> desktop_;
    BackdropLook look_;
};

} // namespace zv
