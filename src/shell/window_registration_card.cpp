/*
 * Builds the registration card's widgets over the main window and keeps them in step with the
 * `RegistrationCard`, which holds the values. A call of `show` resets the card, fills and places
 * the fields, paints the picture and reads the texts, in that order. From then on a pick or a
 * typed name goes to the card first, and the displays are read back from the card before
 * `onChanged` is called. The drop-downs stay hidden behind their displays until an arrow opens
 * one. In list mode the name comes from a list and class and letter are fixed; in free mode the
 * name is typed.
 */
#include "shell/window_registration_card.h"

#include "attempt/card_name.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "platform/rounding.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"
#include "shell/window_typing_screens.h"
#include "show/card_marks.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zv {

namespace {

// The card's texts stand in a dark grey on the theme's panel colour.
const QColor kCardText(80, 80, 80);
// What the "Webdings" character "6" shows: a down-pointing triangle, taken from Unicode as the stand-in
// font has no such encoding.
constexpr char16_t kDownArrow = 0x25BC;
// A list entry longer than this is shown one point smaller, so that it fits its display.
constexpr std::size_t kLongListEntry = 27;

// A size of 0 or below, as a very small window scale may give, becomes 1, since Qt takes only
// positive point sizes.
QFont cardFont(int points) {
    return mappedFont("Arial", std::max(1, points));
}

// The name entry's keys: a typed character goes through the card's rules (a refused one is dropped, a
// word's first letter becomes a capital), through the program's layout where it translates keys; a
// mouse press into the entry switches typing to the Ukrainian layout.
class NameEntryFilter : public QObject {
public:
    // The entry is also the filter's parent, so Qt deletes the filter together with the entry. The
    // chooser and the layouts are only referred to and have to outlive both.
    NameEntryFilter(QLineEdit* entry, LayoutChooser& chooser, const XkbKeyboardLayouts* xkb)
        : QObject(entry), entry_(entry), chooser_(chooser), xkb_(xkb) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != entry_)
            return false;
        // The press is not consumed: the entry still gets it to set its cursor and take the focus.
        if (event->type() == QEvent::MouseButtonPress) {
            chooser_.chooseUkrainian();
            return false;
        }
        // Past this test the event is a key press, which makes the cast to `QKeyEvent` below
        // valid.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is swallowed, so the entry emits no `returnPressed` for it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        const auto code = typedCode(*key, xkb_);
        if (!code || *code == 8) {
            // Backspace, arrows and shortcuts are the entry's own; a character without a Windows-1251
            // letter cannot stand in a result file and is dropped.
            const bool typesSomething = !key->text().isEmpty() && key->text().at(0).isPrint();
            // True drops the key, false leaves it to the entry. Backspace has a code and gives
            // false; an arrow has no text and gives false; Ctrl+C gives false; a printable
            // character without a code, pressed without Ctrl, gives true.
            return code.has_value() ? false : typesSomething && !(key->modifiers() & Qt::ControlModifier);
        }
        // The rule judges the typed character against the whole present text and may hand back
        // another one, such as the capital. `insert` puts it at the cursor, in place of a
        // selection, and the resulting `textChanged` carries the name to the card.
        const std::string text = fromQString(entry_->text());
        if (const auto added = cardNameKey(text, static_cast<char>(*code)))
            entry_->insert(toQString(std::string(1, *added)));
        // Consumed even when the rule refused the character; otherwise the entry would insert the
        // raw key itself, a second time or against the rule.
        return true;
    }

private:
    QLineEdit* entry_;
    LayoutChooser& chooser_;
    const XkbKeyboardLayouts* xkb_;
};

// A card drop-down: it is shown only while it is open, under the display that shows its choice.
class CardDropDown : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Qt calls this whenever the list closes, with or without a choice. The list is closed first
    // and the box hidden after it, which uncovers the display again.
    void hidePopup() override {
        QComboBox::hidePopup();
        hide();
    }
};

