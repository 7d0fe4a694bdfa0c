/*
 * Turns recorded attempts into the figures and Windows-1251 texts of the result, achievement and
 * success charts. loadMonitoring drives the work: it finds the monitoring file, loads the test,
 * feeds the file to MonitoringDataParser and hands the finished attempts to computeMonitoring.
 * That function drops attempts whose result file is gone, grades the rest with monitoringGrade,
 * gathers the task percents and sorts the grades into levels. The test has to be loaded before the
 * file is read, since its task count decides how the bytes are cut into attempts.
 */
#include "review/monitoring_charts.h"

#include "content/test_loader.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/random.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_set>

namespace zv {

namespace {

// A faultless attempt starts from this score; deductions are taken from it, and the grading scale
// is applied at the end by dividing by it again.
constexpr double kBase = 120.0;

struct LevelLook {
    MonitoringLevel level;
    const char* name;
    Rgb colour;
};

// The order matters: computeMonitoring walks this table to fill the levels, so it is also their
// order in the charts. The names are UTF-8 here and are converted when copied.
constexpr LevelLook kLevels[] = {
    {MonitoringLevel::Low, "Низький", {255, 0, 0}},
    {MonitoringLevel::Middle, "Середній", {0, 0, 255}},
    {MonitoringLevel::Sufficient, "Достатній", {255, 255, 0}},
    {MonitoringLevel::High, "Високий", {0, 128, 0}},
};

// A scale below 1 is replaced by 12, so a setting of 0 neither wipes out the grades nor collapses
// the level limits.
int usableScale(int gradingScale) {
    return gradingScale >= 1 ? gradingScale : 12;
}

// The judged elements of a task: what the attempt counted, else the task's own.
int judged(const MonitoringTask& task, int elementCount) {
    return task.elements != 0 ? task.elements : elementCount;
}

std::string asciiFolded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool isReviewed(const MonitoringAttempt& attempt, const std::optional<std::string>& reviewed) {
    return reviewed && asciiFolded(attempt.resultName) == asciiFolded(*reviewed);
}

} // namespace

// Integer division drops the fraction: 3 errors in 8 elements give 5 * 100 / 8 = 62. The
// arithmetic is done in long long so that the product cannot overflow an int.
int monitoringTaskPercent(const MonitoringTask& task, int elementCount) {
    const long long d = judged(task, elementCount);
    if (d == 0)
        return 0;
    return static_cast<int>((d - task.errors) * 100 / d);
}

// Works in two passes: the first adds up elements and weights, the second takes each task's losses
// from kBase. With two unweighted tasks of 4 elements each a task's share is 120 * 4 / 8 = 60; two
// errors in one of them cost 60 * 2 / 4 = 30, and the remaining 90 is 9 on a scale of 12.
int monitoringGrade(const Test& test, const MonitoringAttempt& attempt) {
    // The attempt's tasks count from 0 and the test's from 1, hence the t - 1 below; the cap keeps
    // t within the test's slots.
    const int tasks = static_cast<int>(std::min<std::size_t>(attempt.tasks.size(), kTaskSlots));
    const TestSettings& settings = test.settings;
    long long sumErrors = 0, sumElements = 0, total = 0;
    double sumWeights = 0;
    for (int t = 1; t <= tasks; ++t) {
        const MonitoringTask& task = attempt.tasks[static_cast<std::size_t>(t - 1)];
        sumErrors += task.errors;
        sumElements += test.tasks[t].elementCount;
        total += judged(task, test.tasks[t].elementCount);
        sumWeights += settings.weights[t];
    }
    // This compares with the test's own element counts, not the judged ones. An attempt without
    // tasks also ends here, as 0 equals 0.
    if (sumErrors == sumElements)
        return 0;
    const bool weighted = sumWeights != 0;
    // A task without elements can lose nothing and guess nothing: it is left out instead of dividing by
    // zero, as the score of the result file does.
    double s = kBase;
    for (int t = 1; t <= tasks; ++t) {
        const MonitoringTask& task = attempt.tasks[static_cast<std::size_t>(t - 1)];
        const int w = test.tasks[t].elementCount;
        double share = 0;
        if (!weighted)
            share = total != 0 ? kBase * w / static_cast<double>(total) : 0;
        else
            share = kBase * settings.weights[t] / sumWeights;
        // Without weights the divisor is w even when the attempt has its own judged count: w then
        // cancels out of the share, and each error costs 120 / total in whichever task it falls.
        const double divisor = weighted && task.elements != 0 ? task.elements : w;
        if (divisor != 0)
            s -= share * task.errors / divisor;
        // Code 1 turns the guessing correction off, code 0 divides by the task's own count, and
        // another code is itself the divisor. With a share of 60, 4 elements and a divisor of 5,
        // each wrong answer costs 60 / 4 / 5 = 3.
        if (settings.guessingCode != 1 && w != 0) {
            const int d = settings.guessingCode == 0 ? test.tasks[t].count : settings.guessingCode;
            if (d != 0)
                s -= task.answerErrors * share / w / d;
        }
    }
    const int scale = usableScale(settings.gradingScale);
    const double scaled = scale * static_cast<double>(roundHalfEven(s)) / kBase;
    // Guessing deductions come on top of the errors and can push the score below zero; such a
    // score gives 1.
    if (scaled < 0)
        return 1;
    return roundHalfEven(scaled);
}

MonitoringLevel monitoringLevel(int grade, int gradingScale) {
    const int s = usableScale(gradingScale);
    if (grade <= s / 4)
        return MonitoringLevel::Low;
    if (grade <= s / 2)
        return MonitoringLevel::Middle;
    // Multiplying before dividing matters: a scale of 10 gives 30 / 4 = 7, while 3 * (10 / 4)
    // would give 6.
    if (grade <= 3 * s / 4)
        return MonitoringLevel::Sufficient;
    return MonitoringLevel::High;
}

MonitoringCharts computeMonitoring(const Test& test, const std::vector<MonitoringAttempt>& attempts,
                                   const std::vector<std::string>& resultNames,
                                   const std::optional<std::string>& reviewed) {
    MonitoringCharts charts;
    charts.allAttempts = !reviewed;
    charts.caption = utf8ToCp1251(reviewed ? "Результат тесту" : "Моніторинг");
    charts.resultTitle = utf8ToCp1251(reviewed ? "Результат тесту (%)" : "Середній результат тесту (%)");
    charts.achievementTitle = utf8ToCp1251("Досягнення користувачів (в балах)");
    charts.successTitle = utf8ToCp1251("Успішність користувачів");
    charts.gradingScale = usableScale(test.settings.gradingScale);
    const int tasks = std::clamp(test.taskCount, 0, kTaskSlots);
    // One slot per task of the test: a running sum over the kept attempts, or the plain percent
    // when one result is reviewed.
    std::vector<long long> sums(static_cast<std::size_t>(tasks), 0);

    // Result names are a letter and three digits: folding ASCII letters compares them as the file system
    // does, and a set keeps ten thousand attempts against ten thousand files quick.
    std::unordered_set<std::string> existing;
    for (const std::string& name : resultNames)
        existing.insert(asciiFolded(name));
    const auto exists = [&](const std::string& name) { return existing.count(asciiFolded(name)) > 0; };
    long long gradeSum = 0;
    for (const MonitoringAttempt& attempt : attempts) {
        if (!exists(attempt.resultName))
            continue;
        const bool counts = !reviewed || isReviewed(attempt, reviewed);
        if (!counts)
            continue;
        const int grade = monitoringGrade(test, attempt);
        // Attempts that share a result name each get a row, so the average grade and the level
        // counts include both.
        charts.rows.push_back({attempt.resultName, attempt.pupilName, grade});
        gradeSum += grade;
        for (int t = 1; t <= tasks && t <= static_cast<int>(attempt.tasks.size()); ++t) {
            const int p = monitoringTaskPercent(attempt.tasks[static_cast<std::size_t>(t - 1)],
                                                test.tasks[t].elementCount);
            // One result shows that attempt itself (the last one of that name, should there be two).
            if (reviewed)
                sums[static_cast<std::size_t>(t - 1)] = p;
            else
                sums[static_cast<std::size_t>(t - 1)] += p;
        }
    }
    const auto kept = static_cast<long long>(charts.rows.size());
    // A reviewed percent is already final, and with no kept attempts the zeros pass through
    // undivided. Otherwise 62, 75 and 80 give 217 / 3 = 72.
    for (long long sum : sums)
        charts.taskPercents.push_back(static_cast<int>(reviewed || kept == 0 ? sum : sum / kept));
    // Scaling by ten before rounding keeps one decimal: grades 7, 8 and 8 give 76.67, then 77,
    // then 7.7.
    if (kept > 0)
        charts.averageGrade =
            std::round(10.0 * static_cast<double>(gradeSum) / static_cast<double>(kept)) / 10.0;
    char average[32];
    std::snprintf(average, sizeof average, "%.1f", charts.averageGrade);
    charts.averageCaption = utf8ToCp1251("Середня успішність: ") + average + utf8ToCp1251(" бал");

    // monitoringLevel puts a grade in exactly one level, so the counts add up to the number of
    // rows.
    for (const LevelLook& look : kLevels) {
        MonitoringLevelCount level{look.level, utf8ToCp1251(look.name), look.colour, 0};
        for (const MonitoringRow& row : charts.rows)
            if (monitoringLevel(row.grade, charts.gradingScale) == look.level)
                ++level.count;
        if (level.count > 0)
            charts.levels.push_back(level);
    }
    return charts;
}

int achievementBarsPerPage(int widthPx, const std::vector<MonitoringRow>& rows) {
    // Starting at 1 keeps the division below valid when there are no rows.
    std::size_t longest = 1;
    for (const MonitoringRow& row : rows)
        longest = std::max(longest, row.label().size());
    // A label of 20 characters needs 200 pixels, so a width of 400 holds 2 bars.
    return std::max(1, widthPx / static_cast<int>(10 * longest));
}

} // namespace zv

