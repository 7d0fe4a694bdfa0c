/*
 * Checks how a test folder is emptied of its results by moving them into a dated archive folder.
 * resultArchiveFolder works out the target from the program folder, the test folder and the time,
 * and clearResults does the moving and counts what moved and what failed. The tests use real files
 * in a temporary folder and compare both sides afterwards.
 */
#include "review/result_archive.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "results/result_fixtures.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace zv::fixtures;
namespace fs = std::filesystem;

TEST(ResultArchive, ClearingMovesTheResultsAndTheMonitoringDataAndNothingElse) {
    TempFolder program;
    const fs::path test = program.path() / "Base_I" / "Set" / "Test";
    fs::create_directories(test);
    // Twenty results, a100 to a119, each holding its own number, so a105.rez can be recognised by
    // its "5" after the move. Monitor.dm and the upper-case B555.REZ bring the count to 22.
    for (int i = 0; i < 20; ++i)
        std::ofstream(test / ("a" + std::to_string(100 + i) + ".rez")) << i;
    for (const char* other : {"Monitor.dm", "B555.REZ", "test.txt", "config.ini"})
        std::ofstream(test / other) << other;
    fs::create_directories(program.path() / "rezult");

    // The empty last part gives the test path a trailing separator, which must not add a level or
    // lose "Test". The archive path repeats the folders below Base_I, and the date and time are
    // padded with zeros.
    const auto archive = resultArchiveFolder(program.path(), test / "", LocalTime{2026, 3, 5, 9, 4, 7});
    ASSERT_TRUE(archive);
    EXPECT_EQ(*archive, program.path() / "rezult" / "archive" / "Set" / "Test" / "2026-03-05_09-04-07");
    const ClearOutcome outcome = clearResults(test, *archive);
    EXPECT_EQ(outcome.moved, 22);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(listEntries(test, EntryKind::File), (std::vector<std::string>{"config.ini", "test.txt"}));
    EXPECT_EQ(listEntries(*archive, EntryKind::File).size(), 22u);
    EXPECT_EQ(*readWholeFile(*archive / "a105.rez", FileKind::Result), "5");
}

TEST(ResultArchive, AFileThatCannotMoveStaysAndIsCounted) {
    TempFolder program;
    const fs::path test = program.path() / "Base_I" / "Set" / "Test";
    fs::create_directories(test);
    std::ofstream(test / "a100.rez") << "new";
    std::ofstream(test / "a101.rez") << "x";
    const fs::path archive = program.path() / "REZULT" / "archive" / "Set" / "Test" / "same";
    fs::create_directories(archive);
    // A file of the same name already in the archive blocks the move of a100. The clearing goes on
    // with a101, so one failure doesn't stop the rest, and both versions of a100 keep their
    // contents.
    std::ofstream(archive / "a100.rez") << "old";
    const ClearOutcome outcome = clearResults(test, archive);
    EXPECT_EQ(outcome.moved, 1);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(*readWholeFile(archive / "a100.rez", FileKind::Result), "old") << "nothing is overwritten";
    EXPECT_EQ(*readWholeFile(test / "a100.rez", FileKind::Result), "new");
}

} // namespace
} // namespace zv
