#pragma once

#include <memory>

namespace zv {

class ClassListsPage;
class KeyboardLayouts;
class MainWindow;
class OptionsDialog;
class OptionsModel;
class Random;
class Scheduler;
struct OptionsConfirmation;
struct ShellState;

// The menu title "Оформлення": opens the options dialog over the main window and, once the dialog's OK
// has saved the design file, reads the file again and applies the design to the running window.
class OptionsCommands {
public:
    // Everything handed in is the program's and outlives the commands.
    OptionsCommands(MainWindow& window, ShellState& state, Scheduler& scheduler, Random& random,
                    KeyboardLayouts& layouts);
    ~OptionsCommands();

    // `openOptions`: the dialog is made on first use, then filled from the design and shown.
    void openOptions();
    // The dispatcher's step after a confirmation.
    void reapplyDesign();

    // The dialog, once it has been opened.
    OptionsDialog* dialog() const { return dialog_.get(); }

    // The class lists of the "Списки" page, read from School.dbs on first use: in list mode the
    // registration card offers the names the page shows (`memo()`) for the saved class, letter and
    // subgroup. A damaged file is reported once, with "Ошибка открытия файла БД.".
    ClassListsPage& classLists();
    // Reads School.dbs again (when it exists) and shows the saved class's list.
    void loadClassLists();

private:
    OptionsModel& model();
    void confirmed(const OptionsConfirmation& confirmation);

    MainWindow& window_;
    ShellState& state_;
    Scheduler& scheduler_;
    Random& random_;
    KeyboardLayouts& layouts_;
    std::unique_ptr<OptionsModel> model_;
    bool listsLoaded_ = false;
    std::unique_ptr<OptionsDialog> dialog_;
};

} // namespace zv
