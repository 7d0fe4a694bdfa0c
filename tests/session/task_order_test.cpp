// Task order at the start of an attempt: matching columns, sorting within intervals, linked tasks.
#include "session/task_order.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zv {
namespace {

// Every checked field is derived from the task's file number, so a reorder that moves one field
// and leaves another behind shows up as a mismatch. Task 3, for example, gets the text "task 3",
// the element count 3 and the weight 103.
zv::Test numberedTest(int count) {
    zv::Test test;
    test.taskCount = count;
    for (int i = 1; i <= count; ++i) {
        test.tasks[i].text = "task " + std::to_string(i);
        test.tasks[i].elementCount = i;
        test.settings.weights[i] = 100 + i;
    }
    // One interval spans all the tasks. Tests that need other bounds replace it.
    test.settings.intervals = {{1, count}};
    return test;
}

// The file numbers of positions 1 to taskCount, checking that every task kept its fields on the way.
std::vector<int> orderOf(const zv::Test& test) {
    std::vector<int> order;
    for (int p = 1; p <= test.taskCount; ++p) {
        // The checks below do not stop the test, so the complete order is returned even after a
        // mismatch.
        const int f = test.fileNumber[p];
        EXPECT_EQ(test.tasks[p].text, "task " + std::to_string(f));
        EXPECT_EQ(test.tasks[p].elementCount, f);
        EXPECT_EQ(test.settings.weights[p], 100 + f);
        order.push_back(f);
    }
    return order;
}

// Builds a matching task whose right column has one entry more than the left. With left = 4 the
// entries are "right 1" to "right 5" with the letters A to E. With a placeholder the fifth text
// becomes "--" and noExtraRight is set.
Task matchingTask(int left, bool placeholder) {
    Task t;
    t.format = static_cast<unsigned char>(TaskFormat::Matching);
    t.count = left + 1;
    for (int i = 1; i <= left + 1; ++i) {
        t.rightItems[i] = "right " + std::to_string(i);
        t.rightLetters[i] = static_cast<char>('A' + i - 1);
    }
    if (placeholder)
        t.rightItems[left + 1] = "--";
    t.noExtraRight = placeholder;
    return t;
}

// Sorting is not set here, so the test relies on it being off by default.
TEST(TaskOrder, SortingOffKeepsTheFileOrderButShufflesMatchingColumns) {
    bool columnMoved = false;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        zv::Test test = numberedTest(4);
        test.tasks[2] = matchingTask(4, false);
        test.tasks[3] = matchingTask(4, true);
        Random random(seed);
        orderTasks(test, random);
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(test.fileNumber[p], p);
        // orderOf cannot be used in this test, since tasks 2 and 3 were replaced and no longer
        // carry their numbered texts.
        EXPECT_EQ(test.tasks[1].text, "task 1");
        EXPECT_EQ(test.tasks[3].rightItems[5], "--") << "the placeholder stays last";
        for (int task : {2, 3}) {
            // A set drops duplicates, so five distinct entries mean that the shuffle neither lost
            // nor repeated one.
            std::set<std::string> items;
            for (int i = 1; i <= 5; ++i) {
                const Task& t = test.tasks[task];
                items.insert(t.rightItems[i]);
                // Each right entry keeps the letter of its place in the file.
                if (t.rightItems[i] != "--") {
                    // The letter C, for example, gives 'C' - 'A' + 1 = 3, so its entry must still
                    // be "right 3".
                    EXPECT_EQ(t.rightItems[i], "right " + std::to_string(t.rightLetters[i] - 'A' + 1));
                }
                // One draw may leave the column as it was, so movement is collected over all the
                // seeds and checked once at the end.
                columnMoved = columnMoved || (task == 2 && t.rightItems[i] != "right " + std::to_string(i));
            }
            EXPECT_EQ(items.size(), 5u);
        }
    }
    EXPECT_TRUE(columnMoved);
}

