/*
 * Puts the typing tasks on the main window: restoration, drawn into the answer area's picture, and
 * direct input, which lays up to three line edits over the answer windows. A key pressed in a line
 * goes through typedCode() to onKey as a one-byte code, and the line's text is set from outside
 * with setLineText(). The restoration screen starts with showRestorationText(), and until then its
 * other drawing calls return without effect. It records each drawing it makes, so that redraw()
 * can repeat them on a fresh area. Both screens bring up the keyboard layout chooser through
 * typingTask(), and the widgets are made at first need.
 */
#include "shell/window_typing_screens.h"

#include "formats/direct_input_format.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "platform/xkb_keyboard_layouts.h"
#include "shell/image_panel.h"
#include "shell/layout_indicator.h"
#include "shell/main_window.h"
#include "shell/window_session_screen.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace zv {

namespace {

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Gives the one-byte code of a single character, or nothing. Text of two UTF-16 units, control
// characters below 32 and a character that converts to a zero byte all give no code.
std::optional<unsigned char> codeOf(const QString& text) {
    if (text.size() != 1 || text.at(0).unicode() < 32)
        return std::nullopt;
    const std::string bytes = fromQString(text, '\0');
    if (bytes.size() != 1 || bytes[0] == '\0')
        return std::nullopt;
    // The cast to unsigned keeps codes above 127 from turning negative where char is signed.
    return static_cast<unsigned char>(bytes[0]);
}

} // namespace

// Turns a key press into the code the task's key filter takes, or nothing for a key that types no
// character. Where the active layout is available in `layouts`, the physical key decides;
// otherwise the text Qt put into the event does.
std::optional<unsigned char> typedCode(const QKeyEvent& event, const XkbKeyboardLayouts* layouts) {
    // Backspace is answered before anything else: its code 8 is below 32, so codeOf() would drop
    // it.
    if (event.key() == Qt::Key_Backspace)
        return 8;
    // Shortcuts such as Ctrl+V type nothing. Shift is let through, as it selects the character.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    // A scan code of 0 means the event names no physical key, so there is nothing to translate and
    // the event's text is used.
    if (layouts && event.nativeScanCode() != 0 && layouts->available(layouts->activeLayout())) {
        const auto c = layouts->translate(event.nativeScanCode(), event.modifiers() & Qt::ShiftModifier);
        // A key without a character in the chosen layout gives no code; falling back to the
        // event's text here could bring in a character of the system's layout.
        if (!c)
            return std::nullopt;
        const char32_t utf32[1] = {*c};
        return codeOf(QString::fromUcs4(utf32, 1));
    }
    return codeOf(event.text());
}

// ---- The layout chooser -------------------------------------------------------------------------------

LayoutChooser::LayoutChooser(MainWindow& window, KeyboardLayouts& layouts)
    : window_(window), layouts_(layouts) {}

// Makes the combo box and its indicator together, both hidden, on the first call; later calls
// return at once. The window is their Qt parent and deletes them.
void LayoutChooser::build() {
    if (box_)
        return;
    box_ = new QComboBox(&window_);
    box_->setObjectName(QStringLiteral("layoutChooser"));
    // Ukrainian has to stay at index 0, which chooseUkrainian() selects by number. The items are
    // added before the signals are connected, so filling the box switches no layout.
    for (KeyboardLayout l : {KeyboardLayout::Ukrainian, KeyboardLayout::English, KeyboardLayout::Russian})
        box_->addItem(QString::fromLatin1(layoutItem(l)));
    box_->setEditable(false);
    box_->setFocusPolicy(Qt::NoFocus); // typing goes to the task, never into the chooser
    const ScreenScale& s = window_.state().scale;
    // The width never falls below 48 pixels: where s.x(41) gives 41, the box is 48 wide.
    box_->setGeometry(s.x(328), s.y(399), std::max(s.x(41), 48), s.y(22));
    QFont font = mappedFont("Courier New", 8, true);
    // The pixel size replaces the font's point size, and Qt accepts only sizes above zero, hence
    // the lower bound of 1.
    font.setPixelSize(std::max(1, s.uniform(11)));
    box_->setFont(font);
    QPalette palette = box_->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    box_->setPalette(palette);
    box_->hide();
    indicator_ = new LayoutIndicator(&window_);
    indicator_->setGeometry(box_->geometry());
    indicator_->setPixelSize(std::max(1, s.uniform(11)));
    indicator_->hide();
    indicator_->onOpen = [this] { openLayoutChooser(); };
    // Connected once indicator_ exists, as the handler uses it. The signal comes for a choice by
    // the user and for setCurrentIndex() alike, but not when the text stays the same.
    QObject::connect(box_, &QComboBox::currentTextChanged, box_, [this](const QString& item) {
        if (const auto l = layoutFromItem(item.toStdString()))
            layouts_.activateLayout(*l);
        indicator_->setItem(item);
    });
    // Once chosen, the indicator stands in the chooser's place again.
    QObject::connect(box_, &QComboBox::activated, box_, [this](int) {
        if (indicator_->isVisible()) {
            box_->hide();
            indicator_->raise();
        }
    });
}

