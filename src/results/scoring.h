#pragma once

#include "attempt/result_output.h"
#include "attempt/session_state.h"
#include "content/test_model.h"
#include "platform/rounding.h"

#include <string>

namespace zv {

// The disc under the flower diagram that the pupil watches while working: the right elements in green,
// the wrong ones in orange, and a text in its middle.
struct RunningIndicator {
    int correct = 0;  // elementsTotal - errorsTotal
    int wrong = 0;    // errorsTotal
    std::string text; // "87%" or "12"; empty when the disc is all one colour (no error, or nothing right)
};

// The indicator for the counters so far; `showPercent` chooses the per-cent text over the count.
RunningIndicator runningIndicator(bool showPercent, int elementsTotal, int errorsTotal);

// Whether the indicator is drawn at all: never in review, in Credit or in Monitoring; in Hint and
// Training while the attempt runs; in ControlWork only once the clock has stopped.
bool runningIndicatorShown(int workMode, bool reviewing, bool clockRunning);

// The score of the attempt on the base of 120 (see docs/results.md for the guards against empty tasks).
int attemptScore(const Test& test, const SessionState& session);

// The grade on a scale of `gradingScale` points for a score: round(scale x score / 120), at least 1.
int gradeFor(int score, int gradingScale);

// errorsTotal x 100 / elementsTotal, truncated; 0 when nothing was judged.
int errorPercentOf(int elementsTotal, int errorsTotal);

// Score, grade, error per cent, whether the grade is shown and the sound it selects, for the recorded
// attempt (or the attempt read back from a result file). In non-credit modes the session is expected to
// hold `bestCorrect` = 1 by the time the results are recorded.
AttemptScore scoreAttempt(const Test& test, const SessionState& session);

} // namespace zv
