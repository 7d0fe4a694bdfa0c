/*
 * Catches key presses for the main window before its controls see them and carries out the hot
 * keys. eventFilter() narrows the application's events to this window, hotKeyOf() translates the
 * key, and press() has hotKeyAction() judge it against a fresh state(). act() then does the work.
 * Appearance keys write both the shell's design settings and the design pictures used for drawing,
 * and then redraw the parts concerned; the two copies must stay equal.
 */
#include "shell/hot_keys.h"

#include "design/apply_design.h"
#include "design/design_theme.h"
#include "formats/restoration_format.h"
#include "indicators/clock_face.h"
#include "platform/cp1251.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "session/session.h"
#include "shell/main_window.h"
#include "shell/session_commands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace zv {

namespace {

const Rgb kPlainQuestionBackground{128, 255, 255};
const Rgb kPlainAnswersBackground{255, 255, 128};

// Takes the size of the picture it replaces, or the fallback when there is none. At least 1 by 1
// is kept because an image of size zero would be null and could not be filled.
QImage plainLike(const QImage& like, QSize fallback, Rgb colour) {
    const QSize size = like.isNull() ? fallback : like.size();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(colour.r, colour.g, colour.b));
    return image;
}

// Switches `shown` between its plain stand-in and the picture kept in `kept` while the stand-in shows.
void togglePlain(QImage& shown, std::optional<QImage>& kept, QSize fallback, Rgb colour) {
    // A value in kept means the plain picture is showing. The first press saves the picture and
    // shows the plain one, the second puts it back and empties kept. A null picture is saved and
    // restored in the same way.
    if (kept) {
        shown = *kept;
        kept.reset();
    } else {
        kept = shown;
        shown = plainLike(shown, fallback, colour);
    }
}

} // namespace

HotKeys::HotKeys(MainWindow& window, SessionCommands& commands, ShellState& state, const Test& test,
                 Scheduler& scheduler, Random& random)
    : window_(window), commands_(commands), shell_(state), test_(test), scheduler_(scheduler),
      random_(random) {
    // Installed on the application, not on the window, because a key goes to whichever control has
    // the focus.
    qApp->installEventFilter(this);
}

HotKeys::~HotKeys() {
    // The application object may already be gone when this is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

// Apart from Alt with F4, modifiers are not looked at: Shift+Left counts as Left and Ctrl+F1 as
// F1.
std::optional<HotKey> HotKeys::hotKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_F4:
        if (event.modifiers() & Qt::AltModifier)
            return HotKey::AltF4;
        return HotKey::F4;
    case Qt::Key_F1:
        return HotKey::F1;
    case Qt::Key_F2:
        return HotKey::F2;
    case Qt::Key_F3:
        return HotKey::F3;
    case Qt::Key_F5:
        return HotKey::F5;
    case Qt::Key_F6:
        return HotKey::F6;
    case Qt::Key_F7:
        return HotKey::F7;
    case Qt::Key_F8:
        return HotKey::F8;
    case Qt::Key_F9:
        return HotKey::F9;
    case Qt::Key_F10:
        return HotKey::F10;
    case Qt::Key_Left:
        return HotKey::Left;
    case Qt::Key_Right:
        return HotKey::Right;
    case Qt::Key_Insert:
        return HotKey::Insert;
    case Qt::Key_End:
        return HotKey::End;
    default:
        return std::nullopt;
    }
}

// Built anew for each press, so nothing here can go stale between keys. Without a session the task
// and review fields keep their defaults.
HotKeyState HotKeys::state() const {
    HotKeyState s;
    const Session* session = commands_.session();
    s.setUpRunning = scheduler_.isActive(kSetUpTimer);
    s.testRunning = session && session->clockRunning();
    s.testOpen = window_.shell().testOpen();
    const ShellState& shell = shell_;
    s.themeActive = colourTheme(shell.design.theme).active;
    s.clockBackground = shell.design.clockBackground;
    s.sendToServer = shell.design.sendToServer;
    // Task positions run from 1 to taskCount and index the tasks directly; at any other position
    // format stays empty, which turns F5 and F7 off.
    if (session && s.testRunning && session->position >= 1 && session->position <= test_.taskCount) {
        const int p = session->position;
        s.format = test_.tasks[p].taskFormat();
        const auto& selected = session->outcomes[p].selected;
        s.windowSelected = std::any_of(selected.begin(), selected.end(), [](bool b) { return b; });
        // The cast gives null for any other format, and the count then stays 0. While the third
        // gap is current, two have been entered, which is where F10 stops acting.
        if (auto* restoration = dynamic_cast<RestorationFormat*>(const_cast<Session*>(session)->formatAt(p)))
            s.restorationGapsEntered = restoration->currentGap() - 1;
    }
    // The review's file is read only once the review is active and the session is reviewing as
    // well.
    if (ResultReview* review = commands_.review();
        review && review->active() && session && session->reviewing) {
        s.review = static_cast<WorkMode>(review->file()->workMode);
        s.reviewedPupilNamed = !review->file()->pupilName.empty();
    }
    return s;
}

// True means the key is used up. That includes Swallow, for which act() does nothing.
bool HotKeys::press(HotKey key) {
    const HotKeyAction action = hotKeyAction(key, state());
    if (action == HotKeyAction::PassOn)
        return false;
    act(action, key);
    return true;
}

