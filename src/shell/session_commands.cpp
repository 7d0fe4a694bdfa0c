#include "shell/session_commands.h"

#include "content/test_reader.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/qt_text.h"
#include "review/chart_window.h"
#include "review/chart_window_loader.h"
#include "review/monitoring_charts.h"
#include "review/result_archive.h"
#include "settings/window_password_prompt.h"
#include "shell/help_window.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"
#include "shell/options_commands.h"
#include "shell/settings_command.h"
#include "shell/shell.h"
#include "shell/window_registration_card.h"
#include "show/transition_effect.h"

#include <QKeyEvent>

namespace zv {

SessionCommands::SessionCommands(MainWindow& window, Test& test, Scheduler& scheduler, Random& random,
                                 SoundPlayer& sound, KeyboardLayouts& layouts, const XkbKeyboardLayouts* xkb)
    : window_(window), test_(test), scheduler_(scheduler), random_(random), sound_(sound),
      screen_(window, scheduler, sound), layouts_(layouts), xkb_(xkb), matching_(window, scheduler, screen_),
      sequence_(window, screen_), completion_(window, screen_) {
    matching_.onLetterChosen = [this](int c, int row) {
        if (session_)
            session_->chooseLetter(c, row);
    };
    completion_.onFieldChosen = [this](int k, const std::string& text) {
        return session_ && session_->chooseFieldText(k, text);
    };
    screen_.setKeyboardLayouts(&layouts_);
    chooser_ = std::make_unique<LayoutChooser>(window_, layouts_);
    restoration_ = std::make_unique<WindowRestorationScreen>(window_, screen_, *chooser_);
    directInput_ = std::make_unique<WindowDirectInputScreen>(window_, screen_, *chooser_, xkb_);
    screen_.onClearAnswerArea([this] {
        restoration_->cleared();
        directInput_->cleared();
    });
    attachments_ = std::make_unique<TaskAttachments>(window_, screen_, scheduler_);
    screen_.onCaptionShown = [this](const std::string& text) { attachments_->captionShown(text); };
    directInput_->onKey = [this](unsigned char code) {
        if (session_)
            session_->typeKey(code);
    };
    directInput_->onFocus = [this](int line) {
        if (session_)
            session_->focusLine(line);
    };
    window_.onKey = [this](QKeyEvent* event) {
        if (!session_ || !session_->answerAreaOpen())
            return false;
        const auto code = typedCode(*event, xkb_);
        return code && session_->typeKey(*code);
    };
    screen_.onAnswerAreaPress = [this](QPoint p) {
        if (session_)
            session_->clickAnswerArea(p.x(), p.y());
    };
    cardModel_ = std::make_unique<RegistrationCard>(card_);
    cardWindow_ = std::make_unique<WindowRegistrationCard>(window_, *cardModel_, *chooser_, xkb_);
    // Only a change of the name counts for the session (the card is no longer pending); class and letter
    // go to the pupil's card as they are chosen.
    cardWindow_->onChanged = [this] {
        if (session_ && session_->cardRequested() && cardModel_->changed())
            session_->cardChanged(cardModel_->complete());
    };
    screen_.setRegistrationCard(
        [this] {
            screen_.greyMenuForAttempt();
            const ShellState& state = window_.state();
            cardWindow_->show(cardListFor(state.design, state.classLists));
        },
        [this] { cardWindow_->hide(); });
    auto prompt = std::make_unique<WindowPasswordPrompt>(&window_, window_.state().layout,
                                                         [this] { return test_.settings.password; });
    prompt->onCancel = [this] {
        window_.shell().releaseTitle(MenuTitle::Settings);
        settings_->promptPutAway();
    };
    prompt_ = std::move(prompt);
    settings_ =
        std::make_unique<SettingsCommand>(window_, test_, scheduler_, [this] { return prompt_.get(); });
    settings_->clearScreen = [this] {
        if (session_)
            screen_.clearForSettings(session_->mode());
    };
    settings_->restoreScreen = [this] {
        if (session_)
            screen_.restoreStartScreen(test_, session_->mode());
    };
    window_.okButton()->onPress = [this](QPoint) {
        if (session_ && window_.okButton()->isVisible())
            session_->pressOk();
    };
    window_.skipButton()->onPress = [this](QPoint) {
        if (!session_)
            return;
        if (session_->reviewing && review_)
            review_->stepReview();
        else
            session_->pressSkip();
    };
    window_.diagramPanel()->onPress = [this](QPoint p) {
        if (!session_)
            return;
        const int petal = screen_.petalAt(p.x(), p.y());
        if (petal > 0 && session_->reviewing && review_)
            review_->showReviewTask(petal);
        else if (petal >= 0)
            session_->clickPetal(petal);
    };
}

SessionCommands::~SessionCommands() {
    // The session and the review stop their timers while the scheduler and the panels still stand.
    review_.reset();
    session_.reset();
}

void SessionCommands::setPasswordPrompt(std::unique_ptr<PasswordPrompt> prompt) {
    prompt_ = std::move(prompt);
}

bool SessionCommands::RecordedOutput::record(const Test&, const SessionState&, const PupilCard&,
                                             const AttemptScore&, std::string*) {
    commands_.window_.shell().refreshResults();
    return true;
}

void SessionCommands::testOpened() {
    review_.reset();
    session_.reset();
    if (monitoringWindow_)
        monitoringWindow_->closeCharts();
    Test& test = test_;
    resultFile_ = std::make_unique<ResultFileOutput>(random_);
    outputs_ = std::make_unique<ResultOutputs>(*resultFile_);
    for (ResultOutput* output : beforeMonitoring_)
        outputs_->then(*output);
    outputs_->then(monitoring_);
    for (ResultOutput* output : afterMonitoring_)
        outputs_->then(*output);
    outputs_->then(recorded_);
    session_ = std::make_unique<Session>(test, card_, scheduler_, screen_, sound_, random_, *outputs_);
    session_->setAttachmentShower(
        [this](int fileNumber) { return attachments_->showAttachment(fileNumber); });
    settings_->testOpened();
    review_ = std::make_unique<ResultReview>(
        ResultReview::Seams{test, *session_, scheduler_, screen_, reviewScreen_, prompt_.get(), resend_,
                            [this](const std::string& name) { showResultChart(name); },
                            [this](const std::string& text) { window_.showMessage(text); }});
    const std::filesystem::path folder(std::u8string(test.folder.begin(), test.folder.end()));
    Random& random = random_;
    session_->setTaskReader([&random, folder](Test& t) {
        const auto file = findEntry(folder, "test.txt");
        return file && readTestFile(*file, t, random).loaded();
    });
    screen_.setSession(session_.get());
    FormatScreens screens{&matching_, &sequence_, &completion_};
    screens.restoration = restoration_.get();
    screens.directInput = directInput_.get();
    session_->setFormatScreens(screens);
    review_->setFormatScreens(screens);
    const DesignSettings& design = window_.designPictures().settings;
    session_->formatOptions().pointerSpeed = design.pointerSpeed;
    session_->formatOptions().keyboardTyping = design.keyboard;
    restoration_->setTypingAllowed(design.keyboard);
    session_->setMoveGapSeconds(moveGapSeconds(transitionEffectOf(design.effect)));
    session_->openSession();
}

void SessionCommands::openHelp() {
    if (!help_)
        help_ = std::make_unique<HelpWindow>(scheduler_, &window_);
    help_->openOver(window_);
}

void SessionCommands::openSettings() {
    settings_->openSettings();
}

void SessionCommands::startReview(const std::string& resultName) {
    if (review_)
        review_->openReview(resultName);
}

void SessionCommands::clearResults() {
    const std::filesystem::path folder = window_.shell().openTestFolder();
    if (folder.empty())
        return;
    const auto archive = resultArchiveFolder(window_.state().programFolder, folder, currentLocalTime());
    const ClearOutcome outcome = archive ? zv::clearResults(folder, *archive) : ClearOutcome{0, 1};
    if (outcome.failed > 0)
        window_.showMessage(clearErrorMessage());
    window_.shell().refreshResults();
}

void SessionCommands::showMonitoring() {
    const std::filesystem::path folder = window_.shell().openTestFolder();
    MonitoringCharts charts;
    std::string error;
    if (folder.empty() || !loadMonitoring(folder, std::nullopt, &charts, &error)) {
        window_.showMessage(error.empty() ? monitoringOpenErrorMessage() : error);
        return;
    }
    if (!chartWindowReady())
        return;
    screen_.showOk(OkLook::Hidden);
    monitoringWindow_->showCharts(charts, window_.state().scale);
}

void SessionCommands::showResultChart(const std::string& resultName) {
    const std::filesystem::path folder = window_.shell().openTestFolder();
    MonitoringCharts charts;
    std::string error;
    if (folder.empty() || !loadMonitoring(folder, resultName, &charts, &error)) {
        window_.showMessage(error.empty() ? monitoringOpenErrorMessage() : error);
        return;
    }
    if (!chartWindowReady())
        return;
    monitoringWindow_->showCharts(charts, window_.state().scale);
}

bool SessionCommands::chartWindowReady() {
    if (!monitoringWindow_)
        monitoringWindow_.reset(makeChartWindow(chartsModule_, scheduler_, &window_));
    if (!monitoringWindow_)
        window_.showMessage(chartsModuleMissingMessage());
    return monitoringWindow_ != nullptr;
}

void SessionCommands::hideMonitoring() {
    if (monitoringWindow_)
        monitoringWindow_->closeCharts();
}

void SessionCommands::askPassword(const std::string& command) {
    if (!prompt_)
        return;
    const bool clear = command == "Очистка ";
    prompt_->ask(clear ? PasswordPurpose::DeleteResults : PasswordPurpose::MonitoringCharts, [this, clear] {
        if (clear)
            clearResults();
        else
            showMonitoring();
    });
}

void SessionCommands::hidePasswordPrompt() {
    if (prompt_)
        prompt_->hide();
    if (settings_)
        settings_->promptPutAway();
}

void SessionCommands::resultsMenuOpened() {
    if (review_)
        review_->resultsMenuOpened();
}

bool SessionCommands::passwordIsDefault() const {
    return test_.settings.password == kDefaultPassword;
}

void SessionCommands::openOptions() {
    if (options_)
        options_->openOptions();
}

void SessionCommands::reapplyDesign() {
    if (options_)
        options_->reapplyDesign();
}

void SessionCommands::interruptTest() {
    if (session_)
        session_->interrupt();
}

} // namespace zv
