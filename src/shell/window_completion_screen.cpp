/*
 * Shows the gaps of a completion text as drop-down fields lying over the answer window. showFields
 * clears the fields of the previous task, fills them with choices and places them by the gap
 * positions the session's answer window reports. A pupil's choice goes to onFieldChosen, and
 * shownIndex_ keeps the last accepted index of each field so that a refused choice can be undone.
 * Fields are numbered from 1, the arrays from 0.
 */
#include "shell/window_completion_screen.h"

#include "formats/answer_windows.h"
#include "formats/completion_format.h"
#include "formats/gap_field.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "shell/main_window.h"
#include "shell/window_session_screen.h"

namespace zv {

namespace {

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

WindowCompletionScreen::WindowCompletionScreen(MainWindow& window, WindowSessionScreen& session)
    : window_(window), session_(session) {
    session_.onClearAnswerArea([this] { withdraw(); });
}

void WindowCompletionScreen::build() {
    // One loop makes all the fields, so the first slot tells whether the whole set exists.
    if (fields_[0])
        return;
    for (int k = 1; k <= kCompletionFields; ++k) {
        // The main window is the parent and deletes the field; the array holds plain pointers.
        auto* f = new GapField(&window_);
        f->hide();
        // activated is sent for the user's choice and not for setCurrentIndex, so putting the old
        // index back does not call onFieldChosen again. With no handler set, a choice counts as
        // refused.
        QObject::connect(f, &QComboBox::activated, f, [this, k, f](int index) {
            const bool taken = onFieldChosen && onFieldChosen(k, fromQString(f->itemText(index)));
            if (taken)
                shownIndex_[static_cast<std::size_t>(k - 1)] = index;
            else
                f->setCurrentIndex(shownIndex_[static_cast<std::size_t>(k - 1)]);
        });
        fields_[static_cast<std::size_t>(k - 1)] = f;
    }
}

void WindowCompletionScreen::withdraw() {
    shownIndex_.fill(-1);
    if (!fields_[0])
        return;
    for (GapField* f : fields_) {
        f->hide();
        f->clear();
        // Undoes enableFields(false), which would otherwise carry over to the next task.
        f->setEnabled(true);
    }
}

int WindowCompletionScreen::showFields(const std::vector<CompletionField>& fields) {
    build();
    withdraw();
    const AnswerWindows* answers = session_.answerWindows();
    const std::vector<PixelRect>& rects = session_.windowRects();
    // Without drawn windows there are no gap positions; the old fields are already hidden by now.
    if (!answers || rects.empty())
        return 0;
    const GapPositions& gaps = answers->gaps();
    const ShellState& s = window_.state();
    // With 4 gaps, fields 1 to 4 can be shown and an entry for field 5 is skipped. The return
    // value is this limit, even when the list has fewer entries.
    const int shown = std::min(gaps.count, kCompletionFields);
    for (const CompletionField& cf : fields) {
        if (cf.field < 1 || cf.field > shown)
            continue;
        GapField* f = fields_[static_cast<std::size_t>(cf.field - 1)];
        int longest = 0;
        for (const std::string& c : cf.choices) {
            // The texts are Windows-1251, one byte a character, so size() is the length in
            // characters.
            longest = std::max(longest, static_cast<int>(c.size()));
            f->addItem(toQString(c));
        }
        const CompletionFieldPlace place =
            completionFieldPlace(s.scale, s.layout.answerArea.left, rects[0].left,
                                 gaps.at[static_cast<std::size_t>(cf.field - 1)], gaps.cellSize, longest);
        f->setFont(mappedFont("Courier New", place.fontSize));
        f->setFaceColour(qcolor(kControlFace));
        // A combo box selects the first item added to an empty list. Index -1 leaves the field
        // blank until a choice is made and agrees with shownIndex_ after withdraw.
        f->setCurrentIndex(-1);
        // The size hint depends on the font, so the font has to be set before this.
        f->setGeometry(place.left, place.top, place.width, f->sizeHint().height());
        f->show();
        f->raise();
    }
    if (shown > 0)
        fields_[0]->setFocus();
    return shown;
}

void WindowCompletionScreen::setFieldText(int field, const std::string& text, Rgb colour) {
    if (field < 1 || field > kCompletionFields)
        return;
    build();
    GapField* f = fields_[static_cast<std::size_t>(field - 1)];
    const QString shown = toQString(text);
    int index = f->findText(shown);
    // A text that is not among the choices is appended: with 3 choices it becomes index 3.
    if (index < 0) {
        f->addItem(shown);
        index = f->count() - 1;
    }
    f->setCurrentIndex(index);
    // Recorded as accepted, so a choice refused later returns to this text.
    shownIndex_[static_cast<std::size_t>(field - 1)] = index;
    f->setFaceColour(qcolor(colour));
}

void WindowCompletionScreen::setFieldColour(int field, Rgb colour) {
    build();
    if (field >= 1 && field <= kCompletionFields)
        fields_[static_cast<std::size_t>(field - 1)]->setFaceColour(qcolor(colour));
}

void WindowCompletionScreen::enableFields(bool enabled) {
    build();
    for (GapField* f : fields_)
        f->setEnabled(enabled);
}

} // namespace zv