TEST(TaskOrder, LinkedTasksStayTogetherAndEveryTaskMovesWithItsFields) {
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        zv::Test test = numberedTest(5);
        test.settings.sorting = true;
        // A link of 2 ties a task to the one before it, which gives the groups {1}, {2, 3} and {4,
        // 5}.
        const int links[] = {0, 0, 2, 0, 2};
        for (int i = 1; i <= 5; ++i)
            test.settings.links[i] = links[i - 1];
        Random random(seed);
        orderTasks(test, random);
        const std::vector<int> order = orderOf(test);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // This stops the test on a lost task, because at() would give the position past the end
        // for it.
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
        const auto at = [&](int f) { return std::find(order.begin(), order.end(), f) - order.begin(); };
        EXPECT_EQ(at(3), at(2) + 1);
        EXPECT_EQ(at(5), at(4) + 1);
        seen.insert(order);
    }
    EXPECT_EQ(seen.size(), 6u) << "three groups give six orders, and the draw reaches them all";
}

TEST(TaskOrder, NoTaskLeavesItsInterval) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        zv::Test test = numberedTest(20);
        test.settings.sorting = true;
        test.settings.intervals = {{1, 10}, {11, 20}};
        Random random(seed);
        orderTasks(test, random);
        const std::vector<int> order = orderOf(test);
        // Both sides are conditions: file numbers up to 10 must fill exactly the positions up to
        // 10.
        for (int p = 1; p <= 20; ++p)
            EXPECT_EQ(order[static_cast<std::size_t>(p - 1)] <= 10, p <= 10)
                << "seed " << seed << " position " << p;
    }
}

TEST(TaskOrder, AChainLongerThanSevenGoesOnInANewGroupAndLosesNoTask) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        zv::Test test = numberedTest(12);
        test.settings.sorting = true;
        for (int i = 2; i <= 9; ++i)
            test.settings.links[i] = 2; // tasks 1 to 9 linked: a chain of nine
        Random random(seed);
        orderTasks(test, random);
        const std::vector<int> order = orderOf(test);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted.size(), 12u);
        for (int i = 0; i < 12; ++i)
            ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
        // Tasks 1 to 7 form the first group and must follow one another. Tasks 8 and 9 form the
        // next, which may land elsewhere, so its place is looked up separately.
        const auto start = std::find(order.begin(), order.end(), 1) - order.begin();
        for (int k = 1; k < 7; ++k)
            EXPECT_EQ(order[static_cast<std::size_t>(start + k)], k + 1);
        const auto eighth = std::find(order.begin(), order.end(), 8) - order.begin();
        EXPECT_EQ(order[static_cast<std::size_t>(eighth + 1)], 9);
    }
}

TEST(TaskOrder, BadIntervalsAreClampedOrDropped) {
    // With ten tasks, {3, 1} is reversed and {12, 15} lies past the end, so both go. {0, 4} starts
    // at 1 instead, {4, 99} ends at 10, and {6, 6} stays although it holds one task. Overlaps are
    // kept.
    EXPECT_EQ(usableIntervals({{3, 1}, {0, 4}, {4, 99}, {12, 15}, {6, 6}}, 10),
              (std::vector<std::pair<int, int>>{{1, 4}, {4, 10}, {6, 6}}));
    for (unsigned seed = 1; seed <= 10; ++seed) {
        zv::Test test = numberedTest(6);
        test.settings.sorting = true;
        // Only {4, 40} survives, cut to {4, 6}. Tasks 1 to 3 then belong to no interval and must
        // keep their places.
        test.settings.intervals = {{5, 2}, {4, 40}};
        Random random(seed);
        orderTasks(test, random);
        const std::vector<int> order = orderOf(test);
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{1, 2, 3}));
    }
}

TEST(TaskOrder, PostponingShiftsTheTasksBetweenForward) {
    zv::Test test = numberedTest(5);
    OneBased<TaskOutcome, kTaskSlots> outcomes;
    outcomes[2].answerText = "two";
    outcomes[4].answered = true;
    // Position 2 moves to 5 and positions 3 to 5 each move up by one. The outcomes must make the
    // same move, so the one set at 4 is expected at 3.
    postponeTask(test, outcomes, 2, 5);
    EXPECT_EQ(orderOf(test), (std::vector<int>{1, 3, 4, 5, 2}));
    EXPECT_EQ(outcomes[5].answerText, "two");
    EXPECT_TRUE(outcomes[3].answered);
}

} // namespace
} // namespace zv
