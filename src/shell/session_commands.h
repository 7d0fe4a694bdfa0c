#pragma once

#include "attempt/pupil_card.h"
#include "attempt/registration_card.h"
#include "results/result_file_output.h"
#include "review/chart_window_loader.h"
#include "review/monitoring_data.h"
#include "review/result_review.h"
#include "session/session.h"
#include "shell/shell_screen.h"
#include "shell/task_attachments.h"
#include "shell/window_completion_screen.h"
#include "shell/window_matching_screen.h"
#include "shell/window_review_screen.h"
#include "shell/window_sequence_screen.h"
#include "shell/window_session_screen.h"
#include "shell/window_typing_screens.h"

#include <memory>
#include <utility>
#include <vector>

namespace zv {

class ChartWindow;
class HelpWindow;
class JournalResend;
class MainWindow;
class OptionsCommands;
class PasswordPrompt;
class Random;
class Scheduler;
class SettingsCommand;
class SoundPlayer;
class WindowRegistrationCard;

// The program's commands behind the menu: a test opened from "Тест" gets a fresh session on the window's
// panels, "Вихід" interrupts a running one, and the pupil's clicks on the answer area, the buttons and the
// diagram go to the session as its events.
class SessionCommands : public ShellCommands {
public:
    // The test, the timers, the random generator, the sounds and the keyboard layouts (`xkb`: the same
    // layouts where they translate keys, else null) are the program's; they and the window outlive the
    // commands.
    SessionCommands(MainWindow& window, Test& test, Scheduler& scheduler, Random& random, SoundPlayer& sound,
                    KeyboardLayouts& layouts, const XkbKeyboardLayouts* xkb);
    ~SessionCommands() override;

    // Hangs an output on the recording step of every test opened from now on, after the result file and
    // before or after the monitoring data; it outlives the commands.
    enum class OutputPlace { BeforeMonitoring, AfterMonitoring };
    void addRecordingOutput(ResultOutput& output, OutputPlace place) {
        (place == OutputPlace::BeforeMonitoring ? beforeMonitoring_ : afterMonitoring_).push_back(&output);
    }

    Session* session() const { return session_.get(); }
    ResultReview* review() const { return review_.get(); }
    ChartWindow* monitoringWindow() const { return monitoringWindow_.get(); }
    // Where the charts module is looked for (the program's own places unless set), used when the chart
    // window is first needed.
    void setChartsModule(QStringList files) { chartsModule_ = std::move(files); }
    PasswordPrompt* passwordPrompt() const { return prompt_.get(); }
    // The journal's resend, once the journal client exists (the End key in review).
    void setJournalResend(JournalResend* resend) { resend_ = resend; }
    // The password prompt to use in place of the stand-in (the settings dialog's own).
    void setPasswordPrompt(std::unique_ptr<PasswordPrompt> prompt);
    // The options dialog's commands ("Оформлення" and the design applied after its OK).
    void setOptionsCommands(OptionsCommands* options) { options_ = options; }
    WindowSessionScreen& screen() { return screen_; }
    WindowRestorationScreen& restorationScreen() { return *restoration_; }
    WindowDirectInputScreen& directInputScreen() { return *directInput_; }
    KeyboardLayouts& keyboardLayouts() { return layouts_; }
    LayoutChooser& layoutChooser() { return *chooser_; }
    WindowMatchingScreen& matchingScreen() { return matching_; }
    WindowSequenceScreen& sequenceScreen() { return sequence_; }
    WindowCompletionScreen& completionScreen() { return completion_; }
    TaskAttachments& attachments() { return *attachments_; }
    const PupilCard& card() const { return card_; }
    RegistrationCard& registrationCard() { return *cardModel_; }
    WindowRegistrationCard& registrationCardWindow() { return *cardWindow_; }
    SettingsCommand& settings() { return *settings_; }

    // ShellCommands
    void testOpened() override;
    void openHelp() override;
    HelpWindow* helpWindow() const { return help_.get(); }
    void interruptTest() override;
    bool skipOffered() const override { return session_ && session_->skipOffered; }
    void startReview(const std::string& resultName) override;
    void clearResults() override;
    void showMonitoring() override;
    void hideMonitoring() override;
    void askPassword(const std::string& command) override;
    void hidePasswordPrompt() override;
    void resultsMenuOpened() override;
    bool passwordIsDefault() const override;

    // The chart of one result (from the review's Insert key).
    void showResultChart(const std::string& resultName);

    // Not built yet: these commands of the menu do nothing until their windows exist. Each is listed here
    // so that the gap shows where the commands are implemented.
    void openOptions() override;
    void openSettings() override;
    void reapplyDesign() override;
    void testMenuOpened() override {}
    bool pupilNameListShown() const override { return false; }

private:
    MainWindow& window_;
    Test& test_;
    Scheduler& scheduler_;
    Random& random_;
    SoundPlayer& sound_;
    WindowSessionScreen screen_;
    KeyboardLayouts& layouts_;
    const XkbKeyboardLayouts* xkb_; // the layouts above where they translate keys
    std::unique_ptr<LayoutChooser> chooser_;
    std::unique_ptr<WindowRestorationScreen> restoration_;
    std::unique_ptr<WindowDirectInputScreen> directInput_;
    WindowMatchingScreen matching_;
    WindowSequenceScreen sequence_;
    WindowCompletionScreen completion_;
    std::unique_ptr<TaskAttachments> attachments_;
    std::unique_ptr<HelpWindow> help_; // made when first opened
    PupilCard card_;
    std::unique_ptr<RegistrationCard> cardModel_;
    std::unique_ptr<WindowRegistrationCard> cardWindow_;
    std::unique_ptr<ResultFileOutput> resultFile_;
    std::unique_ptr<ResultOutputs> outputs_;
    MonitoringOutput monitoring_;
    std::vector<ResultOutput*> beforeMonitoring_;
    std::vector<ResultOutput*> afterMonitoring_;
    std::unique_ptr<Session> session_;
    // Refreshes the menu "Результат" once the attempt's files are written.
    class RecordedOutput : public ResultOutput {
    public:
        explicit RecordedOutput(SessionCommands& commands) : commands_(commands) {}
        bool record(const Test&, const SessionState&, const PupilCard&, const AttemptScore&,
                    std::string*) override;

    private:
        SessionCommands& commands_;
    };
    RecordedOutput recorded_{*this};
    WindowReviewScreen reviewScreen_{screen_};
    std::unique_ptr<ResultReview> review_;
    std::unique_ptr<PasswordPrompt> prompt_;
    std::unique_ptr<SettingsCommand> settings_;
    // Made from the charts module when a chart is first shown; without the module the user is told.
    bool chartWindowReady();
    QStringList chartsModule_ = chartsModuleFiles();
    std::unique_ptr<ChartWindow> monitoringWindow_;
    JournalResend* resend_ = nullptr;
    OptionsCommands* options_ = nullptr;
};

} // namespace zv
