/*
 * Checks how the bytes of a test.txt become a zv::Test. Most cases build the file in memory from
 * lines, header and raw, pass it to readTestText through readBytes with a fixed seed, and inspect
 * the tasks, whose numbers and places count from 1. Choice, sequence and completion tasks are
 * shuffled while being read, so the checks look items up by text or letter, or repeat over many
 * seeds, instead of expecting fixed positions. The later tests cover the outcomes for a whole
 * file: read, empty, no data or incompatible, where a refusal reports no tasks although some may
 * already be stored.
 */
#include "content/test_reader.h"

#include "content/test_model.h"
#include "platform/random.h"
#include "support/temp_folder.h"
#include "test_bytes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace zv {
namespace {

using namespace zv::testing;

struct Read {
    zv::Test test;
    TestReadResult result;
};

// Starts from a new Test and a new generator on each call, so the result depends on nothing but
// the bytes, the seed and the folder. The folder matters to the test that looks for a picture.
Read readBytes(const std::string& bytes, std::uint32_t seed = 1, const fs::path& folder = {}) {
    Read r;
    Random random(seed);
    r.result = readTestText(bytes, folder, r.test, random);
    return r;
}

// The display position at which `text` is shown, 0 when it is not.
int positionOf(const Task& t, const std::string& text) {
    // Places count from 1, which leaves 0 free to mean "not shown". The first match wins, so the
    // option texts of a task have to differ.
    for (int p = 1; p <= kPlaces; ++p)
        if (t.options[p] == text)
            return p;
    return 0;
}

// Builds one whole task: header, number of options, question, one raw byte with the number of the
// correct option counted from 1, then the options opt1 to optN.
std::string singleChoice(const std::string& q, int n, int correct) {
    std::string body =
        header(0, q) + "\r\n" + std::to_string(n) + "\r\n" + q + "\r\n" + raw({correct}) + "\r\n";
    for (int i = 1; i <= n; ++i)
        body += "opt" + std::to_string(i) + "\r\n";
    return body;
}

TEST(ReadSingleChoice, CorrectOptionCarriesLetterAAndTheFirstOptionTakesItsLetter) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const auto r = readBytes("T\r\n" + singleChoice("Q?", 4, 3), seed);
        ASSERT_EQ(r.result.status, TestFileStatus::Read);
        ASSERT_EQ(r.result.taskCount, 1);
        const Task& t = r.test.tasks[1];
        EXPECT_EQ(t.count, 4);
        EXPECT_EQ(t.elementCount, 1);
        const int a = positionOf(t, "opt3");
        const int first = positionOf(t, "opt1");
        ASSERT_NE(a, 0);
        ASSERT_NE(first, 0);
        EXPECT_EQ(t.letters[a], 'A');
        // Letters are given as if the correct option and the first one had changed places before
        // the shuffle: with opt3 correct the order opt3, opt2, opt1, opt4 gets A, B, C, D, so opt1
        // carries C.
        EXPECT_EQ(t.letters[first], 'C');
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(t.correct[p], p == a ? "opt3" : "") << p;
    }
}

TEST(ReadSingleChoice, TheSameSeedLoadsTheSameWayAndOtherSeedsShuffleDifferently) {
    const std::string file = "T\r\n" + singleChoice("Q?", 7, 2) + singleChoice("R?", 5, 5);
    EXPECT_EQ(readBytes(file, 7).test.tasks[1], readBytes(file, 7).test.tasks[1]);
    std::set<std::string> orders;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        const auto r = readBytes(file, seed);
        const Task& t = r.test.tasks[1];
        std::string order;
        // The letters in display order spell out the shuffle, so two seeds give the same string
        // only when they show the options in the same order.
        for (int p = 1; p <= 7; ++p)
            order += t.letters[p];
        orders.insert(order);
    }
    // Seven options have 5040 orders, so 30 seeds should hardly ever repeat one; asking for more
    // than 20 leaves room for chance.
    EXPECT_GT(orders.size(), 20u);
}

