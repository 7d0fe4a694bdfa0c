/*
 * Builds test files in memory, turns them into bytes with testFileBytes and, in several tests,
 * feeds those bytes to the reader, so that writer and reader are checked against each other.
 * everyFormat supplies eight tasks, one per format: the round trip reads them back, the refusal
 * test spoils one task of a fresh copy per case, and the last test sends them through a file on
 * disk. Positions matter, because the tests find tasks by their place in that list.
 */
#include "content/test_writer.h"

#include "content/test_reader.h"
#include "platform/random.h"
#include "support/temp_folder.h"
#include "test_bytes.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using namespace zv::testing;

// Leaves the answer key at its defaults, so each caller adds correctOption, or key with keyCount
// or rightLines as its format needs.
FileTask choice(unsigned char format, const std::string& q, std::vector<std::string> options) {
    FileTask t;
    t.format = format;
    t.text = q;
    t.options = std::move(options);
    return t;
}

// One task of every format, in file order.
TestFile everyFormat() {
    // After reading, the tasks are counted from 1: f.tasks[2], the input task, comes back as
    // test.tasks[3]. Moving a task here shifts the numbers in the tests below.
    TestFile f;
    f.title = cp("Перевірка");
    auto single = choice(0, cp("Скільки?"), {"1", "2", "3"});
    // Counted from 1, so with three options 4 is the first value the writer refuses.
    single.correctOption = 2;
    auto multiple = choice(1, "M", {"a", "b", "c", "d"});
    multiple.keyCount = 2;
    multiple.key = {3, 1, 4, 2};
    FileTask input;
    input.format = 2;
    input.text = "I";
    // An underscore in an answer comes back from the reader as a blank: "3_kg" is read as "3 kg".
    // The empty second member leaves the key line to the writer.
    input.fields = {{"x =", {{"3_kg", ""}, {"3", ""}}}, {"y =", {{cp("п'ять"), ""}}}};
    auto sequence = choice(3, "S", {"c", "a", "b"});
    sequence.keyCount = 3;
    sequence.key = {3, 1, 2};
    auto matching = choice(4, "P", {"L1", "L2"});
    // key gives the place of each right line: "R2" goes to place 2, "--" to place 3 and "R1" to
    // place 1. The reader therefore has "R1" as right item 1, and the "--" after the last left
    // line means there is no extra right item.
    matching.key = {2, 3, 1};
    matching.rightLines = {"R2", "--", "R1"};
    FileTask restoration;
    restoration.format = 5;
    restoration.text = "V";
    restoration.count = 1;
    restoration.grid = std::string(181, '0') + raw({41}) + "a0";
    restoration.keyboard = "ab________________";
    auto counted = choice(6, "C", {"x", "y", "z"});
    counted.keyCount = 1;
    counted.key = {2, 1, 3};
    FileTask completion;
    completion.format = 7;
    completion.text = "D";
    completion.count = 3;
    completion.secondText = "below";
    completion.choicesPerGap = 2;
    // The number is the correct choice, counted from 1: 2 picks "q" and 1 picks "r_s". Each gap
    // needs choicesPerGap choices; one fewer is refused.
    completion.gaps = {{2, {"p", "q"}}, {1, {"r_s", "t"}}};
    f.tasks = {single, multiple, input, sequence, matching, restoration, counted, completion};
    return f;
}

TEST(WriteTestFile, WritesTheLayoutTheReaderReadsByteForByte) {
    TestFile f;
    f.title = "T";
    auto t = choice(0, "Hello", {"a", "b"});
    t.correctOption = 2;
    f.tasks = {t};
    std::string error;
    // The check value goes into the file as one raw byte per decimal digit, so 286 is the bytes 2,
    // 8, 6 and not the characters "286".
    const auto bytes = testFileBytes(f, &error);
    ASSERT_TRUE(bytes) << error;
    // Check value of a 5-byte question: 5 * 37 + 101 = 286.
    EXPECT_EQ(*bytes, "T\r\n" + raw({0, 2, 8, 6}) + "\r\n2\r\nHello\r\n" + raw({2}) + "\r\na\r\nb\r\n");
}

// Only the last five digits of the sum count, taken as a number: 100001 leaves 00001, which is 1.
// The sum for 2699 is 99964 and still fits.
TEST(WriteTestFile, CheckValuesKeepFiveDigitsWithoutLeadingZeros) {
    EXPECT_EQ(checkValue(0), 101);
    EXPECT_EQ(checkValue(5), 286);
    // 2700 * 37 + 101 = 100001
    EXPECT_EQ(checkValue(2700), 1);
}

