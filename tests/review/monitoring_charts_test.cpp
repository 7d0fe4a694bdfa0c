/*
 * Checks the arithmetic behind the monitoring charts on attempts built in memory, with no files
 * read. The helpers make a test with given element counts and attempts with given errors;
 * computeMonitoring then receives the test, the attempts and the names of the results to keep, and
 * returns bars, rows, levels and captions. The grade, the percentage and the page size are also
 * called on their own, so a wrong chart can be traced to one formula. Chart texts are in code page
 * 1251, so the tests convert them to UTF-8 before comparing them with the literals here.
 */
#include "review/monitoring_charts.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// A test of `points.size()` tasks in test.txt order, each with that many elements and `options` options.
zv::Test testOf(std::vector<int> points, int scale = 12, int guessing = 1, int options = 4) {
    // Tasks are numbered from 1 while the vector starts at 0, hence the t - 1 below. With the
    // default code 1, wrong answers cost nothing beyond the wrong elements, so tests that don't
    // name a code see the plain loss.
    zv::Test test;
    test.taskCount = static_cast<int>(points.size());
    for (int t = 1; t <= test.taskCount; ++t) {
        test.tasks[t].elementCount = points[static_cast<std::size_t>(t - 1)];
        test.tasks[t].count = options;
    }
    test.settings.gradingScale = scale;
    test.settings.guessingCode = guessing;
    return test;
}

// Each task is given as wrong elements, wrong answers, judged elements. A 0 in the last place
// means that no judged count was stored, and the element count of the test's own task is used
// instead.
MonitoringAttempt attemptOf(std::string name, std::vector<MonitoringTask> tasks, std::string pupil = "") {
    return {std::move(tasks), std::move(name), std::move(pupil)};
}

// One task of 12 elements, no guessing correction: E errors give the grade 12 - E on the 12-point scale.
MonitoringAttempt gradedAttempt(const std::string& name, int grade) {
    // Matches a test made by testOf({12}) only: for grade 9, 3 of 12 elements are wrong, which
    // loses 30 of 120 and leaves 90, or 9 on the 12-point scale.
    return attemptOf(name, {{12 - grade, 0, 0}}, "pupil " + name);
}

// Task 1 scores 100, 50 and 0 per cent, average 50; task 2 scores 100, 100 and 0, and 200 / 3 is
// cut to 66, not rounded to 67. Counting a103 as well would give 62 and 50. "A101" is written in
// the other case on purpose: kept names match whatever their case.
TEST(MonitoringCharts, TheResultBarIsTheAverageOfTheKeptAttempts) {
    const zv::Test test = testOf({2, 1});
    const std::vector<MonitoringAttempt> attempts{
        attemptOf("a100", {{0, 0, 0}, {0, 0, 0}}), attemptOf("a101", {{1, 0, 0}, {0, 0, 0}}),
        attemptOf("a102", {{2, 0, 0}, {1, 0, 0}}),
        attemptOf("a103", {{0, 0, 0}, {1, 0, 0}}), // its result file is gone
    };
    const MonitoringCharts charts = computeMonitoring(test, attempts, {"a100", "A101", "a102"});
    EXPECT_EQ(charts.taskPercents, (std::vector<int>{50, 66}));
    ASSERT_EQ(charts.rows.size(), 3u);
    for (const MonitoringRow& row : charts.rows)
        EXPECT_NE(row.resultName, "a103");
    EXPECT_EQ(charts.rows[0].label(), "a100") << "no pupil name: the result name";
    EXPECT_EQ(cp1251ToUtf8(charts.caption), "Моніторинг");
    EXPECT_EQ(cp1251ToUtf8(charts.resultTitle), "Середній результат тесту (%)");
}

