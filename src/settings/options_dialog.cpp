/*
 * Shows and edits the program's design options in a three-page modal dialog laid over an
 * OptionsModel. The widgets hold no settings of their own: a user's action is written to the
 * model, and fill, showChecks and showLists copy the model back to the widgets. filling_ is raised
 * during that copying so that the signals it causes are not taken for the user's. openOptions
 * starts a session, and it ends through confirm or reject, which both pass through closeOptions.
 * saved_ keeps the design that closeOptions hands back to the model, and one named scheduler timer
 * writes the window title frame by frame.
 */
#include "settings/options_dialog.h"

#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "platform/font_map.h"
#include "platform/keyboard_layouts.h"
#include "platform/qt_text.h"
#include "platform/scheduler.h"
#include "settings/options_page_picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <algorithm>

namespace zv {

namespace {

// The scheduler finds the timer by this name, so selectPage, captionTick, closeOptions and the
// destructor must use the same one.
const char* const kCaptionTimer = "optionsCaption";

// The three pages stand a little up and left of the dialog's client area, so that their edges do not
// show.
constexpr int kPageLeft = -3;
constexpr int kPageTop = -8;
constexpr int kTabHeight = 24;

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// A caption written on a page's picture: its text, size in points and top-left in page pixels.
struct PageCaption {
    QString text;
    int points = 10;
    QPoint at;
};

} // namespace

// A page of the dialog: its background picture with the controls' captions written on it.
class OptionsPageWidget : public QWidget {
public:
    explicit OptionsPageWidget(QWidget* parent) : QWidget(parent) {}
    // The picture only replaces the background; the captions are kept apart and drawn again over
    // it in paintEvent, so a new picture never loses them.
    void setBackground(QImage picture) {
        background_ = std::move(picture);
        update();
    }
    void addCaption(const char* utf8, int points, QPoint at) { captions_.push_back({u8(utf8), points, at}); }
    const QImage& background() const { return background_; }

protected:
    // Captions are drawn after the picture, as the reverse order would hide them. Controls are
    // child widgets and appear above both.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, background_);
        p.setPen(Qt::black);
        for (const PageCaption& c : captions_) {
            p.setFont(mappedFont("Arial", c.points));
            // Each caption stands on a strip of 10 pixels a character and 20 pixels high.
            const QRect strip(c.at, QSize(10 * static_cast<int>(c.text.size()), 20));
            p.drawText(strip, Qt::AlignLeft | Qt::AlignTop, c.text);
        }
    }

private:
    QImage background_;
    std::vector<PageCaption> captions_;
};

namespace {

// Puts `items` (Windows-1251) into a drop-down and shows `current` when it is one of them, a blank
// otherwise.
void fillCombo(QComboBox* box, const std::vector<std::string>& items, const std::string& current) {
    box->clear();
    for (const std::string& item : items)
        box->addItem(toQString(item));
    const auto at = std::find(items.begin(), items.end(), current);
    // An editable box keeps `current` as its text even when it is not among the items, while a
    // fixed one can only show an entry, and index -1 leaves it blank.
    if (box->isEditable())
        box->setEditText(toQString(current));
    else
        box->setCurrentIndex(at == items.end() ? -1 : static_cast<int>(at - items.begin()));
}

// Both roles are set because the entry area of a field is drawn with Base and the button-like face
// of a drop-down with Button.
void paintField(QWidget* w, Rgb colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, qcolor(colour));
    p.setColor(QPalette::Button, qcolor(colour));
    w->setPalette(p);
}

void showCheck(QCheckBox* box, const OptionsCheck& c) {
    box->setChecked(c.checked);
    box->setEnabled(c.enabled);
}

// The Windows-1251 code of a typed character: Backspace is 8, Enter 13; nothing for keys that type no
// character of Windows-1251.
std::optional<unsigned char> keyCode(const QKeyEvent& key) {
    // Backspace and Enter are recognised by key, since their text is a control character that the
    // isPrint test below would reject.
    if (key.key() == Qt::Key_Backspace)
        return 8;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return 13;
    const QString text = key.text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return std::nullopt;
    const int code = unicodeToCp1251(text.at(0).unicode());
    if (code < 0)
        return std::nullopt;
    return static_cast<unsigned char>(code);
}

} // namespace