TEST(ReadMultipleChoice, RanksPlaceTheOptionsAndTheFirstKRanksAreCorrect) {
    const std::string q = "Which?";
    for (int format : {1, 6}) {
        // The first raw byte is keyCount, 2, and the others are the ranks of the options in file
        // order: one has 3, two has 1, three has 4, four has 2. Ranks 1 and 2 are therefore the
        // correct ones, and the letters A to D follow the ranks.
        const std::string file = lines({"T", header(static_cast<unsigned char>(format), q), "4", q,
                                        raw({2, 3, 1, 4, 2}), "one", "two", "three", "four"});
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            const auto r = readBytes(file, seed);
            ASSERT_TRUE(r.result.loaded());
            const Task& t = r.test.tasks[1];
            EXPECT_EQ(t.keyCount, 2);
            EXPECT_EQ(t.elementCount, 2);
            EXPECT_EQ(t.count, 4);
            std::set<std::string> correct;
            for (int p = 1; p <= 4; ++p) {
                if (!t.correct[p].empty()) {
                    EXPECT_EQ(t.correct[p], t.options[p]);
                    correct.insert(t.correct[p]);
                }
            }
            EXPECT_EQ(correct, (std::set<std::string>{"two", "four"}));
            EXPECT_EQ(t.letters[positionOf(t, "two")], 'A');
            EXPECT_EQ(t.letters[positionOf(t, "four")], 'B');
            EXPECT_EQ(t.letters[positionOf(t, "one")], 'C');
            EXPECT_EQ(t.letters[positionOf(t, "three")], 'D');
        }
    }
}

TEST(ReadDirectInput, AnswersAreDecodedWithTheirKeysAndUnderscoresBecomeBlanks) {
    const std::string q = "Type";
    const std::string key = raw({5, 6, 7});
    // An answer is stored with the key added byte by byte: a_b becomes 102, 101, 105, the
    // characters fei. The underscore can only turn into a blank after the key has been subtracted.
    const std::string ab = raw({5 + 'a', 6 + '_', 7 + 'b'}); // "a_b"
    // The first answer equals its key, so it decodes to three zero bytes, which must survive as a
    // string of length 3. The last key line has a single byte: 121 less 1 gives x, and y and z
    // have no key byte.
    const std::string file = lines({"T", header(2, q), "2", q, "first", "2", key, key, key, ab, "second", "1",
                                    raw({1}), raw({1 + 'x', 'y', 'z'})});
    const auto r = readBytes(file);
    ASSERT_TRUE(r.result.loaded());
    const Task& t = r.test.tasks[1];
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.elementCount, 2);
    EXPECT_EQ(t.options[1], "first");
    EXPECT_EQ(t.options[2], "second");
    EXPECT_EQ(t.fieldVariantCounts[1], 2);
    EXPECT_EQ(t.fieldVariantCounts[2], 1);
    EXPECT_EQ(t.variants[1][1], std::string(3, '\0'));
    EXPECT_EQ(t.variants[1][2], "a b");
    // Beyond a short key line the stored bytes are taken as they stand.
    EXPECT_EQ(t.variants[2][1], "xyz");
}

TEST(ReadSequence, NoItemStandsAtItsPlaceAndEachLetterNamesWhereItsItemBelongs) {
    const std::string q = "Order";
    // Item i of the file belongs at position pos(i).
    const std::string file =
        lines({"T", header(3, q), "5", q, raw({9, 3, 1, 5, 2, 4}), "c", "a", "e", "b", "d"});
    // A plain shuffle of five items leaves at least one in its place in 76 of 120 orders, so 50
    // seeds would almost surely expose a missing correction.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const auto r = readBytes(file, seed);
        ASSERT_TRUE(r.result.loaded());
        const Task& t = r.test.tasks[1];
        // The 9 is the first byte of the raw line and is kept as read, though there are only five
        // items.
        EXPECT_EQ(t.keyCount, 9);
        EXPECT_EQ(t.elementCount, 5);
        for (int p = 1; p <= 5; ++p) {
            EXPECT_EQ(t.correct[p], std::string(1, static_cast<char>('a' + p - 1)));
            EXPECT_NE(t.options[p], t.correct[p]) << "seed " << seed;
            // The letter stays with its item: c belongs at position 3 and carries C wherever it is
            // shown, and C leads back to correct[3].
            EXPECT_EQ(t.correct[t.letters[p] - 'A' + 1], t.options[p]);
        }
    }
}

TEST(ReadSequence, TasksThatCannotLeaveTheirPlacesLoadWithoutHanging) {
    const std::string q = "Order";
    // A single item has nowhere else to go, so a search for an order with no item at its place
    // must be able to give up.
    const auto one = readBytes(lines({"T", header(3, q), "1", q, raw({1, 1}), "only"}));
    ASSERT_TRUE(one.result.loaded());
    EXPECT_EQ(one.test.tasks[1].options[1], "only");
    // Places 1 and 2 both want x, so both would need the only y. No order satisfies that, and all
    // that can be asked is that no item is lost or doubled.
    const auto twins = readBytes(lines({"T", header(3, q), "3", q, raw({1, 1, 2, 3}), "x", "x", "y"}));
    ASSERT_TRUE(twins.result.loaded());
    std::multiset<std::string> shown;
    for (int p = 1; p <= 3; ++p)
        shown.insert(twins.test.tasks[1].options[p]);
    EXPECT_EQ(shown, (std::multiset<std::string>{"x", "x", "y"}));
}

