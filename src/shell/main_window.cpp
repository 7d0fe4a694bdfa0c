#include "shell/main_window.h"

#include "design/decorate_picture.h"
#include "design/picture_library.h"
#include "design/strip_decoration.h"
#include "platform/cp1251.h"
#include "platform/desktop_picture.h"
#include "platform/font_map.h"
#include "platform/memory_release.h"
#include "platform/qt_text.h"
#include "platform/scheduler.h"
#include "shell/about_window.h"
#include "shell/drop_down_background.h"
#include "shell/drop_down_window.h"
#include "shell/image_panel.h"
#include "shell/menu_title_label.h"
#include "shell/shell_timers.h"
#include "shell/window_title_screen.h"
#include "show/backdrop_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <algorithm>

namespace zv {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kGray(128, 128, 128);
const QColor kMaroon(128, 0, 0);

// Steps the announcement's transition when no set-up timer does.
const char* const kAnnouncementTimer = "announcement";

// The backdrop window is made a moment after the main window's first frame.
const char* const kBackdropTimer = "backdropWindow";
constexpr int kBackdropDelayMs = 1;

// The strips are decorated a part at a tick after the first frame (DecorateJob), so that no tick waits
// for the whole decoration.
const char* const kStripsTimer = "decoratedStrips";
constexpr int kStripPartMs = 1;
constexpr std::chrono::microseconds kStripTickBudget{3000}; // how much of a tick the parts may take

// The timer that collects the desktop picture after the window has appeared.
const char* const kDesktopPictureTimer = "desktopPicture";
constexpr int kDesktopPictureDelayMs = 500;

// The titles' places in the unscaled window; a scaled window chains them by the scaled gaps instead.
constexpr int kTitleLefts[kMenuTitleCount] = {7, 60, 165, 270, 400, 464};

QString utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QFont dropDownFont(int size) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(size > 0 ? size : 1);
    font.setBold(true);
    return font;
}

LabelMetrics qtMetrics() {
    return {[](std::string_view text, int size) {
                return QFontMetrics(dropDownFont(size))
                    .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            },
            [](int size) { return QFontMetrics(dropDownFont(size)).height(); }};
}

} // namespace