// build must run before recolour, which paints the tabs, fields and pages that build creates. The
// model, scheduler, random source and layouts are held by reference and must outlive the dialog.
OptionsDialog::OptionsDialog(QWidget* parent, OptionsModel& model, std::filesystem::path programFolder,
                             const DesignSettings& design, Scheduler& scheduler, Random& random,
                             KeyboardLayouts& layouts)
    : QDialog(parent), programFolder_(std::move(programFolder)), scheduler_(scheduler), random_(random),
      layouts_(layouts), model_(model), saved_(design) {
    setObjectName(QStringLiteral("optionsDialog"));
    setWindowTitle(u8("Оформлення"));
    setFixedSize(kWidth, kHeight);
    build();
    recolour();
}

OptionsDialog::~OptionsDialog() {
    // The timer's callback captures this dialog, so it must not be left running once the dialog is
    // gone.
    scheduler_.stop(kCaptionTimer);
}

void OptionsDialog::build() {
    // The size makes up for the negative offset: the page starts at kPageTop = -8 and is kHeight -
    // 24 + 8 high, so it ends at kHeight - 24, exactly where the tab strip begins. The width
    // likewise reaches the right edge.
    const QSize pageSize(kWidth - kPageLeft, kHeight - kTabHeight - kPageTop);
    for (auto*& page : pages_) {
        page = new OptionsPageWidget(this);
        page->setGeometry(QRect(QPoint(kPageLeft, kPageTop), pageSize));
    }
    pages_[0]->setObjectName(QStringLiteral("lookPage"));
    pages_[1]->setObjectName(QStringLiteral("settingsPage"));
    pages_[2]->setObjectName(QStringLiteral("listsPage"));
    buildLookPage();
    buildSettingsPage();
    buildListsPage();

    // Enter confirms the page's OK and nothing else: the clear, list and style buttons act only when
    // clicked, so that no key deletes a result file or a list by accident.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("optionsTabs"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setDrawBase(false);
    tabs_->addTab(u8("Оформлення"));
    tabs_->addTab(u8("Налаштування"));
    tabs_->addTab(u8("Списки"));
    tabs_->setGeometry(0, kHeight - kTabHeight, kWidth, kTabHeight);
    // selectPage sets the tab index itself, which fires this signal again; the flag keeps that
    // from calling selectPage a second time.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!filling_)
            selectPage(static_cast<OptionsPage>(index));
    });
}

