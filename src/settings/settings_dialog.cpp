/*
 * Builds a fixed-size dialog of four tabs whose state lives in a SettingsDialogModel rather than
 * in the widgets. Signals and filtered keystrokes are passed to the model, and where a change can
 * affect other widgets, refresh() copies the model back into the whole dialog. While refresh()
 * writes, refreshing_ is set, so that signals set off by the copying are not taken for user edits.
 * The widgets must be built before refresh() touches them, and prepare() resets a dialog that is
 * opened again. "Ок" hands the model's settings to onSave and closes the dialog when that returns
 * true.
 */
#include "settings/settings_dialog.h"

#include "platform/font_map.h"
#include "settings/task_strip_picture.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace zv {

namespace {

// The length is passed along, so the text needs no terminating zero. The bytes must be UTF-8, or
// the Cyrillic captions come out garbled.
QString u8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The compact layout of the dialog, in its own pixels.
constexpr QSize kDialogSize{350, 285};
// These rectangles count from the dialog's corner, while positions given in build() to the
// contents of a group count from that group's corner. Rectangles of different tabs may overlap:
// kOkButton lies over kPasswordPanel, but tabLook never shows the two together.
constexpr QRect kTabStrip{5, 3, 340, 255};
constexpr QRect kModeGroup{14, 40, 165, 150};
constexpr QRect kControlGroup{186, 40, 152, 150};
constexpr QRect kTimeGroup{16, 194, 195, 58};
constexpr QRect kGradingGroup{14, 26, 322, 182};
constexpr QRect kPasswordPanel{10, 212, 320, 42};
constexpr QRect kSortingPanel{14, 33, 322, 220};
constexpr QRect kOkButton{220, 205, 100, 30};
constexpr QRect kHelpText{10, 30, 330, 224};
// Below the page frame, which ends at 3 + 255 = 258, so the message can be seen from whichever tab
// is up.
constexpr QPoint kErrorLabel{150, 262};
// Places the slider and also shifts the minutes label in refresh(), so the two stay aligned when
// it changes.
constexpr int kSliderLeft = 6;
constexpr int kTimeLabelTop = 36;

const QColor kNavy{0, 0, 128};
const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};
const QColor kGray{128, 128, 128};
const QColor kSilver{192, 192, 192};
const QColor kLime{0, 255, 0};
const QColor kButtonFace{240, 240, 240};

// The key a widget passes to the model: a character, Backspace as '\b', Enter as '\r'; 0 for keys that
// carry no character (cursor, deletion, function keys).
char modelKey(const QKeyEvent& e) {
    // Backspace and Enter are tested before the text, because theirs is a control character that
    // the printable test below would turn into 0.
    if (e.key() == Qt::Key_Backspace)
        return '\b';
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)
        return '\r';
    const QString text = e.text();
    // Ctrl combinations give control characters and some symbols take two UTF-16 units; both end
    // here as 0.
    if (text.size() != 1 || !text.at(0).isPrint())
        return 0;
    const char16_t c = text.at(0).unicode();
    // A character outside ASCII does not fit the model's char. As '?' it still counts as a typed
    // key, but the digit boxes drop it.
    return c < 0x80 ? static_cast<char>(c) : '?';
}

// Keys that move the focus between the dialog's controls keep their meaning in every box.
bool focusKey(const QKeyEvent& e) {
    // The event filter asks this before anything else. Boxes that swallow their keystrokes would
    // otherwise hold the focus for good, and Escape would not reach QDialog to close the dialog.
    return e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab || e.key() == Qt::Key_Escape;
}

void setBase(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour); // a drop-down that cannot be typed into paints with this
    w->setPalette(p);
}

// Both roles are set because a label paints its text with WindowText and an edit box with Text.
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// Which groups each tab shows.
struct TabLook {
    // tabLook fills these flags by position, so adding or moving one here means changing each row
    // there.
    bool mode, control, time, ok, grading, password, sorting, help;
};
// "Ок" appears on the first tab and the password boxes on the second, so a user who typed a new
// password has to change tabs before saving. The model relies on that change to check the
// password.
TabLook tabLook(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::Settings:
        return {true, true, true, true, false, false, false, false};
    case SettingsTab::Grading:
        return {false, false, false, false, true, true, false, false};
    case SettingsTab::Sorting:
        return {false, false, false, false, false, false, true, false};
    case SettingsTab::Help:
        break;
    }
    return {false, false, false, false, false, false, false, true};
}

