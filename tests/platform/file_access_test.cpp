// The file-access layer against the folders a hostile or unlucky classroom produces: things that are not
// files, links out of the folder, planted temporaries, killed writers and failing disks.
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zv {
namespace {

// Each test gets a root with two sibling folders: "test" is the one handed to the file layer,
// "outside" holds the targets that links from it must not reach or change.
class FileAccess : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "test");
        fs::create_directories(root / "outside");
        folder = root / "test";
    }
    // The hook outlives the call that sets it, so it is cleared here as well: a failed ASSERT
    // leaves a test early and could otherwise pass its failing steps on to the next one.
    void TearDown() override { setFileFaultHook(nullptr); }
    static void put(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Reads through the layer itself. A missing or refused file gives a marker text instead of an
    // empty optional, so a comparison fails with a readable value.
    static std::string bytesOf(const fs::path& file) {
        return readWholeFile(file, FileKind::TestText).value_or("<unreadable>");
    }
    // Every name of the folder, hidden ones included.
    std::vector<std::string> allNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(fileNameOf(e.path()));
        // The directory iterator promises no order. After sorting by bytes, names with a leading
        // dot come first and capitals before small letters, which is the order the expected lists
        // below use.
        std::sort(names.begin(), names.end());
        return names;
    }
    testing::TempFolder root{"access"};
    fs::path folder;
};

TEST_F(FileAccess, ReadsRegularFilesAndLinksThatStayInTheFolder) {
    put(folder / "test.txt", "T\r\n");
    // A relative target is resolved from the folder the link lies in, so this one stays inside.
    fs::create_symlink("test.txt", folder / "alias.txt");
    std::string error;
    EXPECT_EQ(readFileInFolder(folder, folder / "test.txt", FileKind::TestText, &error), "T\r\n") << error;
    EXPECT_EQ(readFileInFolder(folder, folder / "alias.txt", FileKind::TestText, &error), "T\r\n") << error;

    // A large file read in pieces: the pieces, in order, are the file.
    std::string big(200000, '\0');
    // The pattern repeats every 251 bytes, an odd length that fits no power-of-two piece size, so
    // a lost, doubled or swapped piece of such a size shows in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 % 251);
    put(folder / "Monitor.dm", big);
    std::string pieces;
    int count = 0;
    EXPECT_TRUE(readFileInFolderByChunks(
        folder, folder / "Monitor.dm", FileKind::Monitoring,
        [&](std::string_view chunk) {
            pieces.append(chunk);
            ++count;
        },
        &error))
        << error;
    EXPECT_EQ(pieces, big);
    // More than one call shows that the file was not simply handed over whole.
    EXPECT_GT(count, 1);
}

