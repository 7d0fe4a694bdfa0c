#pragma once

#include "platform/screen_services.h"
#include "shell/drop_down_window.h"
#include "shell/main_window.h"
#include "shell/menu_title_label.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTest>
#include <functional>

namespace zv::testing {

// Counts what the shell asks of the desktop, instead of asking it.
struct CountingServices : ScreenServices {
    int takeOvers = 0;
    int giveBacks = 0;
    void takeOver() override { ++takeOvers; }
    void giveBack() override { ++giveBacks; }
};

// Lets the event loop run until `done` holds (the window's timers fire meanwhile); false when `ms` pass
// first.
inline bool waitUntil(const std::function<bool()>& done, int ms = 2000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The pointer onto a menu title, then a click on it.
inline void clickTitle(MainWindow& window, MenuTitle t) {
    MenuTitleLabel* label = window.titleLabel(t);
    QTest::mouseMove(label);
    QTest::mouseClick(label, Qt::LeftButton);
}

// Clicks the drop-down item with this caption; false when there is none.
inline bool clickItem(MainWindow& window, const QString& caption) {
    DropDownWindow* dd = window.dropDownWindow();
    for (int i = 1; i <= DropDownMenu::kLabelCount; ++i) {
        DropDownItem* item = dd->item(i);
        if (item->isVisible() && item->text() == caption) {
            QTest::mouseMove(item);
            QTest::mouseClick(item, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace zv::testing
