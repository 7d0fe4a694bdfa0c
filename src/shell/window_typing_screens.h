#pragma once

#include "formats/direct_input_screen.h"
#include "formats/restoration_drawing.h"
#include "formats/restoration_screen.h"
#include "platform/keyboard_layouts.h"

#include <QImage>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLineEdit;

namespace zv {

class ImagePanel;
class LayoutIndicator;
class MainWindow;
class WindowSessionScreen;
class XkbKeyboardLayouts;

// The Windows-1251 code a key press types: Backspace gives 8; a key with a physical code goes through the
// program's layout when `layouts` can translate it, any other through the text the system gives. Nothing
// for keys that type no character of Windows-1251.
std::optional<unsigned char> typedCode(const QKeyEvent& event, const XkbKeyboardLayouts* layouts);

// The layout chooser ("UK", "EN", "RU") of the typing tasks on the main window.
class LayoutChooser {
public:
    LayoutChooser(MainWindow& window, KeyboardLayouts& layouts);
    // A typing task is presented: the chosen layout is activated, the indicator shown when asked.
    void typingTask(bool shown);
    void hide();
    // The indicator's press: the chooser drops down in its place.
    void openLayoutChooser();
    // A fixed switch to Ukrainian that also resets the chooser to "UK" (a click into the card's name).
    void chooseUkrainian();
    QComboBox* box() {
        build();
        return box_;
    }
    LayoutIndicator* indicator() {
        build();
        return indicator_;
    }

private:
    // Made when a typing task first shows it, at the window's scale by then.
    void build();

    MainWindow& window_;
    KeyboardLayouts& layouts_;
    QComboBox* box_ = nullptr;
    LayoutIndicator* indicator_ = nullptr;
};

// The restoration's text window, keyboard and pointer in the main window's answer area.
class WindowRestorationScreen : public RestorationScreen {
public:
    WindowRestorationScreen(MainWindow& window, WindowSessionScreen& session, LayoutChooser& chooser);
    ~WindowRestorationScreen() override;

    // Whether typing is allowed by the design (the chooser is shown for it).
    void setTypingAllowed(bool on) { typing_ = on; }
    // The answer area was cleared: the pointer goes.
    void cleared();
    ImagePanel* pointerPanel() {
        build();
        return pointer_;
    }
    const QImage& area() const { return area_; }
    // The answer area's background changed: the text window and keyboard are drawn again over the new
    // one, with what was entered since. False when no restoration task is on screen.
    bool redraw();

    ScreenScale restorationScale() const override;
    int restorationAreaWidth() const override;
    void showRestorationText(const Task& task, const RestorationGrid& grid,
                             const std::string* record) override;
    void showSymbolKeyboard(const SymbolKeyboard& keyboard) override;
    void showKeyPressed(const SymbolKeyboard& keyboard, int key) override;
    void showPointer(const PointerPose& pose, WorkMode mode) override;
    void hidePointer() override;
    void clearGapCell(int x, int y, int height) override;
    void showGapSymbol(int x, int y, unsigned char code, CellKind kind, Rgb colour,
                       bool spaceAsUnderscore) override;
    void closeGap(int x, int y, bool redArrow) override;
    void showFreeHintSymbols(const RestorationGrid& grid, int windowLeft) override;

private:
    void build(); // the pointer's panel, made for the first restoration task
    void show();
    using Drawing = std::function<void(QImage&)>;
    // Draws in the area and remembers the drawing in `list` for `redraw`.
    void draw(std::vector<Drawing>& list, Drawing drawing);

    MainWindow& window_;
    WindowSessionScreen& session_;
    LayoutChooser& chooser_;
    std::unique_ptr<RestorationDrawing> drawing_;
    QImage area_;
    ImagePanel* pointer_ = nullptr;
    int windowLeft_ = 0;
    bool typing_ = false;
    // The text window's drawing and everything drawn in it since, in order; the same for the keyboard
    // (from its last whole drawing). The two lie apart, so each list can be drawn again on its own.
    std::vector<Drawing> textDrawings_;
    std::vector<Drawing> keyDrawings_;
};

// The input lines of direct input: real edit lines whose keys go to the session (`onKey`, `onFocus`),
// which keeps the texts and shows them back.
class WindowDirectInputScreen : public QObject, public DirectInputScreen {
public:
    WindowDirectInputScreen(MainWindow& window, WindowSessionScreen& session, LayoutChooser& chooser,
                            const XkbKeyboardLayouts* layouts);

    std::function<void(unsigned char)> onKey;
    std::function<void(int)> onFocus;

    void cleared();
    QLineEdit* line(int i) {
        build();
        return lines_[static_cast<std::size_t>(i - 1)];
    }

    void showInputLines(int count) override;
    void setLineText(int line, const std::string& text) override;
    void focusInputLine(int line) override;
    void colourLine(int line, Rgb colour) override;
    void setLinesReadOnly(bool readOnly) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lines are made for the first direct-input task, at the window's scale by then.
    void build();

    MainWindow& window_;
    WindowSessionScreen& session_;
    LayoutChooser& chooser_;
    const XkbKeyboardLayouts* layouts_;
    std::array<QLineEdit*, 3> lines_{};
};

} // namespace zv