// The interval table's editor hands every keystroke to the table at once, so that the validation of a
// tab change never misses what is still being typed into a cell.
class LiveCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The stock editor is kept as it is and only listened to; an editor that is not a line
        // edit would commit when it closes, as usual.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // createEditor is const but emitting commitData is not, hence the cast.
            auto* self = const_cast<LiveCellDelegate*>(this);
            // commitData writes the text into the table item, which fires itemChanged and so
            // reaches the model's setIntervalCell. Using the delegate as context drops the
            // connection when the delegate is destroyed.
            QObject::connect(line, &QLineEdit::textEdited, self,
                             [self, line] { emit self->commitData(line); });
        }
        return editor;
    }
};

} // namespace

TaskStripView::TaskStripView(QWidget* parent) : QWidget(parent) {
    // The size is the picture's own, so an x inside the widget is an x in the picture and needs no
    // scaling before it goes to the model.
    setFixedSize(kTaskStripWidth, kTaskStripHeight);
    // Needed for the arrow keys to work: a plain QWidget takes no keyboard focus by default.
    setFocusPolicy(Qt::StrongFocus);
}

void TaskStripView::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TaskStripView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    // The frame is drawn over the picture, not into it, so picture() stays free of it. For box 2
    // it starts at 35 * 1 + 3 = 38, two pixels left of the box's edge at 40.
    if (hasFocus()) {
        p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        p.drawRect(35 * (keyboardBox_ - 1) + 3, 3, 23, 23);
    }
}

void TaskStripView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The frame stops at the first and last box instead of wrapping round. It moves over the
        // visible boxes, not over task numbers, so it keeps its place when the strip scrolls.
        keyboardBox_ = std::clamp(keyboardBox_ + (event->key() == Qt::Key_Left ? -1 : 1), 1, kTaskStripBoxes);
        update();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Acts as a mouse click near the middle of the framed box: box 2 gives 5 + 35 + 10 = 50,
        // inside its span of 40 to 60.
        if (onClick)
            onClick(5 + 35 * (keyboardBox_ - 1) + 10);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TaskStripView::mousePressEvent(QMouseEvent* event) {
    // The raw x is passed on; clicks in the gaps between boxes are turned down by the model's
    // clickStrip.
    if (onClick && event->button() == Qt::LeftButton)
        onClick(event->position().toPoint().x());
}