TEST(MonitoringCharts, JudgedElementsCountBeforeTheTasksOwn) {
    // A multiple choice judged 5 elements with 1 wrong: 80 per cent, whatever its 2 points.
    EXPECT_EQ(monitoringTaskPercent({1, 0, 5}, 2), 80);
    EXPECT_EQ(monitoringTaskPercent({1, 0, 0}, 2), 50);
    // A task without elements gives 0 per cent, so the division by the element count must not be
    // reached.
    EXPECT_EQ(monitoringTaskPercent({0, 0, 0}, 0), 0);
}

TEST(MonitoringCharts, GradesFallIntoTheFourLevels) {
    struct Case {
        int grade;
        MonitoringLevel level;
    };
    // These are both ends of each level on the 12-point scale: 0 to 3, 4 to 6, 7 to 9 and 10 to
    // 12. A limit moved by one grade fails here.
    for (const Case c : {Case{0, MonitoringLevel::Low}, Case{3, MonitoringLevel::Low},
                         Case{4, MonitoringLevel::Middle}, Case{6, MonitoringLevel::Middle},
                         Case{7, MonitoringLevel::Sufficient}, Case{9, MonitoringLevel::Sufficient},
                         Case{10, MonitoringLevel::High}, Case{12, MonitoringLevel::High}})
        EXPECT_EQ(monitoringLevel(c.grade, 12), c.level) << c.grade;

    const zv::Test test = testOf({12});
    std::vector<MonitoringAttempt> attempts;
    std::vector<std::string> names;
    for (int grade : {3, 4, 6, 9, 10}) {
        // The last digit of the grade makes the name, so grade 10 becomes b100. It sorts first by
        // name but is expected last in the rows, which shows that rows keep the order of the
        // attempts.
        attempts.push_back(gradedAttempt("b10" + std::to_string(grade % 10), grade));
        names.push_back(attempts.back().resultName);
    }
    const MonitoringCharts charts = computeMonitoring(test, attempts, names);
    std::vector<int> grades;
    for (const MonitoringRow& row : charts.rows)
        grades.push_back(row.grade);
    EXPECT_EQ(grades, (std::vector<int>{3, 4, 6, 9, 10}));
    ASSERT_EQ(charts.levels.size(), 4u);
    std::vector<std::pair<std::string, int>> levels;
    for (const MonitoringLevelCount& l : charts.levels)
        levels.emplace_back(cp1251ToUtf8(l.name), l.count);
    EXPECT_EQ(levels, (std::vector<std::pair<std::string, int>>{
                          {"Низький", 1}, {"Середній", 2}, {"Достатній", 1}, {"Високий", 1}}));
    // The sum is 32 over 5 rows, so 6.4. The comparison is exact, with no tolerance for another
    // way of summing or rounding.
    EXPECT_EQ(charts.averageGrade, 6.4);
    EXPECT_EQ(cp1251ToUtf8(charts.averageCaption), "Середня успішність: 6.4 бал");

    // Levels without rows are left out.
    const MonitoringCharts two = computeMonitoring(test, {attempts[0], attempts[4]}, names);
    ASSERT_EQ(two.levels.size(), 2u);
    EXPECT_EQ(two.levels[0].level, MonitoringLevel::Low);
    EXPECT_EQ(two.levels[1].level, MonitoringLevel::High);
}

