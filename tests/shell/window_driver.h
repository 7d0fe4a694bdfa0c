#pragma once

#include "platform/screen_services.h"
#include "platform/sound_log.h"
#include "platform/virtual_scheduler.h"
#include "shell/drop_down_window.h"
#include "shell/main_window.h"
#include "shell/menu_title_label.h"
#include "shell/program.h"

#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zv::testing {

// Counts what the shell asks of the desktop, instead of asking it.
struct CountingServices : ScreenServices {
    int takeOvers = 0;
    int giveBacks = 0;
    void takeOver() override { ++takeOvers; }
    void giveBack() override { ++giveBacks; }
};

// Records the sounds the program asks for, instead of playing them.
using HeardSounds = SoundLog;

// The program on a virtual clock, with the desktop's services counted instead of asked for and the
// program's end counted instead of ending the test. Started and shown, as the program starts itself.
struct TestProgram {
    CountingServices services;
    VirtualScheduler clock;
    HeardSounds sounds;
    int quits = 0;
    std::unique_ptr<Program> program;

    // `options` may bring a screen size and a seed; the rest is filled in here. With `realSound` the
    // program plays its sounds through its own player (silently, without an audio device) instead.
    TestProgram(const std::filesystem::path& folder, Program::Options options, bool realSound = false) {
        options.scheduler = &clock;
        options.sound = realSound ? nullptr : &sounds;
        options.services = &services;
        options.quit = [this] { ++quits; };
        program = std::make_unique<Program>(folder, std::move(options));
        program->start();
        program->window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&program->window()));
        // The start-up animation runs until its step 47 enables the menu.
        EXPECT_TRUE(waitUntil([this] { return menuReady(); }, 10000));
    }

    bool menuReady() const {
        return program->shell().strip().state(MenuTitle::Design) != MenuTitleState::Disabled;
    }

    MainWindow& window() const { return program->window(); }

    // Lets the event loop turn and the virtual clock run, 10 ms at a time, until `done` holds; false when
    // `ms` of virtual time pass first.
    bool waitUntil(const std::function<bool()>& done, int ms = 2000) {
        constexpr int kStep = 10;
        for (int waited = 0;; waited += kStep) {
            QCoreApplication::processEvents();
            if (done())
                return true;
            if (waited >= ms)
                return false;
            clock.advance(kStep);
        }
    }
};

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