// The model is held by reference and must outlive the dialog.
SettingsDialog::SettingsDialog(SettingsDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(u8("Установки"));
    setFixedSize(kDialogSize);
    setFont(mappedFont("Arial", 8));
    build();
    buildHelp();
    refresh();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::build() {
    // The tabs are added before currentChanged is connected, since adding the first one makes it
    // current and emits the signal. Their order must follow SettingsTab, because the index is cast
    // to it.
    tabs_ = new QTabBar(this);
    for (const char* caption : {"Установки", "Оцінювання", "Сортування", "Довідка"})
        tabs_->addTab(u8(caption));
    tabs_->setExpanding(true);
    tabs_->setGeometry(kTabStrip.left(), kTabStrip.top(), kTabStrip.width(), 22);
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    page->setGeometry(kTabStrip.left(), kTabStrip.top() + 21, kTabStrip.width(), kTabStrip.height() - 21);
    // The frame is a sibling of the groups, not their parent, so it is sent behind them to keep
    // from covering them.
    page->lower();
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (refreshing_)
            return;
        // changeTab checks the intervals and the new password, so the refresh that follows may
        // also switch "Ок" and the error message.
        model_.changeTab(static_cast<SettingsTab>(index));
        refresh();
    });

    modeGroup_ = new QGroupBox(u8("Режим роботи"), this);
    modeGroup_->setGeometry(kModeGroup);
    // The position of a caption is the mode number that goes to chooseMode, so the order is part
    // of the saved setting.
    const char* modeCaptions[] = {"Підказка", "Тренінг", "Контрольна робота", "Залік", "Моніторинг"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(u8(modeCaptions[i]), modeGroup_);
        b->setGeometry(10, 20 + 25 * i, 150, 20);
        // clicked comes from the user and is not emitted by setChecked, so the radio buttons need
        // no refreshing_ test, unlike the boxes connected to toggled.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            model_.chooseMode(i);
            refresh();
        });
        modes_[static_cast<std::size_t>(i)] = b;
    }

    controlGroup_ = new QGroupBox(u8("Контроль"), this);
    controlGroup_->setGeometry(kControlGroup);
    struct SwitchLook {
        SettingsSwitch which;
        const char* caption;
        const char* hint;
    };
    // Each row carries its own switch, so rows can be reordered on screen without changing which
    // setting they drive.
    const SwitchLook looks[] = {
        {SettingsSwitch::ShowGrade, "Оцінка", ""},
        {SettingsSwitch::ShowPercent, "Результати  %", ""},
        {SettingsSwitch::Personification, "Персоніфікація", ""},
        {SettingsSwitch::Delay, "Затримка", ""},
        {SettingsSwitch::NoFreeNavigation, "Заборона  ПТЗ", "перегляд завдань"},
        {SettingsSwitch::ReviewByFileOrder, "Перегляд за УТ", "за укладеним"},
    };
    int row = 0;
    for (const SwitchLook& look : looks) {
        auto* box = new QCheckBox(u8(look.caption), controlGroup_);
        box->setGeometry(10, 18 + 21 * row++, 138, 20);
        if (*look.hint)
            box->setToolTip(u8(look.hint));
        // Copied out of the loop variable, because the handler runs long after the table of looks
        // is gone.
        const SettingsSwitch which = look.which;
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) {
            if (refreshing_)
                return;
            // No refresh follows: the box already shows its new state.
            model_.setSwitch(which, on);
        });
        // Slots are found by the value of the switch. refresh() walks the whole array without a
        // null test, so a new SettingsSwitch needs both a box and a larger array.
        switches_[static_cast<std::size_t>(which)] = box;
    }

    timeGroup_ = new QGroupBox(u8("Час"), this);
    timeGroup_->setGeometry(kTimeGroup);
    time_ = new QSlider(Qt::Horizontal, timeGroup_);
    // Set before the signal is connected: the slider starts at 0, and raising it to 1 emits
    // valueChanged, which would overwrite the model's time limit.
    time_->setRange(1, 90);
    time_->setGeometry(kSliderLeft, 16, 150, 20);
    time_->installEventFilter(this);
    connect(time_, &QSlider::valueChanged, this, [this](int v) {
        if (refreshing_)
            return;
        model_.setTimeLimit(v);
        refresh();
    });
    // A child of the group, not of the slider, so that refresh() can slide it along beneath the
    // handle.
    timeLabel_ = new QLabel(timeGroup_);
    timeLabel_->resize(60, 16);

    gradingGroup_ = new QGroupBox(this);
    gradingGroup_->setGeometry(kGradingGroup);
    auto* system = new QLabel(u8("Система\nоцінювання"), gradingGroup_);
    system->setGeometry(8, 10, 80, 30);
    scale_ = new QLineEdit(gradingGroup_);
    scale_->setGeometry(86, 16, 36, 22);
    // From here on, typed keys go through eventFilter to the model, and the box shows what
    // refresh() writes into it.
    scale_->installEventFilter(this);
    auto* guessingCaption = new QLabel(u8("Ймовірність вгадування"), gradingGroup_);
    guessingCaption->setGeometry(132, 6, 180, 16);
    guessing_ = new QComboBox(gradingGroup_);
    guessing_->setEditable(false); // chosen only, never typed
    // An item's index is its index in kGuessingChoices, which is what chooseGuessing expects.
    // Filling comes before connecting, as the first item becomes current and would be reported as
    // the user's choice.
    for (const GuessingChoice& c : kGuessingChoices)
        guessing_->addItem(u8(c.caption));
    guessing_->setGeometry(132, 22, 180, 22);
    connect(guessing_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (refreshing_)
            return;
        model_.chooseGuessing(index);
    });
    weightsRadio_ = new QRadioButton(u8("Вага ТЗ"), gradingGroup_);
    // Not exclusive, so that refresh() alone decides the state. A click on the checked button
    // switches it off for a moment, and the refresh in the handler sets it again.
    weightsRadio_->setAutoExclusive(false);
    weightsRadio_->setGeometry(8, 50, 100, 20);
    connect(weightsRadio_, &QRadioButton::clicked, this, [this] {
        model_.chooseWeights();
        refresh();
        // The keys for the weights are caught on the table, so it needs the focus before the user
        // can type.
        weights_->setFocus();
    });
    weights_ = new QTableWidget(gradingGroup_);
    weights_->setColumnCount(2);
    weights_->setHorizontalHeaderLabels({u8("№"), u8("Бал")});
    weights_->verticalHeader()->hide();
    // No cell editor opens: eventFilter sends the digits to the model's weightKey, which also
    // decides when Enter moves down.
    weights_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    weights_->setSelectionMode(QAbstractItemView::SingleSelection);
    weights_->setColumnWidth(0, 36);
    weights_->setColumnWidth(1, 60);
    weights_->verticalHeader()->setDefaultSectionSize(18);
    weights_->setGeometry(8, 72, 124, 104);
    weights_->installEventFilter(this);
    autoSetup_ = new QPushButton(u8("Автонастройка"), gradingGroup_);
    autoSetup_->setToolTip(u8("Оцінювання комп'ютером"));
    autoSetup_->setGeometry(150, 80, 160, 26);
    connect(autoSetup_, &QPushButton::clicked, this, [this] {
        model_.autoSetup();
        refresh();
        guessing_->setFocus();
    });
    sum_ = new QLabel(gradingGroup_);
    sum_->setGeometry(150, 122, 160, 18);

    passwordPanel_ = new QGroupBox(this);
    passwordPanel_->setGeometry(kPasswordPanel);
    auto* passwordCaption = new QLabel(u8("Пароль:"), passwordPanel_);
    passwordCaption->setGeometry(8, 12, 60, 20);
    current_ = new QLineEdit(passwordPanel_);
    current_->setObjectName(QStringLiteral("currentPassword"));
    current_->setPlaceholderText(u8("поточний"));
    current_->setToolTip(u8("поточний пароль"));
    current_->setMaxLength(8);
    current_->setEchoMode(QLineEdit::Password);
    current_->setGeometry(70, 10, 110, 22);
    connect(current_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshing_)
            return;
        // Noted before the call, so that the focus jumps to the new password just once, at the
        // moment the typed text turns out to match.
        const bool wasLocked = !model_.newBoxEnabled();
        model_.currentPasswordChanged(text.toStdString());
        refresh();
        if (wasLocked && model_.newBoxEnabled())
            new_->setFocus();
    });
    new_ = new QLineEdit(passwordPanel_);
    new_->setObjectName(QStringLiteral("newPassword"));
    new_->setPlaceholderText(u8("новий"));
    new_->setToolTip(u8("новий пароль"));
    new_->setEchoMode(QLineEdit::Password);
    new_->setGeometry(196, 10, 110, 22);
    // Besides keys, this filter catches mouse presses, which empty the box.
    new_->installEventFilter(this);

    sortingPanel_ = new QGroupBox(this);
    sortingPanel_->setGeometry(kSortingPanel);
    auto* sorting = new QCheckBox(u8("Сортування"), sortingPanel_);
    sorting->setGeometry(8, 6, 150, 20);
    connect(sorting, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            model_.setSwitch(SettingsSwitch::Sorting, on);
    });
    // This switch has its box on another tab but shares the array, so refresh() sets it along with
    // the others.
    switches_[static_cast<std::size_t>(SettingsSwitch::Sorting)] = sorting;
    intervalsRadio_ = new QRadioButton(u8("вказати проміжки"), sortingPanel_);
    // The two radio buttons of this panel are siblings, and as an exclusive pair one of them would
    // have to stay checked. The model also has the choice None, where both are off.
    intervalsRadio_->setAutoExclusive(false);
    intervalsRadio_->setGeometry(8, 30, 140, 20);
    connect(intervalsRadio_, &QRadioButton::clicked, this, [this] {
        model_.chooseIntervals();
        refresh();
    });
    counter_ = new QSpinBox(sortingPanel_);
    // The range must be set before connecting. The counter starts at 0 and jumps to 1 here; a
    // connected handler would reset the model's intervals and call refresh() while later widgets
    // are still null.
    counter_->setRange(1, 6);
    counter_->setGeometry(150, 28, 46, 22);
    connect(counter_, &QSpinBox::valueChanged, this, [this](int count) {
        if (refreshing_)
            return;
        model_.setIntervalCount(count);
        refresh();
    });
    intervals_ = new QTableWidget(sortingPanel_);
    intervals_->setColumnCount(3);
    intervals_->setHorizontalHeaderLabels({u8("№"), u8("з"), u8("по")});
    intervals_->verticalHeader()->hide();
    intervals_->verticalHeader()->setDefaultSectionSize(18);
    for (int c = 0; c < 3; ++c)
        intervals_->setColumnWidth(c, 58);
    intervals_->setGeometry(8, 54, 190, 84);
    intervals_->setItemDelegate(new LiveCellDelegate(intervals_));
    connect(intervals_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Column 0 holds the row number, not a bound. refresh() fills the cells through the same
        // signal, hence the guard.
        if (refreshing_ || item->column() == 0)
            return;
        // Blanks round the number are cut off, since the model accepts digits alone. No refresh
        // follows: it would replace the table's items while the user is still typing in one.
        model_.setIntervalCell(item->row() + 1, item->column(), item->text().trimmed().toStdString());
    });
    linksRadio_ = new QRadioButton(u8("зв`язати завдання"), sortingPanel_);
    linksRadio_->setAutoExclusive(false);
    linksRadio_->setGeometry(8, 142, 160, 20);
    connect(linksRadio_, &QRadioButton::clicked, this, [this] {
        model_.chooseLinks();
        refresh();
    });
    strip_ = new TaskStripView(sortingPanel_);
    strip_->move(8, 166);
    // A click can change links, colours and connectors at once, so the picture is made anew from
    // the model.
    strip_->onClick = [this](int x) {
        model_.clickStrip(x);
        refresh();
    };
    stripScroll_ = new QScrollBar(Qt::Horizontal, sortingPanel_);
    stripScroll_->setGeometry(8, 197, kTaskStripWidth, 14);
    connect(stripScroll_, &QScrollBar::valueChanged, this, [this](int position) {
        if (refreshing_)
            return;
        // The position is the task number in the first box, counted from 1.
        model_.scrollStrip(position);
        refresh();
    });
    clearLinks_ = new QPushButton(QStringLiteral("X"), sortingPanel_);
    clearLinks_->setToolTip(u8("зняти всі зв'язки"));
    clearLinks_->setGeometry(288, 166, 26, 29);
    connect(clearLinks_, &QPushButton::clicked, this, [this] {
        model_.clearLinks();
        refresh();
    });

    ok_ = new QPushButton(u8("Ок"), this);
    ok_->setGeometry(kOkButton);
    // Enter in a box is that box's key: no button of the dialog is pressed by it.
    for (QPushButton* b : {ok_, autoSetup_, clearLinks_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { pressOk(); });

    error_ = new QLabel(u8("Помилка!"), this);
    error_->setObjectName(QStringLiteral("settingsError"));
    error_->setFont(mappedFont("Arial", 10, true));
    setTextColour(error_, kRed);
    error_->move(kErrorLabel);
    // The label has no layout to size it, so it is fitted to its text once the larger font is set.
    error_->adjustSize();

    help_ = new QTextEdit(this);
    help_->setReadOnly(true);
    help_->setGeometry(kHelpText);
}

