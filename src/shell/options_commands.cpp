#include "shell/options_commands.h"

#include "content/test_folders.h"
#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/scheduler.h"
#include "settings/options_dialog.h"
#include "shell/main_window.h"
#include "shell/shell_timers.h"
#include "shell/test_selection.h"
#include "shell/window_title_screen.h"
#include "shell/window_typing_screens.h"
#include "show/backdrop_window.h"

#if defined(__linux__)
#include "platform/xkb_keyboard_layouts.h"
#endif

#include <QKeyEvent>
#include <system_error>

namespace zv {

namespace {

// The backdrop's colour once the desktop is locked.
constexpr Rgb kDesktopLockColour{225, 160, 100};

} // namespace

OptionsCommands::OptionsCommands(MainWindow& window, ShellState& state, Scheduler& scheduler, Random& random,
                                 KeyboardLayouts& layouts)
    : window_(window), state_(state), scheduler_(scheduler), random_(random), layouts_(layouts) {}

OptionsModel& OptionsCommands::model() {
    // Made on first use, when start-up has settled the program folder.
    if (!model_) {
        model_ = std::make_unique<OptionsModel>(state_.programFolder);
        model_->create(state_.design);
    }
    return *model_;
}

OptionsCommands::~OptionsCommands() = default;

void OptionsCommands::openOptions() {
    Shell& shell = window_.shell();
    if (!state_.menuEnabled || scheduler_.isActive(kSessionSetUpTimer)) {
        shell.releaseTitle(MenuTitle::Design);
        return;
    }
    if (!dialog_) {
        classLists();
        dialog_ = std::make_unique<OptionsDialog>(&window_, model(), state_.programFolder, state_.design,
                                                  scheduler_, random_, layouts_);
#if defined(__linux__)
        const auto* xkb = dynamic_cast<const XkbKeyboardLayouts*>(&layouts_);
#else
        const XkbKeyboardLayouts* xkb = nullptr;
#endif
        dialog_->typedCode = [xkb](const QKeyEvent& key) { return typedCode(key, xkb); };
        dialog_->onConfirmed = [this](const OptionsConfirmation& c) { confirmed(c); };
        dialog_->onClosed = [this] { window_.shell().releaseTitle(MenuTitle::Design); };
    }
    const ScreenScale& s = state_.scale;
    const QRect g = window_.geometry();
    const QPoint at(s.x(45) + g.left() + state_.layout.answerArea.width / 2 - OptionsDialog::kWidth / 2,
                    g.top() + s.y(75));
    // The dialog shows the names the window applied (an unknown theme as "Прозорий", a missing picture as
    // its built-in stand-in) and the set the menu lists.
    DesignSettings shown = window_.designPictures().settings;
    if (state_.testSet != noTestsMarker())
        shown.testSet = utf8ToCp1251(state_.testSet);
    dialog_->openOptions(shown, OptionsScreen{state_.screenWidth, s.u == 1.0}, at);
}

void OptionsCommands::confirmed(const OptionsConfirmation& c) {
    state_.frameColour = kFrameColour;
    BackdropWindow* backdrop = window_.backdrop();
    if (c.roundBackdrop && backdrop)
        backdrop->setFrameColour(kFrameColour);
    if (c.lockDesktop) {
        state_.desktopLock = true;
        state_.desktopLockColour = kDesktopLockColour;
        if (backdrop)
            backdrop->setDesktopLock(kDesktopLockColour);
    }
    // The design is applied on the next turn of the loop, once the dialog has closed.
    window_.shell().armDispatcher();
}

ClassListsPage& OptionsCommands::classLists() {
    if (!listsLoaded_)
        loadClassLists();
    return model().lists();
}

void OptionsCommands::loadClassLists() {
    listsLoaded_ = true;
    if (!findEntry(state_.programFolder, kClassListsFileName))
        return;
    std::string error;
    if (!model().lists().load(&error))
        window_.showMessage(utf8ToCp1251("Ошибка открытия файла БД."));
    state_.classLists = model().lists().lists(); // the card's names in list mode
    model().close(state_.design);
}

void OptionsCommands::reapplyDesign() {
    if (!dialog_)
        return;
    Shell& shell = window_.shell();
    OptionsModel& model = this->model();
    // A transparent background is a copy of the desktop taken at start; a window that started on another
    // background has none to show and keeps the one it has.
    const bool withBackground =
        !(model.values().screenBackground == backgroundTransparent() && !state_.transparentStart);
    loadDesign(state_.programFolder, state_.design, withBackground);

    loadClassLists();

    if (state_.design.testSet != model.values().testSet)
        state_.testSet = defaultTestSet(state_.programFolder);
    else
        state_.testSet =
            currentTestSet(listTestSets(state_.programFolder), cp1251ToUtf8(state_.design.testSet))
                .value_or(std::string());
    listTests(state_);
    shell.showTestSet();

    window_.applyDesign(state_.design, state_.layout);
    shell.setTitleState(MenuTitle::Test, state_.testSet == noTestsMarker() ? MenuTitleState::Disabled
                                                                           : MenuTitleState::Normal);
    // The start screen in the new design: applying it gave the title image its idle picture and brought
    // the announcement in by the new effect; the start panel in the answer area follows here.
    WindowTitleScreen& title = window_.titleScreen();
    window_.showIdlePanel();
    title.buildTitlePage(TitlePage::A);
    title.dissolveStep(100);
}

} // namespace zv