// The filled background makes a label opaque, so that it covers the card picture under it. Used
// for the displays and for the arrows alike.
void styleDisplay(QLabel* label, const Rgb& panel) {
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(panel.r, panel.g, panel.b));
    palette.setColor(QPalette::WindowText, kCardText);
    // The disabled colour shows on the class and letter arrows, which `show` disables in list
    // mode.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(170, 170, 170)); // a fixed class
    label->setPalette(palette);
}

} // namespace

// Font, colours and size are left to `place`, as they depend on the window's scale and theme.
CardArrow::CardArrow(QWidget* parent) : QLabel(parent) {
    setText(QString(QChar(kDownArrow)));
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void CardArrow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled() && onPress)
        onPress();
    // Accepted for every button, so that the press does not travel on to the window behind the
    // arrow.
    event->accept();
}

WindowRegistrationCard::WindowRegistrationCard(MainWindow& window, RegistrationCard& card,
                                               LayoutChooser& chooser, const XkbKeyboardLayouts* xkb)
    : window_(window), card_(card), chooser_(chooser), xkb_(xkb) {}

// Makes the widgets and their connections once. `classBox_` is the first one made and stands for
// the whole set: when it exists, a later `show` reuses everything and no signal gets connected
// twice.
void WindowRegistrationCard::build() {
    if (classBox_)
        return;
    // Shared by all the fields. The texts are refreshed before the hook runs, so a listener finds
    // the displays already up to date.
    const auto changed = [this] {
        showTexts();
        if (onChanged)
            onChanged();
    };
    // The drop-downs cannot be typed into: the pupil only picks from them.
    const auto dropDown = [this](const char* name, const std::vector<std::string>& items) {
        auto* box = new CardDropDown(&window_);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(false);
        // Picking from a list must not take the keyboard away from the name entry.
        box->setFocusPolicy(Qt::NoFocus);
        for (const std::string& item : items)
            box->addItem(toQString(item));
        // Hidden explicitly, as a child made before its window is shown would otherwise appear
        // along with it.
        box->hide();
        return box;
    };
    classBox_ = dropDown("cardClass", RegistrationCard::classItems());
    classBox_->setMaxVisibleItems(5);
    letterBox_ = dropDown("cardLetter", RegistrationCard::letterItems());
    nameList_ = dropDown("cardNameList", {});
    // `activated` reports only the pupil's own picks, not the `setCurrentIndex` calls in `show`.
    // The index fits `classItems` because the box was filled from that same list. When the card
    // answers false, neither the displays nor `onChanged` are touched.
    QObject::connect(classBox_, &QComboBox::activated, classBox_, [this, changed](int i) {
        if (card_.classChosen(RegistrationCard::classItems().at(static_cast<std::size_t>(i))))
            changed();
    });
    QObject::connect(letterBox_, &QComboBox::activated, letterBox_, [this, changed](int i) {
        if (card_.letterChosen(RegistrationCard::letterItems().at(static_cast<std::size_t>(i))))
            changed();
    });
    QObject::connect(nameList_, &QComboBox::activated, nameList_, [this, changed](int i) {
        // The card counts its names from 1 and the box from 0, so the first entry, index 0, is
        // passed as 1.
        if (card_.listNameChosen(i + 1))
            changed();
    });

    nameEntry_ = new QLineEdit(&window_);
    nameEntry_->setObjectName(QStringLiteral("pupilName"));
    // The limit holds for pasted text as well as for typed letters.
    nameEntry_->setMaxLength(static_cast<int>(kCardNameLongest));
    nameEntry_->setFrame(false);
    nameEntry_->installEventFilter(new NameEntryFilter(nameEntry_, chooser_, xkb_));
    nameEntry_->hide();
    // Every change of the name counts at once: OK starts as soon as the name is long enough.
    QObject::connect(nameEntry_, &QLineEdit::textChanged, nameEntry_, [this, changed](const QString& text) {
        // No answer is waited for here, unlike with the drop-downs: each edit refreshes the
        // displays and calls `onChanged`.
        card_.nameChanged(fromQString(text));
        changed();
    });

    const auto display = [this](const char* name) {
        auto* label = new QLabel(&window_);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->hide();
        return label;
    };
    classDisplay_ = display("cardClassDisplay");
    letterDisplay_ = display("cardLetterDisplay");
    nameDisplay_ = display("cardNameDisplay");
    dash_ = display("cardDash");
    dash_->setText(QStringLiteral("-"));
    // The method to open is passed as a member pointer, so one helper serves all three arrows. The
    // closure holds `this`, so the card has to live as long as its arrows can be pressed.
    const auto arrow = [this](const char* name, void (WindowRegistrationCard::*open)()) {
        auto* a = new CardArrow(&window_);
        a->setObjectName(QString::fromLatin1(name));
        a->onPress = [this, open] { (this->*open)(); };
        a->hide();
        return a;
    };
    classArrow_ = arrow("cardClassArrow", &WindowRegistrationCard::openClassList);
    letterArrow_ = arrow("cardLetterArrow", &WindowRegistrationCard::openLetterList);
    nameArrow_ = arrow("cardNameArrow", &WindowRegistrationCard::openNameList);
}

