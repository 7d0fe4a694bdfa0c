/*
 * Resets a test's task slots, on construction and whenever clearTasks is called.
 */
#include "test/test_model.h"

namespace zv {

Test::Test() { clearTasks(*this); }

void clearTasks(Test& test) {
    // Slots count from 1; index 0 is left untouched.
    for (int i = 1; i <= kTaskSlots; ++i) {
        test.tasks[i] = Task{};
        test.fileNumber[i] = i;
    }
}

std::string formatCaption(const Task&) { return {}; }

} // namespace zv
