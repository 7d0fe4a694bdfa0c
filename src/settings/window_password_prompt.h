#pragma once

#include "screen/screen_layout.h"
#include "settings/password_prompt.h"

#include <QObject>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace zv {

// The password prompt on the main window: the caption "Пароль:" (yellow over red), a small aqua entry box
// that shows a symbol for every digit, and a cancel cross "x". Only digits are taken, at most five; the
// prompt closes as soon as the digits typed are the test's password, with no limit on tries.
class WindowPasswordPrompt : public QObject, public PasswordPrompt {
    Q_OBJECT
public:
    // `password` gives the password of the open test when asked; `layout` is where the window's parts
    // stand (it outlives the prompt).
    WindowPasswordPrompt(QWidget* parent, const ScreenLayout& layout, std::function<int()> password);
    ~WindowPasswordPrompt() override;

    void ask(PasswordPurpose purpose, std::function<void()> onCorrect) override;
    void hide() override;

    // The cross was clicked: the prompt is put away (the menu title it served is released).
    std::function<void()> onCancel;

    bool shown() const;
    PasswordPurpose purpose() const { return purpose_; }
    // The parts, for the tests (null until first asked for).
    QLineEdit* field() const { return field_; }
    QLabel* cancelCross() const { return cross_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void make();
    void place();
    void showEntry();
    void key(char c);

    QWidget* parent_;
    const ScreenLayout& layout_;
    std::function<int()> password_;
    std::function<void()> onCorrect_;
    PasswordPurpose purpose_ = PasswordPurpose::SettingsDialog;
    PasswordEntry entry_;
    QLineEdit* field_ = nullptr;
    QLabel* shadow_ = nullptr;  // "Пароль:" in red, one pixel lower and to the right
    QLabel* caption_ = nullptr; // "Пароль:" in yellow
    QLabel* cross_ = nullptr;
};

} // namespace zv