TEST(ReadSequence, AGeneratorThatNeverMovesAnythingStillGetsEveryItemOffItsPlace) {
    const std::string q = "Order";
    // A solution exists but is narrow: b and c must go to the first two places and the two a's to
    // the last two.
    const std::string file = lines({"T", header(3, q), "4", q, raw({1, 1, 2, 3, 4}), "a", "a", "b", "c"});
    // Its draws repeat the same unchanged order on each pass, so shuffling again until the order
    // fits would never end; the reader needs a way out that doesn't depend on luck.
    StillRandom still;
    zv::Test test;
    ASSERT_TRUE(readTestText(file, {}, test, still).loaded());
    const Task& t = test.tasks[1];
    for (int p = 1; p <= 4; ++p) {
        EXPECT_NE(t.options[p], t.correct[p]) << p;
        EXPECT_EQ(t.correct[t.letters[p] - 'A' + 1], t.options[p]);
    }
}

TEST(ReadMatching, RightLinesGoToTheirPlacesAndThePlaceholderIsNoted) {
    const std::string q = "Match";
    // The raw bytes give the places of the right-hand lines that follow: R2 goes to 2, the
    // placeholder to 4, R1 to 1 and R3 to 3. With three left items, place 4 is the spare one, and
    // "--" there sets noExtraRight.
    const std::string file =
        lines({"T", header(4, q), "3", q, "L1", "L2", "L3", raw({2, 4, 1, 3}), "R2", "--", "R1", "R3"});
    const auto r = readBytes(file);
    ASSERT_TRUE(r.result.loaded());
    const Task& t = r.test.tasks[1];
    EXPECT_EQ(t.count, 4);
    EXPECT_EQ(t.elementCount, 3);
    EXPECT_TRUE(t.noExtraRight);
    const char* right[] = {"R1", "R2", "R3", "--"};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(t.rightItems[p], right[p - 1]);
        // Loading leaves this format unshuffled: the right-hand items already stand at their
        // correct places.
        EXPECT_EQ(t.correct[p], right[p - 1]);
        EXPECT_EQ(t.rightLetters[p], 'A' + p - 1);
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t.options[i], "L" + std::to_string(i));
        EXPECT_EQ(t.letters[i], 'a' + i - 1);
    }
    // Here place 2, one beyond the single left item, holds a real text, so there is an extra item
    // on the right.
    const auto extra = readBytes(lines({"T", header(4, q), "1", q, "L1", raw({1, 2}), "R1", "spare"}));
    EXPECT_FALSE(extra.test.tasks[1].noExtraRight);
}

// A grid line of 90 blank cells, normal kinds, the arrow closing gaps, and one group per cell byte.
std::string gridWithGapBytes(std::initializer_list<int> cellBytes) {
    // The fixed part is 90 + 90 + 1 = 181 characters, and each gap adds three, so a grid with one
    // gap is 184 long.
    std::string grid(90, ' ');
    grid += std::string(90, '0') + "-";
    // Where char is signed, a byte above 127 is negative, so the reader has to take the cell byte
    // as unsigned for 130 to count as a cell.
    for (int b : cellBytes)
        grid += std::string{static_cast<char>(b), 'x', '0'};
    return grid;
}

TEST(ReadRestoration, EachGroupOfThreeAfterTheFixedPartIsOnePoint) {
    const std::string q = "Restore";
    for (auto [grid, points] : {std::pair{gridWithGapBytes({41}), 1},
                                {gridWithGapBytes({41, 130}), 2},
                                {gridWithGapBytes({50, 51, 52}), 3}}) {
        const auto r = readBytes(lines({"T", header(5, q), "0", q, grid, "ab________________"}));
        ASSERT_TRUE(r.result.loaded());
        EXPECT_EQ(r.test.tasks[1].elementCount, points);
        EXPECT_EQ(r.test.tasks[1].options[2], grid);
    }
}