// Call this before each showing. The current password is the one text that refresh() does not
// write, so it is emptied here, under the guard, to keep textChanged from reaching the model.
void SettingsDialog::prepare() {
    model_.open();
    refreshing_ = true;
    current_->clear();
    refreshing_ = false;
    refresh();
}

void SettingsDialog::buildHelp() {
    QFile file(QStringLiteral(":/settings/settings_help.txt"));
    QString text;
    // If the resource cannot be opened the text stays empty, and the dialog works without its
    // help.
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    // A final newline would add an empty paragraph at the end.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    help_->setPlainText(text);
    // The headings, by the line they stand on (counted from 1).
    struct Heading {
        int line;
        QColor colour;
        bool underline;
    };
    // Tied to the line numbers of the help text: adding or removing a line there shifts the
    // headings after it, and these numbers have to follow.
    const Heading headings[] = {{1, kNavy, false}, {67, kNavy, false}, {91, kNavy, false},
                                {3, kGreen, true}, {39, kGreen, true}, {102, kGreen, false},
                                {108, kRed, false}};
    QTextDocument* doc = help_->document();
    for (const Heading& h : headings) {
        const QTextBlock block = doc->findBlockByNumber(h.line - 1);
        if (!block.isValid())
            continue;
        QTextCursor cursor(block);
        // A block's length includes its paragraph separator; one less selects just the text of the
        // line.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setFontPointSize(12);
        format.setForeground(h.colour);
        format.setFontUnderline(h.underline);
        // Merging changes the properties set above and leaves the rest of the format alone.
        cursor.mergeCharFormat(format);
    }
    help_->moveCursor(QTextCursor::Start);
}