MainWindow::MainWindow(ShellState& state, Scheduler& scheduler, Random& random, std::function<void()> quit,
                       QWidget* parent)
    : QWidget(parent), state_(state), scheduler_(scheduler), random_(random), quit_(std::move(quit)) {
    setWindowTitle(QStringLiteral("ZEVIRUD"));
    setObjectName(QStringLiteral("mainWindow"));
    setMouseTracking(true);

    for (int i = 0; i < kMenuTitleCount; ++i) {
        auto* label = new MenuTitleLabel(static_cast<MenuTitle>(i), this);
        label->setText(utf8(menuTitleCaption(static_cast<MenuTitle>(i))));
        label->onPointerOver = [this](MenuTitle t) { shell_->titlePointerOver(t); };
        label->onClick = [this](MenuTitle t) { shell_->titleClick(t); };
        titles_[static_cast<std::size_t>(i)] = label;
    }
    setLabel_ = new QLabel(this);
    setLabel_->setObjectName(QStringLiteral("testSet"));
    hint_ = new QLabel(QString::fromUtf8("Натисніть -->"), this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->hide();
    for (int i = 0; i < 7; ++i) {
        auto* number = new QLabel(QString::number(i + 1), this);
        number->setObjectName(QStringLiteral("rowNumber"));
        number->hide();
        rowNumbers_[static_cast<std::size_t>(i)] = number;
    }

    auto panel = [this](const char* name) {
        auto* p = new ImagePanel(this);
        p->setObjectName(QString::fromLatin1(name));
        p->lower();
        return p;
    };
    topStrip_ = panel("topStrip");
    bottomStrip_ = panel("bottomStrip");
    answerArea_ = panel("answerArea");
    titleImage_ = panel("titleImage");
    pupilStrip_ = panel("pupilStrip");
    clock_ = panel("clock");
    diagram_ = panel("flowerDiagram");
    questionBox_ = panel("questionBox");
    ok_ = panel("okButton");
    skip_ = panel("skipButton");
    questionBox_->paintPart = [this](QPainter& painter, const QRect& area) {
        if (!transition_.active())
            return false;
        transition_.paint(painter, area, questionBox_->image());
        return true;
    };
    titleImage_->onPointerMove = [this](QPoint p) { shell_->exitPointerMove(p.x(), p.y()); };
    titleImage_->onPress = [this](QPoint p) { shell_->exitChoice(p.x(), p.y()); };

    dropDown_ = new DropDownWindow(this);
    dropDown_->onPointerOver = [this](int n) { shell_->itemPointerOver(n); };
    dropDown_->onClick = [this](int n) { shell_->itemClick(n); };
    dropDown_->onClosed = [this] { shell_->dropDownClosed(); };
    about_ = new AboutWindow(scheduler_, this);
    titleScreen_ = std::make_unique<WindowTitleScreen>(*this);
}

MainWindow::~MainWindow() {
    scheduler_.stop(kDesktopPictureTimer);
    scheduler_.stop(kBackdropTimer);
    scheduler_.stop(kAnnouncementTimer);
    scheduler_.stop(kStripsTimer);
}

void MainWindow::makeBackdrop() {
    scheduler_.stop(kBackdropTimer);
    if (backdrop_)
        return;
    backdrop_ = std::make_unique<BackdropWindow>([this] { return desktopSnapshot(false); });
    BackdropSetting setting;
    setting.screenWidth = state_.screenWidth;
    setting.screenHeight = state_.screenHeight;
    setting.proportional = state_.design.proportional;
    setting.mainWindow = windowGeometry();
    setting.frameColour = state_.frameColour;
    setting.cp1251UserLine = state_.userLine;
    setting.desktopLock = state_.desktopLock;
    setting.desktopLockColour = state_.desktopLockColour;
    backdrop_->create(setting);
    // The main window stays in front.
    raise();
}

void MainWindow::showDecoratedStrips() {
    scheduler_.stop(kStripsTimer);
    stripJob_.reset();
    decorateStrips(design_, state_.layout, state_.userLine, random_);
    putDecoratedStrips();
}

void MainWindow::decorateStripsInParts() {
    scheduler_.stop(kStripsTimer);
    stripJob_ = std::make_unique<StripDecorationJob>(design_, state_.layout, state_.userLine, random_);
    scheduler_.start(kStripsTimer, kStripPartMs, false, [this] {
        if (!stripJob_ || !stepWithin(*stripJob_, kStripTickBudget))
            return;
        scheduler_.stop(kStripsTimer);
        stripJob_->finish(design_);
        stripJob_.reset();
        putDecoratedStrips();
        // The decoration's threefold pictures were the largest of the start-up's temporaries.
        releaseFreedMemory();
    });
}

void MainWindow::putDecoratedStrips() {
    if (!design_.topStripDecorated.isNull())
        topStrip_->setImage(design_.topStripDecorated);
    if (!design_.bottomStripDecorated.isNull())
        bottomStrip_->setImage(design_.bottomStripDecorated);
}

void MainWindow::showAnnouncementPicture(const QImage& picture) {
    startQuestionTransition(picture);
    // At start-up the shell's set-up timer runs this transition; a design applied later (the options
    // dialog, which the set-up timer would hold) runs it on a timer of its own, until it has ended or
    // another transition has replaced it.
    if (scheduler_.isActive(kSessionSetUpTimer))
        return;
    const int started = transitionStarts_;
    scheduler_.start(kAnnouncementTimer, 1, false, [this, started] {
        if (started != transitionStarts_ || questionTransitionStep())
            scheduler_.stop(kAnnouncementTimer);
    });
}

LabelMetrics MainWindow::labelMetrics() const {
    return qtMetrics();
}

void MainWindow::showProgram() {
    if (coversScreen_ && state_.layout.window.width == state_.screenWidth &&
        state_.layout.window.height == state_.screenHeight)
        showFullScreen();
    else
        show();
    raise();
    activateWindow();
    scheduler_.start(kBackdropTimer, kBackdropDelayMs, true, [this] {
        makeBackdrop();
        decorateStripsInParts();
    });
    // The desktop picture is collected a moment after the first frame, which need not wait for it.
    if (desktop_)
        scheduler_.start(kDesktopPictureTimer, kDesktopPictureDelayMs, true,
                         [this] { desktopSnapshot(false); });
}

QString MainWindow::currentSetCaption() const {
    return setLabel_->text();
}

PixelRect MainWindow::windowGeometry() const {
    const QRect g = geometry();
    return {g.left(), g.top(), g.width(), g.height()};
}

int MainWindow::titleLeft(MenuTitle title) const {
    return titleLabel(title)->x();
}

void MainWindow::takeDesktopSnapshot() {
    desktop_ = std::make_unique<DesktopPicture>();
}

const QImage& MainWindow::desktopSnapshot(bool background) {
    if (desktopSnapshot_.isNull()) {
        // The design's "Прозорий" background stretches the desktop over the window as an 800 × 600
        // picture. Without it the picture is kept smaller: the exit confirmation shows it small, and a
        // later change to "Прозорий" shows it softer rather than not at all.
        const QSize size = background ? QSize(800, 600) : QSize(400, 300);
        if (desktop_)
            desktopSnapshot_ = desktop_->picture(size);
        desktop_.reset();
        if (desktopSnapshot_.isNull()) {
            // Where the desktop cannot be copied (Wayland, no screen) a plain desktop stands in.
            desktopSnapshot_ = QImage(size, QImage::Format_RGB32);
            desktopSnapshot_.fill(QColor(58, 110, 165));
        }
    }
    return desktopSnapshot_;
}

std::vector<std::string> MainWindow::fontNames() const {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families())
        names.push_back(family.toStdString());
    return names;
}

