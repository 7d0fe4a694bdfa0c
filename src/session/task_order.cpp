#include "session/task_order.h"

#include "platform/random.h"

#include <algorithm>
#include <array>

namespace zv {

namespace {

// The simple shuffle pass: every place is exchanged with a place drawn from the whole range.
void shuffleMatchingColumn(Task& task, int n, Random& random) {
    for (int i = 1; i <= n; ++i) {
        const int j = random.uniform(1, n);
        std::swap(task.rightItems[i], task.rightItems[j]);
        std::swap(task.rightLetters[i], task.rightLetters[j]);
    }
}

void orderInterval(Test& test, int first, int last, Random& random) {
    using Row = std::array<int, kGroupPlaces>;
    const int span = last - first + 1;
    std::vector<Row> rows(static_cast<std::size_t>(span), Row{}); // row r is rows[r - first]

    // Groups: a task whose link digit is 2 or more stays right after the one before it.
    int used = 0;
    int k = first;
    while (k <= last) {
        Row& row = rows[static_cast<std::size_t>(used)];
        int place = 0;
        row[static_cast<std::size_t>(place++)] = k;
        ++k;
        while (k <= last && place < kGroupPlaces && test.settings.links[test.fileNumber[k]] >= 2) {
            row[static_cast<std::size_t>(place++)] = k;
            ++k;
        }
        ++used;
    }

    // Rows with a group exchange places with any row of the interval, empty ones included.
    for (int r = 0; r < used; ++r) {
        const int j = random.uniform(first, last) - first;
        std::swap(rows[static_cast<std::size_t>(r)], rows[static_cast<std::size_t>(j)]);
    }

    std::vector<int> perm;
    for (const Row& row : rows)
        for (int slot : row)
            if (slot != 0)
                perm.push_back(slot);

    // Every slot takes what the chosen slot held before this interval began.
    std::vector<Task> tasks;
    std::vector<int> fileNumbers;
    std::vector<int> weights;
    for (int s = first; s <= last; ++s) {
        tasks.push_back(test.tasks[s]);
        fileNumbers.push_back(test.fileNumber[s]);
        weights.push_back(test.settings.weights[s]);
    }
    for (int s = first; s <= last; ++s) {
        const auto from = static_cast<std::size_t>(perm[static_cast<std::size_t>(s - first)] - first);
        test.tasks[s] = tasks[from];
        test.fileNumber[s] = fileNumbers[from];
        test.settings.weights[s] = weights[from];
    }
}

} // namespace

void postponeTask(Test& test, OneBased<TaskOutcome, kTaskSlots>& outcomes, int from, int to) {
    for (int s = from; s < to; ++s) {
        std::swap(test.tasks[s], test.tasks[s + 1]);
        std::swap(test.fileNumber[s], test.fileNumber[s + 1]);
        std::swap(test.settings.weights[s], test.settings.weights[s + 1]);
        std::swap(outcomes[s], outcomes[s + 1]);
    }
}

std::vector<std::pair<int, int>> usableIntervals(const std::vector<std::pair<int, int>>& intervals,
                                                 int taskCount) {
    std::vector<std::pair<int, int>> usable;
    for (auto [first, last] : intervals) {
        first = std::max(first, 1);
        last = std::min(last, taskCount);
        if (first <= last)
            usable.emplace_back(first, last);
    }
    return usable;
}

void orderTasks(Test& test, Random& random) {
    const int taskCount = std::clamp(test.taskCount, 0, kTaskSlots);
    for (int s = 1; s <= taskCount; ++s) {
        Task& task = test.tasks[s];
        if (task.taskFormat() != TaskFormat::Matching)
            continue;
        const int left = std::clamp(task.count - 1, 0, kPlaces - 1);
        shuffleMatchingColumn(task, task.noExtraRight ? left : left + 1, random);
    }
    if (!test.settings.sorting)
        return;
    for (auto [first, last] : usableIntervals(test.settings.intervals, taskCount))
        orderInterval(test, first, last, random);
}

} // namespace zv
