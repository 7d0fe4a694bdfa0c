#pragma once

#include "content/test_model.h"
#include "review/monitoring_data.h"
#include "screen/rgb.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// What the monitoring window shows, computed from the monitoring data of a test: the result chart (the
// per cent of every task), the achievement chart (every pupil's grade) and the success pie (how many
// pupils stand at each level). Texts are Windows-1251.

// One kept attempt: an attempt whose result file is still in the test folder.
struct MonitoringRow {
    std::string resultName;
    std::string pupilName;
    int grade = 0;

    // What the achievement chart writes under the bar: the pupil's name, or the result name without one.
    const std::string& label() const { return pupilName.empty() ? resultName : pupilName; }
};

enum class MonitoringLevel { Low, Middle, Sufficient, High };

struct MonitoringLevelCount {
    MonitoringLevel level;
    std::string name; // "Низький", "Середній", "Достатній", "Високий"
    Rgb colour;
    int count = 0;
};

struct MonitoringCharts {
    bool allAttempts = true; // false: the chart of one result under review
    std::string caption;     // the window's: "Моніторинг" or "Результат тесту"
    std::string resultTitle; // "Середній результат тесту (%)" or "Результат тесту (%)"
    std::string achievementTitle;
    std::string successTitle;
    int gradingScale = 12;
    std::vector<MonitoringRow> rows;
    std::vector<int> taskPercents;            // per task in test.txt order, 0 to 100
    double averageGrade = 0;                  // of the kept rows, one decimal; 0 without rows
    std::string averageCaption;               // "Середня успішність: 7.5 бал"
    std::vector<MonitoringLevelCount> levels; // levels with no rows left out, from low to high
};

// The per cent of one task of an attempt: (D - E) x 100 / D, D the judged elements or, when none were
// counted, the task's own elements `elementCount`; 0 for a task without elements.
int monitoringTaskPercent(const MonitoringTask& task, int elementCount);

// The grade of an attempt as the charts count it (it differs from the grade of the result file: no
// whole-score rules, a grade of 0 is possible, the guessing correction applies in every mode). `test` is
// the test with its tasks in test.txt order, as it was loaded.
int monitoringGrade(const Test& test, const MonitoringAttempt& attempt);

// The level of a grade on a scale: up to S / 4 low, up to S / 2 middle, up to 3S / 4 sufficient, above
// that high (integer divisions).
MonitoringLevel monitoringLevel(int grade, int gradingScale);

// The charts of the attempts of `attempts` whose result name is among `resultNames` (the result files
// that exist; compared without regard to case). With `reviewed` the result chart shows that one
// attempt, else the average of the kept ones. No kept attempt gives empty charts with zero bars.
MonitoringCharts computeMonitoring(const Test& test, const std::vector<MonitoringAttempt>& attempts,
                                   const std::vector<std::string>& resultNames,
                                   const std::optional<std::string>& reviewed = std::nullopt);

// Bars per page of the achievement chart on a chart `widthPx` wide, when each label needs ten pixels per
// character of the longest label: at least 1.
int achievementBarsPerPage(int widthPx, const std::vector<MonitoringRow>& rows);

// Bars per page of the bar charts: 12 at the start, one more ("Зменшити") up to 40, one fewer
// ("Збільшити") down to 2.
inline constexpr int kResultBarsPerPage = 12;
inline constexpr int kMostBarsPerPage = 40;
inline constexpr int kFewestBarsPerPage = 2;

} // namespace zv

namespace zv {

// Everything "Моніторинг" reads for the test in `testFolder`: its tasks from test.txt, its Monitor.dm and
// the result files that exist; `reviewed` asks for one result's chart. False with the message to show in
// `error` (Windows-1251, "Ошибка открытия файла БД.") when there is no monitoring data or it cannot be
// read; `detail`, when given, then says why in UTF-8.
bool loadMonitoring(const std::filesystem::path& testFolder, const std::optional<std::string>& reviewed,
                    MonitoringCharts* charts, std::string* error, std::string* detail = nullptr);

// The result names of the test folder's ".rez" files (each name's first four characters), all of them.
std::vector<std::string> resultFileNames(const std::filesystem::path& testFolder);

} // namespace zv