void MainWindow::placeWindow(const ScreenLayout& layout) {
    coversScreen_ = layout.coversScreen;
    if (coversScreen_) {
        // The window stands above the desktop's panels for the whole run.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }
    setFixedSize(layout.window.width, layout.window.height);
    move(layout.window.left, layout.window.top);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qcolor(state_.windowColour));
    setPalette(palette);
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto put = [](QWidget* w, const PixelRect& r) { w->setGeometry(r.left, r.top, r.width, r.height); };
    put(topStrip_, layout.topStrip);
    put(bottomStrip_, layout.bottomStrip);
    put(answerArea_, layout.answerArea);
    put(titleImage_, layout.titleImage);
    put(pupilStrip_, layout.pupilStrip);
    put(clock_, layout.clock);
    put(diagram_, layout.flowerDiagram);
    put(questionBox_, layout.questionBox);
    put(ok_, layout.okButton);
    put(skip_, layout.skipButton);
    topStrip_->lower();
    for (auto* t : titles_) {
        t->setFont(titleFont());
        t->raise();
    }
    setLabel_->move(layout.testSetName.left, layout.testSetName.top);
    setLabel_->raise();
    // The prompt reaches over the diagram panel's left edge, its arrow ending at the blinking mode icon:
    // the window's small default font, in the menu's navy.
    QFont hintFont(QStringLiteral("MS Sans Serif"));
    hintFont.setPointSize(std::max(1, layout.scale.uniform(8)));
    hint_->setFont(hintFont);
    QPalette hintPalette = hint_->palette();
    hintPalette.setColor(QPalette::WindowText, kNavy);
    hint_->setPalette(hintPalette);
    hint_->move(layout.hintLabel.left, layout.hintLabel.top);
    hint_->raise();
    QFont numberFont(installedFamily("Comic Sans MS"));
    numberFont.setPointSize(std::max(1, layout.answerNumberFont));
    numberFont.setBold(true);
    for (QLabel* number : rowNumbers_) {
        number->setFont(numberFont);
        QPalette palette = number->palette();
        palette.setColor(QPalette::WindowText, QColor(224, 224, 224));
        number->setPalette(palette);
        number->move(layout.answerNumberLeft, number->y());
        number->raise();
    }
    hiddenLabelsSized_ = false;
    layOutTitles(shell_ ? shell_->strip() : MenuStrip());
}