// The card takes the list first, because everything below depends on its mode. It can be called
// again for another pupil or another list; the widgets are then refilled and not made anew.
void WindowRegistrationCard::show(std::optional<CardList> list) {
    build();
    card_.show(std::move(list));
    const bool listMode = card_.listMode();
    {
        // Cleared without counting as the pupil's change of the name.
        const QSignalBlocker blockEntry(nameEntry_);
        nameEntry_->clear();
    }
    // Refilling may move the list's current index, but it emits no `activated`, so the card does
    // not take this for a choice.
    nameList_->clear();
    for (const std::string& name : card_.listNames())
        nameList_->addItem(toQString(name));
    classBox_->setCurrentIndex(classBox_->count() - 1); // the class drop-down opens at "12"
    // An index of -1 marks no letter. Neither index reaches the card; the displays show the card's
    // own values whatever the boxes are set to.
    letterBox_->setCurrentIndex(-1);
    classArrow_->setEnabled(!listMode);
    letterArrow_->setEnabled(!listMode);
    // The order matters: `place` builds the picture that `drawPicture` paints, and it gives the
    // name display its normal font, which `showTexts` may then make smaller for a long name.
    place();
    drawPicture();
    showTexts();
    for (QWidget* w :
         std::initializer_list<QWidget*>{classDisplay_, letterDisplay_, dash_, classArrow_, letterArrow_})
        w->show();
    nameDisplay_->setVisible(listMode);
    nameArrow_->setVisible(listMode);
    nameEntry_->setVisible(!listMode);
    // Each raised widget goes on top of those before it. The arrows come last and so lie over the
    // right ends of their displays.
    for (QWidget* w : std::initializer_list<QWidget*>{classDisplay_, letterDisplay_, dash_, nameDisplay_,
                                                      nameEntry_, classArrow_, letterArrow_, nameArrow_})
        w->raise();
    // From here on the arrows may open their lists; the `open...` methods do nothing while this is
    // false.
    shown_ = true;
    if (!listMode)
        nameEntry_->setFocus();
}

// May be called before the card was ever shown; there are no widgets then and only the flag is
// cleared. The picture in the answer area stays until something else is drawn there.
void WindowRegistrationCard::hide() {
    shown_ = false;
    if (!classBox_)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{classBox_, letterBox_, nameList_, nameEntry_,
                                                      classDisplay_, letterDisplay_, nameDisplay_, dash_,
                                                      classArrow_, letterArrow_, nameArrow_})
        w->hide();
}