bool HotKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // Only the main window's keys: its dialogs and the other windows keep theirs.
    auto* widget = qobject_cast<QWidget*>(watched);
    // window() gives the top-level widget, so a control deep inside the main window passes, while
    // one inside a dialog does not, even if the main window owns that dialog.
    if (!widget || widget->window() != &window_)
        return false;
    const auto key = hotKeyOf(*static_cast<QKeyEvent*>(event));
    // A key without a hot key meaning gives false and goes on to its control.
    return key && press(*key);
}

// Works in two stages: actions that leave the design pictures alone return from the first switch,
// and the rest go on to the second with editable pictures.
void HotKeys::act(HotKeyAction action, HotKey key) {
    Session* session = commands_.session();
    WindowSessionScreen& screen = commands_.screen();
    ShellState& shell = shell_;
    switch (action) {
    case HotKeyAction::PassOn:
    case HotKeyAction::Swallow:
        return;
    case HotKeyAction::OpenHelp:
        commands_.openHelp();
        return;
    case HotKeyAction::ShowAbout:
        // The idle panel must come first, so that the about window opens over it; a running test
        // stays on screen.
        if (!(session && session->clockRunning()))
            window_.showIdlePanel();
        window_.showAbout();
        return;
    case HotKeyAction::PointerFaster:
    case HotKeyAction::PointerSlower:
        // The session's format options hold their own copy of the speed, so a change during a test
        // has to reach them too.
        shell.design.pointerSpeed = pointerSpeedAfter(key, shell.design.pointerSpeed);
        if (session)
            session->formatOptions().pointerSpeed = shell.design.pointerSpeed;
        return;
    case HotKeyAction::ClockTint:
        if (ClockPanel* clock = screen.clockPanel())
            clock->nextTint();
        return;
    case HotKeyAction::ScoreTint:
        if (FlowerPanel* flower = screen.flowerPanel(); flower && session) {
            // The indicators are redrawn from the session's current totals, which is why a session
            // is needed merely to change the tint.
            flower->diagram().scoreTint = nextScoreTint(flower->diagram().scoreTint);
            screen.updateIndicators(session->elementsTotal, session->errorsTotal);
        }
        return;
    default:
        break;
    }
    // Fetched after the first switch, so keys such as F1 never ask for editable pictures.
    DesignPictures& design = window_.editableDesignPictures();
    // The matching task's counterparts list shows the answer texts too.
    auto redrawAnswers = [&] {
        screen.redrawAnswerWindows();
        commands_.matchingScreen().redrawCounterparts();
    };
    switch (action) {
    case HotKeyAction::AnswerColour:
        // The shell and the picture settings keep the colour's number, while the pictures also
        // keep the colour made from it. Nothing prevents the draw from repeating the present
        // colour.
        shell.design.answerColour = random_.uniform(0, 7);
        design.settings.answerColour = shell.design.answerColour;
        design.answerColour = textColour(shell.design.answerColour);
        redrawAnswers();
        break;
    case HotKeyAction::QuestionColour:
        shell.design.questionColour = random_.uniform(0, 7);
        design.settings.questionColour = shell.design.questionColour;
        design.questionColour = textColour(shell.design.questionColour);
        screen.redrawQuestion();
        break;
    case HotKeyAction::AnswersBold:
        // Flipped in the shell first and then copied, so both hold the same value whatever the
        // pictures held before.
        shell.design.answersBold = !shell.design.answersBold;
        design.settings.answersBold = shell.design.answersBold;
        redrawAnswers();
        break;
    case HotKeyAction::QuestionBold:
        shell.design.questionBold = !shell.design.questionBold;
        design.settings.questionBold = shell.design.questionBold;
        screen.redrawQuestion();
        break;
    case HotKeyAction::QuestionBackground:
        // The replaced picture waits in questionBackground_, separately from the answers' one, so
        // F9 and F10 can be switched in any order.
        togglePlain(design.questionBackground, questionBackground_,
                    QSize(shell.layout.questionBox.width, shell.layout.questionBox.height),
                    kPlainQuestionBackground);
        // The plain background covers what the effect would show through: the question comes in whole.
        shell.design.effect = utf8ToCp1251("Поява");
        // The effect is stored as code page 1251 text, so the literal is converted once and the
        // result copied.
        design.settings.effect = shell.design.effect;
        screen.redrawQuestion();
        break;
    case HotKeyAction::AnswersBackground:
        // The fallback size matters only when the design has no answers background; otherwise the
        // plain picture takes that picture's own size.
        togglePlain(design.answersBackground, answersBackground_,
                    QSize(shell.layout.answerArea.width, shell.scale.y(500)), kPlainAnswersBackground);
        redrawAnswers();
        // The restoration's text window and keyboard lie on the answer area's background.
        commands_.restorationScreen().redraw();
        break;
    case HotKeyAction::ReviewDiagram:
        // Fetched again and tested for null, although the rule gives this action only for a result
        // under review.
        if (ResultReview* review = commands_.review())
            review->showReviewDiagram();
        break;
    case HotKeyAction::ResendFromReview:
        if (ResultReview* review = commands_.review())
            review->resendFromReview();
        break;
    default:
        break;
    }
}

} // namespace zv