TEST(ReadRestoration, AGridWithoutGapsOrWithGapsOutsideItMakesTheTestIncompatible) {
    const std::string q = "Restore";
    // 183 characters are the fixed part and two of the three bytes of a gap.
    const std::string cutShort = gridWithGapBytes({41}).substr(0, 183);
    // The 90 cells answer to the bytes 41 to 130, so 40 and 131 lie just outside on either side. A
    // grid shorter than the fixed part, or with no group after it, is refused too.
    for (const std::string& grid :
         {std::string(100, '0'), gridWithGapBytes({}), cutShort, gridWithGapBytes({40}),
          gridWithGapBytes({41, 131}), gridWithGapBytes({200}), gridWithGapBytes({0})}) {
        // The damaged task is followed by a sound one: the reading still ends in a refusal.
        const auto r = readBytes(lines(
            {"T", header(5, q), "0", q, grid, "ab", header(5, q), "0", q, gridWithGapBytes({41}), "ab"}));
        EXPECT_EQ(r.result.status, TestFileStatus::Incompatible) << grid.size();
        EXPECT_EQ(r.result.message, incompatibleMessage());
        EXPECT_EQ(r.result.firstFailedTask, 1);
    }
}

TEST(ReadRestoration, CountAddsTheKeysInUseAndASumOfOneBecomesTwo) {
    const std::string q = "Restore";
    struct Case {
        const char* count;
        const char* keyboard;
        int expected;
        const char* stored;
    };
    // The number in the file plus the keys that aren't underscores gives count: 3 and a, b, c make
    // 6; 0 and one key make 1, which is raised to 2. Leading blanks in the number are accepted,
    // and a short key line is filled up with underscores.
    for (const Case& c : {Case{"3", "ab_c______________", 6, "ab_c______________"},
                          Case{"0", "a_________________", 2, "a_________________"},
                          Case{"1", "__________________", 2, "__________________"},
                          Case{"  2", "xy", 4, "xy________________"}}) {
        const auto r = readBytes(lines({"T", header(5, q), c.count, q, gridWithGapBytes({41}), c.keyboard}));
        ASSERT_TRUE(r.result.loaded()) << c.keyboard;
        EXPECT_EQ(r.test.tasks[1].count, c.expected) << c.keyboard;
        EXPECT_EQ(r.test.tasks[1].rightItems[1], c.stored);
    }
}

TEST(ReadRestoration, APictureOfTheTaskInTheFolderIsNamedInOptionOne) {
    const testing::TempFolder dir("reader");
    std::ofstream(dir / "p2-1.BMP") << "BM";
    const std::string q = "Restore";
    // The same task is used twice, so only its number decides whether the picture applies: p2-1
    // belongs to task 2, and task 1 keeps an empty option 1.
    const std::string task = header(5, q) + "\r\n0\r\n" + q + "\r\n" + gridWithGapBytes({41}) + "\r\nab\r\n";
    const auto r = readBytes("T\r\n" + task + task, 1, dir);
    ASSERT_TRUE(r.result.loaded());
    EXPECT_EQ(r.test.tasks[1].options[1], "");
    // The name is the one the reader forms from the task number, not the spelling on disk.
    EXPECT_EQ(r.test.tasks[2].options[1], "P2-1.bmp");
}

TEST(ReadCompletion, TheCorrectChoiceOfEachGapCarriesLetterA) {
    const std::string q = "Fill";
    // The two numbers are stored one higher than their meaning: 3 stands for two gaps and 4 for
    // three choices each. Each gap then has a raw byte naming its correct choice and the choices
    // themselves, so 2 picks "g1_b" and 3 picks z.
    const std::string file = lines({"T", header(7, q), "5", q, "second text", "3", "4", raw({2}), "g1a",
                                    "g1_b", "g1c", raw({3}), "x", "y", "z"});
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const auto r = readBytes(file, seed);
        ASSERT_TRUE(r.result.loaded());
        const Task& t = r.test.tasks[1];
        EXPECT_EQ(t.count, 5);
        EXPECT_EQ(t.gapCount, 2);
        EXPECT_EQ(t.choicesPerGap, 3);
        EXPECT_EQ(t.elementCount, 2);
        EXPECT_EQ(t.options[1], "second text");
        EXPECT_EQ(t.correct[1], "g1 b");
        EXPECT_EQ(t.correct[2], "z");
        for (int g = 1; g <= 2; ++g) {
            std::set<char> letters;
            for (int j = 1; j <= 3; ++j) {
                letters.insert(t.variantLetters[j][g]);
                // Here the choice is the first index and the gap the second, the other way round
                // from direct input, where variants[1][2] is the second answer of field 1.
                // Comparing the two conditions checks both directions: the correct choice has A
                // and no other choice has it.
                EXPECT_EQ(t.variantLetters[j][g] == 'A', t.variants[j][g] == t.correct[g]) << g << j;
            }
            EXPECT_EQ(letters, (std::set<char>{'A', 'B', 'C'}));
        }
    }
}

