#pragma once

#include "attempt/session_state.h"
#include "content/test_model.h"

#include <utility>
#include <vector>

namespace zv {

class Random;

// The longest chain of linked tasks kept together in one group; a longer chain goes on in a new group.
inline constexpr int kGroupPlaces = 7;

// The sorting intervals as they are used: each clamped to positions 1 to `taskCount`, and dropped when it
// runs backwards or lies wholly outside the test. Overlapping intervals are kept; each one is ordered in
// turn over what the earlier ones left.
std::vector<std::pair<int, int>> usableIntervals(const std::vector<std::pair<int, int>>& intervals,
                                                 int taskCount);

// Prepares the task slots for an attempt: shuffles the right column of every matching task and, with
// sorting on, orders the tasks at random within each interval, linked tasks kept together. Every per-task
// field moves with its task: the task itself, its `fileNumber` and its weight in `settings.weights`.
void orderTasks(Test& test, Random& random);

// Moves the task at `from` to the later position `to`; the tasks in between shift one position forward.
// The outcome of every position moves with its task.
void postponeTask(Test& test, OneBased<TaskOutcome, kTaskSlots>& outcomes, int from, int to);

} // namespace zv
