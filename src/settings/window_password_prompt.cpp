#include "settings/window_password_prompt.h"

#include <QInputDialog>
#include <QLineEdit>

namespace zv {

WindowPasswordPrompt::WindowPasswordPrompt(QWidget* parent, std::function<int()> password)
    : parent_(parent), password_(std::move(password)) {}

WindowPasswordPrompt::~WindowPasswordPrompt() {
    delete dialog_.data();
}

void WindowPasswordPrompt::ask(PasswordPurpose, std::function<void()> onCorrect) {
    onCorrect_ = std::move(onCorrect);
    if (!dialog_) {
        dialog_ = new QInputDialog(parent_);
        dialog_->setObjectName(QStringLiteral("passwordPrompt"));
        dialog_->setWindowTitle(QString::fromUtf8("Пароль"));
        dialog_->setLabelText(QString::fromUtf8("Пароль:"));
        dialog_->setTextEchoMode(QLineEdit::Password);
        dialog_->setInputMethodHints(Qt::ImhDigitsOnly);
        // Checked here, not by the box: a wrong password must not close it.
        QObject::connect(dialog_.data(), &QInputDialog::accepted, dialog_.data(), [this] {
            const QString typed = dialog_->textValue();
            if (!passwordMatches(typed.toStdString(), password_())) {
                dialog_->setTextValue(QString());
                dialog_->open();
                return;
            }
            dialog_->setTextValue(QString());
            auto run = std::move(onCorrect_);
            onCorrect_ = nullptr;
            if (run)
                run();
        });
    }
    dialog_->setTextValue(QString());
    dialog_->open();
}

void WindowPasswordPrompt::hide() {
    onCorrect_ = nullptr;
    if (dialog_)
        dialog_->hide();
}

} // namespace zv
