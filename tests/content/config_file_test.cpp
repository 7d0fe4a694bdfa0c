/*
 * Checks parsing and writing of the test settings file, Config.ini. The parsing tests start from
 * one set of good lines, change or cut some, and compare the parsed settings with the expected
 * values or the defaults. The writing tests use a temporary folder, compare the bytes on disk and
 * read the file back. The number of tasks goes into each call, since it fixes how many weights and
 * links there are and where the last interval ends.
 */
#include "content/config_file.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "support/temp_folder.h"
#include "test_bytes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using namespace zv::testing;

// A config.ini for three tasks in the layout of the file; `change` edits one line (0-based) first.
std::vector<std::string> configLines() {
    // The tests address these lines by 0-based index, so a line added in the middle shifts the
    // numbers they use. Index 11 holds the weights, 12 the number of intervals, 13 to 16 their
    // bounds, 17 the links and 18 the password.
    return {raw({2, 1, 2}),
            "45",
            "0",
            "1",
            "1",
            "1",
            "1",
            "0",
            "10",
            "1",
            "4",
            raw({27, 29, 27}),
            "2",
            "1",
            "2",
            "2",
            "3",
            "021",
            raw({0xB4, 0xB7, 0xB3, 0xB0, 0xB5})};
}

// The last line gets its line end too, as in a written file, which is compared with this byte for
// byte.
std::string join(const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls)
        out += l + "\r\n";
    return out;
}

