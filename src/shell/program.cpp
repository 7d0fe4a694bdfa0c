#include "shell/program.h"

#include "platform/qt_scheduler.h"
#include "platform/qt_sound_player.h"
#include "platform/screen_services.h"
#include "shell/main_window.h"
#include "shell/session_commands.h"
#include "shell/shell.h"

#include <QGuiApplication>
#include <QScreen>

namespace zv {

Program::Program(std::filesystem::path programFolder) : Program(std::move(programFolder), Options{}) {}

Program::Program(std::filesystem::path programFolder, Options options)
    : folder_(std::move(programFolder)), screenSize_(options.screenSize),
      random_(options.seed != 0 ? options.seed : Random::clockSeed()), scheduler_(options.scheduler),
      services_(options.services), sound_(options.sound) {
    if (!scheduler_) {
        ownScheduler_ = std::make_unique<QtScheduler>();
        scheduler_ = ownScheduler_.get();
    }
    if (!services_) {
        ownServices_ = makeDesktopScreenServices();
        services_ = ownServices_.get();
    }
    if (!sound_) {
        ownSound_ = std::make_unique<QtSoundPlayer>(folder_);
        sound_ = ownSound_.get();
    }
    window_ = std::make_unique<MainWindow>(state_, *scheduler_, random_, std::move(options.quit));
    ShellCommands* commands = options.commands;
    if (!commands) {
        sessionCommands_ = std::make_unique<SessionCommands>(*window_, test_, *scheduler_, random_, *sound_);
        commands = sessionCommands_.get();
    }
    shell_ = std::make_unique<Shell>(
        state_, test_,
        Shell::Seams{*scheduler_, random_, *services_, *window_, *commands, window_->labelMetrics()});
    window_->attach(*shell_);
}

Program::~Program() {
    shell_.reset();
    sessionCommands_.reset();
    window_.reset();
}

void Program::start() {
    QSize screen = screenSize_;
    if (screen.isEmpty()) {
        if (QScreen* primary = QGuiApplication::primaryScreen())
            screen = primary->size();
        else
            screen = QSize(800, 600);
    }
    shell_->startUp(folder_, screen.width(), screen.height());
}

void Program::show() {
    window_->showProgram();
}

} // namespace zv
