#pragma once

#include "attempt/session_screen.h"
#include "formats/answer_windows.h"
#include "indicators/clock_panel.h"
#include "indicators/flower_panel.h"
#include "platform/keyboard_layouts.h"
#include "text/text_box.h"

#include <QImage>
#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace zv {

class MainWindow;
class Scheduler;
class Session;
class SoundPlayer;

// The session's screen on the main window's panels: the question box drawn by the text engine, the answer
// windows in the answer area, the flower diagram, the clock and the OK and skip buttons. The pictures are
// built from the design the window applied when the test was opened.
class WindowSessionScreen : public SessionScreen {
public:
    WindowSessionScreen(MainWindow& window, Scheduler& scheduler, SoundPlayer& sound);
    ~WindowSessionScreen() override;

    // The session whose counters the indicators read (the score, the grade's scale); set before opening.
    void setSession(const Session* session) { session_ = session; }

    // While the settings dialog or its password prompt is up: the answer area shows its bare background and
    // takes no input, the clock shows its background, the diagram only its mode icon and empty centre.
    void clearForSettings(WorkMode mode);
    // Back from the settings: the open test's start screen again, its answer area taking input.
    void restoreStartScreen(const Test& test, WorkMode mode);

    // A press on the answer area, in its own pixels.
    std::function<void(QPoint)> onAnswerAreaPress;
    // What shows the registration card and what takes it away when the first task comes.
    void setRegistrationCard(std::function<void()> show, std::function<void()> hide) {
        showCard_ = std::move(show);
        hideCard_ = std::move(hide);
    }
    // The caption above the answer area was shown (the text as the session gave it, Windows-1251).
    std::function<void(const std::string&)> onCaptionShown;
    // The layouts the card's name entry switches: Ukrainian on a click into it. The screen keeps its own
    // until the program gives it the system's.
    void setKeyboardLayouts(KeyboardLayouts* layouts) { layouts_ = layouts ? layouts : &ownLayouts_; }
    KeyboardLayouts& keyboardLayouts() const { return *layouts_; }

    // What the diagram panel's click at (x, y) hits: a petal, kModeIcon (0) for the icon, or -1.
    int petalAt(int x, int y);

    const std::vector<PixelRect>& windowRects() const { return rects_; }
    // The open test's folder, where texts may name pictures.
    std::filesystem::path testFolder() const;
    // Runs whenever the answer area is cleared: the formats' own controls are hidden and emptied then.
    void onClearAnswerArea(std::function<void()> hook) { clearHooks_.push_back(std::move(hook)); }
    AnswerWindows* answerWindows() const { return answers_.get(); }
    FlowerPanel* flowerPanel() const { return flower_.get(); }
    ClockPanel* clockPanel() const { return clock_.get(); }
    // The hot keys changed the design's text colours, styles or backgrounds: the question box, and the
    // answer windows last shown (false when none are on screen), are drawn again with them.
    void redrawQuestion();
    bool redrawAnswerWindows();
    // The answer area without windows in the design as it is now, for drawings of their own over it
    // (the restoration's); null before the first task.
    AnswerWindows* renewAnswerArea();
    OkLook okLook() const { return okLook_; }

    // SessionScreen
    void showTitle(const Test& test) override;
    void showDiagram(const Test& test, WorkMode mode) override;
    void completeStartScreen() override;
    void showQuestion(const Task& task, int position) override;
    void showMessage(const std::string& text) override;
    void startTransition() override;
    bool transitionStep() override;
    void showRegistrationCard() override;
    void showCaption(const std::string& text) override;
    void clearAnswerArea() override;
    std::vector<PixelRect> showAnswerWindows(const Task& task, int n) override;
    void tintWindow(int window, Rgb colour) override;
    void untintWindow(int window) override;
    void greyAnswerArea() override;
    void showOk(OkLook look) override;
    void showSkip(SkipLook look) override;
    void markPetal(int position, PetalMark mark) override;
    void colourPetals(const std::vector<int>& positions, Rgb colour) override;
    void updateIndicators(int elementsTotal, int errorsTotal) override;
    void showFreeHints(int used) override;
    void showClock(int elapsedSeconds, int timeLimitMinutes) override;
    void greyMenuForAttempt() override;
    void menuAfterInterruption() override;
    void endAnimationFrame(int frame) override;
    void resultAnimationFrame(int frame) override;
    void showGrade(const AttemptScore& score) override;
    void showError(const std::string& text) override;

private:
    // The panels' pictures for the design now applied: made again at every opening, as the options dialog
    // may have changed the design meanwhile.
    void prepare();
    // Draws a question or message for the question box: kept for the transition that brings it in, or
    // shown at once.
    void showText(const std::string& text, const Task* task, bool atOnce = false);
    void showPendingText();
    void showAnswerArea();
    void placeRowNumbers(int n);
    void showDiagramPicture();
    // The answer area and the diagram change several times in one turn of the event loop (a clear, then
    // the next windows; every mark of a judged task): the panels are told what changed once, at the end
    // of the turn, before the window paints. The diagram is composed then, once for all its changes.
    void showAtEndOfTurn();
    void showChanges();

    MainWindow& window_;
    Scheduler& scheduler_;
    SoundPlayer& sound_;
    const Session* session_ = nullptr;
    const Test* test_ = nullptr;
    CanvasSlots canvases_;
    std::unique_ptr<AnswerWindows> answers_;
    std::unique_ptr<FlowerPanel> flower_;
    std::unique_ptr<ClockPanel> clock_;
    bool clockStarted_ = false;
    std::vector<PixelRect> rects_;
    std::function<void()> showCard_, hideCard_;
    // What the question box and the answer windows show now, for the hot keys' redrawing.
    std::string shownText_;
    std::optional<Task> shownTask_;
    std::optional<AnswerWindowsRequest> shownWindows_;
    RememberedKeyboardLayouts ownLayouts_;
    KeyboardLayouts* layouts_ = &ownLayouts_;
    OkLook okLook_ = OkLook::Hidden;
    std::vector<std::function<void()>> clearHooks_;
    // What the question box gets with the next transition.
    QImage pendingText_;
    bool pendingTransparent_ = false;
    bool textPending_ = false;
    std::unique_ptr<QObject> turn_; // what the end-of-turn call is queued on
    bool changesPending_ = false;
    bool areaChanged_ = false;
    bool diagramChanged_ = false;
};

} // namespace zv