void OptionsDialog::buildLookPage() {
    OptionsPageWidget* page = pages_[0];
    auto combo = [this, page](const char* name, const char* caption, int x, int y) {
        auto* box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, y, 130, 22);
        box->setEditable(false);
        page->addCaption(caption, 10, QPoint(x, y - 20));
        return box;
    };
    screenBackground_ = combo("screenBackground", "Фон програми", 18, 43);
    questionBackground_ = combo("questionBackground", "Фон питання", 18, 93);
    effect_ = combo("effect", "Ефект переходу", 18, 143);
    answersBackground_ = combo("answersBackground", "Фон вiдповідей", 163, 43);
    theme_ = combo("theme", "Фон діаграми", 163, 143);
    // textActivated is emitted only for a choice made by the user, not when fill changes the
    // index, so these handlers need no filling_ check.
    connect(screenBackground_, &QComboBox::textActivated, this,
            [this](const QString& t) { model_.values().screenBackground = fromQString(t); });
    connect(questionBackground_, &QComboBox::textActivated, this,
            [this](const QString& t) { model_.values().questionBackground = fromQString(t); });
    connect(answersBackground_, &QComboBox::textActivated, this,
            [this](const QString& t) { model_.values().answersBackground = fromQString(t); });
    connect(effect_, &QComboBox::textActivated, this,
            [this](const QString& t) { model_.values().effect = fromQString(t); });
    connect(theme_, &QComboBox::textActivated, this,
            [this](const QString& t) { model_.values().theme = fromQString(t); });

    // The colour choosers: eight swatches without text, the chooser painted in the chosen colour; each
    // has a style button beside it whose "Ж" means bold.
    auto chooser = [this, page](const char* name, const char* caption, int x, int y, bool question) {
        auto* box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, y, 106, 22);
        box->setIconSize(QSize(72, 12));
        page->addCaption(caption, 10, QPoint(x, y - 20));
        // The entry's position is used directly as an index into colourChooserEntries, so fill
        // must add the swatches in that same order and without extra items.
        connect(box, &QComboBox::activated, this, [this, box, question](int entry) {
            model_.chooseColour(question, entry);
            paintField(box, colourChooserEntries()[static_cast<std::size_t>(entry)].colour);
        });
        auto* style = new QPushButton(page);
        style->setObjectName(QString::fromLatin1(name) + QStringLiteral("Style"));
        style->setGeometry(x + 112, y + 2, 18, 18);
        style->setFont(mappedFont("Arial", 9, true));
        // The model flips the flag first, and the button's letter is then read back from the
        // model, so the two cannot drift apart.
        connect(style, &QPushButton::clicked, this, [this, style, question] {
            model_.toggleStyle(question);
            const bool bold = question ? model_.values().questionBold : model_.values().answersBold;
            style->setText(bold ? u8("Ж") : QString());
        });
        return std::pair{box, style};
    };
    std::tie(questionColour_, questionStyle_) = chooser("questionColour", "Колір питання", 18, 193, true);
    std::tie(answerColour_, answersStyle_) = chooser("answerColour", "Колір вiдповідей", 163, 93, false);

    lookOk_ = new QPushButton(QStringLiteral("OK"), page);
    lookOk_->setObjectName(QStringLiteral("lookOk"));
    lookOk_->setGeometry(178, 190, 100, 28);
    connect(lookOk_, &QPushButton::clicked, this, [this] { confirm(); });
}

