/*
 * Lends the main window's shared number labels the look of position numbers and takes it back when
 * the answer area is cleared. The answer windows have to be shown first, as their rectangles give
 * the labels' heights.
 */
#include "shell/window_sequence_screen.h"

#include "shell/main_window.h"
#include "shell/window_session_screen.h"

#include <QLabel>

namespace zv {

namespace {

const QColor kTeal(0, 128, 128);
constexpr int kNumberHeight = 24;
constexpr int kAlwaysShown = 3;

} // namespace

WindowSequenceScreen::WindowSequenceScreen(MainWindow& window, WindowSessionScreen& session)
    : window_(window), session_(session) {
    session_.onClearAnswerArea([this] { restore(); });
}

void WindowSequenceScreen::restore() {
    if (!showing_)
        return;
    showing_ = false;
    for (int i = 1; i <= 7; ++i) {
        QLabel* number = window_.rowNumber(i);
        number->setFont(plainFont_);
        number->setPalette(plainPalette_);
        number->adjustSize();
    }
}

void WindowSequenceScreen::showPositionNumbers(int count) {
    const ShellState& s = window_.state();
    // The plain look is saved only while it is on. Saving it again on a repeated call would store
    // the teal look, and `restore` could not bring the old one back.
    if (!showing_) {
        plainFont_ = window_.rowNumber(1)->font();
        plainPalette_ = window_.rowNumber(1)->palette();
    }
    showing_ = true;
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setBold(true);
    font.setPixelSize(std::max(1, s.scale.uniform(kNumberHeight)));
    QPalette palette = plainPalette_;
    palette.setColor(QPalette::WindowText, kTeal);
    const std::vector<PixelRect>& rects = session_.windowRects();
    for (int i = 1; i <= 7; ++i) {
        QLabel* number = window_.rowNumber(i);
        // A count of 2 still shows numbers 1 to 3, provided there are three windows; a number
        // without a window is hidden.
        if (i > std::max(count, kAlwaysShown) || i > static_cast<int>(rects.size())) {
            number->hide();
            continue;
        }
        number->setFont(font);
        number->setPalette(palette);
        number->adjustSize();
        number->move(s.scale.x(16), s.layout.answerArea.top + rects[static_cast<std::size_t>(i - 1)].top);
        number->show();
        number->raise();
    }
}

} // namespace zv