TEST(WriteTestFile, EveryFormatReadsBackAsWritten) {
    std::string error;
    const auto bytes = testFileBytes(everyFormat(), &error);
    ASSERT_TRUE(bytes) << error;
    zv::Test test;
    Random random(5);
    const auto r = readTestText(*bytes, {}, test, random);
    ASSERT_EQ(r.status, TestFileStatus::Read);
    ASSERT_EQ(r.taskCount, 8);
    EXPECT_EQ(test.title, cp("Перевірка"));
    const Task& input = test.tasks[3];
    EXPECT_EQ(input.variants[1][1], "3 kg");
    EXPECT_EQ(input.variants[1][2], "3");
    EXPECT_EQ(input.variants[2][1], cp("п'ять"));
    EXPECT_EQ(test.tasks[2].keyCount, 2);
    EXPECT_EQ(test.tasks[4].keyCount, 3);
    EXPECT_EQ(test.tasks[5].rightItems[1], "R1");
    EXPECT_TRUE(test.tasks[5].noExtraRight);
    EXPECT_EQ(test.tasks[6].elementCount, 1);
    EXPECT_EQ(test.tasks[6].count, 3);
    EXPECT_EQ(cp1251ToUtf8(formatCaption(test.tasks[7])), "Множинний вибір-1");
    EXPECT_EQ(test.tasks[8].correct[1], "q");
    EXPECT_EQ(test.tasks[8].correct[2], "r s");
}

TEST(WriteTestFile, ChosenKeyLinesNeverHoldALineEnd) {
    TestFile f;
    f.title = "T";
    FileTask input;
    input.format = 2;
    input.text = "I";
    std::string every;
    // Byte 0 and the two line end bytes are left out, which makes an answer of 253 bytes.
    for (int b = 1; b < 256; ++b)
        if (b != 10 && b != 13)
            every += static_cast<char>(b);
    // Both keys are empty, so the writer has to choose them for two equal answers. A line end
    // inside a chosen key would split its line and shift all that the reader takes after it.
    input.fields = {{"p", {{every, ""}, {every, ""}}}};
    f.tasks = {input};
    std::string error;
    const auto bytes = testFileBytes(f, &error);
    ASSERT_TRUE(bytes) << error;
    zv::Test test;
    Random random(1);
    ASSERT_TRUE(readTestText(*bytes, {}, test, random).loaded());
    // The underscore is the one byte of the answer that does not come back as written.
    std::string blanks = every;
    std::replace(blanks.begin(), blanks.end(), '_', ' ');
    EXPECT_EQ(test.tasks[1].variants[1][1], blanks);
    EXPECT_EQ(test.tasks[1].variants[1][2], blanks);
}

TEST(WriteTestFile, RefusesWhatCouldNotBeReadBack) {
    struct Case {
        const char* what;
        std::function<void(FileTask&)> change;
        int task;
    };
    // task is the number the error message must name, counted from 1. A change must spoil that
    // task alone, or the message could name another.
    const Case cases[] = {
        {"line end in a text", [](FileTask& t) { t.options[0] = "a\r\nb"; }, 1},
        {"correct option beyond the options", [](FileTask& t) { t.correctOption = 4; }, 1},
        {"rank 8", [](FileTask& t) { t.key[0] = 8; }, 2},
        {"ranks missing", [](FileTask& t) { t.key.pop_back(); }, 2},
        {"four fields", [](FileTask& t) { t.fields.resize(4); }, 3},
        {"short key line", [](FileTask& t) { t.fields[0].answers[0].key = "k"; }, 3},
        {"sequence key byte 13", [](FileTask& t) { t.keyCount = 13; }, 4},
        {"matching right lines missing", [](FileTask& t) { t.rightLines.pop_back(); }, 5},
        {"gap with too few choices", [](FileTask& t) { t.gaps[0].choices.pop_back(); }, 8},
        {"ASCII digit format", [](FileTask& t) { t.format = '3'; }, 1},
    };
    for (const auto& c : cases) {
        // A fresh copy per case, so that one case's damage does not reach the next.
        TestFile f = everyFormat();
        c.change(f.tasks[static_cast<std::size_t>(c.task - 1)]);
        std::string error;
        EXPECT_FALSE(testFileBytes(f, &error)) << c.what;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the task's number.
        EXPECT_EQ(error.rfind("task " + std::to_string(c.task), 0), 0u) << c.what << ": " << error;
    }
    // A matching task of nine left entries would need the place byte 10, a line end.
    TestFile f;
    auto m = choice(4, "P", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    m.key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    m.rightLines = std::vector<std::string>(10, "r");
    f.tasks = {m};
    std::string error;
    EXPECT_FALSE(testFileBytes(f, &error));
}

TEST(WriteTestFile, WritesTheFileAndLeavesNoTemporaryBehind) {
    const testing::TempFolder dir("writer");
    std::string error;
    ASSERT_TRUE(writeTestFile(dir / "test.txt", everyFormat(), &error)) << error;
    // The distance between the iterators is the number of entries in the folder: the written file
    // and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    zv::Test test;
    Random random(1);
    EXPECT_EQ(readTestFile(dir / "test.txt", test, random).taskCount, 8);
}

} // namespace
} // namespace zv