TEST(ReadTestFile, AMissingFileIsNoDataAndClosesTheTest) {
    zv::Test test;
    // Filled in beforehand so that the check at the end can tell a cleared folder name from one
    // that was never set.
    test.folder = "somewhere/";
    Random random(1);
    const auto r = readTestFile("/nonexistent/zv/test.txt", test, random);
    EXPECT_EQ(r.status, TestFileStatus::NoData);
    EXPECT_EQ(cp1251ToUtf8(r.message), "Нема даних");
    EXPECT_TRUE(r.closeTest);
    EXPECT_FALSE(r.greySettingsAndResults);
    EXPECT_EQ(r.taskCount, 0);
    EXPECT_EQ(test.folder, "");
}

TEST(ReadTestFile, AHeadingAloneGivesNoTasksAndNoMessage) {
    // Blank lines after the title aren't taken for a damaged task, so the outcome is Empty and not
    // Incompatible.
    for (const std::string& file :
         {std::string("Title\r\n"), std::string(""), std::string("Title\r\n\r\n\r\n")}) {
        const auto r = readBytes(file);
        EXPECT_EQ(r.result.status, TestFileStatus::Empty);
        EXPECT_EQ(r.result.taskCount, 0);
        EXPECT_TRUE(r.result.message.empty());
    }
}

TEST(ReadTestFile, AnAsciiDigitHeaderIsRefusedAtOnce) {
    std::string file = "T\r\n" + singleChoice("Q", 2, 1);
    // A sound task stands before and another after this one. The first stays in the model although
    // taskCount is reported as 0; the third must be missing, which shows that reading stopped at
    // the header.
    const std::string digitTask = lines({"3286", "2", "Q", raw({1}), "a", "b"});
    const auto r = readBytes(file + digitTask + singleChoice("R", 2, 1));
    EXPECT_EQ(r.result.status, TestFileStatus::Incompatible);
    EXPECT_EQ(cp1251ToUtf8(r.result.message), "Несумісний тест");
    EXPECT_TRUE(r.result.greySettingsAndResults);
    EXPECT_TRUE(r.result.okInactive);
    EXPECT_EQ(r.result.taskCount, 0);
    EXPECT_EQ(r.result.firstFailedTask, 2);
    EXPECT_EQ(r.test.tasks[1].text, "Q");
    EXPECT_EQ(r.test.tasks[3].text, ""); // reading stopped
}

TEST(ReadTestFile, AWrongCheckValueIsRefusedAfterTheWholeFileIsRead) {
    std::string bad = singleChoice("Q", 2, 1);
    // Byte 0 is the format, so byte 1 is the first digit of the check value, stored as a raw
    // number. Unlike a header in ASCII digits, this fault lets reading go on, so task 2 is still
    // filled in.
    bad[1] = 9; // a digit of the check value
    const auto r = readBytes("T\r\n" + bad + singleChoice("R", 2, 1));
    EXPECT_EQ(r.result.status, TestFileStatus::Incompatible);
    EXPECT_EQ(r.result.firstFailedTask, 1);
    EXPECT_EQ(r.test.tasks[2].text, "R");
}