// Makes the layout match the chooser's current item again, as something else may have switched it
// since, and does so even when `shown` is false. The combo box itself stays hidden until the
// indicator opens it.
void LayoutChooser::typingTask(bool shown) {
    build();
    if (const auto l = layoutFromItem(box_->currentText().toStdString()))
        layouts_.activateLayout(*l);
    box_->hide();
    indicator_->setVisible(shown);
    if (shown)
        indicator_->raise();
}

void LayoutChooser::openLayoutChooser() {
    build();
    box_->show();
    box_->raise();
    box_->showPopup();
}

// The layout is activated directly as well, because setCurrentIndex(0) sends no signal when the
// box already stands at index 0.
void LayoutChooser::chooseUkrainian() {
    layouts_.activateLayout(KeyboardLayout::Ukrainian);
    // A chooser not made yet starts at "UK" anyway.
    if (box_)
        box_->setCurrentIndex(0);
}

// Hides the widgets but keeps the chosen item, which the next typingTask() activates again.
void LayoutChooser::hide() {
    if (box_) {
        box_->hide();
        indicator_->hide();
    }
}

// ---- Restoration --------------------------------------------------------------------------------------

WindowRestorationScreen::WindowRestorationScreen(MainWindow& window, WindowSessionScreen& session,
                                                 LayoutChooser& chooser)
    : window_(window), session_(session), chooser_(chooser) {}

// The pointer is a widget over the answer area, so moving it leaves area_ and the recorded
// drawings alone. Mouse presses pass through it to the answer area beneath.
void WindowRestorationScreen::build() {
    if (pointer_)
        return;
    pointer_ = new ImagePanel(window_.answerArea());
    pointer_->setObjectName(QStringLiteral("restorationPointer"));
    pointer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pointer_->hide();
}

WindowRestorationScreen::~WindowRestorationScreen() = default;

// The drawing tool and the recorded drawings go together: the recorded functions use drawing_
// without testing it, so none may outlive it.
void WindowRestorationScreen::cleared() {
    if (pointer_)
        pointer_->hide();
    drawing_.reset();
    textDrawings_.clear();
    keyDrawings_.clear();
}

ScreenScale WindowRestorationScreen::restorationScale() const {
    return window_.state().scale;
}

int WindowRestorationScreen::restorationAreaWidth() const {
    return window_.state().layout.answerArea.width;
}

void WindowRestorationScreen::show() {
    window_.answerArea()->setImage(area_);
}

// Draws on area_, records the drawing for redraw() and shows the result. A recorded drawing runs
// again later, so it must hold copies of its arguments, not references to the caller's.
void WindowRestorationScreen::draw(std::vector<Drawing>& list, Drawing drawing) {
    drawing(area_);
    list.push_back(std::move(drawing));
    show();
}

// Repeats the recorded drawings in the design as it is now. They reach the tool through drawing_,
// so replacing it first makes the same functions draw with the new look. False means that no
// restoration is on screen or that there is no answer area to draw on.
bool WindowRestorationScreen::redraw() {
    if (!drawing_ || textDrawings_.empty())
        return false;
    AnswerWindows* answers = session_.renewAnswerArea();
    if (!answers)
        return false;
    drawing_ = std::make_unique<RestorationDrawing>(
        restorationLook(answers->design(), window_.designPictures(), answers->area()));
    area_ = answers->area().copy();
    // The text comes before the keyboard, and each list keeps its order, as a later drawing may
    // cover an earlier one: a symbol goes over its cleared cell, a pressed key over the keyboard.
    for (const auto* list : {&textDrawings_, &keyDrawings_})
        for (const Drawing& drawing : *list)
            drawing(area_);
    show();
    return true;
}

