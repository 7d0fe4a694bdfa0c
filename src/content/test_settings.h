#pragma once

#include "content/one_based.h"

#include <utility>
#include <vector>

namespace zv {

// The settings of one test, kept in its config.ini.
struct TestSettings {
    int workMode = 1; // WorkMode code; Training without config.ini
    int timeLimit = 30;
    bool personification = true;
    bool sorting = false;
    bool delay = false;
    bool noFreeNavigation = false;
    bool reviewByFileOrder = false;
    bool showGrade = true;
    int gradingScale = 12;
    bool showPercent = false;
    int guessingCode = 1;
    OneBased<int, 60> weights;                  // per task; all 0 means the tasks' own points
    std::vector<std::pair<int, int>> intervals; // sorting intervals (first, last); (1, taskCount) by default
    OneBased<int, 60> links;                    // per task, 0 to 9
    int password = 47305;
    bool weightsGiven = false; // the file named a weight other than 0 (the dialog shows "Вага ТЗ")
    bool fromFile = false; // the values came from a config.ini (without one the dialog ticks "Результати  %")

    friend bool operator==(const TestSettings&, const TestSettings&) = default;
};

inline constexpr int kDefaultPassword = 47305;

} // namespace zv