void OptionsDialog::buildSettingsPage() {
    OptionsPageWidget* page = pages_[1];
    testSet_ = new QComboBox(page);
    testSet_->setObjectName(QStringLiteral("testSet"));
    testSet_->setGeometry(103, 23, 180, 22);
    page->addCaption("Набір тестів", 10, QPoint(103 - 85, 23 + 3));
    connect(testSet_, &QComboBox::textActivated, this,
            [this](const QString& t) { model_.values().testSet = fromQString(t); });

    resultsFile_ = new QComboBox(page);
    resultsFile_->setObjectName(QStringLiteral("resultsFile"));
    resultsFile_->setEditable(true);
    // Without NoInsert, pressing Enter in the box would add the typed text to the list of result
    // files.
    resultsFile_->setInsertPolicy(QComboBox::NoInsert);
    resultsFile_->setGeometry(28, 73, 180, 22);
    resultsFile_->lineEdit()->setMaxLength(static_cast<int>(kResultsFileNameMax));
    resultsFile_->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    resultsFile_->lineEdit()->installEventFilter(this);
    page->addCaption("Файл результатів", 10, QPoint(28 - 10, 73 - 18));
    // Whatever reaches the box (a paste included) keeps only what a file name may hold.
    connect(resultsFile_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Each byte passes through resultsFileKey, which may drop it or give another in its place;
        // a result of 8, the Backspace code, is no character of a name and is left out.
        std::string kept;
        for (unsigned char c : fromQString(text))
            if (const auto k = resultsFileKey(c); k && *k != 8 && kept.size() < kResultsFileNameMax)
                kept.push_back(static_cast<char>(*k));
        model_.setResultsFile(kept);
        // Writing the corrected text fires this same signal again, and the comparison ends the
        // repetition once the text equals its filtered form. The cursor is put back because
        // setEditText moves it, and it is limited to the new length in case characters were
        // dropped.
        if (toQString(kept) != text) {
            const int cursor = resultsFile_->lineEdit()->cursorPosition();
            resultsFile_->setEditText(toQString(kept));
            resultsFile_->lineEdit()->setCursorPosition(std::min(cursor, static_cast<int>(kept.size())));
        }
    });

    clear_ = new QPushButton(page);
    clear_->setObjectName(QStringLiteral("clearResults"));
    clear_->setGeometry(225, 73, 58, 22);
    clear_->setToolTip(u8("Очистка файлу"));
    clear_->setText(QString(QChar(0x2716)));
    page->addCaption("Очистити", 8, QPoint(225 - 12, 73 - 18));
    connect(clear_, &QPushButton::clicked, this, [this] {
        model_.clearResultsFile();
        // The name is copied before the refill, because clearing the box can fire editTextChanged,
        // whose handler writes to the model's file name whatever filling_ says.
        const std::string current = model_.values().resultsFile;
        filling_ = true;
        fillCombo(resultsFile_, model_.resultsFiles(), current);
        filling_ = false;
    });

    // The check box itself is a bare 16 by 16 square without text; its caption is painted on the
    // page 20 pixels to the right, so clicking the caption does not toggle it.
    auto check = [this, page](const char* name, const char* caption, int x, int y) {
        auto* box = new QCheckBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, y, 16, 16);
        page->addCaption(caption, 10, QPoint(x + 20, y - 1));
        return box;
    };
    server_ = check("server", "Сервер", 18, 113);
    keyboard_ = check("keyboard", "Клавіатура", 18, 143);
    sound_ = check("sound", "Звук", 18, 168);
    desktop_ = check("desktop", "Робочій стіл", 18, 193);
    fullScreen_ = check("fullScreen", "На весь екран", 153, 143);
    proportional_ = check("proportional", "Пропорційно", 153, 168);
    classFromList_ = check("classFromList", "За списком", 153, 193);
    // toggled also fires for setChecked, so changes made by showChecks are ignored here. After a
    // real toggle all the boxes are read again from the model, because one option may change the
    // state or availability of others.
    auto onToggle = [this](QCheckBox* box, auto apply) {
        connect(box, &QCheckBox::toggled, this, [this, apply](bool on) {
            if (filling_)
                return;
            apply(on);
            showChecks();
        });
    };
    onToggle(server_, [this](bool on) { model_.setSendToServer(on); });
    onToggle(keyboard_, [this](bool on) { model_.setKeyboard(on); });
    onToggle(sound_, [this](bool on) { model_.setSound(on); });
    onToggle(desktop_, [this](bool on) { model_.setDesktop(on); });
    onToggle(fullScreen_, [this](bool on) { model_.setFullScreen(on); });
    onToggle(proportional_, [this](bool on) { model_.setProportional(on); });
    onToggle(classFromList_, [this](bool on) { model_.setClassFromList(on); });

    // The four boxes stand 46 pixels apart, at x = 98, 144, 190 and 236. They have no change
    // handler: typed characters are caught in eventFilter and go to the model, which supplies the
    // text to show.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("address%1").arg(i + 1));
        box->setGeometry(98 + 46 * i, 110, 40, 22);
        box->setAlignment(Qt::AlignCenter);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->installEventFilter(this);
        address_[static_cast<std::size_t>(i)] = box;
    }

    pointerSpeed_ = new QSlider(Qt::Horizontal, page);
    pointerSpeed_->setObjectName(QStringLiteral("pointerSpeed"));
    pointerSpeed_->setRange(0, 3);
    pointerSpeed_->setPageStep(1);
    pointerSpeed_->setTickPosition(QSlider::TicksBelow);
    pointerSpeed_->setGeometry(33, 238, 82, 24);
    pointerSpeed_->setToolTip(u8("Швидкість вказівника"));
    page->addCaption("Додаткові параметри", 8, QPoint(33 - 10, 238 - 18));
    page->addCaption("-", 14, QPoint(33 - 11, 238 - 3));
    page->addCaption("+", 14, QPoint(33 + 93, 238 - 3));
    // valueChanged is emitted for setValue too, so the flag separates the user's move from the one
    // made in fill.
    connect(pointerSpeed_, &QSlider::valueChanged, this, [this](int v) {
        if (!filling_)
            model_.setPointerSpeed(v);
    });

    clockBackground_ = new QCheckBox(page);
    clockBackground_->setObjectName(QStringLiteral("clockBackground"));
    clockBackground_->setGeometry(153, 241, 16, 16);
    clockBackground_->setToolTip(u8("Фон годинника"));
    clockColour_ = new QCheckBox(page);
    clockColour_->setObjectName(QStringLiteral("clockColour"));
    clockColour_->setGeometry(173, 241, 16, 16);
    clockColour_->setToolTip(u8("Колір годинника"));
    onToggle(clockBackground_, [this](bool on) { model_.setClockBackground(on); });
    onToggle(clockColour_, [this](bool on) { model_.setClockColour(on); });

    settingsOk_ = new QPushButton(QStringLiteral("OK"), page);
    settingsOk_->setObjectName(QStringLiteral("settingsOk"));
    settingsOk_->setGeometry(203, 235, 80, 28);
    connect(settingsOk_, &QPushButton::clicked, this, [this] { confirm(); });
}

