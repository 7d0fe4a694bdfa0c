/*
 * Pins down the bytes of the monitoring data and the way they are read back. An attempt is
 * formatted into 44-byte records: one group per kind of count, with a record per task in each,
 * then one record of names. The parser needs the task count from outside, because the bytes don't
 * carry it, and must give the same attempts whether fed whole or in pieces. The last tests go
 * through the disk, where the work mode decides whether an attempt is appended at all.
 */
#include "review/monitoring_data.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "results/result_fixtures.h"
#include "results/scoring.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace zv::fixtures;

// Reads a 32-bit number with the lowest byte first, whatever the byte order of the machine. The
// cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the higher bytes.
int intAt(const std::string& bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<int>(u);
}

// Two tasks given in the order 2, 1: the records follow test.txt, not the order of the attempt.
Attempt twoTasksGivenBackwards() {
    Attempt a = attemptOf(WorkMode::Training,
                          {choiceTask(TaskFormat::MultipleChoice, "q2", {"a", "b", "c"}, "110", "AB", 2),
                           choiceTask(TaskFormat::SingleChoice, "q1", {"a", "b"}, "10", "A", 0)},
                          {2, 1});
    // Outcomes are indexed by position in the attempt, so outcomes[1] belongs to task 2 of
    // test.txt. Its values 1 and 3 must therefore turn up in the second record of their groups.
    a.session.outcomes[1].answerErrors = 1;
    a.session.outcomes[1].elements = 3;
    return a;
}

TEST(MonitoringRecords, GroupsFollowTestFileOrderThenTheNames) {
    const Attempt a = twoTasksGivenBackwards();
    const std::string bytes = formatMonitoringAttempt(a.test, a.session, a.card);
    // Two tasks take 3 groups of 2 records plus the record of names: 3 x 2 + 1 = 7.
    ASSERT_EQ(bytes.size(), 44u * 7);
    // element records: task 1 (position 2) then task 2 (position 1)
    EXPECT_EQ(intAt(bytes, 0 * 44 + 4), 0);
    // Each group uses its own field: errors at byte 4, wrong answers at byte 8, judged elements at
    // byte 12. The record number is group x 2 + task - 1.
    EXPECT_EQ(intAt(bytes, 1 * 44 + 4), 2);
    EXPECT_EQ(intAt(bytes, 2 * 44 + 8), 0);
    EXPECT_EQ(intAt(bytes, 3 * 44 + 8), 1);
    EXPECT_EQ(intAt(bytes, 4 * 44 + 12), 0);
    EXPECT_EQ(intAt(bytes, 5 * 44 + 12), 3);
    const std::string names = bytes.substr(6 * 44);
    // Names are stored as a length byte followed by the text. The literal is in two parts because
    // "\x04a123" would be read as one long hex escape, a, 1, 2 and 3 being hex digits too.
    EXPECT_EQ(names.substr(16, 5), std::string("\x04") + "a123");
    EXPECT_EQ(static_cast<unsigned char>(names[21]), a.card.name.size());
    EXPECT_EQ(names.substr(22, a.card.name.size()), a.card.name);
    // Task 1 has no errors, so the whole first record is zero, and the first byte that isn't is
    // task 2's error count in the second record.
    EXPECT_EQ(bytes.find_first_not_of(std::string(1, 0)), 44u + 4) << "unused fields are zeros";

    // Two copies in a row check that the second attempt is found right after the 7 records of the
    // first.
    const auto read = parseMonitoringData(bytes + bytes, 2, nullptr);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1].resultName, "a123");
    EXPECT_EQ((*read)[1].pupilName, a.card.name);
    EXPECT_EQ((*read)[1].tasks[1].errors, 2);
    EXPECT_EQ((*read)[1].tasks[1].answerErrors, 1);
    EXPECT_EQ((*read)[1].tasks[1].elements, 3);
}

TEST(MonitoringRecords, WithoutARegisteredNameTheResultNameStandsTwiceAndLongNamesAreCut) {
    Attempt a = twoTasksGivenBackwards();
    a.card.name.clear();
    auto read = parseMonitoringData(formatMonitoringAttempt(a.test, a.session, a.card), 2, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->front().pupilName, "a123");
    a.card.name = std::string(30, 'n');
    read = parseMonitoringData(formatMonitoringAttempt(a.test, a.session, a.card), 2, nullptr);
    ASSERT_TRUE(read);
    // The pupil's name has 20 bytes after its length byte: it starts at byte 22 of the record and
    // ends before byte 42. A longer name is cut without an error.
    EXPECT_EQ(read->front().pupilName, std::string(20, 'n'));
}