// Works as a chain: the scale gives the font sizes, the fonts give the field sizes, the picture
// built for those sizes gives the marks, and the marks give the positions. A step moved ahead of
// its source would use stale or empty values.
void WindowRegistrationCard::place() {
    const ShellState& s = window_.state();
    const ScreenScale& scale = s.scale;
    const PixelRect& area = s.layout.answerArea;
    const bool listMode = card_.listMode();
    const Rgb panel = window_.designPictures().controlColour;

    const int boxPoints = std::max(1, scale.uniform(9));
    const int displayPoints = std::max(1, scale.uniform(12));
    const int namePoints = std::max(1, scale.uniform(listMode ? 12 : 14));
    const int arrowPoints = std::max(1, scale.uniform(14));
    classBox_->setFont(cardFont(boxPoints));
    letterBox_->setFont(cardFont(boxPoints));
    nameList_->setFont(cardFont(namePoints));
    // A display lies over its drop-down and shows the choice in a larger font: the field is high enough
    // for both.
    const int displayHeight = QFontMetrics(cardFont(displayPoints)).height() + 2;
    const int boxHeight = std::max(classBox_->sizeHint().height(), displayHeight);
    const int nameHeight = std::max(nameList_->sizeHint().height(), displayHeight);

    CardFields fields;
    // Widths are multiples of the font size: at 9 points the class field is 45 pixels wide and the
    // letter field 36. The name takes seven tenths of the answer area, 280 of 400 pixels.
    fields.classNumber = {boxPoints, 5 * boxPoints, boxHeight};
    fields.classLetter = {boxPoints, 4 * boxPoints, boxHeight};
    fields.name = {namePoints, roundHalfEven(0.7 * area.width), nameHeight};
    CardMarks marks;
    // Fills `marks` as well as returning the picture, so it has to come before the first use of
    // `at`.
    picture_ = window_.cardPicture(fields, &marks);

    // Turns a mark of the picture into a field's rectangle in the window's coordinates, as the
    // fields are children of the window and not of the answer area.
    const auto at = [&](CardPoint mark, int points, const CardFieldSize& f) {
        const CardPoint p = cardFieldAt(scale, area, mark, points);
        return QRect(p.x, p.y, f.width, f.height);
    };
    const QRect classRect = at(marks.classMark, boxPoints, fields.classNumber);
    const QRect letterRect = at(marks.letterMark, boxPoints, fields.classLetter);
    const QRect nameRect = at(marks.nameMark, namePoints, fields.name);
    // The hidden drop-downs get the same rectangles as their displays, so that a list unfolds
    // right below the text it changes.
    classBox_->setGeometry(classRect);
    letterBox_->setGeometry(letterRect);
    nameList_->setGeometry(nameRect);

    const QFont displayFont = cardFont(displayPoints);
    for (QLabel* d : {classDisplay_, letterDisplay_, nameDisplay_}) {
        d->setFont(displayFont);
        styleDisplay(d, panel);
    }
    classDisplay_->setGeometry(classRect);
    letterDisplay_->setGeometry(letterRect);
    nameDisplay_->setGeometry(nameRect);
    // The name entry lies where the name list would, its left taken from its own font size.
    const CardPoint entry = cardFieldAt(scale, area, marks.nameMark, displayPoints);
    nameEntry_->setGeometry(entry.x, nameRect.y(), nameRect.width(), nameRect.height());
    nameEntry_->setFont(displayFont);
    QPalette entryPalette = nameEntry_->palette();
    entryPalette.setColor(QPalette::Base, QColor(panel.r, panel.g, panel.b));
    entryPalette.setColor(QPalette::Text, kCardText);
    nameEntry_->setPalette(entryPalette);

    // The arrows stand at the right end of their displays.
    const auto placeArrow = [&](CardArrow* a, const QRect& field, int points) {
        a->setFont(mappedFont("Webdings", points));
        styleDisplay(a, panel);
        // The arrow is a square no higher than its field, even where its font would need more.
        const int side = std::min(field.height(), QFontMetrics(a->font()).height());
        // `QRect::right` is the last pixel inside, hence the +1 to end flush with the field. A
        // field at 100, 45 wide, ends at pixel 144; a side of 15 puts the arrow at 130 to 144. In
        // a height of 20 it starts 2 pixels down.
        a->setGeometry(field.right() - side + 1, field.top() + (field.height() - side) / 2, side, side);
    };
    placeArrow(classArrow_, classRect, displayPoints);
    placeArrow(letterArrow_, letterRect, displayPoints);
    placeArrow(nameArrow_, nameRect, arrowPoints);

    // The dash between class and letter, in the colour of the task text.
    const QFont dashFont = cardFont(std::max(1, scale.uniform(14)));
    dash_->setFont(dashFont);
    // The dash is no field: without a background of its own the card picture shows through around
    // it.
    dash_->setAutoFillBackground(false);
    QPalette dashPalette = dash_->palette();
    const Rgb ink = window_.designPictures().questionColour;
    dashPalette.setColor(QPalette::WindowText, QColor(ink.r, ink.g, ink.b));
    dash_->setPalette(dashPalette);
    const QSize dashSize = QFontMetrics(dashFont).size(0, QStringLiteral("-"));
    // The dash starts five sixths of the letter field's width to the left of that field: 30 pixels
    // for a width of 36.
    dash_->setGeometry(letterRect.left() - (letterRect.width() * 5) / 6, classRect.top(),
                       dashSize.width() + 2, boxHeight);
}

