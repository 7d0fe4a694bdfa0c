#pragma once

#include "content/test_model.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

class Random;

enum class TestFileStatus {
    Read,         // at least one task was read
    Empty,        // the file holds the heading line only (or nothing): no message, nothing opened
    NoData,       // test.txt could not be opened: "Нема даних"
    Incompatible, // a header began with "1" to "8", a check value differed or the file is damaged:
                  // "Несумісний тест"
};

// What reading test.txt came to, and what the caller has to show: the core shows nothing itself.
struct TestReadResult {
    TestFileStatus status = TestFileStatus::Empty;
    int taskCount = 0;      // tasks read; 0 unless status is Read
    std::string message;    // the message box text (Windows-1251), empty when nothing is to be shown
    bool closeTest = false; // "Нема даних": the open test is closed (its folder is made empty)
    bool greySettingsAndResults = false; // "Несумісний тест": grey the menu entries "Установки", "Результат"
    bool okInactive = false; // "Несумісний тест": show the OK button in its inactive picture
    int firstFailedTask = 0; // the number in the file of the first task that failed, 0 if none

    bool loaded() const { return status == TestFileStatus::Read; }
};

// The message texts of a refusal (Windows-1251).
std::string noDataMessage();       // "Нема даних"
std::string incompatibleMessage(); // "Несумісний тест"

// Reads the test.txt at `file` into `test` (title, taskCount, every task), clearing the slots first.
// Options are rearranged and shuffled with `random`, so the same seed gives the same test. The folder of
// `file` is where restoration pictures are looked for.
TestReadResult readTestFile(const std::filesystem::path& file, Test& test, Random& random);

// The same from the bytes of a test.txt; restoration pictures are looked for in `folder` (none when it
// is empty).
TestReadResult readTestText(std::string_view bytes, const std::filesystem::path& folder, Test& test,
                            Random& random);

// The check value stored after the format byte of a task header, from the byte length of the task's
// question line.
int checkValue(std::size_t questionLength);

} // namespace zv