void OptionsDialog::buildListsPage() {
    OptionsPageWidget* page = pages_[2];
    auto combo = [page](const char* name, int x, int width) {
        auto* box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, 45, width, 22);
        return box;
    };
    classNumber_ = combo("classNumber", 63, 52);
    classLetter_ = combo("classLetter", 121, 46);
    subgroup_ = combo("subgroup", 173, 110);
    // The blank entry must stay first: showLists falls back to index 0 when the model's class is
    // not found.
    classNumber_->addItem(QStringLiteral(" "));
    for (const std::string& c : ClassListsPage::classChoices())
        classNumber_->addItem(toQString(c));
    for (const std::string& l : ClassListsPage::letterChoices())
        classLetter_->addItem(toQString(l));
    // A new class can change the letter, the subgroups, the names and the buttons, so the whole
    // page is read again from the model.
    connect(classNumber_, &QComboBox::textActivated, this, [this](const QString& t) {
        model_.lists().chooseClass(fromQString(t));
        showLists();
    });
    connect(classLetter_, &QComboBox::textActivated, this, [this](const QString& t) {
        model_.lists().chooseLetter(fromQString(t));
        showLists();
    });
    connect(subgroup_, &QComboBox::textActivated, this,
            [this](const QString& t) { model_.lists().chooseSubgroup(fromQString(t)); });

    memo_ = new QPlainTextEdit(page);
    memo_->setObjectName(QStringLiteral("names"));
    memo_->setGeometry(18, 78, 265, 150);
    memo_->setContextMenuPolicy(Qt::NoContextMenu);
    memo_->installEventFilter(this);
    page->addCaption("Клас", 10, QPoint(18 - 5, 78 - 30));
    // Only the two buttons are refreshed after an edit; the text is already in the box, and the
    // guard stops showLists from sending its own text back as an edit.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (filling_)
            return;
        model_.lists().editMemo(fromQString(memo_->toPlainText()));
        saveList_->setEnabled(model_.lists().saveEnabled());
        deleteList_->setEnabled(model_.lists().deleteEnabled());
    });

    saveList_ = new QPushButton(u8("Зберегти список"), page);
    saveList_->setObjectName(QStringLiteral("saveList"));
    saveList_->setGeometry(18, 236, 128, 28);
    deleteList_ = new QPushButton(u8("Вилучити список"), page);
    deleteList_->setObjectName(QStringLiteral("deleteList"));
    deleteList_->setGeometry(155, 236, 128, 28);
    // Both buttons share one handler, told apart by `save`. The page and the option boxes are read
    // again after a failure as well, so they show what the model really holds.
    auto listButton = [this](QPushButton* button, bool save) {
        connect(button, &QPushButton::clicked, this, [this, save] {
            std::string error;
            const bool done = save ? model_.lists().saveList(&error) : model_.lists().deleteList(&error);
            if (!done)
                QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
            showLists();
            showChecks();
        });
    };
    listButton(saveList_, true);
    listButton(deleteList_, false);
}

// The model is opened first because fill, recolour and the page choice all read from it.
// selectPage comes last: it shows the right page, sets the default button and starts the title's
// animation.
void OptionsDialog::openOptions(const DesignSettings& design, OptionsScreen screen, QPoint at) {
    saved_ = design;
    model_.open(design, readOptionsFolderChoices(programFolder_), screen);
    fill();
    recolour();
    move(at);
    setModal(true);
    show();
    raise();
    activateWindow();
    selectPage(model_.page());
}

