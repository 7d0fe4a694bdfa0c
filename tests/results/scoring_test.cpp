#include "results/scoring.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

// One position of an attempt as scoring sees it.
struct Judged {
    int elementCount = 1; // W
    int count = 4;        // N, options
    int errors = 0;       // E
    int elements = 0;     // J
    int answerErrors = 0; // V
    int weight = 0;       // w
};

struct Attempt {
    Test test;
    SessionState session;
};

Attempt attemptOf(WorkMode mode, const std::vector<Judged>& tasks, int elementsTotal, int errorsTotal) {
    Attempt a;
    a.test.settings.workMode = static_cast<int>(mode);
    a.test.taskCount = static_cast<int>(tasks.size());
    for (int t = 1; t <= a.test.taskCount; ++t) {
        const Judged& j = tasks[static_cast<std::size_t>(t - 1)];
        a.test.tasks[t].elementCount = j.elementCount;
        a.test.tasks[t].count = j.count;
        a.test.settings.weights[t] = j.weight;
        a.session.outcomes[t].errors = j.errors;
        a.session.outcomes[t].elements = j.elements;
        a.session.outcomes[t].answerErrors = j.answerErrors;
        a.session.outcomes[t].answered = true;
    }
    a.session.elementsTotal = elementsTotal;
    a.session.errorsTotal = errorsTotal;
    a.session.answeredCount = a.test.taskCount;
    a.session.bestCorrect = 1;
    return a;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourOtherValuesToTheNearest) {
    struct Case {
        double value;
        int rounded;
    };
    for (const Case& c :
         {Case{2.5, 2}, Case{3.5, 4}, Case{0.5, 0}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2},
          Case{8.4, 8}, Case{8.6, 9}, Case{119.88, 120}, Case{-30.2, -30}, Case{1e300, INT_MAX}})
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Score, HintLosesTheSameForEveryWrongElement) {
    // D = 10, R = 3: 120 - 3 x 12.
    Attempt a = attemptOf(WorkMode::Hint, {{.elementCount = 10, .errors = 3}}, 10, 3);
    a.test.settings.guessingCode = 0; // no correction in Hint whatever the setting
    const AttemptScore s = scoreAttempt(a.test, a.session);
    EXPECT_EQ(s.score, 84);
    EXPECT_EQ(s.grade, 8); // round(8.4)
    EXPECT_EQ(s.errorPercent, 30);
}

TEST(Score, SharesWithoutWeightsFollowTheTasksOwnPoints) {
    // Shares 30 and 90; the second task loses 90 x 2 / 3.
    Attempt a = attemptOf(
        WorkMode::Training,
        {{.elementCount = 1, .elements = 1}, {.elementCount = 3, .errors = 2, .elements = 3}}, 4, 2);
    const AttemptScore s = scoreAttempt(a.test, a.session);
    EXPECT_EQ(s.score, 60);
    EXPECT_EQ(s.grade, 6);
}

TEST(Score, WeightsSetTheSharesAndJudgedElementsDivideThem) {
    // Weights 2 and 1 give shares 80 and 40. The first task (2 points) has one wrong element.
    std::vector<Judged> tasks{{.elementCount = 2, .errors = 1, .weight = 2},
                              {.elementCount = 1, .weight = 1}};
    Attempt a = attemptOf(WorkMode::ControlWork, tasks, 3, 1);
    EXPECT_EQ(attemptScore(a.test, a.session), 80);  // 80 x 1 / 2 lost
    a.session.outcomes[1].elements = 4;              // a multiple choice that judged 4 elements
    EXPECT_EQ(attemptScore(a.test, a.session), 100); // 80 x 1 / 4 lost
}

TEST(Score, GuessingCorrectionTakesAwayWhatAGuessWouldEarn) {
    // Two one-element tasks with 4 options, the first answered wrongly once: s = 60 before the correction,
    // which takes V x share / W / d.
    std::vector<Judged> tasks{{.count = 4, .errors = 1, .answerErrors = 1}, {.count = 4}};
    struct Case {
        int code;
        int score;
    };
    for (const Case& c : {Case{1, 60}, Case{0, 45}, Case{2, 30}, Case{4, 45}, Case{5, 48}, Case{9, 53}}) {
        for (WorkMode mode : {WorkMode::Training, WorkMode::ControlWork, WorkMode::Monitoring}) {
            Attempt a = attemptOf(mode, tasks, 2, 1);
            a.test.settings.guessingCode = c.code;
            EXPECT_EQ(attemptScore(a.test, a.session), c.score) << "code " << c.code;
        }
    }
}

