#include "results/scoring.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace zv {

namespace {

constexpr double kBase = 120.0;

WorkMode modeOf(const Test& test) {
    return static_cast<WorkMode>(test.settings.workMode);
}

// Positions that scoring looks at: never more than the slots there are, so that a damaged count read
// from a file cannot take it outside the test.
int positionsOf(const Test& test) {
    return std::clamp(test.taskCount, 0, kTaskSlots);
}

// A scale the grade can be computed on; the settings reader keeps it within 5 to 120, a damaged value
// falls back to the 12-point scale.
int usableScale(int gradingScale) {
    return gradingScale >= 1 ? gradingScale : 12;
}

double creditScore(const Test& test, const SessionState& session) {
    const int tasks = positionsOf(test);
    if (tasks == 0)
        return kBase;
    double score = roundHalfEven(kBase - (session.attempt - 1.0) * kBase / tasks);
    if (session.answeredCount < tasks) {
        double total = 0;
        for (int t = 1; t <= tasks; ++t)
            total += test.tasks[t].elementCount;
        if (total > 0)
            score = roundHalfEven(score - (kBase / total) * (total - session.bestCorrect));
    }
    // 1 to 120: an attempt number below 1 (only a damaged file holds one) must not raise it above 120.
    return std::clamp(score, 1.0, kBase);
}

double hintScore(const SessionState& session) {
    if (session.elementsTotal <= 0)
        return kBase;
    return kBase - session.errorsTotal * (kBase / session.elementsTotal);
}

// Training, ControlWork and Monitoring: each task owns a share of the 120 points and loses it element by
// element; the guessing correction then takes away what answering at random would have earned.
//
// A task without elements (elementCount 0, such as a restoration task without points) can neither lose
// its share nor be corrected for guessing, since both are per element: it is left out of the loss and of
// the correction instead of dividing by zero.
double weightedScore(const Test& test, const SessionState& session) {
    const int tasks = positionsOf(test);
    const TestSettings& settings = test.settings;
    const double judged = session.elementsTotal;
    double weightSum = 0;
    for (int t = 1; t <= tasks; ++t)
        weightSum += settings.weights[t];
    const bool weighted = weightSum != 0;

    double s = kBase;
    for (int t = 1; t <= tasks; ++t) {
        const Task& task = test.tasks[t];
        const TaskOutcome& outcome = session.outcomes[t];
        const double points = task.elementCount;
        double share = 0;
        if (weighted)
            share = kBase * settings.weights[t] / weightSum;
        else if (judged > 0)
            share = kBase * points / judged;

        const double divisor = (weighted && outcome.elements != 0) ? outcome.elements : points;
        if (divisor != 0)
            s -= share * outcome.errors / divisor;

        if (settings.guessingCode == 1 || points == 0)
            continue;
        const double answers = settings.guessingCode == 0 ? task.count : settings.guessingCode;
        if (answers <= 0)
            continue;
        const double perTask = share != 0 ? share : (judged > 0 ? kBase / judged : 0);
        s -= outcome.answerErrors * perTask / points / answers;
    }
    return s;
}

} // namespace

RunningIndicator runningIndicator(bool showPercent, int elementsTotal, int errorsTotal) {
    RunningIndicator indicator;
    indicator.wrong = errorsTotal;
    indicator.correct = elementsTotal - errorsTotal;
    if (errorsTotal == 0 || errorsTotal == elementsTotal)
        return indicator;
    if (showPercent)
        indicator.text = std::to_string(100 - errorPercentOf(elementsTotal, errorsTotal)) + "%";
    else
        indicator.text = std::to_string(indicator.correct);
    return indicator;
}

bool runningIndicatorShown(int workMode, bool reviewing, bool clockRunning) {
    if (reviewing)
        return false;
    switch (static_cast<WorkMode>(workMode)) {
    case WorkMode::Hint:
    case WorkMode::Training:
        return true;
    case WorkMode::ControlWork:
        return !clockRunning;
    default:
        return false;
    }
}

int attemptScore(const Test& test, const SessionState& session) {
    const WorkMode mode = modeOf(test);
    if (mode == WorkMode::Credit)
        return roundHalfEven(creditScore(test, session));
    // Never above the base: negative weights from a damaged config.ini could otherwise give more.
    int score = std::min(mode == WorkMode::Hint ? roundHalfEven(hintScore(session))
                                                : roundHalfEven(weightedScore(test, session)),
                         120);
    // Only a faultless attempt earns the full score.
    if (session.errorsTotal == 0)
        score = 120;
    else if (score == 120)
        score = 119;
    return score;
}

int gradeFor(int score, int gradingScale) {
    const std::int64_t product = static_cast<std::int64_t>(usableScale(gradingScale)) * score;
    return std::max(roundHalfEven(static_cast<double>(product) / kBase), 1);
}

int errorPercentOf(int elementsTotal, int errorsTotal) {
    if (elementsTotal == 0)
        return 0;
    return static_cast<int>(static_cast<std::int64_t>(errorsTotal) * 100 / elementsTotal);
}

AttemptScore scoreAttempt(const Test& test, const SessionState& session) {
    AttemptScore result;
    const TestSettings& settings = test.settings;
    const int scale = usableScale(settings.gradingScale);
    result.score = attemptScore(test, session);
    result.grade = gradeFor(result.score, scale);
    result.errorPercent = errorPercentOf(session.elementsTotal, session.errorsTotal);
    const bool allWrong = session.errorsTotal == session.elementsTotal;
    result.gradeShown = modeOf(test) != WorkMode::Monitoring &&
                        ((settings.showGrade && session.bestCorrect > 0 && !allWrong) || session.attempt > 1);
    if (result.gradeShown) {
        // The sounds are named "1" to "12" after the grade on the 12-point scale; a lowest grade on a
        // wider scale (1 of 120 is 0 on twelve) takes the lowest sound.
        result.gradeSound = std::to_string(std::max(result.grade * 12 / scale, 1));
    } else {
        result.gradeSound = "Last";
        if (allWrong && session.attempt <= 1)
            result.grade = 0;
    }
    return result;
}

} // namespace zv
