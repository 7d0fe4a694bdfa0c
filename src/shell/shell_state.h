#pragma once

#include "design/design_settings.h"
#include "design/design_theme.h"
#include "screen/screen_layout.h"
#include "settings/class_lists.h"
#include "show/title_texts.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zv {

// The program-wide values set at start-up and read by every part of the shell. One instance lives from
// start-up to the end of the process.
struct ShellState {
    std::filesystem::path programFolder; // base of Base_I, Decor, Sound, REZULT and School.dbs
    // The class lists of School.dbs, read at start and after the options dialog: the registration card
    // offers their names in list mode.
    std::vector<ClassList> classLists;
    char resultLetter = 'A'; // first letter of the interactive result file names, "A" to "V"
    // The current test set as the file system spells its folder (UTF-8), or "Нема тестів" (UTF-8)
    // when the set holds no tests.
    std::string testSet;
    // Up to 20 test names of the set (UTF-8 folder names) in listing order; a 21st slot stays empty.
    std::vector<std::string> testNames;
    bool menuEnabled = true; // false while an animation or transition holds the window
    bool exiting = false;    // the exit confirmation is shown
    ScreenScale scale;
    ScreenLayout layout;
    int screenWidth = 800;
    int screenHeight = 600;
    bool fullScreen = false; // the copy taken at start decides the whole run
    Rgb windowColour{160, 150, 200};
    Rgb frameColour{96, 96, 96};
    bool hasWingdings = false;
    bool transparentStart = false;
    int titleStep = 0;
    bool titleAnimationRunning = false;
    std::string userLine;  // Windows-1251; the installation's user, shown by the title pages
    TitleTexts titleTexts; // the header lines, title and subtitle of the title page and the card
    DesignSettings design;
    bool desktopLock = false; // set by the options dialog, lasts until the program ends
    Rgb desktopLockColour{};  // the backdrop's colour when the lock was set
};

} // namespace zv
