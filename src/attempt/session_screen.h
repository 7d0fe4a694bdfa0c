#pragma once

#include "attempt/feedback_colours.h"
#include "attempt/result_output.h"
#include "content/test_model.h"
#include "screen/answer_window_geometry.h"

#include <string>
#include <vector>

namespace zv {

enum class OkLook { Active, Inactive, Hidden };
enum class SkipLook { Active, Inactive, Neutral };
enum class PetalMark { Current, Answered, NotAnswered };

// Everything the session and the formats show goes through this interface; the window draws it, the
// tests and the command-line replay record it. Texts are Windows-1251. Every call is synchronous and
// returns once the picture is updated.
class SessionScreen {
public:
    virtual ~SessionScreen() = default;

    // Opening: the test's title on the start panel, the diagram with one petal per task and the mode icon.
    virtual void showTitle(const Test& test) = 0;
    virtual void showDiagram(const Test& test, WorkMode mode) = 0;
    // The start screen is completed one timer tick after opening.
    virtual void completeStartScreen() = 0;

    // The question of the task at `position`, or a message, in the question box.
    virtual void showQuestion(const Task& task, int position) = 0;
    virtual void showMessage(const std::string& text) = 0;
    // The transition effect that brings in what was just shown; its frames are then asked for one by one
    // (one per tick of the set-up timer), and `transitionStep` is true once it has finished.
    virtual void startTransition() = 0;
    virtual bool transitionStep() = 0;

    // The registration card, shown while the test asks for the pupil's name.
    virtual void showRegistrationCard() = 0;

    // The caption above the answer area: the format caption, or the test set's name when `text` is empty.
    virtual void showCaption(const std::string& text) = 0;

    // The answer area. `showAnswerWindows` draws the n windows of a task and returns their rectangles, in
    // which the session then finds the clicked windows.
    virtual void clearAnswerArea() = 0;
    virtual std::vector<PixelRect> showAnswerWindows(const Task& task, int n) = 0;
    virtual void tintWindow(int window, Rgb colour) = 0;
    virtual void untintWindow(int window) = 0; // back to the picture before the selection tint
    virtual void greyAnswerArea() = 0;

    virtual void showOk(OkLook look) = 0;
    virtual void showSkip(SkipLook look) = 0;

    // The flower diagram: one petal, the given petals in one colour, the centre disc and indicators from
    // the session's counters, the free hints used in Hint mode.
    virtual void markPetal(int position, PetalMark mark) = 0;
    virtual void colourPetals(const std::vector<int>& positions, Rgb colour) = 0;
    virtual void updateIndicators(int elementsTotal, int errorsTotal) = 0;
    virtual void showFreeHints(int used) = 0;

    // The clock face for the seconds used of the limit.
    virtual void showClock(int elapsedSeconds, int timeLimitMinutes) = 0;

    // Menu entries "Тест", "Установки", "Результат": greyed while an attempt runs; after "Вихід" only
    // "Тест" is available again.
    virtual void greyMenuForAttempt() = 0;
    virtual void menuAfterInterruption() = 0;

    // The end: the mode icon blinks (one call per frame) until clicked; after recording the result is
    // drawn into the diagram frame by frame, then the grade is shown.
    virtual void endAnimationFrame(int frame) = 0;
    virtual void resultAnimationFrame(int frame) = 0;
    virtual void showGrade(const AttemptScore& score) = 0;
    // A failure while recording (the results could not be written), in a message box.
    virtual void showError(const std::string& text) = 0;
};

} // namespace zv