void MainWindow::sizeHiddenLabels() const {
    if (hiddenLabelsSized_)
        return;
    hiddenLabelsSized_ = true;
    hint_->adjustSize();
    for (QLabel* number : rowNumbers_)
        number->adjustSize();
}

QList<QFont> MainWindow::fontsAskedByName() {
    return {QFont(QStringLiteral("MS Sans Serif")), QGuiApplication::font()};
}

QFont MainWindow::titleFont() const {
    QFont font(installedFamily("Arial"));
    font.setPointSize(state_.layout.menuFont > 0 ? state_.layout.menuFont : 12);
    font.setBold(true);
    return font;
}

void MainWindow::layOutTitles(const MenuStrip& strip) {
    const ScreenLayout& l = state_.layout;
    const bool scaled = l.scale.scaled();
    int next = l.firstMenuItem.left; // where the previous title's gap ends
    for (int i = 0; i < kMenuTitleCount; ++i) {
        const MenuTitle title = static_cast<MenuTitle>(i);
        MenuTitleLabel* t = titles_[static_cast<std::size_t>(i)];
        t->setText(utf8(strip.caption(title)));
        t->adjustSize();
        // "Оформлення" keeps its gap to "Результат", whose caption may carry a count; the titles after it
        // keep their places unless that would make them overlap.
        int left = next;
        if (!scaled && title != MenuTitle::Design)
            left = std::max(kTitleLefts[i], next);
        if (!scaled && title <= MenuTitle::Results)
            left = kTitleLefts[i];
        t->move(left, l.firstMenuItem.top);
        const int gap = title == MenuTitle::Exit ? l.menuGapLast : l.menuGap;
        next = t->geometry().right() + 1 + gap;
    }
}

const DesignPictures& MainWindow::designPictures() {
    if (!design_.complete) {
        // The rest of a design does not draw on the desktop.
        const DesignSources sources{state_.programFolder, &pictureList(), QImage()};
        zv::completeDesign(design_, sources, random_);
    }
    return design_;
}

void MainWindow::applyDesign(const DesignSettings& design, const ScreenLayout& layout) {
    const bool transparent = design.screenBackground == backgroundTransparent();
    QImage desktop = transparent ? desktopSnapshot(true) : QImage();
    if (!desktop.isNull() && desktop.width() < 800) // kept small before "Прозорий" was chosen
        desktop = desktop.scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    DesignSources sources{state_.programFolder, &pictureList(), desktop};
    design_ = zv::applyDesign(design, layout, sources, random_, DesignExtent::StartScreen);
    auto piece = [](ImagePanel* p, const QImage& image) { p->setImage(image); };
    piece(topStrip_, design_.topStrip);
    piece(bottomStrip_, design_.bottomStrip);
    bottomStrip_->setVisible(design_.bottomStripShown);
    piece(answerArea_, design_.answerArea);
    piece(titleImage_, design_.titleImage);
    piece(pupilStrip_, design_.pupilStrip);
    piece(clock_, design_.clock);
    piece(diagram_, design_.flowerDiagram);
    piece(questionBox_,
          design_.questionBackground.isNull() ? design_.questionBox : design_.questionBackground);
    // A transition of the old design ends with it; the next one slides away what the box shows now.
    transition_.stop();
    keptQuestion_ = QImage();
    piece(ok_, design_.okInactive);
    piece(skip_, design_.skipButton);
    // After the first frame the strips are decorated with the design; at start, just after it.
    if (backdrop_)
        showDecoratedStrips();
    // A design applied after start-up gets its own idle title picture and announcement.
    if (state_.titleStep != 0) {
        titleScreen_->rebuildIdlePicture();
        titleImage_->setImage(idleTitlePicture());
        showAnnouncementPicture(titleScreen_->buildAnnouncement());
    }
    update();
}

