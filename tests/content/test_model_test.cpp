/*
 * Checks the captions shown for the task formats and the reset of a test to empty tasks in file
 * order.
 */
#include "content/test_model.h"
#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(FormatCaption, NamesEveryFormatAndCountsTheCorrectOptionsOfTheCountedOne) {
    struct Case {
        int format;
        int keyCount;
        const char* caption;
    };
    // Only format 6 appends keyCount: with 3 it ends in "-3", while format 1 with the same 3 gets
    // no number. Code 9 gives an empty caption.
    const Case cases[] = {
        {0, 1, "Одиничний вибір"},   {1, 3, "Множинний вибір"},
        {2, 1, "Пряме введення"},    {3, 1, "Послідовність"},
        {4, 1, "Відповідність"},     {5, 1, "Відновлення"},
        {6, 3, "Множинний вибір-3"}, {6, 2, "Множинний вибір-2"},
        {7, 1, "Доповнення"},        {9, 1, ""},
    };
    for (const auto& c : cases) {
        Task t;
        t.format = static_cast<unsigned char>(c.format);
        t.keyCount = c.keyCount;
        EXPECT_EQ(cp1251ToUtf8(formatCaption(t)), c.caption) << c.format;
    }
}

TEST(ClearTasks, EmptiesEverySlotAndRestoresTheFileOrder) {
    zv::Test test;
    test.tasks[60].text = "x";
    test.tasks[3].keyCount = 5;
    test.tasks[7].variants[13][13] = "y";
    // Tasks 1 and 42 are swapped, so the reset has to restore fileNumber[i] == i as well as empty
    // the tasks.
    test.fileNumber[1] = 42;
    test.fileNumber[42] = 1;
    clearTasks(test);
    for (int i = 1; i <= kTaskSlots; ++i) {
        EXPECT_EQ(test.tasks[i], Task{}) << i;
        EXPECT_EQ(test.tasks[i].keyCount, 1);
        EXPECT_EQ(test.fileNumber[i], i);
    }
}

} // namespace
} // namespace zv