TEST(ReadTestFile, DamagedTasksAreRefusedAsIncompatible) {
    const std::string q = "Q";
    // The limits behind some cases: a key line for three options needs four bytes, keyCount and
    // three ranks; ranks run from 1 to 7; one left item allows the places 1 and 2 but not 3; a
    // completion task with the numbers 2 and 3 has one gap of two choices, so choice 3 doesn't
    // exist.
    const std::pair<const char*, std::string> cases[] = {
        {"correct number beyond the options", lines({"T", header(0, q), "2", q, raw({3}), "a", "b"})},
        {"no options", lines({"T", header(0, q), "0", q, raw({1})})},
        {"fourteen options", lines({"T", header(0, q), "14", q, raw({1}), "a", "b"})},
        {"not a number", lines({"T", header(0, q), "two", q, raw({1}), "a", "b"})},
        {"file ends in the options", lines({"T", header(0, q), "3", q, raw({1}), "a"})},
        {"rank 0", lines({"T", header(1, q), "2", q, raw({1, 0, 1}), "a", "b"})},
        {"rank 8", lines({"T", header(1, q), "2", q, raw({1, 8, 1}), "a", "b"})},
        {"no correct options", lines({"T", header(1, q), "2", q, raw({0, 1, 2}), "a", "b"})},
        {"short key line", lines({"T", header(6, q), "3", q, raw({1, 1, 2}), "a", "b", "c"})},
        {"eight options", lines({"T", header(1, q), "8", q, raw({1, 1, 2, 3, 4, 5, 6, 7, 7}), "a"})},
        {"four input fields", lines({"T", header(2, q), "4", q})},
        {"matching place beyond L+1", lines({"T", header(4, q), "1", q, "L", raw({1, 3}), "R", "--"})},
        {"completion choice beyond the gap",
         lines({"T", header(7, q), "0", q, "s", "2", "3", raw({3}), "a", "b"})},
        {"completion without choices", lines({"T", header(7, q), "0", q, "s", "2", "1", raw({1})})},
        {"empty header", lines({"T", "", "1", q, raw({1}), "a"})},
    };
    for (const auto& [what, file] : cases) {
        const auto r = readBytes(file);
        EXPECT_EQ(r.result.status, TestFileStatus::Incompatible) << what;
        EXPECT_EQ(r.result.taskCount, 0) << what;
    }
}

TEST(ReadTestFile, AFormatCodeAboveSevenHasNoBody) {
    // The header is followed directly by the next task's header. The code 9 still takes up a task
    // number and is counted, so the sound task becomes number 2.
    const std::string file = "T\r\n" + header(9, "") + "\r\n" + singleChoice("Q", 2, 2);
    const auto r = readBytes(file);
    ASSERT_TRUE(r.result.loaded());
    EXPECT_EQ(r.result.taskCount, 2);
    EXPECT_EQ(r.test.tasks[1].format, 9);
    EXPECT_EQ(r.test.tasks[1].text, "");
    EXPECT_EQ(r.test.tasks[2].text, "Q");
}

TEST(ReadTestFile, TasksAfterTheFiftiethAreIgnored) {
    std::string file = "T\r\n";
    for (int i = 1; i <= 51; ++i)
        file += singleChoice("Q" + std::to_string(i), 2, 1);
    // The file has 51 sound tasks; the surplus one is dropped without a refusal or a trace in slot
    // 51.
    const auto r = readBytes(file);
    ASSERT_TRUE(r.result.loaded());
    EXPECT_EQ(r.result.taskCount, 50);
    EXPECT_EQ(r.test.taskCount, 50);
    EXPECT_EQ(r.test.tasks[50].text, "Q50");
    EXPECT_EQ(r.test.tasks[51].text, "");
}

TEST(ReadTestFile, LineEndsOfAnyEditorReadAlike) {
    const std::string crlf = "T\r\n" + singleChoice("Q", 3, 2);
    // Erasing is harmless to the raw bytes only because none of them is 10 or 13: they are the
    // format 0, the digits 0 to 9 of the check value and the option number 2. A task with such a
    // byte in it couldn't be used here.
    std::string lf = crlf;
    std::erase(lf, '\r');
    std::string cr = crlf;
    std::erase(cr, '\n');
    const auto a = readBytes(crlf);
    ASSERT_TRUE(a.result.loaded());
    for (const auto& other : {lf, cr, crlf + "\r\n\r\n"}) {
        // readBytes uses the same default seed for both files, so the tasks can be compared whole,
        // shuffled order included.
        const auto b = readBytes(other);
        ASSERT_TRUE(b.result.loaded());
        EXPECT_EQ(a.test.tasks[1], b.test.tasks[1]);
        EXPECT_EQ(a.test.title, b.test.title);
    }
}

TEST(ReadTestFile, RereadingClearsWhatTheLastFileLeft) {
    // One Test is passed to both reads; readBytes would start from an empty one and hide
    // leftovers. The second file is shorter, so slot 2 must be back to a default Task.
    zv::Test test;
    Random random(3);
    ASSERT_TRUE(
        readTestText("T\r\n" + singleChoice("Q", 2, 1) + singleChoice("R", 2, 1), {}, test, random).loaded());
    ASSERT_TRUE(readTestText("U\r\n" + singleChoice("S", 2, 1), {}, test, random).loaded());
    EXPECT_EQ(test.taskCount, 1);
    EXPECT_EQ(test.title, "U");
    EXPECT_EQ(test.tasks[2], Task{});
}

} // namespace
} // namespace zv
