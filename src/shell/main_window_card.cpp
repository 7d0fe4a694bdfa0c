#include "shell/main_window.h"

#include "shell/window_title_screen.h"

namespace zv {

// The decorated card of the start panel: the header, the date, "Клас", "Прізвище, ім`я" and the boxes
// the entry fields lie in, over the theme picture.
QImage MainWindow::cardPicture(const CardFields& fields, CardMarks* marks) {
    return titleScreen_->cardPicture(fields, marks);
}

} // namespace zv
