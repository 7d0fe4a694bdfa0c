#pragma once

#include "content/test_model.h"
#include "shell/drop_down_menu.h"
#include "shell/menu_strip.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"
#include "shell/shell_timers.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zv {

class KeyboardLayouts;
class Random;
class Scheduler;
class ScreenServices;
class SoundPlayer;
class TitleScreen;

// The installation's user line: the first line of Base_I\user.txt (Windows-1251), empty without one.
std::string readUserLine(const std::filesystem::path& programFolder);

// One step of the start-up sequence, named so that the order can be read and checked.
struct StartUpStep {
    std::string name;
    std::function<void()> run;
};

// The application shell: start-up, the menu strip and its drop-down, the deferred command dispatch, test
// selection and the way out of the program. Its public methods are the events of the main window; what
// they cause goes out through ShellScreen, and the commands of other parts through ShellCommands.
class Shell {
public:
    struct Seams {
        Scheduler& scheduler;
        Random& random;
        ScreenServices& screenServices;
        ShellScreen& screen;
        ShellCommands& commands;
        LabelMetrics metrics;
        // The program's keyboard layouts; start-up ends on the Ukrainian one (null: nothing to switch).
        KeyboardLayouts* keyboardLayouts = nullptr;
    };

    Shell(ShellState& state, Test& test, Seams seams);

    // The start-up sequence in its order; startUp runs it for a program in `programFolder` on a screen of
    // the given size.
    std::vector<StartUpStep> startUpSteps(const std::filesystem::path& programFolder, int screenWidth,
                                          int screenHeight);
    void startUp(const std::filesystem::path& programFolder, int screenWidth, int screenHeight);

    // The window's pictures of the start-up animation (none: the animation only counts its steps).
    void setTitleScreen(TitleScreen* screen) { title_ = screen; }

    // One step of the idle title animation (100 ms, later 300 ms); steps 50 to 57 repeat.
    void titleAnimationTick();
    void startTitleAnimation();
    void stopTitleAnimation();

    // The menu strip.
    void titlePointerOver(MenuTitle title);
    void titleClick(MenuTitle title);
    // A click on the window outside the strip and the drop-down.
    void windowClick();

    // The drop-down.
    void itemPointerOver(int label);
    void itemClick(int label);
    // The drop-down closed without a choice (a click outside it, Escape).
    void dropDownClosed();

    // The deferred dispatcher: runs once each time it is armed.
    void dispatchCommand();
    void armDispatcher();

    // Opening a test of the current set by name (the dispatcher's action for a test name).
    void chooseTest(const std::string& name);
    // The test folder's result files changed (an attempt recorded, the results cleared): the menu
    // "Результат" lists them again and its caption counts them (grey without any).
    void refreshResults();
    void showTestSet();

    // The way out: "Вихід", the pointer over the top-right panel and a press on it while the
    // confirmation is shown (panel coordinates), and the end of the process.
    void requestExit();
    void exitPointerMove(int x, int y);
    void exitChoice(int x, int y);
    void restoreDesktopAndQuit();

    // Leaves the exit confirmation for idle, as "Hi" does (also used when the settings dialog opens
    // while the confirmation is shown).
    void returnFromExit();

    // For the dialogs and the session: a title's state or pressed look changes and is shown.
    void setTitleState(MenuTitle title, MenuTitleState state);
    void releaseTitle(MenuTitle title);

    // Step 47 of the title animation: "Тест" when the set has tests, and "Оформлення".
    void enableMenuTitles();
    // The announcement brought into the question box by the design's effect, its frames on the set-up
    // timer (at start, and after the options dialog has applied a new design). A start on the desktop's
    // picture ("Прозорий") has no design yet: its first transition waits for the window's first paint.
    void startFirstTransition();
    // The window's first paint. A start on the desktop's picture does its design step now, over the
    // desktop the window covers: the design is applied, the start music plays, no test is open, and the
    // announcement is brought in, after which the title animation runs as after any start.
    void firstPaint();

    // The program's media player (null: silence), for the start music and the sound of "Вихід".
    void setSoundPlayer(SoundPlayer* sound) { sound_ = sound; }
    // The start page is shown: the design's sound switch goes to the player and the tune "Start" plays.
    void playStartMusic();
    // The design was changed in the options dialog: the switch goes to the player and the tune "Start"
    // plays, unless it plays already with sound on.
    void designChangedMusic();

    const MenuStrip& strip() const { return strip_; }
    MenuStrip& strip() { return strip_; }
    const DropDownMenu& dropDown() const { return dropDown_; }
    const std::string& chosenCommand() const { return chosenCommand_; }
    bool exitPanelEnabled() const { return panelEnabled_; }
    bool exitLabelShown(ExitButton b) const { return labelShown_[b == ExitButton::Leave ? 0 : 1]; }
    bool quitting() const { return quitting_; }
    bool testOpen() const { return test_.isOpen(); }
    const std::filesystem::path& openTestFolder() const { return openFolder_; }

    // The "leave" and "stay" button bands of the confirmation, in panel coordinates.
    bool insideExitButton(ExitButton b, int x, int y) const;

private:
    void openTestMenu();
    void openResultsMenu();
    void openOptionsFlow();
    void showStrip();
    bool timerRunning(const char* name) const;
    void titleAnimationStep(int step);
    void startDissolve();

    ShellState& state_;
    Test& test_;
    Seams seams_;
    MenuStrip strip_;
    DropDownMenu dropDown_;
    std::string chosenCommand_;
    std::filesystem::path openFolder_;
    std::vector<std::string> resultNames_;
    bool panelEnabled_ = false;
    std::array<bool, 2> labelShown_{};
    bool quitting_ = false;
    SoundPlayer* sound_ = nullptr;
    TitleScreen* title_ = nullptr;
    int dissolveFrame_ = 0;
    bool firstTransitionStarted_ = false;
    bool transparentDesignApplied_ = false; // a "Прозорий" start's design step, done at the first paint
};

} // namespace zv