TEST(MonitoringRecords, DamagedDataIsRefused) {
    const Attempt a = twoTasksGivenBackwards();
    const std::string one = formatMonitoringAttempt(a.test, a.session, a.card);
    std::string longName = one;
    // This is the length byte of the result name, whose field holds 4 characters. A parser that
    // believed the 5 would read into the pupil name's length byte.
    longName[6 * 44 + 16] = 5;
    struct Case {
        const char* what;
        std::string bytes;
        int tasks;
    };
    // One attempt is 308 bytes. Adding 44 leaves whole records, 8 of them, but not a multiple of
    // 7; three tasks would need 10 records. Zero tasks has to be refused by itself, since 3 x 0 +
    // 1 = 1 record per attempt would fit any number of records.
    const Case cases[] = {
        {"not a multiple of 44", one + "x", 2},
        {"records short of a whole attempt", one + one.substr(0, 44), 2},
        {"read with the wrong task count", one, 3},
        {"a name longer than its field", longName, 2},
        {"no tasks", one, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseMonitoringData(c.bytes, c.tasks, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Empty data is valid and means no attempts: the result is present but holds an empty list,
    // unlike a refusal.
    EXPECT_TRUE(parseMonitoringData("", 2, nullptr)->empty());
}

TEST(MonitoringRecords, DataFedInPiecesReadsAsAWhole) {
    const Attempt a = twoTasksGivenBackwards();
    const std::string one = formatMonitoringAttempt(a.test, a.session, a.card);
    const std::string three = one + one + one;
    const auto whole = parseMonitoringData(three, 2, nullptr);
    ASSERT_TRUE(whole);
    // The pieces are a single byte, one byte less than a record, a size that splits records,
    // exactly one attempt, and more than one attempt. The parser has to carry an unfinished record
    // or attempt over to the next feed.
    for (std::size_t piece : {1u, 43u, 100u, 308u, 400u}) {
        MonitoringDataParser parser(2);
        for (std::size_t at = 0; at < three.size(); at += piece)
            parser.feed(std::string_view(three).substr(at, piece));
        const auto read = parser.finish(nullptr);
        ASSERT_TRUE(read) << piece;
        EXPECT_EQ(*read, *whole) << piece;
    }
    MonitoringDataParser cut(2);
    // Leaves 20 records, two attempts and 6 of the 7 records of a third. Feeding reports nothing;
    // the shortage shows when finish is called.
    cut.feed(std::string_view(three).substr(0, three.size() - 44));
    std::string error;
    EXPECT_FALSE(cut.finish(&error));
    EXPECT_NE(error.find("whole attempts"), std::string::npos);
}

TEST(MonitoringOutput, AppendsInTheModesThatKeepTaskRecordsOnly) {
    TempFolder folder;
    Attempt a = twoTasksGivenBackwards();
    a.test.folder = folder.testFolder();
    MonitoringOutput output;
    std::string error;
    for (WorkMode mode : {WorkMode::Hint, WorkMode::Credit}) {
        a.test.settings.workMode = static_cast<int>(mode);
        // Success here means that there was nothing to write. The check after the loop confirms
        // that no file was created.
        EXPECT_TRUE(output.record(a.test, a.session, a.card, AttemptScore{}, &error));
    }
    EXPECT_FALSE(monitoringFile(folder.path()));
    for (WorkMode mode : {WorkMode::Training, WorkMode::ControlWork, WorkMode::Monitoring}) {
        a.test.settings.workMode = static_cast<int>(mode);
        EXPECT_TRUE(output.record(a.test, a.session, a.card, AttemptScore{}, &error)) << error;
    }
    const auto file = monitoringFile(folder.path());
    ASSERT_TRUE(file);
    EXPECT_EQ(fileNameOf(*file), "Monitor.dm");
    // The three modes share one file, so 3 attempts read back also proves that each call appends
    // and does not overwrite.
    const auto read = parseMonitoringData(*readWholeFile(*file, FileKind::Monitoring), 2, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 3u);
}

TEST(MonitoringOutput, AFolderThatCannotBeWrittenLeavesNothingAndSaysSo) {
    Attempt a = twoTasksGivenBackwards();
    // The proc file system takes no new folders, even from root, so the write fails whatever
    // rights the tests run with.
    a.test.folder = "/proc/zv-no-such-folder/";
    std::string error;
    EXPECT_FALSE(appendMonitoring(a.test, a.session, a.card, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace zv
