#include "shell/program.h"

#include "shell/about_window.h"
#include "shell/first_frame_watch.h"
#include "shell/font_warm_up.h"

#include "platform/cp1251.h"
#include "platform/keyboard_layouts.h"
#include "platform/module_tcp_sender.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_sound_player.h"
#include "platform/qt_text.h"
#include "platform/screen_services.h"
#include "results/general_result_file.h"
#include "results/journal_client.h"
#include "shell/hot_keys.h"
#include "shell/main_window.h"
#include "shell/options_commands.h"
#include "shell/session_commands.h"
#include "shell/shell.h"
#include "shell/window_title_screen.h"

#if defined(__linux__)
#include "platform/xkb_keyboard_layouts.h"
#endif

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace zv {

Program::Program(std::filesystem::path programFolder) : Program(std::move(programFolder), Options{}) {}

Program::Program(std::filesystem::path programFolder, Options options)
    : folder_(std::move(programFolder)), screenSize_(options.screenSize),
      startUpMark_(std::move(options.startUpMark)),
      random_(options.seed != 0 ? options.seed : Random::clockSeed()), scheduler_(options.scheduler),
      services_(options.services), sound_(options.sound), network_(options.network) {
    // The fonts take longer to find than anything else before the first frame, and nothing before the
    // window's placing needs them.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        fontWarmUp_ = std::make_unique<FontWarmUp>(MainWindow::fontsAskedByName());
    if (!scheduler_) {
        ownScheduler_ = std::make_unique<QtScheduler>();
        ownScheduler_->hold();
        scheduler_ = ownScheduler_.get();
    }
    mark("makeScheduler");
    if (!services_) {
        ownServices_ = makeDesktopScreenServices();
        services_ = ownServices_.get();
    }
    mark("makeScreenServices");
    if (!sound_) {
        // Held until the first frame is on the screen: the start music waits for it.
        auto own = std::make_unique<QtSoundPlayer>(folder_, true);
        ownPlayer_ = own.get();
        ownSound_ = std::move(own);
        sound_ = ownSound_.get();
    }
    mark("makeSoundPlayer");
    if (!network_) {
        // The connection's time limit runs on the clock of the network itself, whatever clock drives the
        // program's own timers.
        networkClock_ = std::make_unique<QtScheduler>();
        ownNetwork_ = std::make_unique<ModuleTcpSender>(*networkClock_);
        network_ = ownNetwork_.get();
    }
    outbox_ = std::make_unique<JournalOutbox>(state_.programFolder);
    journal_ =
        std::make_unique<JournalClient>(*network_, *outbox_, [this](const std::string&) { journalLost(); });
    general_ = std::make_unique<GeneralResultOutput>(state_.programFolder, state_.design);
    journalOutput_ = std::make_unique<JournalOutput>(*journal_, state_.design);
    mark("makeJournal");
#if defined(__linux__)
    auto xkb = std::make_unique<XkbKeyboardLayouts>();
    xkb_ = xkb.get();
    layouts_ = std::move(xkb);
#else
    layouts_ = std::make_unique<RememberedKeyboardLayouts>();
#endif
    window_ = std::make_unique<MainWindow>(state_, *scheduler_, random_, std::move(options.quit));
    mark("makeMainWindow");
    ShellCommands* commands = options.commands;
    if (!commands) {
        sessionCommands_ = std::make_unique<SessionCommands>(*window_, test_, *scheduler_, random_, *sound_,
                                                             *layouts_, xkb_);
        commands = sessionCommands_.get();
        // After the interactive result file, in their order: the general result file, the monitoring data,
        // the journal.
        sessionCommands_->addRecordingOutput(*general_, SessionCommands::OutputPlace::BeforeMonitoring);
        sessionCommands_->addRecordingOutput(*journalOutput_, SessionCommands::OutputPlace::AfterMonitoring);
        // End during a review sends the reviewed result again.
        sessionCommands_->setJournalResend(journalOutput_.get());
        options_ = std::make_unique<OptionsCommands>(*window_, state_, *scheduler_, random_, *layouts_);
        sessionCommands_->setOptionsCommands(options_.get());
        window_->titleScreen().onLoadClassLists = [this] { options_->loadClassLists(); };
    }
    mark("makeSessionCommands");
    shell_ = std::make_unique<Shell>(state_, test_,
                                     Shell::Seams{*scheduler_, random_, *services_, *window_, *commands,
                                                  window_->labelMetrics(), layouts_.get()});
    shell_->setSoundPlayer(sound_);
    window_->attach(*shell_);
    shell_->setTitleScreen(&window_->titleScreen());
    if (sessionCommands_)
        hotKeys_ =
            std::make_unique<HotKeys>(*window_, *sessionCommands_, state_, test_, *scheduler_, random_);
    mark("makeShell");
}

Program::~Program() {
    fontWarmUp_.reset();
    hotKeys_.reset();
    shell_.reset();
    options_.reset();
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
    for (const StartUpStep& step : shell_->startUpSteps(folder_, screen.width(), screen.height())) {
        step.run();
        mark(step.name.c_str());
    }
    loadCardLists();
    // The sound (the start music asked for above) and the timers started during start-up (the first
    // transition, the title animation) begin once the first frame is on the screen, and a start on the
    // desktop's picture does its design step then; the watch goes with the window.
    if (ownPlayer_ || ownScheduler_ || state_.transparentStart)
        new FirstFrameWatch(
            window_.get(),
            [this] {
                if (ownScheduler_)
                    ownScheduler_->release();
                if (ownPlayer_)
                    ownPlayer_->release();
                shell_->firstPaint();
            },
            window_.get());
    // What an earlier run could not deliver goes now, behind the start and without holding it up.
    if (state_.design.sendToServer)
        journal_->resendPending(journalHost(state_.design).value_or(std::string()), journalPort());
}

void Program::loadCardLists() {
    std::string error;
    if (loadClassLists(state_.programFolder, state_.classLists, &error) == ClassListsLoad::Failed)
        // Told once the window is up; the card then takes typed names.
        scheduler_->start("classListsFault", 1, true,
                          [this] { window_->showMessage(utf8ToCp1251("Ошибка открытия файла БД.")); });
}

JournalResend& Program::journalResend() {
    return *journalOutput_;
}

void Program::journalLost() {
    // A message sent after the first loss fails the same way: the pupil is told once.
    if (shell_->quitting() || journalLostShown_)
        return;
    journalLostShown_ = true;
    auto* box = new QMessageBox(QMessageBox::Warning, window_->windowTitle(), toQString(journalLostMessage()),
                                QMessageBox::Ok, window_.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("journalLost"));
    QObject::connect(box, &QMessageBox::finished, box, [this] { shell_->restoreDesktopAndQuit(); });
    box->open();
}

void Program::show() {
    window_->showProgram();
    mark("show");
}

void Program::setFirstStartNotice(const QString& folder) {
    if (AboutWindow* about = window_->aboutWindow())
        about->setNotice(QString::fromUtf8("Папку програми створено з демонстраційної: ") + folder);
}

} // namespace zv
