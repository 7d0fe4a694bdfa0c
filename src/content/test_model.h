#pragma once

#include "content/one_based.h"
#include "content/test_settings.h"

#include <string>

namespace zv {

// Task formats as coded by the first byte of a task header in test.txt.
enum class TaskFormat : unsigned char {
    SingleChoice = 0,
    MultipleChoice = 1,
    DirectInput = 2,
    Sequence = 3,
    Matching = 4,
    Restoration = 5,
    MultipleChoiceCounted = 6,
    Completion = 7,
};

// Work modes as coded in config.ini.
enum class WorkMode : unsigned char {
    Hint = 0,
    Training = 1,
    ControlWork = 2,
    Credit = 3,
    Monitoring = 4,
};

inline constexpr int kMaxTasks = 50;  // the reader stops after task 50
inline constexpr int kTaskSlots = 60; // storage
inline constexpr int kPlaces = 13;    // places of every per-task list

using TextList = OneBased<std::string, kPlaces>;
using ByteList = OneBased<char, kPlaces>;

// One task as the reader leaves it. Texts are Windows-1251 bytes in the markup of the text layout engine.
// The options are already rearranged and shuffled, so that checking an answer compares the text shown at
// a display position with `correct` at that position.
struct Task {
    unsigned char format = 0; // a TaskFormat code; codes above 7 are kept as read (a task without content)
    std::string text;
    int count = 0;
    int elementCount = 0;
    int keyCount = 1;
    TextList options;
    TextList correct;
    ByteList letters;
    TextList rightItems;
    ByteList rightLetters;
    bool noExtraRight = false;
    OneBased<int, 3> fieldVariantCounts;
    OneBased<TextList, kPlaces> variants;       // (field or choice, answer or gap)
    OneBased<ByteList, kPlaces> variantLetters; // (choice, gap)
    int gapCount = 0;
    int choicesPerGap = 0;

    TaskFormat taskFormat() const { return static_cast<TaskFormat>(format); }
    friend bool operator==(const Task&, const Task&) = default;
};

// The open test. `folder` is the full path of the test folder ending in a separator; "c" when no test is
// open.
struct Test {
    std::string title;
    std::string folder = "c";
    int taskCount = 0;
    OneBased<Task, kTaskSlots> tasks;
    OneBased<int, kTaskSlots> fileNumber; // per position: the task's number in test.txt
    TestSettings settings;

    Test();

    // The one-letter marker "c" in `folder` says that no test is open; a test whose file could not be
    // read is closed to an empty folder.
    bool isOpen() const { return folder != "c" && !folder.empty(); }
    void markClosed() { folder.assign(1, 'c'); }
};

// Empties all 60 slots: texts and lists empty, counts 0, keyCount 1, fileNumber the identity.
void clearTasks(Test& test);

// The caption of the task's format as shown to the pupil (Windows-1251).
std::string formatCaption(const Task& task);

} // namespace zv
