#include "shell/settings_command.h"

#include "content/config_file.h"
#include "content/test_model.h"
#include "platform/scheduler.h"
#include "settings/password_prompt.h"
#include "settings/settings_dialog.h"
#include "settings/settings_dialog_model.h"
#include "shell/main_window.h"
#include "shell/shell_timers.h"

namespace zv {

SettingsCommand::SettingsCommand(MainWindow& window, Test& test, Scheduler& scheduler,
                                 std::function<PasswordPrompt*()> prompt)
    : window_(window), test_(test), scheduler_(scheduler), prompt_(std::move(prompt)) {}

SettingsCommand::~SettingsCommand() = default;

void SettingsCommand::testOpened() {
    dialog_.reset();
    model_.reset();
    cleared_ = false;
}

void SettingsCommand::promptPutAway() {
    if (!dialog_ || !dialog_->isVisible())
        restore();
}

void SettingsCommand::restore() {
    if (!cleared_)
        return;
    cleared_ = false;
    if (restoreScreen && test_.isOpen())
        restoreScreen();
}

void SettingsCommand::openSettings() {
    Shell& shell = window_.shell();
    if (!test_.isOpen()) {
        shell.releaseTitle(MenuTitle::Settings);
        return;
    }
    if (!model_) {
        std::vector<int> points;
        for (int i = 1; i <= test_.taskCount && i <= kTaskSlots; ++i)
            points.push_back(test_.tasks[i].elementCount);
        model_ = std::make_unique<SettingsDialogModel>(test_.settings, std::move(points));
    }
    if (!dialog_) {
        dialog_ = std::make_unique<SettingsDialog>(*model_, &window_);
        dialog_->setModal(true);
        dialog_->onSave = [this](const TestSettings& settings) {
            const std::filesystem::path folder(std::u8string(test_.folder.begin(), test_.folder.end()));
            const ConfigWriteResult written = writeConfig(folder, settings, test_.taskCount);
            if (!written.ok) {
                window_.showMessage(written.error);
                return false;
            }
            // The new settings act when the test is opened again; until then its settings and results
            // stay out of reach.
            window_.shell().setTitleState(MenuTitle::Settings, MenuTitleState::Disabled);
            window_.shell().setTitleState(MenuTitle::Results, MenuTitleState::Disabled);
            return true;
        };
        QObject::connect(dialog_.get(), &QDialog::finished, &window_, [this] {
            window_.shell().releaseTitle(MenuTitle::Settings);
            restore();
        });
    }
    dialog_->prepare();
    if (window_.state().exiting)
        shell.returnFromExit();
    if (!window_.state().menuEnabled || scheduler_.isActive(kSessionSetUpTimer)) {
        shell.releaseTitle(MenuTitle::Settings);
        return;
    }
    if (clearScreen) {
        clearScreen();
        cleared_ = true;
    }
    if (test_.settings.password == kDefaultPassword) {
        showDialog();
        return;
    }
    PasswordPrompt* prompt = prompt_();
    if (!prompt) {
        shell.releaseTitle(MenuTitle::Settings);
        restore();
        return;
    }
    prompt->ask(PasswordPurpose::SettingsDialog, [this] { showDialog(); });
}

void SettingsCommand::showDialog() {
    if (!dialog_)
        return;
    dialog_->prepare();
    const ScreenScale& s = window_.state().scale;
    const PixelRect w = window_.windowGeometry();
    const int top = w.top + s.y(120);
    const int left = s.x(45) + w.left + window_.state().layout.answerArea.width / 2 - dialog_->width() / 2;
    dialog_->move(left, top);
    dialog_->open();
}

} // namespace zv
