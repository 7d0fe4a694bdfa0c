/*
 * Builds the same record of an attempt from two sources: the live session at the moment of
 * recording, or a result file opened in review. The live path takes its figures from the session,
 * the card and a score computed by the caller. The review path applies the file to a copy of the
 * test and computes the score itself. Both share the helpers for name, class, password and
 * per-task per cent, so their texts follow the same rules.
 */
#include "results/recorded_attempt.h"

#include "platform/cp1251.h"
#include "results/scoring.h"

#include <algorithm>
#include <numeric>

namespace zv {

namespace {

// The results carry the name without one trailing blank of its short form, and a class even when none was
// given.
std::string sentName(std::string name) {
    // One blank at most is removed: a name ending in two blanks keeps one of them.
    if (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string sentClass(std::string text) {
    return text.empty() ? std::string(" -") : text;
}

std::string passwordOf(int workMode, const TestSettings& settings) {
    return workMode == static_cast<int>(WorkMode::Monitoring) ? std::to_string(settings.password)
                                                              : std::string();
}

} // namespace

int taskPercentCorrect(int elementsJudged, int errors, int elementCount) {
    // With 3 elements judged and 1 error, (3 - 1) * 100 / 3 gives 66. More errors than elements
    // give a negative result: 2 judged and 5 errors give -150. The 64-bit type keeps the
    // multiplication from overflowing, and the clamp makes the final cast to int fit.
    const long long base = elementsJudged != 0 ? elementsJudged : elementCount;
    if (base == 0)
        return 100;
    const long long percent = (base - errors) * 100 / base;
    return static_cast<int>(std::clamp<long long>(percent, -2'000'000'000LL, 2'000'000'000LL));
}

std::string testNameOf(const Test& test) {
    std::string folder = test.folder;
    // Trailing separators go first, or "tests/Algebra/" would give an empty name instead of
    // "Algebra".
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const auto slash = folder.find_last_of("/\\");
    return utf8ToCp1251(slash == std::string::npos ? folder : folder.substr(slash + 1));
}

RecordedAttempt recordedAttempt(const Test& test, const SessionState& session, const PupilCard& card,
                                const AttemptScore& score, const LocalTime& time, const std::string& siteCode,
                                TaskOrder order) {
    RecordedAttempt a;
    a.resultName = session.resultName;
    a.siteCode = siteCode;
    a.workMode = test.settings.workMode;
    a.password = passwordOf(a.workMode, test.settings);
    a.elapsedSeconds = session.elapsedSeconds;
    a.time = resultTime(time);
    a.sorted = test.settings.sorting;
    a.name = sentName(card.name);
    a.className = sentClass(classText(card));
    a.date = resultDate(time);
    a.testName = testNameOf(test);
    a.percentCorrect = 100 - score.errorPercent;
    a.score = score.score;
    const int count = std::clamp(test.taskCount, 0, kMaxTasks);
    std::vector<int> positions(static_cast<std::size_t>(count));
    std::iota(positions.begin(), positions.end(), 1);
    // File numbers 3, 1, 2 at positions 1, 2, 3 give the position order 2, 3, 1. What is sorted is
    // positions, because the tasks and outcomes below are indexed by position.
    if (order == TaskOrder::FileNumbers)
        std::stable_sort(positions.begin(), positions.end(),
                         [&test](int p, int q) { return test.fileNumber[p] < test.fileNumber[q]; });
    for (int p : positions) {
        const TaskOutcome& outcome = session.outcomes[p];
        a.tasks.push_back({taskPercentCorrect(outcome.elements, outcome.errors, test.tasks[p].elementCount),
                           outcome.answerText});
    }
    return a;
}

RecordedAttempt recordedAttempt(const Test& test, const ResultFile& file, const std::string& siteCode) {
    // The review's own arithmetic: the file applied to a copy of the test, scored as the review scores.
    Test reviewed = test;
    SessionState session;
    applyResultFile(file, reviewed, session);
    if (file.workMode != static_cast<int>(WorkMode::Credit))
        session.bestCorrect = 1;
    const AttemptScore score = scoreAttempt(reviewed, session);

    RecordedAttempt a;
    a.resultName = file.name;
    a.siteCode = siteCode;
    a.workMode = file.workMode;
    // The password is not among the fields of a result file, so it comes from the loaded test even
    // in review.
    a.password = passwordOf(a.workMode, test.settings);
    a.elapsedSeconds = file.elapsedSeconds;
    a.time = file.time;
    a.sorted = file.sorting;
    a.name = sentName(file.pupilName);
    a.className = sentClass(file.classText);
    a.date = file.date;
    a.testName = testNameOf(test);
    a.percentCorrect = 100 - score.errorPercent;
    a.score = score.score;
    // After applying, slot f holds the task with file number f and its outcome.
    std::vector<int> numbers;
    // The records stand in the order of the attempt; sorting their numbers brings the entries into
    // test.txt order. A mode without task records leaves the list empty.
    for (const ResultFileRecord& r : file.records)
        numbers.push_back(r.fileNumber);
    std::sort(numbers.begin(), numbers.end());
    for (int f : numbers) {
        const TaskOutcome& outcome = session.outcomes[f];
        a.tasks.push_back(
            {taskPercentCorrect(outcome.elements, outcome.errors, reviewed.tasks[f].elementCount),
             outcome.answerText});
    }
    return a;
}

} // namespace zv