#ifndef _WIN32
TEST_F(FileAccess, RefusesWhatIsNotARegularFileOfTheFolderWithAMessageNamingIt) {
    put(root / "outside" / "secret", "secret");
    fs::create_directories(folder / "folder.txt");
    ASSERT_EQ(::mkfifo((folder / "fifo.txt").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zero.txt");
    fs::create_symlink(root / "outside" / "secret", folder / "out.txt");
    fs::create_symlink("../outside/secret", folder / "relative.txt");
    fs::create_symlink("nowhere", folder / "dangling.txt");
    // One byte over the limit, 1048577 in all, is the smallest size that must be refused.
    put(folder / "big.ini", std::string(readLimit(FileKind::Config) + 1, 'x'));
    struct Case {
        const char* name;
        FileKind kind;
        const char* why;
    };
    // The reasons also fix which check speaks first. zero.txt is both a link out of the folder and
    // a device, and here the link is what gets reported; the dangling link counts as a missing
    // file because its target is looked up.
    const Case cases[] = {
        {"folder.txt", FileKind::TestText, "not a regular file"},
        {"fifo.txt", FileKind::TestText, "not a regular file"}, // must not wait for a writer
        {"zero.txt", FileKind::TestText, "out of its folder"},
        {"out.txt", FileKind::TestText, "out of its folder"},
        {"relative.txt", FileKind::Config, "out of its folder"},
        {"dangling.txt", FileKind::TestText, "No such file"},
        {"missing.txt", FileKind::TestText, "No such file"},
        {"big.ini", FileKind::Config, "larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readFileInFolder(folder, folder / c.name, c.kind, &error)) << c.name;
        // The message has to carry both the name asked for and the reason, even where the name is
        // a link to something else.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // Read in pieces, the same file is refused the same way, before any piece.
        std::string piecesError;
        // Set by the first piece delivered. It must stay false, since a caller that had already
        // used some pieces could not take them back after the refusal.
        bool anyPiece = false;
        EXPECT_FALSE(readFileInFolderByChunks(
            folder, folder / c.name, c.kind, [&](std::string_view) { anyPiece = true; }, &piecesError))
            << c.name;
        EXPECT_FALSE(anyPiece) << c.name;
        EXPECT_NE(piecesError.find(c.why), std::string::npos) << piecesError;
    }
    // Outside a test folder links are followed, but devices and pipes are still refused.
    std::string error;
    EXPECT_FALSE(readWholeFile(folder / "zero.txt", FileKind::TestText, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(readWholeFile(folder / "fifo.txt", FileKind::TestText, &error));
    // This call is given no folder to stay within, so the same link that was refused above is
    // followed to its target.
    EXPECT_EQ(readWholeFile(folder / "out.txt", FileKind::TestText), "secret");
}

TEST_F(FileAccess, MakesWritableOnlyARegularFileThatIsNotAndNeverThroughALink) {
    put(root / "outside" / "secret", "s");
    fs::permissions(root / "outside" / "secret", fs::perms::owner_read, fs::perm_options::replace);
    fs::create_symlink(root / "outside" / "secret", folder / "evil.txt");
    put(folder / "config.ini", "c");
    // Replacing the mode sets exactly these bits, whatever the umask gave the new file, so the
    // results below can be compared bit for bit.
    fs::permissions(folder / "config.ini", fs::perms::owner_read | fs::perms::group_read,
                    fs::perm_options::replace);
    put(folder / "open.ini", "o");
    fs::permissions(folder / "open.ini",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
                    fs::perm_options::replace);

    EXPECT_FALSE(makeWritable(folder / "evil.txt"));
    // The status call follows links, but here the target is asked directly: it must still be
    // read-only for its owner.
    EXPECT_EQ(fs::status(root / "outside" / "secret").permissions(), fs::perms::owner_read);
    EXPECT_TRUE(makeWritable(folder / "config.ini"));
    // Only the owner's write bit is added, 0440 becoming 0640; the group gains nothing.
    EXPECT_EQ(fs::status(folder / "config.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A file that is writable already counts as success and keeps its mode, here 0604.
    EXPECT_TRUE(makeWritable(folder / "open.ini"));
    EXPECT_EQ(fs::status(folder / "open.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_FALSE(makeWritable(folder / "missing"));
}

TEST_F(FileAccess, PlantedTemporaryLinksNeitherRedirectTheWriteNorSurviveIt) {
    put(root / "outside" / "victim", "victim");
    put(folder / "Config.ini", "old");
    // Both names have the form of the layer's own temporaries: a dot, the target's name, ".~zv",
    // 16 hex digits and ".tmp". Writing through such a link would overwrite the victim. They are
    // brand new, yet must be gone after the write, unlike the young regular file in the next test.
    for (const char* planted : {".Config.ini.~zv0000000000000000.tmp", ".Config.ini.~zvdeadbeefdeadbeef.tmp"})
        fs::create_symlink(root / "outside" / "victim", folder / planted);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(folder / "Config.ini", "new", &error)) << error;
    EXPECT_EQ(bytesOf(root / "outside" / "victim"), "victim");
    // symlink_status does not follow links, so it would show if a planted link had been renamed
    // into place.
    EXPECT_EQ(fs::symlink_status(folder / "Config.ini").type(), fs::file_type::regular);
    EXPECT_EQ(bytesOf(folder / "Config.ini"), "new");
    EXPECT_EQ(allNames(), std::vector<std::string>{"Config.ini"});
}

TEST_F(FileAccess, ATemporaryOfAKilledRunGoesAtTheNextWriteOneInUseStays) {
    // Four leftovers that differ in one respect each: stale is old and unlocked, inUse is old but
    // locked, young is unlocked but just written, and other is old but belongs to a different
    // target. Only the first may go.
    const std::string stale = ".test.txt.~zv1111222233334444.tmp";
    const std::string inUse = ".test.txt.~zv5555666677778888.tmp";
    const std::string young = ".test.txt.~zv9999aaaabbbbcccc.tmp";
    const std::string other = ".Config.ini.~zv1111222233334444.tmp";
    for (const auto& name : {stale, inUse, young, other})
        put(folder / name, "half");
    // An hour back is old enough to count as abandoned; a file left with its fresh time might
    // belong to a writer that has not locked it yet.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& name : {stale, inUse, other})
        fs::last_write_time(folder / name, old);
    // A writer that is still running holds the lock of its temporary.
    const int fd = ::open((folder / inUse).c_str(), O_RDONLY);
    // flock ties the lock to this opened file, so a second open within the same process finds it
    // taken, just as one from another program would. Reading access is enough for it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(folder / "test.txt", "T", &error)) << error;
    ::close(fd);
    EXPECT_EQ(allNames(), (std::vector<std::string>{other, inUse, young, "test.txt"}));
}
#endif

#ifndef _WIN32
TEST_F(FileAccess, ANewResultFileClearsTheTemporariesOfKilledRecordingsUnderOtherNames) {
    // Left by a recording of Y452.rez, while the write below makes k100.rez. A replacement clears
    // only the leftovers of its own target, but each result has a new name, so without this wider
    // clearing nothing would remove this one.
    const std::string killed = ".Y452.rez.~zv1111222233334444.tmp";
    const std::string other = ".Config.ini.~zv1111222233334444.tmp";
    for (const auto& name : {killed, other}) {
        put(folder / name, "half");
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::string error;
    ASSERT_EQ(writeNewFileAtomically(folder / "k100.rez", "r", &error), NewFileStatus::Written) << error;
    EXPECT_EQ(allNames(), (std::vector<std::string>{other, "k100.rez"}));
}
#endif

TEST_F(FileAccess, ANewFileNeverReplacesOneOfTheSameName) {
    put(folder / "Y183.rez", "first pupil");
    std::string error;
    // A taken name has its own status, apart from a failed write, so a caller can go on to another
    // name, as the test does with Y184.rez.
    EXPECT_EQ(writeNewFileAtomically(folder / "Y183.rez", "second pupil", &error), NewFileStatus::NameTaken);
    EXPECT_EQ(bytesOf(folder / "Y183.rez"), "first pupil");
    EXPECT_EQ(writeNewFileAtomically(folder / "Y184.rez", "second pupil", &error), NewFileStatus::Written)
        << error;
    EXPECT_EQ(bytesOf(folder / "Y184.rez"), "second pupil");
    EXPECT_EQ(allNames(), (std::vector<std::string>{"Y183.rez", "Y184.rez"}));
}

// The hook fails the n-th step the writers take (counting from 1) and counts every step.
struct StepFailer {
    // With 0 no step fails, because the counter is already 1 at the first comparison.
    int failAt = 0;
    int steps = 0;
    FileFaultHook hook() {
        // The function keeps a pointer to this object, so the object must live until the hook is
        // replaced or cleared. Only the step with the chosen number fails; those after it go
        // through.
        return [this](FileStep, const fs::path&) { return ++steps == failAt; };
    }
};

TEST_F(FileAccess, EveryFailingStepOfAReplacementLeavesTheOldOrTheNewContentAndNoTemporary) {
    StepFailer failer;
    // Every round starts from the old content and fails one step later than the round before. If a
    // write took three steps, rounds 1 to 3 would fail and round 4 would succeed, because its
    // failing step is never reached; that ends the loop.
    for (failer.failAt = 1;; ++failer.failAt) {
        put(folder / "Config.ini", "old");
        failer.steps = 0;
        setFileFaultHook(failer.hook());
        std::string error;
        const bool ok = writeFileAtomically(folder / "Config.ini", "new", &error);
        setFileFaultHook(nullptr);
        if (failer.steps < failer.failAt) {
            EXPECT_TRUE(ok) << error;
            break;
        }
        EXPECT_FALSE(ok) << "step " << failer.failAt;
        EXPECT_FALSE(error.empty());
        const std::string now = bytesOf(folder / "Config.ini");
        // Both contents are right after a failure: if the rename is done and the sync of the
        // folder then fails, the call reports an error although the new file is in place. A mixed
        // or cut content is never allowed.
        EXPECT_TRUE(now == "old" || now == "new") << now;
        EXPECT_EQ(allNames(), std::vector<std::string>{"Config.ini"}) << "step " << failer.failAt;
    }
    EXPECT_EQ(bytesOf(folder / "Config.ini"), "new");
    EXPECT_GE(failer.failAt, 5); // create, write, sync, rename, sync of the folder
}

TEST_F(FileAccess, EveryFailingStepOfAPairWriteLeavesAPairOnceTheFolderIsOpenedAgain) {
    StepFailer failer;
    const std::vector<FolderFile> files = {{"test.txt", "new test"}, {"Config.ini", "new config"}};
    std::map<std::string, int> outcomes;
    // Walks through the steps as in the test above, with both files set back to their old content
    // each round, so that a pair mixed from two rounds cannot occur.
    for (failer.failAt = 1;; ++failer.failAt) {
        put(folder / "test.txt", "old test");
        put(folder / "Config.ini", "old config");
        failer.steps = 0;
        setFileFaultHook(failer.hook());
        std::string error;
        const bool ok = writeFilesTogether(folder, files, &error);
        setFileFaultHook(nullptr);
        if (failer.steps < failer.failAt) {
            EXPECT_TRUE(ok) << error;
            break;
        }
        EXPECT_FALSE(ok) << "step " << failer.failAt;
        // The next opening of the folder completes what the journal holds.
        EXPECT_TRUE(completePendingWrites(folder));
        // Joined into one text, the two files can be judged as a pair: "new test + old config" is
        // the state that must not outlast the next opening.
        const std::string pair = bytesOf(folder / "test.txt") + " + " + bytesOf(folder / "Config.ini");
        EXPECT_TRUE(pair == "old test + old config" || pair == "new test + new config")
            << "step " << failer.failAt << ": " << pair;
        // Counting the results shows that the failing step fell on both sides of the journal.
        // Without it the test would also pass if every failure kept the old pair.
        ++outcomes[pair];
        EXPECT_EQ(allNames(), (std::vector<std::string>{"Config.ini", "test.txt"}))
            << "step " << failer.failAt;
    }
    EXPECT_EQ(bytesOf(folder / "test.txt"), "new test");
    EXPECT_EQ(bytesOf(folder / "Config.ini"), "new config");
    // Failures before the journal is in place keep the old pair, failures after it end with the new one.
    EXPECT_GT(outcomes["old test + old config"], 0);
    EXPECT_GT(outcomes["new test + new config"], 0);
}

TEST_F(FileAccess, AJournalLeftByAKillBetweenTheRenamesIsCompleted) {
    put(folder / "test.txt", "new test"); // the first rename was done
    put(folder / "Config.ini", "old config");
    put(folder / ".Config.ini.~zv0123456789abcdef.tmp", "new config");
    put(folder / ".x.~zv1.tmp", "planted");
    // Each journal line holds the temporary's name, a tab, the final name and CR LF. The temporary
    // of the first line does not exist, since its rename is done, and that must not stop the
    // second line from being carried out.
    put(folder / kPendingWritesName,
        ".test.txt.~zvfedcba9876543210.tmp\ttest.txt\r\n.Config.ini.~zv0123456789abcdef.tmp\tConfig.ini\r\n"
        // A planted line that would leave the folder is not followed.
        ".x.~zv1.tmp\t../outside/victim\r\n");
    EXPECT_TRUE(completePendingWrites(folder));
    EXPECT_EQ(bytesOf(folder / "test.txt"), "new test");
    EXPECT_EQ(bytesOf(folder / "Config.ini"), "new config");
    // The journal and the used temporary are gone. The planted temporary stays where it was,
    // because its line was refused and not carried out.
    EXPECT_EQ(allNames(), (std::vector<std::string>{".x.~zv1.tmp", "Config.ini", "test.txt"}));
    EXPECT_FALSE(fs::exists(root / "outside" / "victim"));
}

TEST_F(FileAccess, AnAppendedBlockIsWrittenWholeOrNotAtAll) {
    put(folder / "Monitor.dm", "one\r\n");
    std::string error;
    ASSERT_TRUE(appendBlock(folder / "Monitor.dm", "two\r\n", &error)) << error;
    EXPECT_EQ(bytesOf(folder / "Monitor.dm"), "one\r\ntwo\r\n");
    // When the sync fails the block has already been written, so finding the old content again
    // means that the file was cut back to its former length.
    for (FileStep failing : {FileStep::Write, FileStep::Sync}) {
        setFileFaultHook([failing](FileStep step, const fs::path&) { return step == failing; });
        EXPECT_FALSE(appendBlock(folder / "Monitor.dm", "three\r\n", &error));
        setFileFaultHook(nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(bytesOf(folder / "Monitor.dm"), "one\r\ntwo\r\n");
    }
    // A file that does not exist yet is created by the append.
    ASSERT_TRUE(appendBlock(folder / "new.Db", "first", &error)) << error;
    EXPECT_EQ(bytesOf(folder / "new.Db"), "first");
#ifndef _WIN32
    put(root / "outside" / "victim", "victim");
    fs::create_symlink(root / "outside" / "victim", folder / "link.Db");
    // The append is refused at a link instead of following it, so the target outside keeps its
    // bytes.
    EXPECT_FALSE(appendBlock(folder / "link.Db", "x", &error));
    EXPECT_EQ(bytesOf(root / "outside" / "victim"), "victim");
    fs::create_directories(folder / "dir.Db");
    EXPECT_FALSE(appendBlock(folder / "dir.Db", "x", &error));
#endif
}

TEST_F(FileAccess, TemporaryNamesAreRecognised) {
    EXPECT_TRUE(isTemporaryName(".test.txt.~zv0123456789abcdef.tmp"));
    // The journal is itself written through a temporary, which has to be recognised like the
    // others.
    EXPECT_TRUE(isTemporaryName(std::string(kPendingWritesName) + ".~zv0123456789abcdef.tmp"));
    // Each of these lacks a part of the pattern. The finished journal must not count as a
    // temporary, or clearing leftovers would throw away a pair write that still has to be
    // completed.
    for (const char* name : {"test.txt", "test.txt.tmp", ".test.txt", kPendingWritesName})
        EXPECT_FALSE(isTemporaryName(name)) << name;
}

} // namespace
} // namespace zv
