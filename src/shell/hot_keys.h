#pragma once

#include "shell/hot_key_rules.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

class QKeyEvent;

namespace zv {

class MainWindow;
class Random;
class Scheduler;
class SessionCommands;
struct ShellState;
struct Test;

// The main window's hot keys: an application event filter that sees the keys pressed in the main window
// before any of its controls does (F1 help, F2 about, the arrows for the restoration pointer, F3 to F10
// for the running test's colours, styles and backgrounds, Insert and End in review). What they change of
// the design stays in memory: the design file keeps its own.
class HotKeys : public QObject {
    Q_OBJECT
public:
    // The program's state, test, timers and random generator outlive the keys.
    HotKeys(MainWindow& window, SessionCommands& commands, ShellState& state, const Test& test,
            Scheduler& scheduler, Random& random);
    ~HotKeys() override;

    // The key of a key event, if it is one of the hot keys.
    static std::optional<HotKey> hotKeyOf(const QKeyEvent& event);
    // The state the keys depend on, as the program stands now.
    HotKeyState state() const;
    // Acts on `key`; false when it was not taken (the control with the focus gets it).
    bool press(HotKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(HotKeyAction action, HotKey key);

    MainWindow& window_;
    SessionCommands& commands_;
    ShellState& shell_;
    const Test& test_;
    Scheduler& scheduler_;
    Random& random_;
    // The design's own backgrounds while F9 or F10 has put the plain ones in their place.
    std::optional<QImage> questionBackground_;
    std::optional<QImage> answersBackground_;
};

} // namespace zv