// Begins a new restoration: the tool, the picture and both lists are made afresh, and the text
// becomes the first recorded drawing, under all the gap changes that follow. Without `record` this
// is a task to be typed, so the layout chooser is set up too; with one, the chooser is left as it
// is.
void WindowRestorationScreen::showRestorationText(const Task& task, const RestorationGrid& grid,
                                                  const std::string* record) {
    AnswerWindows* answers = session_.answerWindows();
    if (!answers)
        return;
    const ScreenScale& s = answers->design().scale;
    drawing_ = std::make_unique<RestorationDrawing>(
        restorationLook(answers->design(), window_.designPictures(), answers->area()));
    // A picture of its own, so the drawings leave the answer windows' bare area untouched.
    area_ = answers->area().copy();
    textDrawings_.clear();
    keyDrawings_.clear();
    const AnswerWindowGeometry g =
        answerWindowGeometry(s, {0, 0, restorationAreaWidth(), 0}, 1, AnswerWindowKind::Restoration, 0, {});
    windowLeft_ = g.left;
    const QImage picture = restorationPicture(task, session_.testFolder());
    std::optional<std::string> entered;
    // Copied, since the pointer may no longer be valid when redraw() runs the drawing again.
    if (record)
        entered = *record;
    draw(textDrawings_, [this, left = g.left, top = g.top, grid, picture, entered](QImage& area) {
        drawing_->drawText(area, left, top, grid, picture, entered ? &*entered : nullptr);
    });
    if (!record) {
        const bool shown = typing_ && window_.state().layout.coversScreen;
        chooser_.typingTask(shown);
    }
}

// Forgets the earlier keyboard and its pressed keys, so that redraw() repeats just this one.
void WindowRestorationScreen::showSymbolKeyboard(const SymbolKeyboard& keyboard) {
    if (!drawing_)
        return;
    keyDrawings_.clear();
    draw(keyDrawings_, [this, keyboard, theme = window_.designPictures().themeActive](QImage& area) {
        drawing_->drawKeyboard(area, keyboard, theme);
    });
}

// Keys are numbered from 1 to keyCount(); a number outside that range draws nothing.
void WindowRestorationScreen::showKeyPressed(const SymbolKeyboard& keyboard, int key) {
    if (!drawing_ || key < 1 || key > keyboard.keyCount())
        return;
    draw(keyDrawings_, [this, keyboard, key](QImage& area) { drawing_->drawKey(area, keyboard, key, true); });
}

// Moves the pointer to the pose, in the answer area's own pixels, and fits the widget to the
// picture, whose size may differ from one pose to the next.
void WindowRestorationScreen::showPointer(const PointerPose& pose, WorkMode mode) {
    if (!drawing_)
        return;
    const QImage picture = drawing_->pointer(mode, pose.phase, pose.angle);
    build();
    pointer_->setImage(picture);
    pointer_->setGeometry(pose.x, pose.y, picture.width(), picture.height());
    pointer_->show();
    pointer_->raise();
}

void WindowRestorationScreen::hidePointer() {
    if (pointer_)
        pointer_->hide();
}

void WindowRestorationScreen::clearGapCell(int x, int y, int height) {
    if (!drawing_)
        return;
    draw(textDrawings_, [this, x, y, height](QImage& area) { drawing_->clearCell(area, x, y, height); });
}

void WindowRestorationScreen::showGapSymbol(int x, int y, unsigned char code, CellKind kind, Rgb colour,
                                            bool spaceAsUnderscore) {
    if (!drawing_)
        return;
    draw(textDrawings_, [this, x, y, code, kind, colour = qcolor(colour), spaceAsUnderscore](QImage& area) {
        drawing_->drawSymbol(area, x, y, code, kind, colour, spaceAsUnderscore);
    });
}

void WindowRestorationScreen::closeGap(int x, int y, bool redArrow) {
    if (!drawing_)
        return;
    const ScreenScale& s = drawing_->look().scale;
    // The row's end is counted from the window's left edge kept by showRestorationText(). With a
    // scale that leaves sizes unchanged and a left edge of 10, it is 10 + 385 - 3 = 392.
    const int rowEnd = windowLeft_ + s.uniform(385) - s.uniform(3);
    draw(textDrawings_,
         [this, x, y, rowEnd, redArrow](QImage& area) { drawing_->closeGap(area, x, y, rowEnd, redArrow); });
}

