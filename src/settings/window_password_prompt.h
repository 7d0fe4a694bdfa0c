#pragma once

#include "settings/password_prompt.h"

#include <QInputDialog>
#include <QPointer>
#include <functional>

class QWidget;

namespace zv {

// A small stand-in for the settings dialog's password prompt: "Пароль:" in a box over the main window,
// the typed digits hidden. A wrong password leaves the box open and empties it.
class WindowPasswordPrompt : public PasswordPrompt {
public:
    // `password` gives the password of the open test when asked.
    WindowPasswordPrompt(QWidget* parent, std::function<int()> password);
    ~WindowPasswordPrompt() override;

    void ask(PasswordPurpose purpose, std::function<void()> onCorrect) override;
    void hide() override;

    // The box while it is shown (for the tests), or null.
    QInputDialog* dialog() const { return dialog_; }

private:
    QWidget* parent_;
    std::function<int()> password_;
    std::function<void()> onCorrect_;
    QPointer<QInputDialog> dialog_;
};

} // namespace zv
