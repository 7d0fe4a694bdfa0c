#include "presentation/grade_result.h"

#include "presentation/screen_layout.h"

#include <algorithm>

namespace zv {

int gradeFor(int gradingScale, int score) {
    return std::max(1, roundEven(static_cast<double>(gradingScale * score) / 120.0));
}

GradeDecision decideGrade(const GradeInputs& in) {
    GradeDecision d;
    d.grade = gradeFor(in.gradingScale, in.score);
    d.shown = in.mode != WorkMode::Monitoring &&
              ((in.showGrade && in.bestCorrect > 0 && !in.allWrong) || in.creditRound > 1);
    if (d.shown) {
        // A coarse grade on a wide scale can come below 1 of 12; the lowest sound stands for it.
        const int twelfths = in.gradingScale > 0 ? d.grade * 12 / in.gradingScale : 1;
        d.sound = std::to_string(std::clamp(twelfths, 1, 12));
    } else {
        d.sound = "Last";
        if (in.allWrong && in.creditRound <= 1)
            d.grade = 0;
    }
    return d;
}

} // namespace zv
