/*
 * Decides what a hot key does from a snapshot of the program's state, without touching windows or
 * changing anything. hotKeyAction() first settles what blocks every key, then the keys that have a
 * meaning outside a running test, and last F3 to F10, which need one. Swallow and PassOn differ
 * for the caller: the first takes the key away from the focused control, the second leaves it
 * there.
 */
#include "shell/hot_key_rules.h"

#include <algorithm>

namespace zv {

namespace {

// False when no result is under review, as well as for the other work modes.
bool reviewKeepsTasks(const HotKeyState& s) {
    return s.review && (*s.review == WorkMode::Training || *s.review == WorkMode::ControlWork ||
                        *s.review == WorkMode::Monitoring);
}

// F5 and F7 change the answer windows of the formats that show only windows, or windows with a
// counterpart list; F7 takes the counted multiple choice too.
bool answerTextKeyActs(const HotKeyState& s, bool countedChoice) {
    // No task on screen means there are no answer texts to change.
    if (!s.format)
        return false;
    switch (*s.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::DirectInput:
    case TaskFormat::Sequence:
        return !s.windowSelected;
    case TaskFormat::MultipleChoiceCounted:
        // With a counted multiple choice and nothing selected, F7 acts and F5 is swallowed. A
        // selected window stops both.
        return countedChoice && !s.windowSelected;
    case TaskFormat::Matching:
        // Matching ignores the selection, unlike the cases above.
        return true;
    default:
        return false;
    }
}

} // namespace

HotKeyAction hotKeyAction(HotKey key, const HotKeyState& s) {
    if (key == HotKey::AltF4)
        return HotKeyAction::Swallow; // only "Вихід" ends the program
    // Tested before the individual keys, so F1 and the arrows are swallowed too while a task is
    // being set up.
    if (s.setUpRunning)
        return HotKeyAction::Swallow;
    const bool running = s.testRunning;
    switch (key) {
    case HotKey::Insert:
        return !running && reviewKeepsTasks(s) ? HotKeyAction::ReviewDiagram : HotKeyAction::PassOn;
    case HotKey::End:
        return !running && reviewKeepsTasks(s) && s.reviewedPupilNamed && s.sendToServer
                   ? HotKeyAction::ResendFromReview
                   : HotKeyAction::PassOn;
    case HotKey::F1:
        return running ? HotKeyAction::Swallow : HotKeyAction::OpenHelp;
    case HotKey::F2:
        return HotKeyAction::ShowAbout;
    case HotKey::Left:
        return running ? HotKeyAction::PointerFaster : HotKeyAction::PassOn;
    case HotKey::Right:
        return running ? HotKeyAction::PointerSlower : HotKeyAction::PassOn;
    default:
        break;
    }
    // F3 to F10 act on the running test's windows only.
    if (!running)
        return HotKeyAction::Swallow;
    switch (key) {
    case HotKey::F3:
        // Swallowed only when the theme is active and the clock background is on as well; either
        // one alone still allows the tint.
        return s.testOpen && (!s.themeActive || !s.clockBackground) ? HotKeyAction::ClockTint
                                                                    : HotKeyAction::Swallow;
    case HotKey::F4:
        return !s.themeActive ? HotKeyAction::ScoreTint : HotKeyAction::Swallow;
    case HotKey::F5:
        return answerTextKeyActs(s, false) ? HotKeyAction::AnswerColour : HotKeyAction::Swallow;
    case HotKey::F6:
        return HotKeyAction::QuestionColour;
    case HotKey::F7:
        return answerTextKeyActs(s, true) ? HotKeyAction::AnswersBold : HotKeyAction::Swallow;
    case HotKey::F8:
        return HotKeyAction::QuestionBold;
    case HotKey::F9:
        return HotKeyAction::QuestionBackground;
    case HotKey::F10:
        // Entering the second gap ends the switching in a restoration task. An empty format never
        // equals Restoration, so the background then still switches.
        return s.format == TaskFormat::Restoration && s.restorationGapsEntered >= 2
                   ? HotKeyAction::Swallow
                   : HotKeyAction::AnswersBackground;
    default:
        return HotKeyAction::PassOn;
    }
}

// Keeps the value from leaving 0 to 3 at the end the key moves towards: Left at 3 stays 3 and
// Right at 0 stays 0. Other keys return it unchanged.
int pointerSpeedAfter(HotKey key, int speed) {
    if (key == HotKey::Left)
        return std::min(speed + 1, 3);
    if (key == HotKey::Right)
        return std::max(speed - 1, 0);
    return speed;
}

} // namespace zv