// Paints the card onto a copy of the theme's answer area, so the theme keeps its empty picture for
// later use.
void WindowRegistrationCard::drawPicture() {
    const ShellState& s = window_.state();
    QImage area = window_.designPictures().answerArea.copy();
    if (area.isNull())
        area = QImage(s.layout.answerArea.width, s.layout.answerArea.height, QImage::Format_RGB32);
    area = area.convertToFormat(QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is handed to the panel.
        QPainter p(&area);
        p.drawImage(QPoint(s.scale.x(25), s.scale.y(100)), picture_);
    }
    window_.answerArea()->setImage(area);
}

// Reads the card's present values into the displays; it changes nothing in the card. In free mode
// the name is left alone, as the entry itself shows it.
void WindowRegistrationCard::showTexts() {
    classDisplay_->setText(toQString(card_.classDisplay()));
    letterDisplay_->setText(toQString(card_.letterDisplay()));
    if (card_.listMode()) {
        const std::string& entry = card_.nameText();
        // At 12 points an entry of 28 characters is shown in 11, one of 27 still in 12. From 1
        // point the result would be 0, which `cardFont` lifts back to 1.
        const int points =
            std::max(1, window_.state().scale.uniform(12)) - (entry.size() > kLongListEntry ? 1 : 0);
        // Set on every call, so that a short name chosen after a long one gets its full size back.
        nameDisplay_->setFont(cardFont(points));
        nameDisplay_->setText(toQString(entry));
    }
}

// The mode is tested again although the arrow is disabled in list mode, since this method can also
// be called directly.
void WindowRegistrationCard::openClassList() {
    if (shown_ && !card_.listMode())
        openDropDown(classBox_);
}

void WindowRegistrationCard::openLetterList() {
    if (shown_ && !card_.listMode())
        openDropDown(letterBox_);
}

// The box has to be visible and in front before its list opens. `CardDropDown::hidePopup` hides it
// again when the list closes.
void WindowRegistrationCard::openDropDown(QComboBox* box) {
    box->show();
    box->raise();
    box->showPopup();
}

// The counterpart of the class and letter lists: it opens only in list mode, where those two stay
// shut.
void WindowRegistrationCard::openNameList() {
    if (!shown_ || !card_.listMode())
        return;
    nameList_->show();
    nameList_->raise();
    nameList_->showPopup();
}

} // namespace zv
