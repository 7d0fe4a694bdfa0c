#pragma once

#include "design/design_settings.h"
#include "settings/options_model.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabBar;

namespace zv {

class KeyboardLayouts;
class OptionsPageWidget;
class Random;
class Scheduler;

// The options dialog "Оформлення" (TForm3): the look, the working conditions and the class lists on three
// pages chosen by the tab strip at its bottom. It shows an OptionsModel and passes its controls' events
// to it; its OK buttons save the design file and tell the program, which applies the design anew.
class OptionsDialog : public QDialog {
public:
    // The dialog shows `model`, which lives for the run (its class lists are used while the dialog is
    // closed); the model, the timers, the random generator and the keyboard layouts are the program's and
    // outlive the dialog.
    OptionsDialog(QWidget* parent, OptionsModel& model, std::filesystem::path programFolder,
                  const DesignSettings& design, Scheduler& scheduler, Random& random,
                  KeyboardLayouts& layouts);
    ~OptionsDialog() override;

    // The Windows-1251 character a key press types through the program's keyboard layout (the result
    // file's name is typed with it); without it the system's text is taken.
    std::function<std::optional<unsigned char>(const QKeyEvent&)> typedCode;
    // The design file was written from the controls (`confirmOptions`); the dialog then closes.
    std::function<void(const OptionsConfirmation&)> onConfirmed;
    // The dialog closed, with or without OK.
    std::function<void()> onClosed;

    // `openOptions`: the controls take `design` and the folders' lists; the dialog is shown modally at
    // `at` (its top-left on the screen) without blocking the caller.
    void openOptions(const DesignSettings& design, OptionsScreen screen, QPoint at);
    void selectPage(OptionsPage page);

    OptionsModel& model() { return model_; }
    // The design as last saved (or as the dialog was opened with).
    const DesignSettings& saved() const { return saved_; }
    static constexpr int kWidth = 301;
    static constexpr int kHeight = 300;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void moveEvent(QMoveEvent* event) override;

private:
    void build();
    void buildLookPage();
    void buildSettingsPage();
    void buildListsPage();
    void fill();
    void showChecks();
    void showLists();
    void recolour();
    void paintPages();
    void confirm();
    void closeOptions();
    void captionTick();
    void chooseResultsFileKey(QKeyEvent* key);

    std::filesystem::path programFolder_;
    Scheduler& scheduler_;
    Random& random_;
    KeyboardLayouts& layouts_;
    OptionsModel& model_;
    DesignSettings saved_;
    bool filling_ = false;
    std::vector<std::string> captionFrames_;
    int captionTick_ = 0;

    std::array<OptionsPageWidget*, 3> pages_{};
    QTabBar* tabs_ = nullptr;
    // "Оформлення"
    QComboBox* screenBackground_ = nullptr;
    QComboBox* questionBackground_ = nullptr;
    QComboBox* answersBackground_ = nullptr;
    QComboBox* theme_ = nullptr;
    QComboBox* effect_ = nullptr;
    QComboBox* questionColour_ = nullptr;
    QComboBox* answerColour_ = nullptr;
    QPushButton* questionStyle_ = nullptr;
    QPushButton* answersStyle_ = nullptr;
    QPushButton* lookOk_ = nullptr;
    // "Налаштування"
    QComboBox* testSet_ = nullptr;
    QComboBox* resultsFile_ = nullptr;
    QPushButton* clear_ = nullptr;
    QCheckBox* server_ = nullptr;
    std::array<QLineEdit*, 4> address_{};
    QCheckBox* keyboard_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QCheckBox* desktop_ = nullptr;
    QCheckBox* fullScreen_ = nullptr;
    QCheckBox* proportional_ = nullptr;
    QCheckBox* classFromList_ = nullptr;
    QCheckBox* clockBackground_ = nullptr;
    QCheckBox* clockColour_ = nullptr;
    QSlider* pointerSpeed_ = nullptr;
    QPushButton* settingsOk_ = nullptr;
    // "Списки"
    QComboBox* classNumber_ = nullptr;
    QComboBox* classLetter_ = nullptr;
    QComboBox* subgroup_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* saveList_ = nullptr;
    QPushButton* deleteList_ = nullptr;
};

} // namespace zv
