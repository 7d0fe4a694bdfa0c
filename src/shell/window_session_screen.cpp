/*
 * Carries a test session onto the main window: texts into the question box, answer windows into
 * the answer area, progress into the diagram and clock. `prepare` makes the drawing objects for
 * the present theme and has to run before the methods that use them directly. A text is rendered
 * first and held back until it is shown at once or through a transition. Changes to the answer
 * area and the diagram are collected and painted together at the end of the event loop's turn. The
 * last text and answer windows are remembered, so that they can be drawn again in another theme.
 */
#include "shell/window_session_screen.h"

#include "shell/window_title_screen.h"

#include "formats/completion_format.h"
#include "platform/cp1251.h"
#include "platform/qt_text.h"
#include "session/session.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <utility>

namespace zv {

namespace {

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QSize sizeOf(const PixelRect& r) {
    return QSize(r.width, r.height);
}

// The folder's bytes are taken as UTF-8, so that names outside ASCII do not depend on the system's
// own narrow encoding.
std::filesystem::path folderOf(const Test& test) {
    return std::filesystem::path(std::u8string(test.folder.begin(), test.folder.end()));
}

// Once the attempt is over the answer area goes grey: every pixel to its brightness, lifted by a third
// towards white, so that the area reads as closed while what it showed stays recognisable.
QRgb greyed(QRgb c) {
    // The weights add up to 100. Pure red gives 255 * 30 / 100 = 76 and is lifted by 179 / 3 = 59
    // to 135. Black becomes 85 and white stays 255, so the result cannot overflow.
    const int v = (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
    const int g = v + (255 - v) / 3;
    return qRgb(g, g, g);
}

// The completion format shows one large window; every other format its windows stacked.
AnswerWindowKind windowKindOf(const Task& task) {
    return task.taskFormat() == TaskFormat::Completion ? AnswerWindowKind::Completion
                                                       : AnswerWindowKind::Ordinary;
}

} // namespace

WindowSessionScreen::WindowSessionScreen(MainWindow& window, Scheduler& scheduler, SoundPlayer& sound)
    : window_(window), scheduler_(scheduler), sound_(sound), turn_(std::make_unique<QObject>()) {
    // The hook is looked up at the press and not copied here, so it may be set or replaced at any
    // time later.
    window_.answerArea()->onPress = [this](QPoint p) {
        if (onAnswerAreaPress)
            onAnswerAreaPress(p);
    };
}

WindowSessionScreen::~WindowSessionScreen() = default;

// Replaces the answer windows, the diagram and the clock with new ones in the present theme;
// whatever the old ones showed is lost, so callers have to draw again afterwards. The registration
// card, if there is one, is taken away as well.
void WindowSessionScreen::prepare() {
    const ShellState& s = window_.state();
    const DesignPictures& design = window_.designPictures();
    answers_ = std::make_unique<AnswerWindows>(answerAreaDesign(design, s.layout));

    IndicatorBackdrop diagramBackdrop;
    diagramBackdrop.panelBackground = design.flowerDiagram;
    diagramBackdrop.threefoldPattern = design.diagramPattern3;
    diagramBackdrop.themeActive = design.themeActive;
    diagramBackdrop.frameColour = qcolor(s.frameColour);
    flower_ = std::make_unique<FlowerPanel>(scheduler_, &sound_, s.scale, sizeOf(s.layout.flowerDiagram));
    flower_->diagram().transparentTheme = !design.themeActive;
    flower_->setBackdrop(diagramBackdrop);
    // Only notes that the diagram changed; the picture itself is fetched when the panel paints.
    // The clock below hands over its finished picture at once.
    flower_->changed = [this] { showDiagramPicture(); };
    flower_->clickHint = [this](bool shown) {
        window_.hintLabel()->setVisible(shown);
        window_.hintLabel()->raise(); // over the diagram panel, which it reaches into
    };

    // The copy keeps the theme flag and the frame colour; only the panel picture and the pattern
    // are the clock's own.
    IndicatorBackdrop clockBackdrop = diagramBackdrop;
    clockBackdrop.panelBackground = design.clock;
    clockBackdrop.threefoldPattern = design.clockPattern3;
    clock_ = std::make_unique<ClockPanel>(s.scale, sizeOf(s.layout.clock));
    clock_->changed = [this] { window_.clockPanel()->setImage(clock_->picture()); };
    clock_->setDesign(clockBackdrop, 0, qcolor(design.questionColour),
                      design.themeActive && design.settings.clockBackground, !design.themeActive);
    // Makes the next `showClock` start the new clock, whatever second it is called with.
    clockStarted_ = false;
    rects_.clear();
    if (hideCard_)
        hideCard_();
}

void WindowSessionScreen::showTitle(const Test& test) {
    // Only the address is kept, so the test has to live as long as this screen uses its folder and
    // settings.
    test_ = &test;
    prepare();
    const ShellState& s = window_.state();
    const PixelRect& r = s.layout.titleImage;
    const TitleImage title =
        renderTitleImage(canvases_, test.title, folderOf(test), r.width, r.height,
                         textBoxBackgrounds(window_.designPictures(), s.scale, 0, false));
    canvases_.release(1);
    window_.setTestTitlePicture(title.image);
    showText({}, nullptr, true);
    clearAnswerArea();
}

void WindowSessionScreen::showDiagram(const Test& test, WorkMode mode) {
    if (!flower_)
        prepare();
    FlowerDiagram& d = flower_->diagram();
    d.mode = mode;
    // The attempt number counts only in credit mode with a session at hand; in every other case 0
    // is passed.
    d.drawFlower(test.taskCount, 0, true, mode == WorkMode::Credit && session_ ? session_->attempt : 0);
    flower_->recompose();
}

// Needs the clock that `prepare` makes, so `showTitle` has to come first.
void WindowSessionScreen::completeStartScreen() {
    window_.clockPanel()->setImage(clock_->picture());
    // A test just opened brings its announcement into the question box: its own Anons.bmp, the set's
    // the first time, or a white picture.
    window_.showAnnouncementPicture(window_.titleScreen().buildAnnouncement());
}

// Empties the screen while settings are made: no answer windows, a flower of 0 tasks, and the
// theme's bare clock picture. `restoreStartScreen` undoes it.
void WindowSessionScreen::clearForSettings(WorkMode mode) {
    clearAnswerArea();
    window_.answerArea()->setEnabled(false);
    window_.clockPanel()->setImage(window_.designPictures().clock);
    if (!flower_)
        prepare();
    FlowerDiagram& d = flower_->diagram();
    d.mode = mode;
    d.drawFlower(0, 0, true, 0);
    flower_->recompose();
}

// The title comes before the diagram because `showTitle` runs `prepare`, which replaces the
// flower; one drawn earlier would be lost.
void WindowSessionScreen::restoreStartScreen(const Test& test, WorkMode mode) {
    window_.answerArea()->setEnabled(true);
    showTitle(test);
    showDiagram(test, mode);
    window_.clockPanel()->setImage(clock_->picture());
}

// Keeps the text and a copy of its task for `redrawQuestion`, then renders them into a waiting
// picture. Unless `atOnce` is set, the question box stays as it is until `showPendingText` or
// `startTransition` takes that picture. A second text before then replaces the first.
void WindowSessionScreen::showText(const std::string& text, const Task* task, bool atOnce) {
    shownText_ = text;
    if (task)
        shownTask_ = *task;
    else
        shownTask_.reset();
    const ShellState& s = window_.state();
    const DesignPictures& design = window_.designPictures();
    const PixelRect& box = s.layout.questionBox;
    TextBoxRequest request;
    request.text = text;
    request.folder = test_ ? folderOf(*test_) : std::filesystem::path();
    request.width = box.width;
    request.height = box.height;
    request.bold = design.settings.questionBold;
    request.colour = qcolor(design.questionColour);
    request.slot = 2;
    const int windows = task ? task->count : 0;
    const bool completion = task && task->taskFormat() == TaskFormat::Completion;
    renderTextBox(canvases_, request, textBoxBackgrounds(design, s.scale, windows, completion));
    // The picture is taken out of the slot before the slot is released.
    pendingText_ = canvases_.slot(2).image;
    pendingTransparent_ = canvases_.slot(2).transparent;
    canvases_.release(2);
    textPending_ = true;
    if (atOnce)
        showPendingText();
}

// Whichever of this and `startTransition` comes first shows the waiting text; the flag makes the
// other one do nothing, so a text is not shown twice.
void WindowSessionScreen::showPendingText() {
    if (!textPending_)
        return;
    textPending_ = false;
    window_.showQuestionContent(pendingText_, pendingTransparent_);
    // Drops this screen's hold on the picture, which the window has been given.
    pendingText_ = QImage();
}

void WindowSessionScreen::showQuestion(const Task& task, int) {
    // The first task ends the card.
    if (hideCard_)
        hideCard_();
    showText(task.text, &task);
}

void WindowSessionScreen::showMessage(const std::string& text) {
    showText(text, nullptr);
}

void WindowSessionScreen::startTransition() {
    if (!textPending_)
        return;
    textPending_ = false;
    window_.startQuestionTransition(pendingText_, pendingTransparent_);
    pendingText_ = QImage();
}

bool WindowSessionScreen::transitionStep() {
    return window_.questionTransitionStep();
}

void WindowSessionScreen::showRegistrationCard() {
    // The card's request stands in the question box while the card is filled in.
    showPendingText();
    if (showCard_)
        showCard_();
}

// An empty caption brings back the name of the test set. The hook gets the text as it came in,
// still in Windows-1251, also when it is empty.
void WindowSessionScreen::showCaption(const std::string& text) {
    const ShellState& s = window_.state();
    if (text.empty())
        window_.shell().showTestSet();
    else
        window_.showTestSetTitle(cp1251ToUtf8(text), s.layout.testSetFont);
    if (onCaptionShown)
        onCaptionShown(text);
}

void WindowSessionScreen::showAnswerArea() {
    ImagePanel* panel = window_.answerArea();
    // A panel that shows the area already paints again only what changed in it (from one task to the next
    // the places of the last texts and of the new ones, and the windows that were tinted), told at the end
    // of the turn.
    if (panel->showsSource()) {
        areaChanged_ = true;
        showAtEndOfTurn();
        return;
    }
    if (answers_)
        answers_->takeChangedRegion(); // all of it is painted now
    // The panel reads the area when it paints: it never holds a second reference to the picture, which
    // would make the next task's drawing into it copy the whole area first.
    panel->setSource([this]() -> const QImage& {
        // `answers_` is looked up on every paint, so a renewed area needs no new source. The
        // static image gives the returned reference something to point to when there is no area.
        static const QImage none;
        return answers_ ? answers_->area() : none;
    });
}

// However many changes one turn brings, a single call is queued: two tinted windows and a
// recoloured petal end in one `showChanges`.
void WindowSessionScreen::showAtEndOfTurn() {
    if (changesPending_)
        return;
    changesPending_ = true;
    // `turn_` is the receiver of the queued call. When it is destroyed, Qt drops a call still
    // waiting, so the closure does not run with a dead `this`.
    QMetaObject::invokeMethod(
        turn_.get(), [this] { showChanges(); }, Qt::QueuedConnection);
}

void WindowSessionScreen::showChanges() {
    // Cleared first, so that a change made during the updates below queues a new call.
    changesPending_ = false;
    // `exchange` clears the flag in any case, even when the panel has meanwhile gone over to a
    // still picture and nothing is updated.
    if (std::exchange(areaChanged_, false) && answers_ && window_.answerArea()->showsSource())
        window_.answerArea()->update(answers_->takeChangedRegion());
    if (std::exchange(diagramChanged_, false) && flower_ && window_.diagramPanel()->showsSource())
        window_.diagramPanel()->update(flower_->takeChangedRegion());
}

// Goes through all seven labels, so numbers left from a task with more windows disappear; with `n`
// 0 all of them go. `rects_` has to be up to date before the call.
void WindowSessionScreen::placeRowNumbers(int n) {
    const PixelRect& area = window_.state().layout.answerArea;
    for (int i = 1; i <= 7; ++i) {
        QLabel* number = window_.rowNumber(i);
        if (i > n || i > static_cast<int>(rects_.size())) {
            number->hide();
            continue;
        }
        const PixelRect& r = rects_[static_cast<std::size_t>(i - 1)];
        // Centres the label on its window: with the area at 100, a window from 40 to 70 and a
        // label 20 high, the top is 100 + 55 - 10 = 145.
        number->move(number->x(), area.top + (r.top + r.bottom()) / 2 - number->height() / 2);
        number->show();
        number->raise();
    }
}

std::filesystem::path WindowSessionScreen::testFolder() const {
    return test_ ? folderOf(*test_) : std::filesystem::path();
}

// The hooks run before anything is cleared, which lets the sequence format give the number labels
// their plain look back before they are hidden and used again.
void WindowSessionScreen::clearAnswerArea() {
    for (const auto& hook : clearHooks_)
        hook();
    if (!answers_)
        prepare();
    answers_->clear();
    rects_.clear();
    // With no windows remembered, `redrawAnswerWindows` declines and `renewAnswerArea` may take
    // over.
    shownWindows_.reset();
    placeRowNumbers(0);
    showAnswerArea();
}

// Needs an answer area already prepared. The whole request is kept, so that the same windows can
// be drawn again after a change of theme.
std::vector<PixelRect> WindowSessionScreen::showAnswerWindows(const Task& task, int n) {
    AnswerWindowsRequest request;
    request.count = n;
    // Options are read from index 1, window i showing `options[i]`. The clamp keeps the reading
    // within the places a task has, and a negative `n` adds none.
    for (int i = 1; i <= std::clamp(n, 0, kPlaces); ++i)
        request.options.push_back(task.options[i]);
    request.folder = test_ ? folderOf(*test_) : std::filesystem::path();
    request.kind = windowKindOf(task);
    if (request.kind == AnswerWindowKind::Completion)
        request.gapTexts = completionGapTexts(task); // room after each gap for its longest choice
    request.colour = answers_->design().answerColour;
    request.bold = answers_->design().answersBold;
    rects_ = answers_->show(request);
    shownWindows_ = request;
    placeRowNumbers(n);
    showAnswerArea();
    return rects_;
}

void WindowSessionScreen::redrawQuestion() {
    // A copy, because `showText` assigns `shownTask_` while it works with the task it was given.
    const std::optional<Task> task = shownTask_;
    showText(shownText_, task ? &*task : nullptr, true);
}

// Draws the windows shown last in the present theme and answers false when there are none. Texts,
// folder and kind come from the remembered request; only colour and boldness are taken from the
// new design.
bool WindowSessionScreen::redrawAnswerWindows() {
    if (!shownWindows_)
        return false;
    answers_ =
        std::make_unique<AnswerWindows>(answerAreaDesign(window_.designPictures(), window_.state().layout));
    AnswerWindowsRequest request = *shownWindows_;
    request.colour = answers_->design().answerColour;
    request.bold = answers_->design().answersBold;
    rects_ = answers_->show(request);
    shownWindows_ = request;
    showAnswerArea();
    return true;
}

// The counterpart of `redrawAnswerWindows` for an area without windows: it returns the new empty
// area for the caller to draw into, or null before `prepare` or while windows are shown. The area
// still belongs to this screen, so the pointer is good only until the area is next replaced.
AnswerWindows* WindowSessionScreen::renewAnswerArea() {
    if (!answers_ || shownWindows_)
        return nullptr;
    answers_ =
        std::make_unique<AnswerWindows>(answerAreaDesign(window_.designPictures(), window_.state().layout));
    answers_->clear();
    return answers_.get();
}

void WindowSessionScreen::tintWindow(int window, Rgb colour) {
    // Windows count from 1; a number outside the windows now shown is ignored.
    if (window < 1 || window > answers_->windowCount())
        return;
    answers_->tintWindow(window, colour);
    showAnswerArea(); // the window alone changed
}

void WindowSessionScreen::untintWindow(int window) {
    if (window < 1 || window > answers_->windowCount())
        return;
    answers_->untintWindow(window);
    showAnswerArea();
}

void WindowSessionScreen::greyAnswerArea() {
    // The greying works on a picture of its own, so `answers_` keeps its colours. RGB32 stores
    // each pixel as one 32-bit `QRgb`, which the cast of the scan line relies on.
    QImage area = answers_->area().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(area.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            line[x] = greyed(line[x]);
    }
    window_.answerArea()->setImage(area);
}

void WindowSessionScreen::showOk(OkLook look) {
    okLook_ = look;
    const DesignPictures& design = window_.designPictures();
    ImagePanel* ok = window_.okButton();
    if (look == OkLook::Hidden) {
        ok->hide();
        return;
    }
    ok->setImage(look == OkLook::Active ? design.okActive : design.okInactive);
    ok->show();
}

void WindowSessionScreen::showSkip(SkipLook look) {
    const DesignPictures& design = window_.designPictures();
    window_.skipButton()->setImage(look == SkipLook::Active     ? design.skipShown
                                   : look == SkipLook::Inactive ? design.skipSecond
                                                                : design.skipThird);
}

void WindowSessionScreen::markPetal(int position, PetalMark mark) {
    FlowerDiagram& d = flower_->diagram();
    // A position without a petal is ignored and costs no new composition.
    if (!d.hasPetal(position))
        return;
    switch (mark) {
    case PetalMark::Current:
        d.markCurrentTask(position);
        d.showTaskNumber(position);
        break;
    case PetalMark::Answered:
        d.setPetal(position, PetalState::Answered);
        break;
    case PetalMark::NotAnswered:
        d.setPetal(position, PetalState::NotAnswered);
        break;
    }
    flower_->recompose();
}

// The colour is translated back into a petal state; one that stands for no state leaves the
// diagram alone. The diagram is composed once, after all the petals are set.
void WindowSessionScreen::colourPetals(const std::vector<int>& positions, Rgb colour) {
    const std::optional<PetalState> state = petalStateOf(colour);
    if (!state)
        return;
    for (int p : positions)
        flower_->diagram().setPetal(p, *state);
    flower_->recompose();
}

void WindowSessionScreen::updateIndicators(int elementsTotal, int errorsTotal) {
    TaskDoneContext context;
    // Petals get their state through `markPetal` and `colourPetals`, so the totals are passed on
    // with this flag off.
    context.markPetal = false;
    if (session_) {
        context.petal = session_->position;
        context.reviewing = session_->reviewing;
        context.creditRound = session_->mode() == WorkMode::Credit ? session_->attempt : 0;
        context.clockRunning = session_->clockRunning();
    }
    if (test_)
        context.showPercent = test_->settings.showPercent;
    flower_->diagram().markTaskDone(elementsTotal, errorsTotal, context);
    // An empty name does not wipe the one the diagram already has.
    if (session_ && !session_->resultName.empty())
        flower_->diagram().resultName = session_->resultName;
    flower_->recompose();
}

void WindowSessionScreen::showFreeHints(int used) {
    flower_->diagram().hintsUsed = used;
    flower_->recompose();
}

void WindowSessionScreen::showClock(int elapsedSeconds, int timeLimitMinutes) {
    // Starts the clock on the first call after `prepare` and again at second 0. A first call at 90
    // seconds therefore also starts it, and the tick below then sets it to 90.
    if (!clockStarted_ || elapsedSeconds == 0) {
        clock_->start(timeLimitMinutes);
        clockStarted_ = true;
    }
    clock_->tick(elapsedSeconds, true);
}

void WindowSessionScreen::greyMenuForAttempt() {
    Shell& shell = window_.shell();
    shell.setTitleState(MenuTitle::Test, MenuTitleState::Disabled);
    shell.setTitleState(MenuTitle::Settings, MenuTitleState::Disabled);
    shell.setTitleState(MenuTitle::Results, MenuTitleState::Disabled);
}

// Test can be opened again, while Settings and Results stay disabled as during the attempt.
void WindowSessionScreen::menuAfterInterruption() {
    Shell& shell = window_.shell();
    shell.setTitleState(MenuTitle::Settings, MenuTitleState::Disabled);
    shell.setTitleState(MenuTitle::Results, MenuTitleState::Disabled);
    shell.setTitleState(MenuTitle::Test, MenuTitleState::Normal);
}

void WindowSessionScreen::endAnimationFrame(int frame) {
    flower_->endAnimationFrame(frame);
}

// Without a recorded score there is no result to animate and the frame is skipped. The name is set
// on frame 1 only, as the later frames draw on the same diagram.
void WindowSessionScreen::resultAnimationFrame(int frame) {
    if (!session_ || !session_->recordedScore() || !test_)
        return;
    if (frame == 1)
        flower_->diagram().resultName = session_->resultName;
    flower_->resultAnimationFrame(frame, *session_->recordedScore(), test_->settings.gradingScale);
}

void WindowSessionScreen::showGrade(const AttemptScore&) {
    // The last frame of the result animation has left the grade, or the finishing mark, in the diagram.
    window_.hintLabel()->hide();
}

void WindowSessionScreen::showError(const std::string& text) {
    // Not modal to the loop: the end animation goes on behind the message, and the pupil may click again.
    auto* box = new QMessageBox(QMessageBox::Warning, window_.windowTitle(), toQString(text), QMessageBox::Ok,
                                &window_);
    // `open` returns at once and no pointer is kept, so the box has to delete itself when it is
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("sessionError"));
    box->open();
}

// Gives the petal's number from 1 up, `kModeIcon` for the mode icon, or -1 for neither. Where both
// are hit, the petal wins.
int WindowSessionScreen::petalAt(int x, int y) {
    if (!flower_)
        return -1;
    const DiagramHit hit = flower_->hitAt(x, y);
    if (hit.petal > 0)
        return hit.petal;
    return hit.modeIcon ? kModeIcon : -1;
}

void WindowSessionScreen::showDiagramPicture() {
    ImagePanel* panel = window_.diagramPanel();
    if (panel->showsSource()) {
        // Composed at the end of the turn, once for all the changes of one judged task, and painted again
        // only where it changed.
        diagramChanged_ = true;
        showAtEndOfTurn();
        return;
    }
    // The diagram is composed when the panel first paints it, or at the end of the turn.
    panel->setSource([this]() -> const QImage& {
        // The source asks for `flower_` on each paint, so a diagram renewed by `prepare` appears
        // without a new source.
        static const QImage none;
        return flower_ ? flower_->picture() : none;
    });
    diagramChanged_ = true;
    showAtEndOfTurn();
}

} // namespace zv