TEST(Score, OnlyAFaultlessAttemptEarnsTheFullScore) {
    Attempt perfect = attemptOf(WorkMode::Training, {{.elementCount = 5}}, 5, 0);
    const AttemptScore s = scoreAttempt(perfect.test, perfect.session);
    EXPECT_EQ(s.score, 120);
    EXPECT_EQ(s.grade, 12);
    perfect.test.settings.gradingScale = 7;
    EXPECT_EQ(scoreAttempt(perfect.test, perfect.session).grade, 7);

    // One wrong element among 1000 would round to 120.
    Attempt nearly = attemptOf(WorkMode::Training, {{.elementCount = 1000, .errors = 1}}, 1000, 1);
    EXPECT_EQ(attemptScore(nearly.test, nearly.session), 119);
    Attempt hint = attemptOf(WorkMode::Hint, {{.elementCount = 1000, .errors = 1}}, 1000, 1);
    EXPECT_EQ(attemptScore(hint.test, hint.session), 119);

    // No error counted means the full score, whatever the tasks' own errors say.
    Attempt unjudged = attemptOf(WorkMode::ControlWork, {{.errors = 1}}, 1, 0);
    EXPECT_EQ(attemptScore(unjudged.test, unjudged.session), 120);
}

TEST(Score, TasksWithoutElementsNeitherLoseNorDivideByZero) {
    // A restoration task without points beside a single choice answered wrongly; with the guessing
    // correction on, the empty task would divide by its 0 elements.
    std::vector<Judged> tasks{{.elementCount = 0, .count = 2},
                              {.elementCount = 1, .count = 4, .errors = 1, .answerErrors = 1}};
    Attempt a = attemptOf(WorkMode::Training, tasks, 1, 1);
    a.test.settings.guessingCode = 0;
    EXPECT_EQ(attemptScore(a.test, a.session), -30); // 120 - 120, then 120 / 1 / 4; no lower bound

    // With weights the empty task keeps its share.
    a.test.settings.weights[1] = 1;
    a.test.settings.weights[2] = 1;
    EXPECT_EQ(attemptScore(a.test, a.session), 45); // 60 lost, then 60 / 1 / 4

    // Nothing judged at all.
    Attempt empty = attemptOf(WorkMode::Hint, {{.elementCount = 0}}, 0, 0);
    EXPECT_EQ(attemptScore(empty.test, empty.session), 120);
}

TEST(Score, CreditDependsOnTheAttemptAndTheBestRun) {
    std::vector<Judged> ten(10, Judged{.elementCount = 1});
    Attempt a = attemptOf(WorkMode::Credit, ten, 10, 0);
    a.session.attempt = 3;
    a.session.bestCorrect = 10;
    EXPECT_EQ(attemptScore(a.test, a.session), 96); // 120 - 2 x 12

    // Not passed: 5 of 10 right at best, on the first attempt.
    a.session.attempt = 1;
    a.session.answeredCount = 6;
    a.session.bestCorrect = 5;
    a.session.errorsTotal = 1;
    EXPECT_EQ(attemptScore(a.test, a.session), 60); // 120 - 12 x 5

    // The score and the grade never drop below 1.
    a.session.attempt = 40;
    a.session.bestCorrect = 0;
    const AttemptScore low = scoreAttempt(a.test, a.session);
    EXPECT_EQ(low.score, 1);
    EXPECT_EQ(low.grade, 1);
    EXPECT_TRUE(low.gradeShown); // later attempts always show their grade

    // Nor above 120, whatever attempt number a damaged file gives.
    a.session.attempt = 0;
    a.session.answeredCount = 10;
    EXPECT_EQ(attemptScore(a.test, a.session), 120);
}

TEST(Score, NeverExceedsTheBase) {
    // A negative weight, as a damaged config.ini can give, makes a task's loss a gain.
    std::vector<Judged> tasks{{.elementCount = 1, .errors = 1, .weight = -1},
                              {.elementCount = 1, .weight = 2}};
    Attempt a = attemptOf(WorkMode::Training, tasks, 2, 1);
    EXPECT_EQ(attemptScore(a.test, a.session), 119);
}

TEST(Grade, ScaleTimesScoreOver120RoundedHalfToEven) {
    struct Case {
        int score, scale, grade;
    };
    for (const Case& c :
         {Case{84, 12, 8}, Case{84, 5, 4}, Case{60, 5, 2}, Case{36, 5, 2}, Case{120, 120, 120},
          Case{1, 12, 1}, Case{-30, 12, 1}, Case{0, 5, 1}, Case{119, 12, 12}})
        EXPECT_EQ(gradeFor(c.score, c.scale), c.grade) << c.score << " on " << c.scale;
}

