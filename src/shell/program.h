#pragma once

#include "content/test_model.h"
#include "platform/random.h"
#include "shell/shell_state.h"

#include <QSize>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace zv {

class FontWarmUp;
class MainWindow;
class OptionsCommands;
class Scheduler;
class ScreenServices;
class SessionCommands;
class Shell;
class ShellCommands;
class QtScheduler;
class QtSoundPlayer;
class SoundPlayer;
class TcpSender;
class GeneralResultOutput;
class HotKeys;
class JournalClient;
class JournalOutbox;
class JournalOutput;
class JournalResend;
class KeyboardLayouts;
class XkbKeyboardLayouts;

// The running program: the open test, the shell's state, the random generator, the timers, the sounds,
// the desktop's services, the commands that run a test and the shell, and the main window that shows
// them. Each seam can be handed in (the tests drive the program on a virtual clock with recorded sounds
// and services); what is not handed in the program makes for itself.
class Program {
public:
    struct Options {
        QSize screenSize;                   // empty: the primary screen's size
        Scheduler* scheduler = nullptr;     // null: the event loop's timers
        ScreenServices* services = nullptr; // null: the desktop's own
        SoundPlayer* sound = nullptr;       // null: the sounds of the program folder's Sound folder
        // null: the program's own, which run a test opened from the menu (SessionCommands)
        ShellCommands* commands = nullptr;
        TcpSender* network = nullptr; // null: the program's TCP client
        std::function<void()> quit;   // null: end the application
        std::uint32_t seed = 0;       // 0: from the clock
        // Told the name of each part of start-up as it is done (making the seams and the window, each
        // step of the start-up sequence, showing the window): the start-up benchmark's timeline.
        std::function<void(const char*)> startUpMark;
    };

    explicit Program(std::filesystem::path programFolder);
    Program(std::filesystem::path programFolder, Options options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up sequence: reads the program folder and its design and places the window for the
    // screen. Then `show` shows the window as the placement decided.
    void start();
    void show();
    // The program folder was made from the installed demo on this start: the about window says where.
    void setFirstStartNotice(const QString& folder);

    MainWindow& window() { return *window_; }
    Shell& shell() { return *shell_; }
    ShellState& state() { return state_; }
    Test& test() { return test_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return *scheduler_; }
    SoundPlayer& sound() { return *sound_; }
    // The commands that run tests, when the program made its own (no commands were handed in).
    SessionCommands* sessionCommands() const { return sessionCommands_.get(); }
    // The main window's hot keys, when the program runs its own commands.
    HotKeys* hotKeys() const { return hotKeys_.get(); }
    // Sends a reviewed result to the journal again.
    JournalResend& journalResend();
    JournalClient& journal() { return *journal_; }
    // The one set of keyboard layouts of the run: the card's name entry, the typing tasks and the dialogs
    // all switch this one.
    KeyboardLayouts& keyboardLayouts() { return *layouts_; }
    // The options dialog's commands, when the program made its own commands.
    OptionsCommands* optionsCommands() const { return options_.get(); }

private:
    void mark(const char* part) const {
        if (startUpMark_)
            startUpMark_(part);
    }
    // The journal could not take a message of the running attempt: the pupil is told that the result is
    // kept and will be sent later, then the program ends.
    void journalLost();
    // Reads School.dbs for the registration card's list mode.
    void loadCardLists();

    std::filesystem::path folder_;
    QSize screenSize_;
    std::function<void(const char*)> startUpMark_;
    // The font database filled beside the window's making.
    std::unique_ptr<FontWarmUp> fontWarmUp_;
    ShellState state_;
    Test test_;
    Random random_;
    std::unique_ptr<QtScheduler> ownScheduler_; // holds its timers until the first frame
    std::unique_ptr<ScreenServices> ownServices_;
    std::unique_ptr<SoundPlayer> ownSound_;
    QtSoundPlayer* ownPlayer_ = nullptr; // ownSound_, released at the first frame
    Scheduler* scheduler_ = nullptr;
    ScreenServices* services_ = nullptr;
    SoundPlayer* sound_ = nullptr;
    // Destroyed in reverse: the shell and the session stop their timers while the window's panels and the
    // scheduler still stand, the window's own timers go before the scheduler.
    std::unique_ptr<Scheduler> networkClock_;
    std::unique_ptr<TcpSender> ownNetwork_;
    TcpSender* network_ = nullptr;
    std::unique_ptr<JournalOutbox> outbox_;
    std::unique_ptr<JournalClient> journal_;
    std::unique_ptr<GeneralResultOutput> general_;
    std::unique_ptr<JournalOutput> journalOutput_;
    bool journalLostShown_ = false;
    std::unique_ptr<KeyboardLayouts> layouts_;
    const XkbKeyboardLayouts* xkb_ = nullptr; // the layouts above where they translate keys
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<SessionCommands> sessionCommands_;
    std::unique_ptr<OptionsCommands> options_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<HotKeys> hotKeys_;
};

} // namespace zv