TEST(MonitoringCharts, TheAttemptGradeHasItsOwnRules) {
    // Two tasks of 1 and 3 elements, task 2 with 2 wrong: shares 30 and 90, loss 60, grade 6.
    EXPECT_EQ(monitoringGrade(testOf({1, 3}), attemptOf("a", {{0, 0, 0}, {2, 0, 0}})), 6);
    // Faultless: 120 and the top grade; every element wrong: 0.
    EXPECT_EQ(monitoringGrade(testOf({1, 3}), attemptOf("a", {{0, 0, 0}, {0, 0, 0}})), 12);
    // The wrong answers given here must not count under code 1. If they did, the total would fall
    // below zero and the grade would be 1 instead of 0.
    EXPECT_EQ(monitoringGrade(testOf({1, 3}), attemptOf("a", {{1, 1, 0}, {3, 1, 0}})), 0);
    // One wrong element in 1000 stays at the top grade: the 119 rule does not apply here.
    EXPECT_EQ(monitoringGrade(testOf({1000}), attemptOf("a", {{1, 0, 0}})), 12);
    // The guessing correction: 2 wrong answers on a 4-option task of 4 elements take 120 x 2 / 4 / 4 = 15.
    EXPECT_EQ(monitoringGrade(testOf({4}, 120, 0), attemptOf("a", {{1, 2, 0}})), 75);
    EXPECT_EQ(monitoringGrade(testOf({4}, 120, 2), attemptOf("a", {{1, 2, 0}})), 60);
    // Below zero the grade is 1.
    EXPECT_EQ(monitoringGrade(testOf({4}, 12, 9), attemptOf("a", {{3, 40, 0}})), 1);
}

TEST(MonitoringCharts, WeightsShareThePointsAndDivideByTheJudgedElements) {
    zv::Test test = testOf({1, 3});
    test.settings.weights[1] = 1;
    test.settings.weights[2] = 3;
    // Task 2 judged 4 elements, 2 wrong: loses half of its 90.
    EXPECT_EQ(monitoringGrade(test, attemptOf("a", {{0, 0, 0}, {2, 0, 4}})), 8); // 75 -> 7.5 -> 8
}

TEST(MonitoringCharts, OneResultShowsThatAttemptOnly) {
    const zv::Test test = testOf({2});
    const std::vector<MonitoringAttempt> attempts{attemptOf("a100", {{0, 0, 0}}),
                                                  attemptOf("X555", {{1, 0, 0}})};
    // Both results are kept, but the last argument narrows the charts to one. Its single error in
    // 2 elements gives 50 per cent; averaged with the faultless a100 it would be 75.
    const MonitoringCharts charts = computeMonitoring(test, attempts, {"a100", "x555"}, std::string("X555"));
    EXPECT_FALSE(charts.allAttempts);
    EXPECT_EQ(charts.taskPercents, std::vector<int>{50});
    ASSERT_EQ(charts.rows.size(), 1u);
    EXPECT_EQ(charts.rows[0].resultName, "X555");
    EXPECT_EQ(cp1251ToUtf8(charts.caption), "Результат тесту");
    EXPECT_EQ(cp1251ToUtf8(charts.resultTitle), "Результат тесту (%)");
}

TEST(MonitoringCharts, NoKeptAttemptGivesEmptyCharts) {
    const MonitoringCharts charts =
        computeMonitoring(testOf({2, 2}), {attemptOf("a100", {{0, 0, 0}, {0, 0, 0}})}, {});
    EXPECT_TRUE(charts.rows.empty());
    EXPECT_TRUE(charts.levels.empty());
    // The bars stay one per task even with nothing to average, and neither they nor the average
    // grade may divide by the zero row count.
    EXPECT_EQ(charts.taskPercents, (std::vector<int>{0, 0}));
    EXPECT_EQ(charts.averageGrade, 0);
}

TEST(MonitoringCharts, AchievementPagesFitTheLongestLabel) {
    const std::vector<MonitoringRow> rows{{"a100", "", 5}, {"a101", utf8ToCp1251("Коваль І.П."), 7}};
    // A character takes 10 pixels, and 400 / 110 is cut to 3. The label has to be in code page
    // 1251, one byte per character; the same name in UTF-8 has 19 bytes and would leave room for 2
    // bars.
    EXPECT_EQ(achievementBarsPerPage(400, rows), 3); // 11 characters take 110 pixels
    // A width smaller than one label still gives one bar per page, so paging can't divide by zero
    // or stand still.
    EXPECT_EQ(achievementBarsPerPage(5, rows), 1);
    // Without rows the label width falls back to one character, 10 pixels, so 400 gives 40.
    EXPECT_EQ(achievementBarsPerPage(400, {}), 40);
}

} // namespace
} // namespace zv
