#pragma once

#include <functional>
#include <memory>

namespace zv {

class MainWindow;
class PasswordPrompt;
class Scheduler;
class SettingsDialog;
class SettingsDialogModel;
struct Test;

// The title "Установки": opens the settings dialog of the open test, behind the password prompt unless
// the test's password is the default one, and saves config.ini on "Ок". The dialog's edits live until
// another test is opened, as its controls are the test's working copy of the settings.
class SettingsCommand {
public:
    // `prompt` gives the main window's password prompt when it is needed.
    SettingsCommand(MainWindow& window, Test& test, Scheduler& scheduler,
                    std::function<PasswordPrompt*()> prompt);
    ~SettingsCommand();

    // What clears the session's screen while the dialog or its prompt is up, and what shows the start
    // screen again afterwards (the session's OK stays armed, so it must never start on a cleared screen).
    std::function<void()> clearScreen;
    std::function<void()> restoreScreen;

    void openSettings();
    // The password prompt was put away without the password (its cross, or another title opened).
    void promptPutAway();
    // A test was opened: the dialog starts again from its settings.
    void testOpened();

    // The dialog while it exists (after the first opening), for the tests.
    SettingsDialog* dialog() const { return dialog_.get(); }

private:
    void showDialog();
    void restore();

    MainWindow& window_;
    Test& test_;
    Scheduler& scheduler_;
    std::function<PasswordPrompt*()> prompt_;
    std::unique_ptr<SettingsDialogModel> model_;
    std::unique_ptr<SettingsDialog> dialog_;
    bool cleared_ = false; // the screen is cleared for the dialog
};

} // namespace zv