FrameColours MainWindow::questionFrameColours() const {
    FrameColours colours;
    const DesignSettings& d = design_.settings;
    // "Звичайний" shows the window's own colour round the frame; every other background the key colour,
    // which lets the screen's picture through.
    if (d.screenBackground == utf8ToCp1251("Звичайний"))
        colours.key = qRgb(state_.windowColour.r, state_.windowColour.g, state_.windowColour.b);
    colours.pen = qRgb(state_.frameColour.r, state_.frameColour.g, state_.frameColour.b);
    // The effects that copy the new picture straight onto a transparent question box draw no outline.
    const TransitionEffect effect = transitionEffectOf(d.effect);
    if ((effect == TransitionEffect::Dissolve || effect == TransitionEffect::Grow ||
         effect == TransitionEffect::Blinds) &&
        d.questionBackground == backgroundTransparent())
        colours.pen = qRgb(255, 255, 255);
    return colours;
}

void MainWindow::beginQuestionTransition(TransitionEffect effect, const QImage& content, bool transparent) {
    const PixelRect& box = state_.layout.questionBox;
    TransitionSetUp setUp;
    setUp.effect = effect;
    setUp.background = design_.questionBackground.isNull() ? design_.questionBox : design_.questionBackground;
    setUp.content = content;
    setUp.contentTransparent = transparent;
    setUp.kept = keptQuestion_;
    setUp.frame = questionFrameColours();
    setUp.sx = state_.scale.sx;
    setUp.sy = state_.scale.sy;
    QImage& canvas = questionBox_->canvas(QSize(box.width, box.height));
    // A transition replaced while it runs starts from the box as it shows.
    transition_.completePicture(canvas);
    transition_.start(setUp, canvas, random_);
    ++transitionStarts_;
    keptQuestion_ = transition_.kept();
}

void MainWindow::startQuestionTransition(const QImage& content, bool transparent) {
    beginQuestionTransition(transitionEffectOf(design_.settings.effect), content, transparent);
}

bool MainWindow::questionTransitionStep() {
    if (!transition_.active())
        return true;
    const PixelRect& box = state_.layout.questionBox;
    QRect changed;
    // The sliding old picture is painted straight from the transition's pieces (questionBox_->paintPart).
    const bool ended = transition_.step(questionBox_->canvas(QSize(box.width, box.height)), &changed,
                                        StepDrawing::Underneath);
    if (!changed.isEmpty())
        questionBox_->update(changed);
    if (ended)
        transition_.release();
    return ended;
}

void MainWindow::showQuestionContent(const QImage& content, bool transparent) {
    beginQuestionTransition(TransitionEffect::None, content, transparent);
    while (!questionTransitionStep()) {
    }
}

void MainWindow::showMenuStrip(const MenuStrip& strip) {
    for (int i = 0; i < kMenuTitleCount; ++i) {
        const MenuTitle t = static_cast<MenuTitle>(i);
        MenuTitleLabel* label = titleLabel(t);
        QPalette palette = label->palette();
        const MenuTitleState s = strip.state(t);
        palette.setColor(QPalette::WindowText, s == MenuTitleState::Disabled      ? kGray
                                               : s == MenuTitleState::Highlighted ? kBlue
                                                                                  : kNavy);
        palette.setColor(QPalette::Window, QColor(255, 255, 0));
        label->setPalette(palette);
        label->setAutoFillBackground(strip.pressed(t));
        label->setProperty("titleState", static_cast<int>(s));
        label->update();
    }
    layOutTitles(strip);
}