namespace zv {

std::vector<std::string> resultFileNames(const std::filesystem::path& testFolder) {
    std::vector<std::string> names;
    for (const std::string& file : listEntries(testFolder, EntryKind::File)) {
        const std::size_t n = file.size();
        // The length test comes first so that n - 4 cannot wrap around. A name such as "A001.rez"
        // yields "A001".
        if (n > 4 && sameFileName(std::string_view(file).substr(n - 4), ".rez"))
            names.push_back(file.substr(0, 4));
    }
    return names;
}

bool loadMonitoring(const std::filesystem::path& testFolder, const std::optional<std::string>& reviewed,
                    MonitoringCharts* charts, std::string* error, std::string* detail) {
    // Failures share one message for the user, while the actual cause goes to the detail; either
    // pointer may be null.
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = monitoringOpenErrorMessage();
        if (detail)
            *detail = why;
        return false;
    };
    const auto file = monitoringFile(testFolder);
    if (!file)
        return fail("the test folder holds no Monitor.dm");
    // The tasks as test.txt holds them: the charts go by the tasks' numbers in the file. The reader's
    // shuffles change nothing that is counted here, so any seed will do.
    Random random(1);
    Test test;
    if (!loadTest(testFolder, test, random).loaded())
        return fail("test.txt of the test cannot be read");
    // Taken apart as it is read: ten thousand attempts make a file of 66 MB that need not be held whole.
    MonitoringDataParser parser(test.taskCount);
    std::string why;
    if (!readFileInFolderByChunks(
            testFolder, *file, FileKind::Monitoring,
            [&parser](std::string_view chunk) { parser.feed(chunk); }, &why))
        return fail("Monitor.dm cannot be read: " + why);
    // Has to follow the last chunk, because a file that ends inside an attempt shows up only here.
    const auto attempts = parser.finish(&why);
    if (!attempts)
        return fail(why);
    // The charts are written on success alone, so a failed load leaves the caller's object as it
    // was.
    if (charts)
        *charts = computeMonitoring(test, *attempts, resultFileNames(testFolder), reviewed);
    return true;
}

} // namespace zv
