#pragma once

#include "content/test_model.h"
#include "design/apply_design.h"
#include "platform/random.h"
#include "shell/exit_pictures.h"
#include "shell/shell.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"

#include <QImage>
#include <QLabel>
#include <QSize>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>

namespace zv {

class AboutWindow;
class DropDownWindow;
class ImagePanel;
class QtScheduler;
class QtSoundPlayer;
class ScreenServices;
class SoundPlayer;
class SessionCommands;
class MenuTitleLabel;

// The main window (TForm1): the menu strip over the 800 × 600 base layout, placed and scaled to the
// screen, with the test window's areas as child panels at fixed scaled places. The shell's logic lives
// in Shell; this class shows what it asks for and passes the pointer and keys to it.
class MainWindow : public QWidget, public ShellScreen {
    Q_OBJECT
public:
    struct Options {
        QSize screenSize;                   // empty: the primary screen's size
        ScreenServices* services = nullptr; // null: the desktop's own
        std::function<void()> quit;         // null: end the application
        std::uint32_t seed = 0;             // 0: from the clock
        // null: the program's own, which run a test opened from the menu (SessionCommands)
        ShellCommands* commands = nullptr;
        SoundPlayer* sound = nullptr; // null: the sounds of the program folder's Sound folder
    };

    explicit MainWindow(const std::filesystem::path& programFolder, QWidget* parent = nullptr);
    MainWindow(const std::filesystem::path& programFolder, Options options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the window as the placement decided: covering the screen or centred at the base size.
    void showProgram();

    QString currentSetCaption() const;
    Shell& shell() { return *shell_; }
    ShellState& state() { return state_; }
    Test& test() { return test_; }
    Scheduler& scheduler();
    Random& random() { return random_; }
    // The commands that run tests, when the window made its own (no commands were given).
    SessionCommands* sessionCommands() const { return sessionCommands_.get(); }
    // The open test's title picture on the top-right panel, shown again whenever the panel goes idle.
    void setTestTitlePicture(const QImage& picture);
    MenuTitleLabel* titleLabel(MenuTitle t) const { return titles_[static_cast<std::size_t>(t)]; }
    DropDownWindow* dropDownWindow() const { return dropDown_; }
    AboutWindow* aboutWindow() const { return about_; }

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
    // windows; hidden until the session places and shows them.
    QLabel* hintLabel() const { return hint_; }
    QLabel* rowNumber(int i) const { return rowNumbers_.at(static_cast<std::size_t>(i - 1)); }
    // The design as the start screen needs it is built at start; the rest (theme patterns, button faces,
    // the answers background) is completed the first time a test needs it, which keeps the start short.
    const DesignPictures& designPictures();

    // ShellScreen
    PixelRect windowGeometry() const override;
    int titleLeft(MenuTitle title) const override;
    void takeDesktopSnapshot() override;
    std::vector<std::string> fontNames() const override;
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

    ShellState state_;
    Test test_;
    Options options_;
    Random random_;
    std::unique_ptr<QtScheduler> scheduler_;
    std::unique_ptr<ScreenServices> ownServices_;
    std::unique_ptr<QtSoundPlayer> ownSound_;
    std::unique_ptr<SessionCommands> sessionCommands_;
    std::unique_ptr<Shell> shell_;

    std::array<MenuTitleLabel*, kMenuTitleCount> titles_{};
    QLabel* setLabel_ = nullptr;
    QLabel* hint_ = nullptr;
    std::array<QLabel*, 7> rowNumbers_{};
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
    QImage testTitle_; // null while no test has been opened
    QImage desktopSnapshot_;
    ExitPictures exitPictures_;
    bool coversScreen_ = false;
};

} // namespace zv
