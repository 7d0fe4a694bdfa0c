#pragma once

#include "design/design_settings.h"
#include "screen/screen_layout.h"
#include "shell/drop_down_menu.h"
#include "shell/menu_strip.h"

#include <string>
#include <vector>

namespace zv {

// The two buttons of the exit confirmation on the top-right picture panel: "Tak" over the "leave"
// picture, "Hi" over the "stay" picture.
enum class ExitButton { Leave, Stay };

// What the shell asks of the main window. The widgets implement it; the tests record it.
class ShellScreen {
public:
    virtual ~ShellScreen() = default;

    // The window is sized and placed as `layout` says, its areas at their scaled places; when the
    // layout covers the screen the window takes over the whole screen.
    virtual void placeWindow(const ScreenLayout& layout) = 0;
    // Where the window stands on the screen now, and the left of a title inside it.
    virtual PixelRect windowGeometry() const = 0;
    virtual int titleLeft(MenuTitle title) const = 0;
    // Copies the desktop before the window covers it (the "leave" picture of the exit confirmation).
    virtual void takeDesktopSnapshot() = 0;
    // The names of the installed font families (UTF-8).
    virtual std::vector<std::string> fontNames() const = 0;
    // The backgrounds and pictures of the design are built and shown.
    virtual void applyDesign(const DesignSettings& design, const ScreenLayout& layout) = 0;
    // Titles' states, pressed looks and captions changed.
    virtual void showMenuStrip(const MenuStrip& strip) = 0;
    // The test-set title at the right of the strip (UTF-8 caption, font size in points).
    virtual void showTestSetTitle(const std::string& caption, int fontSize) = 0;
    virtual void showDropDown(const DropDownMenu& menu) = 0;
    virtual void hideDropDown() = 0;
    virtual void showAbout() = 0;
    // The confirmation pictures on the top-right panel ("stay": the window, "leave": the desktop).
    virtual void showExitConfirmation() = 0;
    // A button word drawn under the pointer (shown) or the kept piece of the panel drawn back.
    virtual void showExitLabel(ExitButton button, bool shown) = 0;
    // The top-right panel back in its idle picture.
    virtual void showIdlePanel() = 0;
    // Ends the process; the desktop has been given back already.
    virtual void quit() = 0;
    // A message box with one of the program's fixed texts (Windows-1251).
    virtual void showMessage(const std::string& cp1251Text) = 0;
};

// The commands of the other subsystems that the menu leads to, and what the shell needs to know of
// them. Every default does nothing, so the shell runs before those parts exist.
class ShellCommands {
public:
    virtual ~ShellCommands() = default;

    virtual void openHelp() {}
    virtual void openOptions() {}
    virtual void openSettings() {}
    virtual void hideMonitoring() {}
    virtual void showMonitoring() {}
    virtual void startReview(const std::string& /*resultName*/) {}
    virtual void clearResults() {}
    // The password prompt of the main window, serving `command`: "Очистка " or "Моніторинг".
    virtual void askPassword(const std::string& /*command*/) {}
    virtual void hidePasswordPrompt() {}
    // Re-reads the design after the options dialog's confirmation.
    virtual void reapplyDesign() {}
    // A running test is stopped by "Вихід".
    virtual void interruptTest() {}
    // The menu "Тест" is opening: the registration card's list mode and the completion gaps' drop-downs
    // are put away.
    virtual void testMenuOpened() {}
    // The menu "Результат" is opening: the review forgets that the password was given.
    virtual void resultsMenuOpened() {}
    // The session opens the test just read (title, diagram, OK).
    virtual void testOpened() {}

    virtual bool passwordIsDefault() const { return true; }
    virtual bool skipOffered() const { return false; }
    virtual bool pupilNameListShown() const { return false; }
};

} // namespace zv