TEST(ReadConfig, ReadsEveryLineOfTheFile) {
    const TestSettings s = parseConfig(join(configLines()), 3);
    EXPECT_TRUE(s.fromFile);
    EXPECT_EQ(s.workMode, 2);
    EXPECT_EQ(s.timeLimit, 45);
    EXPECT_FALSE(s.personification);
    EXPECT_TRUE(s.sorting);
    EXPECT_TRUE(s.delay);
    EXPECT_TRUE(s.noFreeNavigation);
    EXPECT_TRUE(s.reviewByFileOrder);
    EXPECT_FALSE(s.showGrade);
    EXPECT_EQ(s.gradingScale, 10);
    EXPECT_TRUE(s.showPercent);
    EXPECT_EQ(s.guessingCode, 4);
    // A weight is its byte less 27, so 27, 29, 27 give 0, 2, 0. Weights and links are indexed by
    // task number from 1.
    EXPECT_EQ(s.weights[1], 0);
    EXPECT_EQ(s.weights[2], 2);
    EXPECT_EQ(s.weights[3], 0);
    EXPECT_TRUE(s.weightsGiven);
    EXPECT_EQ(s.intervals, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    // One digit for each task: "021" links task 2 to 2 and task 3 to 1.
    EXPECT_EQ(s.links[1], 0);
    EXPECT_EQ(s.links[2], 2);
    EXPECT_EQ(s.links[3], 1);
    // The bytes count from 0xB0: 0xB4, 0xB7, 0xB3, 0xB0, 0xB5 give 4, 7, 3, 0, 5. The default is
    // the same number, so the case that expects 12 further down is the one that tells the two
    // apart.
    EXPECT_EQ(s.password, 47305);
}

// A bad first line discards the whole file, not just its own field: the good 45 minutes on the
// next line give way to the default 30.
TEST(ReadConfig, AFirstLineThatFailsItsTestLeavesTheDefaults) {
    for (const std::string& first :
         {raw({2, 1}), std::string(""), std::string("2\x01\x02"), raw({10, 1, 0})}) {
        auto ls = configLines();
        ls[0] = first;
        const TestSettings s = parseConfig(join(ls), 3);
        // The length is printed because the lines hold unprintable bytes.
        EXPECT_EQ(s, defaultSettings(3)) << first.size();
        EXPECT_EQ(s.workMode, 1);
        EXPECT_EQ(s.timeLimit, 30);
    }
}

TEST(ReadConfig, FieldValuesNoDialogCanGiveAreBroughtBackIntoRange) {
    struct Case {
        std::size_t line;
        std::string value;
        std::function<bool(const TestSettings&)> holds;
    };
    // Out of range does not mean the same for each field. The time limit goes to the nearest bound
    // (0 to 1, 500 to 90) but to the default 30 when it is no number, while a scale of 130 or 0
    // becomes 12. A weight line shorter than the number of tasks is dropped whole, but a short
    // link line still gives the links it has. A password of zero or of six digits falls back to
    // 47305.
    const Case cases[] = {
        {0, raw({5, 1, 5}), [](const TestSettings& s) { return s.workMode == 4; }},
        {0, raw({9, 1, 9}), [](const TestSettings& s) { return s.workMode == 4; }},
        {1, "0", [](const TestSettings& s) { return s.timeLimit == 1; }},
        {1, "500", [](const TestSettings& s) { return s.timeLimit == 90; }},
        {1, "x", [](const TestSettings& s) { return s.timeLimit == 30; }},
        {2, "1 ", [](const TestSettings& s) { return !s.personification; }},
        {8, "130", [](const TestSettings& s) { return s.gradingScale == 12; }},
        {8, "0", [](const TestSettings& s) { return s.gradingScale == 12; }},
        {10, "7", [](const TestSettings& s) { return s.guessingCode == 0; }},
        {10, "9", [](const TestSettings& s) { return s.guessingCode == 9; }},
        {11, raw({27}), [](const TestSettings& s) { return !s.weightsGiven && s.weights[2] == 0; }},
        {11, raw({5, 28, 27}), [](const TestSettings& s) { return s.weights[1] == 0 && s.weights[2] == 1; }},
        {17, "2",
         [](const TestSettings& s) { return s.links[1] == 2 && s.links[2] == 0 && s.links[3] == 0; }},
        {17, "a9", [](const TestSettings& s) { return s.links[1] == 0 && s.links[2] == 9; }},
        {18, raw({0xB0}), [](const TestSettings& s) { return s.password == 47305; }},
        {18, raw({0xB1, 0xB2}), [](const TestSettings& s) { return s.password == 12; }},
        {18, "12", [](const TestSettings& s) { return s.password == 47305; }},
        {18, raw({0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}),
         [](const TestSettings& s) { return s.password == 47305; }},
        {18, std::string(12, static_cast<char>(0xB7)),
         [](const TestSettings& s) { return s.password == 47305; }},
        {13, "0",
         [](const TestSettings& s) {
             // A start of 0 is raised to the first task.
             return s.intervals.front() == std::pair{1, 2};
         }},
        {14, "9",
         [](const TestSettings& s) {
             // An end of 9 is lowered to the last task, 3, even though the intervals then overlap.
             return s.intervals == std::vector<std::pair<int, int>>{{1, 3}, {2, 3}};
         }},
    };
    for (const auto& c : cases) {
        auto ls = configLines();
        ls[c.line] = c.value;
        EXPECT_TRUE(c.holds(parseConfig(join(ls), 3))) << "line " << c.line + 1 << " '" << c.value << "'";
    }
}

// The count tells how many bound lines stand before the links, two for each interval. With 7 for
// three tasks, a single interval over all tasks takes the table's place, and links and password
// keep their defaults.
TEST(ReadConfig, ABadIntervalCountDropsTheTableAndTheLinesAfterIt) {
    auto ls = configLines();
    ls[12] = "7";
    const TestSettings s = parseConfig(join(ls), 3);
    EXPECT_EQ(s.intervals, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(s.links[2], 0);
    EXPECT_EQ(s.password, 47305);
    EXPECT_EQ(s.timeLimit, 45); // the lines before it stand
}

TEST(ReadConfig, AFileCutShortKeepsTheDefaultsOfTheMissingLines) {
    auto ls = configLines();
    // Leaves indexes 0 to 4, the last of them the delay. The lines cut away said 1 for
    // noFreeNavigation and 0 for showGrade, so the opposite values below can only be defaults.
    ls.resize(5);
    const TestSettings s = parseConfig(join(ls), 3);
    EXPECT_EQ(s.workMode, 2);
    EXPECT_TRUE(s.delay);
    EXPECT_FALSE(s.noFreeNavigation);
    EXPECT_TRUE(s.showGrade);
    EXPECT_EQ(s.intervals, (std::vector<std::pair<int, int>>{{1, 3}}));
}

TEST(ReadConfig, WithoutAFileTheDefaultsStandAndReviewByFileOrderIsOff) {
    // The task count still matters without a file: the default interval runs from 1 to 7.
    const TestSettings s = readConfig("/nonexistent/zv", 7);
    EXPECT_FALSE(s.fromFile);
    EXPECT_EQ(s.workMode, 1);
    EXPECT_EQ(s.timeLimit, 30);
    EXPECT_TRUE(s.personification);
    EXPECT_TRUE(s.showGrade);
    EXPECT_FALSE(s.showPercent);
    EXPECT_FALSE(s.reviewByFileOrder);
    EXPECT_EQ(s.gradingScale, 12);
    EXPECT_EQ(s.guessingCode, 1);
    EXPECT_EQ(s.password, 47305);
    EXPECT_EQ(s.intervals, (std::vector<std::pair<int, int>>{{1, 7}}));
}

// GoogleTest builds a new fixture object for each test, so each has a TempFolder of its own.
class ConfigFolder : public ::testing::Test {
protected:
    testing::TempFolder dir{"config"};
};

TEST_F(ConfigFolder, WritingGivesTheLayoutOfTheFile) {
    TestSettings s = parseConfig(join(configLines()), 3);
    // The parsed weights are 0, 2, 0, and a single zero would keep all of them from being written.
    // With 1, 2, 3 the line becomes 28, 29, 30.
    s.weights[1] = 1;
    s.weights[3] = 3;
    const auto r = writeConfig(dir, s, 3);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.greySettingsAndResults);
    auto expected = configLines();
    expected[11] = raw({28, 29, 30});
    EXPECT_EQ(readWholeFile(dir / "Config.ini", FileKind::Config), join(expected));
    // `written` holds the settings as they stand in the file, which can differ from those passed
    // in.
    EXPECT_EQ(readConfig(dir, 3), r.written);
}

TEST_F(ConfigFolder, OneWeightOfZeroWritesNoWeightsAtAll) {
    TestSettings s = parseConfig(join(configLines()), 3); // weights 0, 2, 0
    const auto r = writeConfig(dir, s, 3);
    ASSERT_TRUE(r.ok);
    const auto bytes = *readWholeFile(dir / "Config.ini", FileKind::Config);
    // The line ends on both sides make this match a whole line.
    EXPECT_NE(bytes.find("\r\n" + raw({27, 27, 27}) + "\r\n"), std::string::npos);
    EXPECT_FALSE(r.written.weightsGiven);
    EXPECT_EQ(r.written.weights[2], 0);
}

TEST_F(ConfigFolder, AScaleOutsideFiveToOneHundredTwentyIsWrittenAsTwelve) {
    // 4 and 121 lie just outside the range, and 120 below is its upper end.
    for (int scale : {130, 4, 121}) {
        TestSettings s = defaultSettings(2);
        s.gradingScale = scale;
        ASSERT_TRUE(writeConfig(dir, s, 2).ok);
        EXPECT_EQ(readConfig(dir, 2).gradingScale, 12) << scale;
    }
    TestSettings s = defaultSettings(2);
    s.gradingScale = 120;
    ASSERT_TRUE(writeConfig(dir, s, 2).ok);
    EXPECT_EQ(readConfig(dir, 2).gradingScale, 120);
}

TEST_F(ConfigFolder, TwoIntervalsAreWrittenAsTheirCountAndFourLines) {
    TestSettings s = defaultSettings(6);
    s.intervals = {{1, 3}, {4, 6}};
    ASSERT_TRUE(writeConfig(dir, s, 6).ok);
    const auto bytes = *readWholeFile(dir / "Config.ini", FileKind::Config);
    // Six weights of zero, the count 2, the bounds 1 3 and 4 6, then one link digit for each of
    // the six tasks.
    EXPECT_NE(bytes.find("\r\n" + raw({27, 27, 27, 27, 27, 27}) + "\r\n2\r\n1\r\n3\r\n4\r\n6\r\n000000\r\n"),
              std::string::npos);
}

TEST_F(ConfigFolder, ThePasswordDigitsAreStoredAsBytesFromB0) {
    // 7 must come out as the single byte 0xB7, without leading zeros; 10 has a zero digit, and
    // 99999 fills all five places.
    for (int password : {47305, 7, 99999, 10}) {
        TestSettings s = defaultSettings(1);
        s.password = password;
        ASSERT_TRUE(writeConfig(dir, s, 1).ok);
        const auto bytes = *readWholeFile(dir / "Config.ini", FileKind::Config);
        std::string digits;
        for (char d : std::to_string(password))
            digits += static_cast<char>(0xB0 + (d - '0'));
        EXPECT_TRUE(bytes.ends_with("\r\n" + digits + "\r\n")) << password;
        EXPECT_EQ(readConfig(dir, 1).password, password);
    }
}

TEST_F(ConfigFolder, AnExistingFileOfAnotherLetterCaseIsReplacedInOneStep) {
    // The temporary stream closes at the end of this statement, so the file is complete and no
    // longer open when writeConfig replaces it.
    std::ofstream(dir / "CONFIG.INI") << "old";
    TestSettings s = defaultSettings(1);
    s.workMode = 3;
    ASSERT_TRUE(writeConfig(dir, s, 1).ok);
    // One entry means that neither a second spelling of the name nor a helper file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(dir / "CONFIG.INI"));
    EXPECT_EQ(readConfig(dir, 1).workMode, 3);
}

TEST_F(ConfigFolder, AFailedWriteSaysWhyAndGreysNothing) {
    // The folder does not exist, so the file cannot be created.
    const auto r = writeConfig(dir / "missing", defaultSettings(1), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.greySettingsAndResults);
}

} // namespace
} // namespace zv
