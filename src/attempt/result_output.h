#pragma once

#include "attempt/pupil_card.h"
#include "attempt/session_state.h"
#include "content/test_model.h"

#include <string>

namespace zv {

// What scoring makes of a finished attempt.
struct AttemptScore {
    int score = 0;        // on the base of 120
    int grade = 0;        // on the test's scale; 0 when every element was wrong and no grade is shown
    int errorPercent = 0; // errorsTotal * 100 / elementsTotal
    bool gradeShown = false;
    std::string gradeSound; // "1" to "12", or "Last"
};

// Where a recorded attempt goes. The session hands the attempt over once, when the pupil clicks the mode
// icon at the end; the interactive result file is written first, and the other outputs (general result
// file, monitoring data, network message) hang on the same step. Returns false, with the system's message
// in `error`, when the interactive result file could not be written (then `recordedName()` stays empty);
// the attempt is then not recorded and may be recorded again. Once the file is written the attempt is
// recorded: a later output that fails leaves its message in `error` and the result is still true.
class ResultOutput {
public:
    virtual ~ResultOutput() = default;
    virtual bool record(const Test& test, const SessionState& session, const PupilCard& card,
                        const AttemptScore& score, std::string* error) = 0;

    // The result name the attempt was recorded under: the session's own, or the same letter with a new
    // number when a file of that name had appeared meanwhile (the session shows it under the diagram).
    // Empty before anything was recorded.
    virtual std::string recordedName() const { return {}; }

    // The result animation of the recorded attempt has ended (the journal message goes once more then).
    virtual void resultShown() {}
};

} // namespace zv
