/*
 * Puts a test's task slots into their empty state and words the caption of a task's format.
 */
#include "content/test_model.h"

#include "platform/cp1251.h"

namespace zv {

Test::Test() {
    clearTasks(*this);
}

// Title, folder, taskCount and settings stay as they are. The reader calls this before filling the
// slots and relies on it: completion tasks count elementCount up from 0, and noExtraRight is only
// ever set to true.
void clearTasks(Test& test) {
    for (int i = 1; i <= kTaskSlots; ++i) {
        test.tasks[i] = Task{};
        test.fileNumber[i] = i;
    }
}

std::string formatCaption(const Task& task) {
    switch (task.taskFormat()) {
    case TaskFormat::SingleChoice:
        return utf8ToCp1251("Одиничний вибір");
    case TaskFormat::MultipleChoice:
        return utf8ToCp1251("Множинний вибір");
    case TaskFormat::DirectInput:
        return utf8ToCp1251("Пряме введення");
    case TaskFormat::Sequence:
        return utf8ToCp1251("Послідовність");
    case TaskFormat::Matching:
        return utf8ToCp1251("Відповідність");
    case TaskFormat::Restoration:
        return utf8ToCp1251("Відновлення");
    case TaskFormat::MultipleChoiceCounted:
        // The number of correct options ends the caption, so keyCount 3 gives "Множинний вибір-3".
        return utf8ToCp1251("Множинний вибір-") + std::to_string(task.keyCount);
    case TaskFormat::Completion:
        return utf8ToCp1251("Доповнення");
    }
    return {}; // a code above 7: the task has no content and no caption
}

} // namespace zv