void WindowRestorationScreen::showFreeHintSymbols(const RestorationGrid& grid, int windowLeft) {
    if (!drawing_)
        return;
    hidePointer();
    draw(textDrawings_,
         [this, windowLeft, grid](QImage& area) { drawing_->drawFreeHint(area, windowLeft, grid); });
}

// ---- Direct input -------------------------------------------------------------------------------------

WindowDirectInputScreen::WindowDirectInputScreen(MainWindow& window, WindowSessionScreen& session,
                                                 LayoutChooser& chooser, const XkbKeyboardLayouts* layouts)
    : window_(window), session_(session), chooser_(chooser), layouts_(layouts) {}

// Makes all three lines at once, so the first one stands for the rest in the test above. They
// start hidden, and this object filters their events.
void WindowDirectInputScreen::build() {
    if (lines_[0])
        return;
    const ScreenLayout& l = window_.state().layout;
    QFont font = mappedFont("Courier New", 8, true);
    font.setPixelSize(std::max(1, l.scale.uniform(19)));
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLineEdit(&window_);
        line->setObjectName(QStringLiteral("inputLine%1").arg(i + 1));
        line->setFont(font);
        line->setFrame(true);
        line->setContextMenuPolicy(Qt::NoContextMenu); // no pasting past the key filter
        // Dropped text would get past the key filter just as pasted text would.
        line->setAcceptDrops(false);
        line->installEventFilter(this);
        line->hide();
        lines_[static_cast<std::size_t>(i)] = line;
    }
}

void WindowDirectInputScreen::cleared() {
    chooser_.hide();
    if (!lines_[0])
        return;
    for (QLineEdit* line : lines_) {
        line->clear();
        line->setReadOnly(false);
        line->hide();
    }
}

void WindowDirectInputScreen::showInputLines(int count) {
    const ScreenLayout& l = window_.state().layout;
    const std::vector<PixelRect>& rects = session_.windowRects();
    for (int i = 1; i <= 3; ++i) {
        QLineEdit* line = this->line(i);
        line->clear();
        line->setReadOnly(false);
        colourLine(i, kLineBackground);
        if (i > count || i > static_cast<int>(rects.size())) {
            line->hide();
            continue;
        }
        const PixelRect r = inputLineRect(l, i, rects[static_cast<std::size_t>(i - 1)]);
        line->setGeometry(r.left, r.top, r.width, r.height);
        line->show();
        line->raise();
    }
    chooser_.typingTask(l.coversScreen);
}

void WindowDirectInputScreen::setLineText(int i, const std::string& text) {
    if (i < 1 || i > 3)
        return;
    line(i)->setText(toQString(text));
    // Puts the cursor after the last character without selecting, as the arrow keys are kept from
    // the line.
    line(i)->end(false);
}

// A line that is hidden, or whose window is, does not take the focus.
void WindowDirectInputScreen::focusInputLine(int i) {
    if (i >= 1 && i <= 3 && line(i)->isVisible())
        line(i)->setFocus(Qt::OtherFocusReason);
}

void WindowDirectInputScreen::colourLine(int i, Rgb colour) {
    if (i < 1 || i > 3)
        return;
    QPalette palette = line(i)->palette();
    palette.setColor(QPalette::Base, qcolor(colour));
    palette.setColor(QPalette::Text, Qt::black);
    line(i)->setPalette(palette);
}

void WindowDirectInputScreen::setLinesReadOnly(bool readOnly) {
    build();
    for (QLineEdit* line : lines_)
        line->setReadOnly(readOnly);
}

// Reports the focus and takes over the typing of the input lines. A FocusIn event still goes on to
// the line, which needs it to show its cursor.
bool WindowDirectInputScreen::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 1; i <= 3; ++i) {
        if (watched != lines_[static_cast<std::size_t>(i - 1)])
            continue;
        if (event->type() == QEvent::FocusIn && onFocus)
            onFocus(i);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // These keys are left to Qt's usual handling, so Tab can still move the focus.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return ||
                key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
                return false;
            // Every other key goes through the task's key filter, which keeps the line's text.
            if (const auto code = typedCode(*key, layouts_); code && onKey)
                onKey(*code);
            // The key is swallowed even when it gave no code, so the line edit never changes its
            // own text: Ctrl+V and the arrow keys do nothing here.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zv
