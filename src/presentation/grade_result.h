#pragma once

#include "test/test_model.h"

#include <string>

namespace zv {

// What the end of a test shows in the diagram's centre and which sound goes with it.
struct GradeInputs {
    WorkMode mode = WorkMode::Training;
    int gradingScale = 12; // K, 5 to 120
    int score = 0;         // S on the 120-point base
    bool showGrade = true;
    int bestCorrect = 0;
    bool allWrong = false; // every judged element wrong
    int creditRound = 0;   // the credit attempt; 0 outside the credit mode
};

struct GradeDecision {
    int grade = 0;      // G; 0 when every answer was wrong and the mark stands instead
    bool shown = false; // the grade is written; otherwise the finishing mark
    std::string sound;  // "1" to "12" (the grade on the 12-point scale) or "Last"
    bool operator==(const GradeDecision&) const = default;
};

// G = round(K × S / 120), halves to even, at least 1.
int gradeFor(int gradingScale, int score);

GradeDecision decideGrade(const GradeInputs& inputs);

} // namespace zv
