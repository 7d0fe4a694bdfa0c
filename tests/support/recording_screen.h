/*
 * Stands in for the screen and the result output of an attempt, so that a session can run without
 * a window or files. Requests end up in public fields: some hold the latest value, some count
 * calls and some list every call in order. Texts arrive in CP1251 and are mostly kept as UTF-8, to
 * compare with plain literals. A transition is a countdown that startTransition loads and
 * transitionStep lowers, with no timer involved.
 */
#pragma once

#include "attempt/result_output.h"
#include "attempt/session_screen.h"
#include "platform/cp1251.h"
#include "platform/sound_log.h"

#include <string>
#include <utility>
#include <vector>

namespace zv::testing {

// A screen that remembers what it was asked to show. The answer windows are the unscaled base layout.
class RecordingScreen : public SessionScreen {
public:
    void showTitle(const Test&) override {}
    void showDiagram(const Test&, WorkMode) override { ++diagramsDrawn; }
    void completeStartScreen() override { startScreenCompleted = true; }
    void showQuestion(const Task& task, int position) override {
        questions.push_back(position);
        lastQuestion = cp1251ToUtf8(task.text);
    }
    void showMessage(const std::string& text) override { messages.push_back(cp1251ToUtf8(text)); }
    void startTransition() override { framesLeft = transitionFrames; }
    // True on the step that ends the transition. With transitionFrames at 3 the steps give false,
    // false, true; at 1 the first step ends it.
    bool transitionStep() override { return --framesLeft <= 0; }
    void showRegistrationCard() override { cardShown = true; }
    void showCaption(const std::string& text) override { caption = cp1251ToUtf8(text); }
    void clearAnswerArea() override {
        // tintHistory is left alone here and in showAnswerWindows, so a test can still ask about
        // colours of windows that are gone.
        tints.clear();
        windows.clear();
    }
    std::vector<PixelRect> showAnswerWindows(const Task&, int n) override {
        tints.clear(); // the windows are drawn anew
        windows = baseAnswerWindows(n);
        return windows;
    }
    void tintWindow(int window, Rgb colour) override {
        // Entries are appended, not replaced: a window tinted twice has two, the later one last.
        tints.emplace_back(window, colour);
        tintHistory.emplace_back(window, colour);
    }
    // Untinting adds a marker entry to tints, which keeps its order among the tintings seen by
    // tintsOf. tintHistory gets no marker.
    void untintWindow(int window) override { tints.emplace_back(window, Rgb{-1, -1, -1}); }
    void greyAnswerArea() override { ++greyed; }
    void showOk(OkLook look) override { ok = look; }
    void showSkip(SkipLook look) override { skip = look; }
    void markPetal(int, PetalMark) override {}
    void colourPetals(const std::vector<int>& positions, Rgb colour) override {
        petalColours.emplace_back(positions, colour);
    }
    void updateIndicators(int, int) override {}
    void showFreeHints(int used) override { freeHintsShown = used; }
    void showClock(int, int) override {}
    void greyMenuForAttempt() override { menuGreyed = true; }
    void menuAfterInterruption() override { menuAfterExit = true; }
    void endAnimationFrame(int) override { ++endFrames; }
    void resultAnimationFrame(int) override { ++resultFrames; }
    void showGrade(const AttemptScore& score) override { gradeShown = score.grade; }
    void showError(const std::string& text) override { errors.push_back(cp1251ToUtf8(text)); }

    // The tints asked for window `window`, in order (untinting is {-1, -1, -1}).
    std::vector<Rgb> tintsOf(int window) const {
        std::vector<Rgb> out;
        for (const auto& [w, c] : tints)
            if (w == window)
                out.push_back(c);
        return out;
    }
    // Whether window `window` is tinted `colour` on screen now, or (`ever`) was since the start.
    bool tinted(int window, Rgb colour, bool ever = false) const {
        // Both lists are members of one type, so the choice refers to one of them without a copy.
        for (const auto& [w, c] : ever ? tintHistory : tints)
            if (w == window && c == colour)
                return true;
        return false;
    }
    // The centre of answer window `window` (1-based) as last drawn.
    std::pair<int, int> centreOf(int window) const {
        // Throws when that window isn't shown, for instance after clearAnswerArea. Halves are
        // dropped: edges 10 and 21 give 15.
        const PixelRect& r = windows.at(static_cast<std::size_t>(window - 1));
        return {(r.left + r.right()) / 2, (r.top + r.bottom()) / 2};
    }

    // Read when a transition starts, so a change during one counts from the next.
    int transitionFrames = 1;
    int framesLeft = 0;
    bool startScreenCompleted = false;
    bool cardShown = false;
    bool menuGreyed = false;
    bool menuAfterExit = false;
    std::vector<int> questions;
    std::string lastQuestion;
    std::vector<std::string> messages;
    std::string caption;
    std::vector<PixelRect> windows;
    std::vector<std::pair<int, Rgb>> tints;
    std::vector<std::pair<int, Rgb>> tintHistory;
    std::vector<std::pair<std::vector<int>, Rgb>> petalColours;
    OkLook ok = OkLook::Hidden;
    SkipLook skip = SkipLook::Neutral;
    int greyed = 0;
    int diagramsDrawn = 0;
    int freeHintsShown = 0;
    int endFrames = 0;
    int resultFrames = 0;
    // Stays -1 until showGrade is called, which tells "no grade yet" from a grade of 0.
    int gradeShown = -1;
    std::vector<std::string> errors;
};

using RecordingSound = SoundLog;

// Keeps a copy of every attempt handed over for recording.
class RecordingOutput : public ResultOutput {
public:
    bool record(const Test&, const SessionState& session, const PupilCard& card, const AttemptScore& score,
                std::string* error) override {
        // The copies are made before `fail` is looked at, so a refused attempt is listed too. The
        // three lists grow together: one index means one attempt in each.
        sessions.push_back(session);
        cards.push_back(card);
        scores.push_back(score);
        // The text is written only on failure, and only if the caller passed somewhere to put it.
        if (fail && error)
            *error = "write failed";
        return !fail;
    }
    bool fail = false;
    std::vector<SessionState> sessions;
    std::vector<PupilCard> cards;
    std::vector<AttemptScore> scores;
};

} // namespace zv::testing
