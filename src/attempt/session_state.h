#pragma once

#include "content/one_based.h"
#include "content/test_model.h"

#include <string>

namespace zv {

// What one position of the attempt has produced so far. The formats write it when they judge; scoring and
// the result files read it.
struct TaskOutcome {
    int answerErrors = 0; // wrong answers given (skips not counted); 0 at the start of each attempt
    int errors = 0;       // elements judged wrong, skipped and timed-out ones included
    int elements = 0;     // elements as counted when the task was judged
    bool answered = false;
    std::string answerText; // the pupil's answer in letters or text (Windows-1251)
    ByteList marks;         // per-place answer marks kept for review
    OneBased<bool, 7> selected;
    OneBased<bool, kPlaces> hintMark;

    friend bool operator==(const TaskOutcome&, const TaskOutcome&) = default;
};

// The state of the one attempt at the open test.
struct SessionState {
    int position = 0; // 0 before the start and after recording; taskCount + 1 past the last task
    bool inProgress = false;
    int elapsedSeconds = 0;
    int elementsTotal = 0;
    int errorsTotal = 0; // -1 marks an interrupted attempt
    int answeredCount = 0;
    int attempt = 0;
    int bestCorrect = 0;
    int freeHintsUsed = 0;
    bool confirmArmed = false;
    bool answerReady = false;
    bool skipOffered = false;
    bool feedbackPending = false;
    bool reviewing = false;
    int lastMoveSecond = 0;
    std::string resultName; // a letter and three digits
    bool timedOut = false;
    bool canRecord = false;
    int reopenSecond = -1;
    OneBased<TaskOutcome, kTaskSlots> outcomes; // per position

    // The per-position `answered` flag of the attempt is the outcome's own flag.
    bool answered(int position) const { return outcomes[position].answered; }
};

} // namespace zv
