/*
 * Runs the matching task's controls: up to seven letter selectors beside the concept windows, and
 * the counterparts window with its drawn picture. showCounterparts stores the texts, draws them
 * and presents the window; showSelectors prepares the selectors, which showFaces reveals at once
 * or when the counterparts window calls back. A chosen letter leaves through onLetterChosen, and
 * its look is set by setSelector. texts_ and underlined_ are kept so that the picture can be drawn
 * again at any time.
 */
#include "shell/window_matching_screen.h"

#include "formats/counterparts_picture.h"
#include "formats/counterparts_window.h"
#include "formats/letter_selector.h"
#include "formats/matching_format.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "shell/main_window.h"
#include "shell/window_session_screen.h"

#include <QComboBox>
#include <QFontMetrics>

namespace zv {

namespace {

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

WindowMatchingScreen::WindowMatchingScreen(MainWindow& window, Scheduler& scheduler,
                                           WindowSessionScreen& session)
    : window_(window), scheduler_(scheduler), session_(session) {
    session_.onClearAnswerArea([this] { withdraw(); });
}

WindowMatchingScreen::~WindowMatchingScreen() = default;

void WindowMatchingScreen::build() {
    // The counterparts window is made last, so a non-null pointer means that the selectors exist
    // as well.
    if (counterparts_)
        return;
    for (int c = 1; c <= 7; ++c) {
        auto* s = new LetterSelector(&window_);
        s->hide();
        // The handler is looked up at each choice, so it may be set after the selectors are made.
        // The concept number is captured by value because the loop variable changes.
        s->onChosen = [this, c](int row) {
            if (onLetterChosen)
                onLetterChosen(c, row);
        };
        selectors_[static_cast<std::size_t>(c - 1)] = s;
    }
    counterparts_ = new CounterpartsWindow(scheduler_, &window_);
    counterparts_->hide();
}

void WindowMatchingScreen::withdraw() {
    // Reset even when nothing has been built. With a count of 0, a showFaces call that arrives
    // after the withdrawal shows no selector.
    concepts_ = 0;
    if (!counterparts_)
        return;
    counterparts_->withdraw();
    for (LetterSelector* s : selectors_)
        s->hide();
}

// The request is put together afresh from the stored texts, the underlined rows and the present
// design, so a caller changes one of these and then calls this.
void WindowMatchingScreen::drawCounterpartsPicture() {
    build();
    const ShellState& s = window_.state();
    const DesignPictures& design = window_.designPictures();
    CounterpartsRequest request;
    request.texts = texts_;
    request.folder = session_.testFolder();
    // The same nine tenths of the answer area as the window's width in showCounterparts; change
    // both together, or the picture no longer fits its window. An area 500 wide gives 450.
    request.width = s.layout.answerArea.width * 9 / 10;
    request.listHeight = s.layout.answerArea.height;
    request.colour = qcolor(design.answerColour);
    request.bold = design.settings.answersBold;
    request.answersBackground = design.answersBackground;
    request.underlined = underlined_;
    counterparts_->setPicture(drawCounterparts(canvases_, request).image);
}

void WindowMatchingScreen::redrawCounterparts() {
    // A hidden window needs no redrawing here, since showCounterparts draws the picture anew
    // before presenting it.
    if (counterparts_ && counterparts_->isVisible() && !texts_.empty())
        drawCounterpartsPicture();
}

void WindowMatchingScreen::showCounterparts(const Task& task, int rows, bool unroll) {
    build();
    texts_.clear();
    // Rows count from 1 in the task, while texts_ starts at 0: row 1 becomes texts_[0].
    for (int r = 1; r <= rows; ++r)
        texts_.push_back(task.rightItems[r]);
    // Cleared before the drawing, so the underlines of the previous task do not appear under the
    // new texts.
    underlined_.clear();
    drawCounterpartsPicture();
    const ShellState& s = window_.state();
    const ScreenScale& scale = s.scale;
    // The placement is in screen coordinates, so the scaled offsets are added to the position of
    // the main window's client area.
    const QPoint origin = window_.mapToGlobal(QPoint(0, 0));
    const int mainHeight = window_.height();
    CounterpartsWindow::Placement place;
    place.left = origin.x() + scale.x(430);
    place.top = origin.y() + scale.y(25);
    place.width = s.layout.answerArea.width * 9 / 10;
    place.startHeight = s.layout.answerArea.height / 2;
    // Multiplying before dividing keeps the integer result close: a main window 700 high gives 400
    // here and 612 for the maximised height.
    place.unrolledHeight = mainHeight * 4 / 7;
    place.minimisedTop = origin.y() + scale.y(370);
    place.minimisedHeight = scale.y(190);
    place.maximisedHeight = mainHeight * 7 / 8;
    place.reviewHeight = scale.y(140);
    // The callback reveals the selectors that showSelectors left hidden when told to wait for the
    // unrolling.
    counterparts_->present(place, unroll, [this] { showFaces(); });
}

void WindowMatchingScreen::underlineCounterparts(const std::vector<int>& rows) {
    // Unchanged rows cost no new drawing.
    if (rows == underlined_)
        return;
    underlined_ = rows;
    drawCounterpartsPicture();
}

void WindowMatchingScreen::showSelectors(int concepts, int rows, bool afterUnroll) {
    build();
    // The array has seven selectors, so a larger count is cut to 7 and a negative one becomes 0.
    concepts_ = std::clamp(concepts, 0, 7);
    const ShellState& s = window_.state();
    const std::string letters = matchingDisplayLetters();
    QStringList offered;
    // Both limits matter: 3 rows offer the first three letters, and rows beyond the end of the
    // letter string get none.
    for (int r = 1; r <= rows && r <= static_cast<int>(letters.size()); ++r)
        offered << toQString(std::string_view(letters).substr(static_cast<std::size_t>(r - 1), 1));
    // A small scale could round the size down to 0, which is no valid font size.
    const QFont letterFont = mappedFont("Courier New", std::max(1, s.scale.uniform(16)), true);
    // The face has the height of a drop-down box for its letter.
    QComboBox measure;
    measure.setFont(letterFont);
    // The box is never shown; it serves only to give the height for this font.
    const int height = measure.sizeHint().height();
    const std::vector<PixelRect>& rects = session_.windowRects();
    for (int c = 1; c <= 7; ++c) {
        LetterSelector* sel = selectors_[static_cast<std::size_t>(c - 1)];
        // All seven are hidden first, so a task with fewer concepts leaves no selector of the
        // previous one on screen.
        sel->hide();
        if (c > concepts_ || c > static_cast<int>(rects.size()))
            continue;
        sel->setLetters(offered);
        sel->setLetterFont(letterFont);
        // Rows count from 1, so 0 matches none of the offered letters.
        sel->showChoice(0, qcolor(kControlFace), false);
        // The concept window's top is relative to the answer area: an area at 200 and a concept at
        // 30 put the selector at 230.
        sel->setGeometry(s.scale.x(10), s.layout.answerArea.top + rects[static_cast<std::size_t>(c - 1)].top,
                         s.scale.uniform(36), height);
    }
    if (!afterUnroll)
        showFaces();
}

void WindowMatchingScreen::showFaces() {
    for (int c = 1; c <= concepts_; ++c) {
        LetterSelector* sel = selectors_[static_cast<std::size_t>(c - 1)];
        sel->show();
        // Raised because the selectors share their parent with other widgets that could cover
        // them.
        sel->raise();
    }
}

void WindowMatchingScreen::setSelector(int conceptNo, int row, Rgb colour, bool lowered) {
    if (conceptNo < 1 || conceptNo > 7)
        return;
    build();
    selectors_[static_cast<std::size_t>(conceptNo - 1)]->showChoice(row, qcolor(colour), lowered);
}

// Acts on all seven, hidden ones included, and showSelectors does not reset it.
void WindowMatchingScreen::enableSelectorArrows(bool enabled) {
    build();
    for (LetterSelector* s : selectors_)
        s->setArrowEnabled(enabled);
}

} // namespace zv
