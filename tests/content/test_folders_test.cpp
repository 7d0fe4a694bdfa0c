/*
 * Checks how test sets and tests are found on disk and how a test folder is opened, using folder
 * trees built under a temporary root. Sets are the folders under Base_I and tests are the folders
 * inside a set; testFolder turns a pair of such names back into a path, and loadTest fills a
 * zv::Test from the folder it is given. Letter case is ignored in these lookups, so several tests
 * create one spelling and ask for another.
 */
#include "content/test_folders.h"

#include "content/test_loader.h"
#include "content/test_writer.h"
#include "platform/random.h"
#include "support/temp_folder.h"
#include "test_bytes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using namespace zv::testing;

class TestTree : public ::testing::Test {
protected:
    // Folders a test made unreadable are opened again, so that the folder can go.
    void TearDown() override {
        // The error code keeps the clean-up from throwing here: a root that can't be opened gives
        // an iterator already at its end, and a failed change of permissions is passed over.
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(root.path(), ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    testing::TempFolder root{"tree"};
};

TEST_F(TestTree, SetsAreTheFoldersUnderBaseIWhateverItsCase) {
    fs::create_directories(root / "base_i" / "фізика");
    fs::create_directories(root / "base_i" / "Алгебра");
    fs::create_directories(root / "base_i" / ".hidden");
    std::ofstream(root / "base_i" / "Anons.bmp") << "BM";
    EXPECT_EQ(listTestSets(root), (std::vector<std::string>{"Алгебра", "фізика"}));
}

TEST_F(TestTree, AMissingBaseIListsNoSetAndNoTests) {
    EXPECT_TRUE(listTestSets(root).empty());
    EXPECT_TRUE(listTests(root, "Фізика").empty());
    EXPECT_FALSE(currentTestSet({}, "Фізика"));
    EXPECT_EQ(cp1251ToUtf8(noTestsCaption()), "Нема тестів");
}

TEST_F(TestTree, TheConfiguredSetIsCurrentAndOtherwiseTheLastOne) {
    const std::vector<std::string> sets{"Алгебра", "Фізика", "Хімія"};
    // The spelling of the list comes back, not the one that was asked for.
    EXPECT_EQ(currentTestSet(sets, "фізика"), "Фізика");
    EXPECT_EQ(currentTestSet(sets, ""), "Хімія");
    EXPECT_EQ(currentTestSet(sets, "Історія"), "Хімія");
}

TEST_F(TestTree, ASetOffersAtMostTwentyTestsInCaseInsensitiveOrder) {
    // Odd numbers get a small t and even ones a capital T. Sorting by bytes would put T02 to T24
    // first; ignoring case gives t01, T02, t03, and the cut after twenty ends at T20.
    for (int i = 1; i <= 25; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, i % 2 ? "t%02d" : "T%02d", i);
        fs::create_directories(root / "Base_I" / "Set" / name);
    }
    // A plain file that would sort ahead of the tests, so counting it would change front().
    std::ofstream(root / "Base_I" / "Set" / "a_file") << "x";
    const auto tests = listTests(root, "SET");
    ASSERT_EQ(tests.size(), 20u);
    EXPECT_EQ(tests.front(), "t01");
    EXPECT_EQ(tests[1], "T02");
    EXPECT_EQ(tests.back(), "T20");
}

TEST_F(TestTree, TestFolderDropsMenuAcceleratorsAndStaysInsideBaseI) {
    fs::create_directories(root / "BASE_I" / "Фізика" / "Оптика");
    EXPECT_EQ(testFolder(root, "фізика", "&Оптика"), root / "BASE_I" / "Фізика" / "Оптика");
    EXPECT_EQ(testFolder(root, "Фізика", "Опт&ика"), root / "BASE_I" / "Фізика" / "Оптика");
    // Names that climb out, hold a separator or a drive, or are empty are refused both as set and
    // as test.
    for (const char* bad : {"..", "../..", "a/b", "", "C:x"}) {
        EXPECT_FALSE(testFolder(root, "Фізика", bad)) << bad;
        EXPECT_FALSE(testFolder(root, bad, "Оптика")) << bad;
        EXPECT_TRUE(listTests(root, bad).empty()) << bad;
    }
    EXPECT_EQ(folderText(root / "x").back(), static_cast<char>(fs::path::preferred_separator));
}

TEST_F(TestTree, OpeningATestMakesItsFilesWritableFirst) {
    const fs::path dir = root / "Base_I" / "S" / "T";
    fs::create_directories(dir);
    TestFile f;
    f.title = "T";
    FileTask t;
    t.text = "Q";
    t.options = {"a", "b"};
    f.tasks = {t};
    ASSERT_TRUE(writeTestFile(dir / "TEST.TXT", f, nullptr));
    std::ofstream(dir / "config.ini") << raw({3, 1, 3}) << "\r\n20\r\n";
    // Replacing the mode takes the owner's write bit away, so the check after loading can pass
    // only if loadTest put it back.
    for (const char* name : {"TEST.TXT", "config.ini"})
        fs::permissions(dir / name, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    zv::Test test;
    Random random(1);
    const auto r = loadTest(dir, test, random);
    ASSERT_TRUE(r.loaded());
    for (const char* name : {"TEST.TXT", "config.ini"})
        EXPECT_NE(fs::status(dir / name).permissions() & fs::perms::owner_write, fs::perms::none) << name;
    EXPECT_EQ(test.folder, folderText(dir));
    EXPECT_EQ(test.taskCount, 1);
    EXPECT_EQ(test.settings.workMode, 3);
    EXPECT_EQ(test.settings.timeLimit, 20);
    EXPECT_EQ(test.settings.intervals, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(TestTree, PreparingAFolderLeavesLinksAndWhatTheyPointToAlone) {
    const fs::path dir = root / "T";
    fs::create_directories(dir);
    std::ofstream(root / "outside.txt") << "x";
    std::ofstream(dir / "result.rez") << "x";
    // Group read is included so that the last check also shows the other bits being kept:
    // result.rez gains the owner's write bit and nothing else.
    constexpr fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(root / "outside.txt", readOnly, fs::perm_options::replace);
    fs::permissions(dir / "result.rez", readOnly, fs::perm_options::replace);
    // fs::permissions follows links by default, so treating linked.txt like an ordinary file would
    // change outside.txt.
    fs::create_symlink(root / "outside.txt", dir / "linked.txt");
    EXPECT_TRUE(prepareTestFolder(dir));
    EXPECT_EQ(fs::status(root / "outside.txt").permissions(), readOnly);
    EXPECT_EQ(fs::status(dir / "result.rez").permissions(), readOnly | fs::perms::owner_write);
}

TEST_F(TestTree, LoadingAFolderWithoutTestTxtIsNoData) {
    zv::Test test;
    Random random(1);
    const auto r = loadTest(root, test, random);
    EXPECT_EQ(r.status, TestFileStatus::NoData);
    EXPECT_EQ(test.folder, "");
}

} // namespace
} // namespace zv
