/*
 * Keeps four child widgets on a parent window and uses them to ask for a numeric password before
 * running a stored action. ask() stores the action, builds the widgets on first use, places them
 * and gives the field the focus. The event filter then takes the field's typing, so digits go into
 * entry_ while the field shows only what showEntry() puts there. Each key compares the entry with
 * the password, and a match hides the prompt and runs the action. Escape or the cross drops the
 * action and calls onCancel instead.
 */
#include "settings/window_password_prompt.h"

#include "platform/font_map.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace zv {

namespace {

// Unscaled position: place() runs it through layout_.scale, while the caption and field
// coordinates from layout_ are used as they are.
constexpr QPoint kCross{722, 160};
const QColor kAqua{0, 255, 255};
const QColor kYellow{255, 255, 0};
const QColor kRed{255, 0, 0};
const QColor kMaroon{128, 0, 0};

void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

} // namespace

WindowPasswordPrompt::WindowPasswordPrompt(QWidget* parent, const ScreenLayout& layout,
                                           std::function<int()> password)
    : parent_(parent), layout_(layout), password_(std::move(password)) {}

WindowPasswordPrompt::~WindowPasswordPrompt() = default;

// The parts are made when the prompt is first asked for, not at the program's start.
void WindowPasswordPrompt::make() {
    // field_ stands for all four parts: once it is set, the others exist too. They are children of
    // parent_, which owns and deletes them.
    if (field_)
        return;
    const QString caption = QString::fromUtf8("Пароль:");
    shadow_ = new QLabel(caption, parent_);
    caption_ = new QLabel(caption, parent_);
    setColour(shadow_, QPalette::WindowText, kRed);
    setColour(caption_, QPalette::WindowText, kYellow);
    for (QLabel* l : {shadow_, caption_})
        l->setAttribute(Qt::WA_TranslucentBackground);
    field_ = new QLineEdit(parent_);
    field_->setObjectName(QStringLiteral("passwordPrompt"));
    field_->setEchoMode(QLineEdit::Password);
    field_->setContextMenuPolicy(Qt::NoContextMenu); // no pasting into the prompt
    field_->setAutoFillBackground(true);
    setColour(field_, QPalette::Base, kAqua);
    field_->installEventFilter(this);
    cross_ = new QLabel(QStringLiteral("x"), parent_);
    cross_->setObjectName(QStringLiteral("passwordCancel"));
    // Without this attribute Qt sends the label no HoverEnter or HoverLeave, and the filter could
    // not switch its colour.
    cross_->setAttribute(Qt::WA_Hover);
    cross_->setCursor(Qt::PointingHandCursor);
    setColour(cross_, QPalette::WindowText, kMaroon);
    cross_->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(shadow_), static_cast<QWidget*>(caption_),
                       static_cast<QWidget*>(field_), static_cast<QWidget*>(cross_)})
        w->hide();
}

// Runs on every ask(), so the parts follow the layout's current values. Fonts are set before
// adjustSize(), which measures the text with them.
void WindowPasswordPrompt::place() {
    const ScreenScale& s = layout_.scale;
    const QFont captionFont = mappedFont("Arial", layout_.passwordPromptFont, true);
    for (QLabel* l : {shadow_, caption_}) {
        l->setFont(captionFont);
        l->adjustSize();
    }
    caption_->move(layout_.passwordPrompt.left, layout_.passwordPrompt.top);
    shadow_->move(layout_.passwordPrompt.left + 1, layout_.passwordPrompt.top + 1);
    const PixelRect& f = layout_.passwordField;
    field_->setGeometry(f.left, f.top, f.width, f.height);
    field_->setFont(mappedFont("Arial", layout_.passwordFieldFont));
    cross_->setFont(mappedFont("Arial", layout_.passwordPromptFont, true));
    cross_->adjustSize();
    cross_->move(s.x(kCross.x()), s.y(kCross.y()));
}

// Asking again while the prompt is up starts over: the earlier action is replaced without being
// run and the digits typed so far are dropped.
void WindowPasswordPrompt::ask(PasswordPurpose purpose, std::function<void()> onCorrect) {
    purpose_ = purpose;
    onCorrect_ = std::move(onCorrect);
    entry_.clear();
    make();
    place();
    showEntry();
    for (QWidget* w : {static_cast<QWidget*>(shadow_), static_cast<QWidget*>(caption_),
                       static_cast<QWidget*>(field_), static_cast<QWidget*>(cross_)}) {
        w->show();
        w->raise();
    }
    // The loop already leaves the caption over its shadow; this lifts it above the field and the
    // cross as well.
    caption_->raise();
    field_->setFocus();
}

// May be called before any ask(): the action and entry are reset, and the null field_ ends it
// there.
void WindowPasswordPrompt::hide() {
    onCorrect_ = nullptr;
    entry_.clear();
    if (!field_)
        return;
    showEntry();
    for (QWidget* w : {static_cast<QWidget*>(shadow_), static_cast<QWidget*>(caption_),
                       static_cast<QWidget*>(field_), static_cast<QWidget*>(cross_)})
        w->hide();
}

// False before the first ask(), and also while the parent window itself is hidden, since
// isVisible() depends on the ancestors.
bool WindowPasswordPrompt::shown() const {
    return field_ && field_->isVisible();
}

void WindowPasswordPrompt::showEntry() {
    // The box holds a stand-in character per digit, never the digits themselves.
    field_->setText(QString(static_cast<qsizetype>(entry_.typed().size()), QLatin1Char('=')));
}

void WindowPasswordPrompt::key(char c) {
    entry_.key(c);
    showEntry();
    // The password is fetched anew for each key, so the comparison uses the value current at that
    // moment.
    if (!entry_.matches(password_()))
        return;
    // The action is moved out first because hide() clears onCorrect_. It runs last, so an action
    // that calls ask() again finds its new prompt left standing.
    auto run = std::move(onCorrect_);
    hide();
    if (run)
        run();
}

bool WindowPasswordPrompt::eventFilter(QObject* watched, QEvent* event) {
    const auto cancel = [this] {
        hide();
        if (onCancel)
            onCancel();
    };
    if (watched == cross_) {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            setColour(cross_, QPalette::WindowText, event->type() == QEvent::HoverEnter ? kRed : kMaroon);
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            cancel();
            return true;
        }
        return false;
    }
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* e = static_cast<QKeyEvent*>(event);
    // Consumed here so that Tab cannot move the focus off the field, where the filter receives the
    // keys.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return true;
    // Escape is the cross from the keyboard.
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (e->key() == Qt::Key_Backspace) {
        key('\b');
        return true;
    }
    const QString text = e->text();
    // Keys without a character (cursor, deletion, modifiers) do nothing; every other key is the entry's.
    if (text.size() == 1 && text.at(0).isPrint()) {
        // Only ASCII digits pass as themselves: '7' stays '7', while a letter or a digit of
        // another script becomes 'x'. Ctrl+V carries a control character, fails isPrint() and is
        // swallowed below.
        const char16_t c = text.at(0).unicode();
        key(c >= u'0' && c <= u'9' ? static_cast<char>(c) : 'x');
        return true;
    }
    // Function keys stay with the window's hot keys; the rest of the keys without a character are
    // swallowed so that the box never changes except through the entry.
    return !(e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F35) && e->key() != Qt::Key_Insert &&
           e->key() != Qt::Key_End;
}

} // namespace zv