TEST(Grade, WhenShownItsValueOnTwelvePointsNamesTheSound) {
    struct Case {
        WorkMode mode;
        bool showGrade;
        int attempt;
        int bestCorrect;
        int elements, errors;
        int scale;
        bool shown;
        const char* sound;
        int grade;
    };
    const Case cases[] = {
        {WorkMode::Training, true, 0, 1, 10, 3, 12, true, "8", 8},   // score 84 (no points lost elsewhere)
        {WorkMode::Training, true, 0, 1, 10, 3, 5, true, "9", 4},    // 4 x 12 / 5
        {WorkMode::Training, true, 0, 1, 10, 3, 120, true, "8", 84}, // 84 x 12 / 120
        {WorkMode::Training, false, 0, 1, 10, 3, 12, false, "Last", 8},
        {WorkMode::Training, true, 0, 0, 10, 3, 12, false, "Last", 8}, // best run not yet set
        {WorkMode::Monitoring, true, 0, 1, 10, 3, 12, false, "Last", 8},
        {WorkMode::Training, true, 0, 1, 10, 10, 12, false, "Last", 0}, // every element wrong
        {WorkMode::Credit, false, 2, 0, 10, 10, 12, true, "1", 1},      // a later credit attempt shows
    };
    for (const Case& c : cases) {
        Attempt a = attemptOf(c.mode, {{.elementCount = 10, .errors = c.errors}}, c.elements, c.errors);
        a.test.settings.showGrade = c.showGrade;
        a.test.settings.gradingScale = c.scale;
        a.session.attempt = c.attempt;
        a.session.bestCorrect = c.bestCorrect;
        const AttemptScore s = scoreAttempt(a.test, a.session);
        EXPECT_EQ(s.gradeShown, c.shown) << static_cast<int>(c.mode) << " scale " << c.scale;
        EXPECT_EQ(s.gradeSound, c.sound) << static_cast<int>(c.mode) << " scale " << c.scale;
        EXPECT_EQ(s.grade, c.grade) << static_cast<int>(c.mode) << " scale " << c.scale;
    }
}

TEST(Grade, TheLowestGradesOfAWideScaleTakeTheLowestSound) {
    // 199 wrong of 200 in Hint: score round(0.6) = 1, grade 1 of 120, which is 0 on twelve points.
    Attempt a = attemptOf(WorkMode::Hint, {{.elementCount = 200, .errors = 199}}, 200, 199);
    a.test.settings.gradingScale = 120;
    const AttemptScore s = scoreAttempt(a.test, a.session);
    EXPECT_EQ(s.score, 1);
    EXPECT_EQ(s.grade, 1);
    EXPECT_TRUE(s.gradeShown);
    EXPECT_EQ(s.gradeSound, "1");
}

TEST(ErrorPercent, IsTruncatedAndSafeWithoutElements) {
    EXPECT_EQ(errorPercentOf(3, 1), 33);
    EXPECT_EQ(errorPercentOf(3, 2), 66);
    EXPECT_EQ(errorPercentOf(0, 0), 0);
    EXPECT_EQ(errorPercentOf(2'000'000'000, 2'000'000'000), 100);
}

TEST(RunningIndicator, ShowsRightElementsOrPerCentOnlyWhenBothColoursShow) {
    struct Case {
        bool percent;
        int elements, errors;
        const char* text;
    };
    for (const Case& c : {Case{false, 10, 3, "7"}, Case{true, 10, 3, "70%"}, Case{true, 3, 1, "67%"},
                          Case{true, 10, 0, ""}, Case{false, 10, 10, ""}, Case{false, 0, 0, ""}}) {
        const RunningIndicator r = runningIndicator(c.percent, c.elements, c.errors);
        EXPECT_EQ(r.text, c.text) << c.elements << "/" << c.errors;
        EXPECT_EQ(r.correct, c.elements - c.errors);
        EXPECT_EQ(r.wrong, c.errors);
    }
}

TEST(RunningIndicator, IsDrawnOutsideReviewInHintTrainingAndFinishedControlWork) {
    struct Case {
        WorkMode mode;
        bool reviewing, clock, shown;
    };
    for (const Case& c :
         {Case{WorkMode::Hint, false, true, true}, Case{WorkMode::Training, false, true, true},
          Case{WorkMode::ControlWork, false, true, false}, Case{WorkMode::ControlWork, false, false, true},
          Case{WorkMode::Credit, false, true, false}, Case{WorkMode::Credit, false, false, false},
          Case{WorkMode::Monitoring, false, false, false}, Case{WorkMode::Training, true, false, false},
          Case{WorkMode::ControlWork, true, false, false}})
        EXPECT_EQ(runningIndicatorShown(static_cast<int>(c.mode), c.reviewing, c.clock), c.shown)
            << static_cast<int>(c.mode) << c.reviewing << c.clock;
}

} // namespace
} // namespace zv
