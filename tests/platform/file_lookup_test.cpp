/*
 * Checks how names given in any case are matched to the entries on disk, which names are refused,
 * and how folders are listed. The tests share a small tree with Cyrillic folder names and a config
 * file in capitals. Lookups start from its root, and an atomic write is checked through the same
 * listing.
 */
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

class FileLookup : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "BASE_I" / "Фізика" / "Тест1");
        std::ofstream(root / "BASE_I" / "Фізика" / "Тест1" / "CONFIG.INI") << "x";
    }
    testing::TempFolder root{"lookup"};
};

TEST_F(FileLookup, ResolvesEveryComponentWhateverItsCase) {
    auto p = resolvePath(root, {"base_i", "фізика", "ТЕСТ1", "Config.ini"});
    ASSERT_TRUE(p);
    // The path carries the spelling found on disk, not the one asked for, so it also opens on a
    // file system that tells cases apart.
    EXPECT_EQ(*p, root / "BASE_I" / "Фізика" / "Тест1" / "CONFIG.INI");
    EXPECT_TRUE(fs::exists(*p));
}

TEST_F(FileLookup, MissingTailIsKeptAsGivenForCreation) {
    auto p = resolvePath(root, {"Base_I", "Фізика", "Тест1", "A001.rez"});
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, root / "BASE_I" / "Фізика" / "Тест1" / "A001.rez");
}

TEST_F(FileLookup, NamesThatWouldLeaveTheFolderAreRefused) {
    // Both kinds of slash and the drive colon are refused on every platform, so a name cannot pass
    // on one system and lead elsewhere on another.
    for (const char* bad : {"..", ".", "", "a/b", "a\\b", "C:x"}) {
        EXPECT_FALSE(resolvePath(root, {"Base_I", bad})) << bad;
        EXPECT_FALSE(isSafeComponent(bad)) << bad;
    }
    EXPECT_TRUE(isSafeComponent("..a"));
}

TEST_F(FileLookup, ListingsAreSortedIgnoringCaseAndSkipDotNames) {
    const fs::path set = root / "BASE_I" / "Фізика";
    fs::create_directories(set / "b");
    fs::create_directories(set / "A");
    fs::create_directories(set / ".hidden");
    std::ofstream(set / "Anons.bmp") << "x";
    // By bytes "b" would also follow "A", but Cyrillic names sort after both.
    EXPECT_EQ(listEntries(set, EntryKind::Folder), (std::vector<std::string>{"A", "b", "Тест1"}));
    EXPECT_EQ(listEntries(set, EntryKind::File), (std::vector<std::string>{"Anons.bmp"}));
    EXPECT_TRUE(listEntries(root / "none", EntryKind::Folder).empty());
}

TEST_F(FileLookup, AtomicWriteReplacesContentAndLeavesNoTemporary) {
    const fs::path f = root / "BASE_I" / "Фізика" / "Тест1" / "CONFIG.INI";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(f, "new\r\n", &error)) << error;
    EXPECT_EQ(readWholeFile(f, FileKind::TestText).value(), "new\r\n");
    EXPECT_EQ(listEntries(f.parent_path(), EntryKind::File), std::vector<std::string>{"CONFIG.INI"});
    // The write does not create missing parent folders; it fails with a message.
    EXPECT_FALSE(writeFileAtomically(root / "no" / "such" / "file", "x", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace zv