void OptionsDialog::fill() {
    filling_ = true;
    const DesignSettings& v = model_.values();
    fillCombo(screenBackground_, model_.screenBackgrounds(), v.screenBackground);
    fillCombo(questionBackground_, model_.questionBackgrounds(), v.questionBackground);
    fillCombo(answersBackground_, model_.questionBackgrounds(), v.answersBackground);
    fillCombo(theme_, OptionsModel::themes(), v.theme);
    fillCombo(effect_, OptionsModel::effects(), v.effect);
    fillCombo(testSet_, model_.testSets(), v.testSet);
    fillCombo(resultsFile_, model_.resultsFiles(), v.resultsFile);
    // The first item added to an empty drop-down becomes current, so the index is put back to -1
    // after the swatches are in. The chosen colour is shown by painting the chooser itself, below.
    for (QComboBox* chooser : {questionColour_, answerColour_}) {
        chooser->clear();
        for (const ColourChooserEntry& e : colourChooserEntries()) {
            QPixmap swatch(chooser->iconSize());
            swatch.fill(qcolor(e.colour));
            chooser->addItem(QIcon(swatch), QString());
        }
        chooser->setCurrentIndex(-1);
    }
    paintField(questionColour_, textColour(v.questionColour));
    paintField(answerColour_, textColour(v.answerColour));
    questionStyle_->setText(v.questionBold ? u8("Ж") : QString());
    answersStyle_->setText(v.answersBold ? u8("Ж") : QString());
    pointerSpeed_->setValue(v.pointerSpeed);
    for (int i = 0; i < 4; ++i)
        address_[static_cast<std::size_t>(i)]->setText(toQString(v.serverAddress[i]));
    // filling_ is a plain flag, not a counter: showChecks and showLists each raise it and lower it
    // again, so they are called only after this filling is finished.
    filling_ = false;
    showChecks();
    showLists();
}

// Brings the option boxes and both OK buttons into line with the model. It is called after
// anything that may alter an option, and it leaves filling_ false, so a caller that still needs
// the flag must raise it again.
void OptionsDialog::showChecks() {
    filling_ = true;
    const DesignSettings& v = model_.values();
    server_->setChecked(v.sendToServer);
    keyboard_->setChecked(v.keyboard);
    sound_->setChecked(v.sound);
    classFromList_->setChecked(model_.classFromList());
    showCheck(desktop_, model_.desktop());
    showCheck(fullScreen_, model_.fullScreen());
    showCheck(proportional_, model_.proportional());
    showCheck(clockBackground_, model_.clockBackground());
    showCheck(clockColour_, model_.clockColour());
    lookOk_->setEnabled(model_.okEnabled(OptionsPage::Look));
    settingsOk_->setEnabled(model_.okEnabled(OptionsPage::Settings));
    filling_ = false;
}

void OptionsDialog::showLists() {
    filling_ = true;
    const ClassListsPage& lists = model_.lists();
    // findText gives -1 for a missing text, which std::max turns into 0, the first entry. The
    // subgroup below has no such fallback and then shows nothing.
    const int classAt = classNumber_->findText(toQString(lists.classText()));
    classNumber_->setCurrentIndex(std::max(classAt, 0));
    const int letterAt = classLetter_->findText(toQString(lists.letter()));
    classLetter_->setCurrentIndex(std::max(letterAt, 0));
    // The subgroup choices are rebuilt on each call, as they come from the current state of the
    // lists page.
    subgroup_->clear();
    for (const std::string& s : lists.subgroupChoices())
        subgroup_->addItem(toQString(s));
    subgroup_->setCurrentIndex(subgroup_->findText(toQString(lists.subgroup())));
    // The text is replaced only when it differs, since setPlainText moves the cursor to the start
    // and clears the undo history.
    const QString memo = toQString(lists.memo());
    if (memo_->toPlainText() != memo)
        memo_->setPlainText(memo);
    saveList_->setEnabled(lists.saveEnabled());
    deleteList_->setEnabled(lists.deleteEnabled());
    filling_ = false;
}

