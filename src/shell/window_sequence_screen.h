#pragma once

#include "formats/sequence_screen.h"

#include <QFont>
#include <QPalette>

namespace zv {

class MainWindow;
class WindowSessionScreen;

// The sequence format's position numbers: the answer windows' number labels in teal, "Comic Sans MS"
// bold 24 units high, level with the tops of the windows. Every other format's numbers keep their look.
class WindowSequenceScreen : public SequenceScreen {
public:
    WindowSequenceScreen(MainWindow& window, WindowSessionScreen& session);

    void showPositionNumbers(int count) override;
    bool showing() const { return showing_; }

private:
    void restore();

    MainWindow& window_;
    WindowSessionScreen& session_;
    QFont plainFont_;
    QPalette plainPalette_;
    bool showing_ = false;
};

} // namespace zv