void MainWindow::showTestSetTitle(const std::string& caption, int fontSize) {
    QFont font(installedFamily("Courier New"));
    font.setPointSize(fontSize > 0 ? fontSize : 1);
    font.setBold(true);
    setLabel_->setFont(font);
    QPalette palette = setLabel_->palette();
    palette.setColor(QPalette::WindowText, kMaroon);
    setLabel_->setPalette(palette);
    setLabel_->setText(fileNameToQString(caption));
    setLabel_->adjustSize();
}

void MainWindow::showDropDown(const DropDownMenu& menu) {
    const PixelRect g = menu.geometry();
    const QImage background =
        dropDownBackground(state_.design.theme, g.width, g.height, state_.frameColour, random_);
    dropDown_->present(menu, background);
}

void MainWindow::hideDropDown() {
    dropDown_->dismiss();
}

void MainWindow::showAbout() {
    const ScreenScale& s = state_.scale;
    const QRect g = geometry();
    const QPoint at(s.x(45) + g.left() + state_.layout.answerArea.width / 2 - AboutWindow::kWidth / 2,
                    g.top() + s.y(200));
    about_->present(at, colourTheme(state_.design.theme).control,
                    namedPiece(pictureList(), Piece::RolledTile));
}

void MainWindow::showExitConfirmation() {
    ExitPictureSources sources;
    sources.idlePanel = design_.titleImage;
    sources.window = grab().toImage();
    sources.desktop = desktopSnapshot(false);
    const ScreenScale& s = state_.scale;
    const QImage emblem = namedPiece(pictureList(), Piece::Emblem);
    if (!emblem.isNull())
        sources.element = emblem.scaled(s.x(emblem.width()) / 3, s.y(emblem.height()) / 3);
    sources.panelRect = state_.layout.titleImage;
    sources.panelColour = colourTheme(state_.design.theme).control;
    // The window as it was is also left on the clipboard.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(sources.window);
    exitPictures_ = buildExitPictures(sources, s);
    titleImage_->setImage(exitPictures_.panel);
}

void MainWindow::showExitLabel(ExitButton button, bool shown) {
    const bool leave = button == ExitButton::Leave;
    const QPoint at = leave ? exitPictures_.leaveAt : exitPictures_.stayAt;
    if (shown)
        titleImage_->drawAt(at, leave ? exitPictures_.tak : exitPictures_.hi);
    else
        titleImage_->drawAt(at, leave ? exitPictures_.keptLeave : exitPictures_.keptStay);
}

void MainWindow::showIdlePanel() {
    exitPictures_ = ExitPictures{};
    titleImage_->setImage(idleTitlePicture());
}

void MainWindow::setTestTitlePicture(const QImage& picture) {
    testTitle_ = picture;
    titleImage_->setImage(idleTitlePicture());
}

const QImage& MainWindow::idleTitlePicture() const {
    if (!testTitle_.isNull())
        return testTitle_;
    const QImage& idle = titleScreen_->idlePicture();
    return idle.isNull() ? design_.titleImage : idle;
}

void MainWindow::quit() {
    if (quit_) {
        quit_();
        return;
    }
    close();
    QCoreApplication::quit();
}

void MainWindow::showMessage(const std::string& cp1251Text) {
    QMessageBox::information(this, windowTitle(), toQString(cp1251Text));
}

void MainWindow::paintEvent(QPaintEvent* event) {
    // The window paints its own colour only where the background picture does not reach (it is opaque
    // to Qt, which would otherwise fill the whole screen before the picture covers it), and of both only
    // what the paint asks for.
    QPainter p(this);
    const QImage& background = design_.screenBackground;
    const QRect covered = background.isNull() ? QRect() : background.rect();
    for (const QRect& r : event->region().subtracted(QRegion(covered)))
        p.fillRect(r, palette().window());
    if (const QRect part = event->rect() & covered; !part.isEmpty())
        p.drawImage(part.topLeft(), background, part);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The system's close keys do not end the program: only "Вихід" does.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    if (onKey && onKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (shell_ && shell_->quitting())
        event->accept();
    else
        event->ignore();
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (shell_)
        shell_->windowClick();
    QWidget::mousePressEvent(event);
}

} // namespace zv
