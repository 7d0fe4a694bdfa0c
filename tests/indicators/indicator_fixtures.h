#pragma once

#include "attempt/result_output.h"

namespace zv {

// The outcome of an attempt as far as the diagram's centre is concerned: the grade, whether it is shown
// and the sound that goes with it.
inline AttemptScore graded(int grade, bool shown, const char* sound) {
    AttemptScore a;
    a.grade = grade;
    a.gradeShown = shown;
    a.gradeSound = sound;
    return a;
}

} // namespace zv