void SettingsDialog::showTab(SettingsTab tab) {
    const TabLook look = tabLook(tab);
    modeGroup_->setVisible(look.mode);
    controlGroup_->setVisible(look.control);
    timeGroup_->setVisible(look.time);
    ok_->setVisible(look.ok);
    gradingGroup_->setVisible(look.grading);
    passwordPanel_->setVisible(look.password);
    sortingPanel_->setVisible(look.sorting);
    help_->setVisible(look.help);
}

void SettingsDialog::refresh() {
    // Held until the last line. A return added in between would leave it set, and the guarded
    // handlers would then ignore the user.
    refreshing_ = true;
    const SettingsDialogModel& m = model_;
    const int n = m.taskCount();
    tabs_->setCurrentIndex(static_cast<int>(m.tab()));
    showTab(m.tab());

    for (int i = 0; i < 5; ++i) {
        QRadioButton* b = modes_[static_cast<std::size_t>(i)];
        // Unchecking the current button of an exclusive group has no effect; checking another one
        // releases it. That works here because the model keeps workMode between 0 and 4, so one
        // button gets checked.
        b->setChecked(m.workMode() == i);
    }
    for (std::size_t i = 0; i < switches_.size(); ++i)
        switches_[i]->setChecked(m.switchOn(static_cast<SettingsSwitch>(i)));
    time_->setValue(m.timeLimit());
    timeLabel_->setText(QString::number(m.timeLimit()) + u8(" хв."));
    // Follows the slider's handle. At 45 minutes the model gives 76, so the label stands at 76 - 4
    // + 6 = 78 in the group.
    timeLabel_->move(m.timeLabelLeft() - 4 + kSliderLeft, kTimeLabelTop);

    scale_->setText(QString::fromStdString(m.gradingScaleText()));
    guessing_->setCurrentIndex(m.guessingIndex());
    setBase(guessing_, m.guessingWhite() ? QColor(Qt::white) : kButtonFace);
    weightsRadio_->setEnabled(m.weightsRadioEnabled());
    weightsRadio_->setChecked(m.weightsChosen());
    // Read before the rows are rebuilt, so that the cursor can be put back on the same task.
    const int current = weights_->currentRow();
    weights_->setRowCount(n);
    const QColor weightColour = m.weightsEditable() ? QColor(Qt::black) : kGray;
    for (int r = 0; r < n; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        auto* value = new QTableWidgetItem(QString::fromStdString(m.weightCell(r + 1)));
        number->setForeground(weightColour);
        value->setForeground(weightColour);
        // The table owns the items and deletes the ones they replace, so pointers to cells must
        // not be kept across a refresh.
        weights_->setItem(r, 0, number);
        weights_->setItem(r, 1, value);
    }
    if (current >= 0 && current < n)
        weights_->setCurrentCell(current, 1);
    sum_->setText(u8("Сума балів = ") + QString::number(m.sum()));
    sum_->setVisible(m.sumShown() && m.tab() == SettingsTab::Grading);
    setTextColour(sum_, m.weightsEditable() ? QColor(Qt::black) : kGray);

    // If the value changes, this emits valueChanged; without the guard the model would blank the
    // bounds that are about to be shown.
    counter_->setValue(m.intervalCount());
    counter_->setEnabled(m.intervalControlsEnabled());
    intervals_->setEnabled(m.intervalControlsEnabled());
    // The rows must exist before the cells are set, as setItem needs a valid row.
    intervals_->setRowCount(m.intervalCount());
    for (int r = 1; r <= m.intervalCount(); ++r) {
        auto* number = new QTableWidgetItem(QString::number(r));
        // Enabled but without the editable flag, so the row number cannot be typed over.
        number->setFlags(Qt::ItemIsEnabled);
        intervals_->setItem(r - 1, 0, number);
        for (int c = 1; c <= 2; ++c)
            intervals_->setItem(r - 1, c, new QTableWidgetItem(QString::fromStdString(m.intervalCell(r, c))));
    }
    intervalsRadio_->setChecked(m.sortingChoice() == SortingChoice::Intervals);
    linksRadio_->setChecked(m.sortingChoice() == SortingChoice::Links);
    strip_->setPicture(taskStripPicture(m.stripBoxes(), m.stripIntervalMarks()));
    stripScroll_->setVisible(m.stripScrollBarShown());
    // The range comes before the value, which would otherwise be cut to the old range.
    stripScroll_->setRange(1, m.stripScrollMaximum());
    stripScroll_->setValue(m.stripPosition());
    clearLinks_->setEnabled(m.clearLinksEnabled());

    current_->setEnabled(m.currentBoxEnabled());
    setBase(current_, m.currentBoxEnabled() ? QColor(Qt::white) : kSilver);
    new_->setEnabled(m.newBoxEnabled());
    // Lime marks the moment the box opens, once the current password has been matched.
    setBase(new_, m.newBoxEnabled() ? kLime : QColor(Qt::white));
    new_->setText(QString::fromStdString(m.newBoxText()));

    ok_->setEnabled(m.okEnabled());
    error_->setVisible(m.errorShown());
    refreshing_ = false;
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    // A press on the open box starts the new password afresh. Returning false lets the box handle
    // the press too and take the focus.
    if (watched == new_ && event->type() == QEvent::MouseButtonPress && new_->isEnabled()) {
        model_.newPasswordClick();
        refresh();
        return false;
    }
    if (!press && !release)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (focusKey(*key))
        return false;
    const char c = modelKey(*key);
    if (watched == time_) {
        // A digit jumps; the slider's own keys (arrows, Page Up, Home) keep working.
        if (press && c >= '0' && c <= '9') {
            model_.timeKey(c);
            refresh();
            return true;
        }
        return false;
    }
    if (watched == scale_ || watched == new_) {
        // These boxes are written by the model only: every key goes to it, and keys without a character
        // (cursor, Delete) do nothing.
        if (press && c != 0) {
            if (watched == scale_)
                model_.gradingScaleKey(c);
            else
                model_.newPasswordKey(c);
            refresh();
        }
        // Releases and keys without a character are swallowed too, so the line edit does not act
        // on them itself.
        return true;
    }
    if (watched == weights_) {
        if (release) {
            // The sum is worked out when a key comes up, not at each press. Holding a key sends
            // repeated releases, which are skipped until the real one.
            if (!key->isAutoRepeat()) {
                model_.weightKeyReleased();
                refresh();
            }
            return false;
        }
        if (c == 0)
            return false; // the arrows move between the rows
        // The table counts rows from 0 and the model from 1. With no current row (-1) the first is
        // taken; in an empty table the model turns that row down.
        const int row = std::max(weights_->currentRow(), 0) + 1;
        const int next = model_.weightKey(row, c);
        refresh();
        // After the refresh, because that puts the cursor back on the old row; Enter may have
        // moved it to the next.
        weights_->setCurrentCell(next - 1, 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Tests the model itself and not just the button's state, so a call from elsewhere cannot save
// refused settings. With no onSave, or when it returns false, the dialog stays open with its
// edits.
void SettingsDialog::pressOk() {
    if (!model_.okEnabled())
        return;
    if (onSave && onSave(model_.settingsToSave()))
        accept();
}

} // namespace zv
