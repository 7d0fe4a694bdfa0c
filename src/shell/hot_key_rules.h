#pragma once

#include "content/test_model.h"

#include <optional>

namespace zv {

// The function keys of the main window, taken before any control sees them. What each does depends on
// the state of the program; this is the whole rule, without the windows.
enum class HotKey { AltF4, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, Left, Right, Insert, End };

enum class HotKeyAction {
    PassOn,             // not a hot key now: the focused control gets the key
    Swallow,            // taken, nothing happens
    OpenHelp,           // the help window
    ShowAbout,          // the about window (with the idle picture first when no test runs)
    PointerFaster,      // the restoration pointer's speed value one larger (up to 3)
    PointerSlower,      // one smaller (down to 0)
    ClockTint,          // the clock dial's tint step
    ScoreTint,          // the score's tint step
    AnswerColour,       // a random text colour for the answer windows
    QuestionColour,     // a random text colour for the question
    AnswersBold,        // answer texts bold or regular
    QuestionBold,       // question text bold or regular
    QuestionBackground, // the question box's background: the design's or plain light blue
    AnswersBackground,  // the answer windows' background: the design's or plain light yellow
    ReviewDiagram,      // the reviewed result's chart (behind the password)
    ResendFromReview,   // the reviewed result to the journal again
};

// What the keys depend on.
struct HotKeyState {
    bool setUpRunning = false; // a task is being set up (the set-up timer runs): no key acts
    bool testRunning = false;  // the test clock runs
    bool testOpen = false;
    bool themeActive = false;
    bool clockBackground = false; // the design's clock on the theme's pattern
    // The task on screen while a test runs (none outside the test's positions).
    std::optional<TaskFormat> format;
    bool windowSelected = false;     // an answer window of the task is selected
    int restorationGapsEntered = 0;  // gaps already entered in a restoration task
    std::optional<WorkMode> review;  // the work mode of the result under review, if any
    bool reviewedPupilNamed = false; // the reviewed result has the pupil's name
    bool sendToServer = false;       // the design sends results to the journal
};

HotKeyAction hotKeyAction(HotKey key, const HotKeyState& state);

// The restoration pointer's speed value after the arrow key (0 travels at once, 3 is slowest).
int pointerSpeedAfter(HotKey key, int speed);

} // namespace zv