// Used both for a clicked tab and for opening the dialog, so it sets the tab index itself. The
// model is told first, then exactly one page is made visible.
void OptionsDialog::selectPage(OptionsPage page) {
    model_.selectPage(page);
    const int index = static_cast<int>(page);
    for (int i = 0; i < 3; ++i)
        pages_[static_cast<std::size_t>(i)]->setVisible(i == index);
    // Each of these pages has its own OK button, and Enter must reach the one on the visible page;
    // on the lists page neither is the default.
    lookOk_->setDefault(page == OptionsPage::Look);
    settingsOk_->setDefault(page == OptionsPage::Settings);
    filling_ = true;
    tabs_->setCurrentIndex(index);
    filling_ = false;
    // The frames and the counter are reset before the timer starts, so a change of page in
    // mid-animation begins the new caption from its first frame.
    captionFrames_ = optionsCaptionFrames(optionsPageCaption(page));
    captionTick_ = 0;
    scheduler_.start(kCaptionTimer, kOptionsCaptionIntervalMs, false, [this] { captionTick(); });
}

// The first check covers an empty list of frames, which must not be indexed. With three frames,
// ticks show 0, 1 and 2, and the timer stops in the third tick, without waiting for a fourth.
void OptionsDialog::captionTick() {
    if (captionTick_ >= static_cast<int>(captionFrames_.size())) {
        scheduler_.stop(kCaptionTimer);
        return;
    }
    setWindowTitle(toQString(captionFrames_[static_cast<std::size_t>(captionTick_)]));
    if (++captionTick_ >= static_cast<int>(captionFrames_.size()))
        scheduler_.stop(kCaptionTimer);
}

// Applies the colours of the model's current theme, in force after opening or confirming; picking
// a theme in the drop-down does not call this. The tab strip needs a style sheet because selected
// and other tabs have different backgrounds.
void OptionsDialog::recolour() {
    const OptionsColours& c = optionsColours(model_.themeNumber());
    QPalette p = palette();
    p.setColor(QPalette::Window, qcolor(c.dialog));
    setPalette(p);
    setAutoFillBackground(true);
    auto rgb = [](Rgb x) { return QStringLiteral("rgb(%1,%2,%3)").arg(x.r).arg(x.g).arg(x.b); };
    tabs_->setAutoFillBackground(true);
    QPalette tp = tabs_->palette();
    tp.setColor(QPalette::Window, qcolor(c.tabStrip));
    tabs_->setPalette(tp);
    tabs_->setStyleSheet(QStringLiteral("QTabBar { background: %1; }"
                                        "QTabBar::tab { background: %2; padding: 2px 8px; }"
                                        "QTabBar::tab:selected { background: %3; }")
                             .arg(rgb(c.tabStrip), rgb(c.otherTabs), rgb(c.selectedTab)));
    // The two colour choosers are left out on purpose of this list: their background shows the
    // chosen text colour, which a theme colour would cover.
    for (QWidget* field :
         std::initializer_list<QWidget*>{screenBackground_, theme_, questionBackground_, answersBackground_,
                                         effect_, testSet_, classNumber_, classLetter_, subgroup_})
        paintField(field, c.dropDowns);
    paintField(memo_, c.memo);
    paintPages();
}

void OptionsDialog::paintPages() {
    // The picture is made for the exact size of each page, so the geometry from build must already
    // be set.
    for (OptionsPageWidget* page : pages_)
        page->setBackground(
            optionsPageBackground(model_.themeNumber(), page->width(), page->height(), random_));
}

// A move while the dialog is hidden, such as the one in openOptions before show, does not redraw
// the pages; recolour has already painted them.
void OptionsDialog::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (isVisible())
        paintPages();
}

// Saving comes before anything else takes effect, so a failed write leaves saved_, the colours and
// the callbacks untouched. On success onConfirmed runs before onClosed, and the dialog is accepted
// last.
void OptionsDialog::confirm() {
    const OptionsConfirmation c = model_.confirm();
    std::string error;
    if (!saveDesign(programFolder_, c.design, &error)) {
        // Nothing is lost: the dialog stays open with the teacher's choices.
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return;
    }
    // This must precede closeOptions, which gives saved_ to the model; otherwise the model would
    // be closed with the design from before the confirmation.
    saved_ = c.design;
    layouts_.activateLayout(KeyboardLayout::Ukrainian);
    showLists();
    showChecks();
    recolour();
    if (onConfirmed)
        onConfirmed(c);
    closeOptions();
    QDialog::accept();
}

