#pragma once

#include "settings/settings_dialog_model.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTabBar;
class QTableWidget;
class QTextEdit;

namespace zv {

class TaskStripView;

// The settings dialog "Установки" (TForm2). Its widgets show the model and hand every key, click and
// change to it; the tab strip shows and hides the groups of each tab. The model outlives the dialog's
// showing, so that edits closed without "Ок" are still there at the next opening of the same test.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(SettingsDialogModel& model, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // "Ок" was pressed: returns true when the settings were saved (the dialog then closes).
    std::function<bool(const TestSettings&)> onSave;

    // The dialog is about to be shown: both password boxes empty, the first tab up (the model's open).
    void prepare();
    // Shows every widget as the model now stands.
    void refresh();

    // The widgets, for the tests and the screenshots.
    QTabBar* tabs() const { return tabs_; }
    QRadioButton* modeButton(int mode) const { return modes_.at(static_cast<std::size_t>(mode)); }
    QCheckBox* switchBox(SettingsSwitch s) const { return switches_.at(static_cast<std::size_t>(s)); }
    QSlider* timeSlider() const { return time_; }
    QLabel* timeLabel() const { return timeLabel_; }
    QLineEdit* scaleBox() const { return scale_; }
    QComboBox* guessingBox() const { return guessing_; }
    QRadioButton* weightsButton() const { return weightsRadio_; }
    QTableWidget* weightsTable() const { return weights_; }
    QLabel* sumLabel() const { return sum_; }
    QPushButton* autoSetupButton() const { return autoSetup_; }
    QSpinBox* intervalCounter() const { return counter_; }
    QTableWidget* intervalTable() const { return intervals_; }
    QRadioButton* intervalsButton() const { return intervalsRadio_; }
    QRadioButton* linksButton() const { return linksRadio_; }
    TaskStripView* strip() const { return strip_; }
    QScrollBar* stripScrollBar() const { return stripScroll_; }
    QPushButton* clearLinksButton() const { return clearLinks_; }
    QLineEdit* currentPasswordBox() const { return current_; }
    QLineEdit* newPasswordBox() const { return new_; }
    QPushButton* okButton() const { return ok_; }
    QLabel* errorLabel() const { return error_; }
    QTextEdit* helpText() const { return help_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildHelp();
    void showTab(SettingsTab tab);
    void pressOk();

    SettingsDialogModel& model_;
    bool refreshing_ = false;
    QTabBar* tabs_ = nullptr;
    QGroupBox* modeGroup_ = nullptr;
    QGroupBox* controlGroup_ = nullptr;
    QGroupBox* timeGroup_ = nullptr;
    QGroupBox* gradingGroup_ = nullptr;
    QGroupBox* passwordPanel_ = nullptr;
    QGroupBox* sortingPanel_ = nullptr;
    std::array<QRadioButton*, 5> modes_{};
    std::array<QCheckBox*, 7> switches_{};
    QSlider* time_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLineEdit* scale_ = nullptr;
    QComboBox* guessing_ = nullptr;
    QRadioButton* weightsRadio_ = nullptr;
    QTableWidget* weights_ = nullptr;
    QLabel* sum_ = nullptr;
    QPushButton* autoSetup_ = nullptr;
    QSpinBox* counter_ = nullptr;
    QTableWidget* intervals_ = nullptr;
    QRadioButton* intervalsRadio_ = nullptr;
    QRadioButton* linksRadio_ = nullptr;
    TaskStripView* strip_ = nullptr;
    QScrollBar* stripScroll_ = nullptr;
    QPushButton* clearLinks_ = nullptr;
    QLineEdit* current_ = nullptr;
    QLineEdit* new_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* error_ = nullptr;
    QTextEdit* help_ = nullptr;
};

// The task strip's picture, taking clicks for the model. From the keyboard, Left and Right move a frame
// over the boxes and Space or Enter clicks the framed one.
class TaskStripView : public QWidget {
    Q_OBJECT
public:
    explicit TaskStripView(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    std::function<void(int x)> onClick;
    int keyboardBox() const { return keyboardBox_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage picture_;
    int keyboardBox_ = 1;
};

} // namespace zv
