#pragma once

#include "design/apply_design.h"
#include "shell/exit_pictures.h"
#include "shell/shell.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"
#include "show/card_marks.h"
#include "show/transition.h"

#include <QImage>
#include <QLabel>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace zv {

class AboutWindow;
class BackdropWindow;
class WindowTitleScreen;
class DesktopPicture;
class DropDownWindow;
class ImagePanel;
class MenuTitleLabel;
class Random;
class Scheduler;
class StripDecorationJob;

// The main window (TForm1): the menu strip over the 800 × 600 base layout, placed and scaled to the
// screen, with the test window's areas as child panels at fixed scaled places. The shell's logic lives
// in Shell; this class shows what it asks for and passes the pointer and keys to it.
class MainWindow : public QWidget, public ShellScreen {
    Q_OBJECT
public:
    // `quit` ends the program when the shell asks to (null: end the application). The window shows what
    // `shell` asks for once attached; the state, the timers and the random generator belong to the
    // program and outlive the window.
    MainWindow(ShellState& state, Scheduler& scheduler, Random& random, std::function<void()> quit,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The shell whose events the window passes on and whose strip it shows.
    void attach(Shell& shell) { shell_ = &shell; }
    // How the drop-down labels measure their texts, for the shell's placement of the menu.
    LabelMetrics labelMetrics() const;

    // Shows the window as the placement decided: covering the screen or centred at the base size.
    void showProgram();

    QString currentSetCaption() const;
    // The test-set title, which shows the task's caption during a test.
    QLabel* testSetLabel() const { return setLabel_; }
    Shell& shell() { return *shell_; }
    const ShellState& state() const { return state_; }
    // The timers of the window and of what works on its panels.
    Scheduler& scheduler() { return scheduler_; }
    // The open test's title picture on the top-right panel, shown again whenever the panel goes idle.
    void setTestTitlePicture(const QImage& picture);
    MenuTitleLabel* titleLabel(MenuTitle t) const { return titles_[static_cast<std::size_t>(t)]; }
    DropDownWindow* dropDownWindow() const { return dropDown_; }
    AboutWindow* aboutWindow() const { return about_; }

    // A key pressed while the window has the focus; true when it was taken (typing into a task).
    std::function<bool(QKeyEvent*)> onKey;

    // The areas of the test window, each a panel that shows a picture. The session's screen puts the
    // question, the answer windows, the diagram, the clock and the buttons into them.
    ImagePanel* answerArea() const { return answerArea_; }
    ImagePanel* questionBox() const { return questionBox_; }
    ImagePanel* titlePanel() const { return titleImage_; }
    ImagePanel* pupilStrip() const { return pupilStrip_; }
    ImagePanel* clockPanel() const { return clock_; }
    ImagePanel* diagramPanel() const { return diagram_; }
    ImagePanel* okButton() const { return ok_; }
    ImagePanel* skipButton() const { return skip_; }
    // The hint "Натисніть -->" beside the OK button and the row numbers "1" to "7" of the answer
    // windows; hidden until the session places and shows them. They take their size (and so load their
    // fonts) when first asked for, which the start screen never does.
    QLabel* hintLabel() const {
        sizeHiddenLabels();
        return hint_;
    }
    QLabel* rowNumber(int i) const {
        sizeHiddenLabels();
        return rowNumbers_.at(static_cast<std::size_t>(i - 1));
    }
    // The design as the start screen needs it is built at start; the rest (theme patterns, button faces,
    // the answers background) is completed the first time a test needs it, which keeps the start short.
    const DesignPictures& designPictures();
    // The same for the hot keys, which change the applied design's text colours, styles and backgrounds
    // while a test runs (in memory only).
    DesignPictures& editableDesignPictures() {
        designPictures();
        return design_;
    }
    // The registration card's picture for the answer area (drawn there at (25 sx, 100 sy)), with room for
    // the entry fields of the sizes given; `marks`, when given, tells where the fields go.
    QImage cardPicture(const CardFields& fields, CardMarks* marks);

    // The design as applied, without completing it (the start screen's pictures).
    const DesignPictures& startDesign() const { return design_; }
    // The start-up animation's pictures, the announcement and the card picture.
    WindowTitleScreen& titleScreen() { return *titleScreen_; }
    // The backdrop window behind the main window; null until it is made, just after the first frame.
    BackdropWindow* backdrop() const { return backdrop_.get(); }
    // The announcement picture brought into the question box by the design's transition (its steps
    // through questionTransitionStep).
    void showAnnouncementPicture(const QImage& picture);

    // New content of the question box (its size, without the frame: a question, a message, the
    // announcement picture) brought in by the design's transition effect; `transparent` content lets
    // the question background through where it has its bottom-left colour. The steps are asked for by
    // whoever runs the set-up timer; the step that returns true has ended the transition (true at once
    // when none runs).
    void startQuestionTransition(const QImage& content, bool transparent = false);
    bool questionTransitionStep();
    bool questionTransitionActive() const { return transition_.active(); }
    // The same content in its frame at once, as the effect "Нема" leaves it.
    void showQuestionContent(const QImage& content, bool transparent = false);

    // ShellScreen
    PixelRect windowGeometry() const override;
    int titleLeft(MenuTitle title) const override;
    void takeDesktopSnapshot() override;
    std::vector<std::string> fontNames() const override;
    // The fonts of the window that the font database must first find a stand-in for (the hint and the
    // drop-down lists ask for "MS Sans Serif" by name, and take what the system puts in its place) and the
    // application's own.
    static QList<QFont> fontsAskedByName();
    void placeWindow(const ScreenLayout& layout) override;
    void applyDesign(const DesignSettings& design, const ScreenLayout& layout) override;
    void showMenuStrip(const MenuStrip& strip) override;
    void showTestSetTitle(const std::string& caption, int fontSize) override;
    void showDropDown(const DropDownMenu& menu) override;
    void hideDropDown() override;
    void showAbout() override;
    void showExitConfirmation() override;
    void showExitLabel(ExitButton button, bool shown) override;
    void showIdlePanel() override;
    void quit() override;
    void showMessage(const std::string& cp1251Text) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layOutTitles(const MenuStrip& strip);
    QFont titleFont() const;

    ShellState& state_;
    Scheduler& scheduler_;
    Random& random_;
    std::function<void()> quit_;
    Shell* shell_ = nullptr;

    std::array<MenuTitleLabel*, kMenuTitleCount> titles_{};
    QLabel* setLabel_ = nullptr;
    QLabel* hint_ = nullptr;
    std::array<QLabel*, 7> rowNumbers_{};
    // The hint and the row numbers are sized to their fonts as placed.
    void sizeHiddenLabels() const;
    mutable bool hiddenLabelsSized_ = true;
    ImagePanel* topStrip_ = nullptr;
    ImagePanel* bottomStrip_ = nullptr;
    ImagePanel* answerArea_ = nullptr;
    ImagePanel* titleImage_ = nullptr;
    ImagePanel* pupilStrip_ = nullptr;
    ImagePanel* clock_ = nullptr;
    ImagePanel* diagram_ = nullptr;
    ImagePanel* questionBox_ = nullptr;
    ImagePanel* ok_ = nullptr;
    ImagePanel* skip_ = nullptr;
    DropDownWindow* dropDown_ = nullptr;
    AboutWindow* about_ = nullptr;

    DesignPictures design_;
    void beginQuestionTransition(TransitionEffect effect, const QImage& content, bool transparent);
    FrameColours questionFrameColours() const;
    Transition transition_;
    QImage keptQuestion_; // the content the last transition brought in, without its frame
    int transitionStarts_ = 0;
    QImage testTitle_; // null while no test has been opened
    // The desktop as it was at start, asked for by takeDesktopSnapshot and collected when first used: for
    // the screen background (`background`) or for the exit confirmation.
    const QImage& desktopSnapshot(bool background);
    std::unique_ptr<DesktopPicture> desktop_;
    QImage desktopSnapshot_;
    ExitPictures exitPictures_;
    bool coversScreen_ = false;
    std::unique_ptr<WindowTitleScreen> titleScreen_;
    std::unique_ptr<BackdropWindow> backdrop_;
    std::unique_ptr<StripDecorationJob> stripJob_; // the strips being decorated after the first frame
    void makeBackdrop();
    void showDecoratedStrips();
    void decorateStripsInParts();
    void putDecoratedStrips();
    const QImage& idleTitlePicture() const;
};

} // namespace zv
