#pragma once

#include "attempt/registration_card.h"

#include <QImage>
#include <QLabel>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace zv {

class LayoutChooser;
class MainWindow;
class XkbKeyboardLayouts;

// A down-arrow of a card field (the "Webdings" triangle): a press opens the field's drop-down.
class CardArrow : public QLabel {
public:
    explicit CardArrow(QWidget* parent);
    std::function<void()> onPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The registration card on the main window: the card picture in the answer area, the class and letter
// drop-downs with the displays laid over them and the dash between, and either the name entry (free mode)
// or the name list with its display (list mode). What the pupil chooses or types goes through the card's
// rules (`RegistrationCard`); the widgets only show the card as it stands.
class WindowRegistrationCard {
public:
    // The window, the card, the layout chooser and the layouts outlive this card (`xkb`: the layouts where
    // they translate keys, else null).
    WindowRegistrationCard(MainWindow& window, RegistrationCard& card, LayoutChooser& chooser,
                           const XkbKeyboardLayouts* xkb);

    // `showCard`: the card is laid out afresh for the list (list mode) or without one (free mode).
    void show(std::optional<CardList> list);
    // The first task takes the answer area: every field of the card goes.
    void hide();
    bool shown() const { return shown_; }

    // The card's name, class or letter changed.
    std::function<void()> onChanged;

    // The fields, for the pupil's clicks (null until the card was first shown).
    QComboBox* classBox() const { return classBox_; }
    QComboBox* letterBox() const { return letterBox_; }
    QComboBox* nameList() const { return nameList_; }
    QLineEdit* nameEntry() const { return nameEntry_; }
    QLabel* classDisplay() const { return classDisplay_; }
    QLabel* letterDisplay() const { return letterDisplay_; }
    QLabel* nameDisplay() const { return nameDisplay_; }
    QLabel* dash() const { return dash_; }
    CardArrow* classArrow() const { return classArrow_; }
    CardArrow* letterArrow() const { return letterArrow_; }
    CardArrow* nameArrow() const { return nameArrow_; }

    // `openClassList`, `openLetterList`, `openNameList`: the arrows' presses.
    void openClassList();
    void openLetterList();
    void openNameList();

private:
    void build();
    void place();
    void drawPicture();
    void showTexts();
    // Shows a drop-down of the card in front and opens its list.
    static void openDropDown(QComboBox* box);

    MainWindow& window_;
    RegistrationCard& card_;
    LayoutChooser& chooser_;
    const XkbKeyboardLayouts* xkb_;
    bool shown_ = false;
    QImage picture_; // the card picture as last built
    // Children of the window, made when the card is first shown.
    QComboBox* classBox_ = nullptr;
    QComboBox* letterBox_ = nullptr;
    QComboBox* nameList_ = nullptr;
    QLineEdit* nameEntry_ = nullptr;
    QLabel* classDisplay_ = nullptr;
    QLabel* letterDisplay_ = nullptr;
    QLabel* nameDisplay_ = nullptr;
    QLabel* dash_ = nullptr;
    CardArrow* classArrow_ = nullptr;
    CardArrow* letterArrow_ = nullptr;
    CardArrow* nameArrow_ = nullptr;
};

} // namespace zv