// Escape and the window's close button arrive here through QDialog. saved_ has not been changed
// since opening, so the model is closed with the design it was opened with.
void OptionsDialog::reject() {
    closeOptions();
    QDialog::reject();
}

// The common end of confirming and cancelling. The widgets are refreshed after model_.close, so
// they show the state it leaves, and the Ukrainian layout returns in case a click in the results
// file box had switched to English.
void OptionsDialog::closeOptions() {
    scheduler_.stop(kCaptionTimer);
    model_.close(saved_);
    showLists();
    showChecks();
    layouts_.activateLayout(KeyboardLayout::Ukrainian);
    if (onClosed)
        onClosed();
}

// Sees the events of the address boxes, the results file's line and the names box before they do.
// Returning true swallows an event, and false lets the widget handle it as usual.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool keyPress = event->type() == QEvent::KeyPress;
    auto* key = keyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    for (int i = 0; i < 4; ++i) {
        if (watched != address_[static_cast<std::size_t>(i)] || !keyPress)
            continue;
        const auto code = keyCode(*key);
        if (!code || *code == 13)
            return false; // Tab, the arrows and Enter do what they do in any box
        // The model decides both the new text and which box gets the focus, Backspace included.
        // The key is then swallowed, or the box would insert the character a second time. r.focus
        // is used as an index and must be from 0 to 3.
        const AddressKeyResult r = model_.addressKey(i, *code);
        address_[static_cast<std::size_t>(i)]->setText(toQString(model_.values().serverAddress[i]));
        if (r.focus != i)
            address_[static_cast<std::size_t>(r.focus)]->setFocus();
        return true;
    }
    if (resultsFile_ && watched == resultsFile_->lineEdit()) {
        // The click itself is not swallowed, so it still places the cursor.
        if (event->type() == QEvent::MouseButtonPress)
            layouts_.activateLayout(KeyboardLayout::English);
        if (keyPress) {
            // The event's accepted flag carries the answer: an accepted key has been dealt with
            // and is kept from the box, an ignored one goes on to it.
            chooseResultsFileKey(key);
            return key->isAccepted();
        }
        return false;
    }
    if (watched == memo_ && keyPress) {
        const auto code = keyCode(*key);
        if (!code)
            return false;
        // memoKey says whether the character may be typed, so its answer is inverted: true lets
        // the key through to the box, false swallows it.
        return !model_.memoKey(*code);
    }
    return QDialog::eventFilter(watched, event);
}

// A key typed into "Файл результатів" goes through the program's layout and the box's filter; keys that
// type nothing (the arrows, Home, End) and Backspace are left to the box.
void OptionsDialog::chooseResultsFileKey(QKeyEvent* key) {
    // A key event starts out accepted, so it is marked ignored first; the paths that do not call
    // accept then leave the key to the box.
    key->ignore();
    std::optional<unsigned char> code;
    // Combinations with Ctrl are not treated as typing, so copy and paste still work; pasted text
    // is filtered by the editTextChanged handler. typedCode, when set, takes the place of the
    // plain keyCode conversion.
    if (key->key() != Qt::Key_Backspace && !key->text().isEmpty() &&
        !(key->modifiers() & Qt::ControlModifier))
        code = typedCode ? typedCode(*key) : keyCode(*key);
    if (!code) {
        if (!key->text().isEmpty() && key->key() != Qt::Key_Backspace && key->text().at(0).isPrint())
            key->accept(); // a character without a byte of its own is dropped
        return;
    }
    key->accept();
    const auto typed = resultsFileKey(*code);
    QLineEdit* line = resultsFile_->lineEdit();
    // The key is already accepted at this point, so a forbidden character or one beyond the
    // maximum length simply disappears.
    if (!typed || *typed == 8 || line->text().size() >= static_cast<int>(kResultsFileNameMax))
        return;
    // The inserted byte may differ from the typed one, as it is the result of resultsFileKey.
    // insert changes the text, which fires editTextChanged, and that handler stores the name in
    // the model.
    line->insert(toQString(std::string(1, static_cast<char>(*typed))));
}

} // namespace zv
