/*
 * Checks the result file from both sides: its exact bytes when an attempt is formatted, and the
 * test and session rebuilt when it is read back. The file is a run of lines, a header of fifteen
 * and then one record per task in the modes that keep records. Tasks stand at positions during the
 * attempt but return to the slots of their file numbers on reading, so many checks translate
 * between the two. The remaining tests cover damaged input, disk faults and the choice of a free
 * file name, with scripted random numbers to make the draws repeatable.
 */
#include "results/result_file.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "result_fixtures.h"
#include "results/scoring.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace zv {
namespace {

using namespace zv::fixtures;

// Day, month, hour, minute and second have one digit each, so the expected "05.03.26" and
// "09:04:07" also prove the padding with zeros.
const LocalTime kTime{2026, 3, 5, 9, 4, 7};

// Returns everything from the given line, counted from 1, to the end of the bytes, not one record
// alone. The line must exist, as the search is not checked.
std::string recordOf(const std::string& bytes, int firstLine) {
    std::size_t at = 0;
    for (int line = 1; line < firstLine; ++line)
        at = bytes.find("\r\n", at) + 2;
    return bytes.substr(at);
}

TEST(ResultFileWriting, HeaderHoldsTheCountersByteByByte) {
    Attempt a =
        attemptOf(WorkMode::Hint, {choiceTask(TaskFormat::SingleChoice, "q", {"a", "b"}, "10", "A", 0),
                                   choiceTask(TaskFormat::SingleChoice, "q", {"a", "b"}, "01", "B", 1),
                                   choiceTask(TaskFormat::SingleChoice, "q", {"a", "b"}, "", "", 0)});
    // Outcomes are counted from 1, so this is the third task; it becomes the zero byte at the end
    // of the answered flags.
    a.session.outcomes[3].answered = false;
    a.session.answeredCount = 2;
    a.session.elementsTotal = 5;
    a.session.errorsTotal = 2;
    a.session.elapsedSeconds = 75;
    a.test.settings.sorting = true;
    const std::string bytes = formatResultFile(a.test, a.session, a.card, "X123", kTime);
    // The pieces with explicit lengths hold zero bytes, mode 0 (Hint) and the flag of the
    // unanswered task, at which a plain literal would end. The name is its letter followed by the
    // digits as byte values, so X123 is "X", 1, 2, 3. The flags take one byte per task and no
    // separators.
    const std::string expected = std::string("X\x01\x02\x03\r\n", 6) + std::string("\0\r\n", 3) +
                                 "3\r\n2\r\n" + std::string("\x01\x01\x00\r\n", 5) +
                                 "5\r\n0\r\n1\r\n2\r\n75\r\n1\r\n" + cp("Коваль І.П.\r\n7-Б\r\n") +
                                 "05.03.26\r\n09:04:07\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(lineCount(bytes), 15); // a Hint attempt has no task records
}

TEST(ResultFileWriting, CreditHasNoTaskRecordsEither) {
    Attempt a = attemptOf(WorkMode::Credit, everyFormat());
    // Eight tasks went in, yet only the fifteen header lines come out.
    EXPECT_EQ(lineCount(formatResultFile(a.test, a.session, a.card, "Z500", kTime)), 15);
}

TEST(ResultFileWriting, ClassAndNameLinesFollowTheCard) {
    struct Case {
        int number;
        const char* letter;
        const char* text;
    };
    // Number 0 means no class, and a letter without a number is dropped: 0 with "А" gives an empty
    // line, not "-А". A number without a letter has no dash.
    for (const Case& c : {Case{7, "Б", "7-Б"}, Case{11, "", "11"}, Case{0, "", ""}, Case{0, "А", ""}}) {
        PupilCard card{.name = "", .classNumber = c.number, .classLetter = cp(c.letter)};
        EXPECT_EQ(classText(card), cp(c.text)) << c.number;
    }
    EXPECT_EQ(resultDate({1999, 12, 31, 23, 59, 58}), "31.12.99");
    EXPECT_EQ(resultTime({1999, 12, 31, 23, 59, 58}), "23:59:58");
    EXPECT_EQ(resultDate({2005, 1, 2, 0, 0, 0}), "02.01.05");
}

TEST(ResultFileWriting, TrainingWithTwoSingleChoicesOfThreeOptionsIs37Lines) {
    std::vector<JudgedTask> tasks{
        choiceTask(TaskFormat::SingleChoice, "Q1", {"o1", "o2", "o3"}, "001", "C", 1),
        choiceTask(TaskFormat::SingleChoice, "Q2", {"p1", "p2", "p3"}, "100", "A", 0)};
    Attempt a = attemptOf(WorkMode::Training, tasks, {2, 1});
    const std::string bytes = formatResultFile(a.test, a.session, a.card, "Y100", kTime);
    EXPECT_EQ(lineCount(bytes), 37); // 15 + 2 x (6 + 1 + 1 + 3)
    // Records follow the order of the attempt, so Q1, at position 1 with file number 2, comes
    // first and opens with "2". The six common lines are the file number, the format, the text,
    // two counts and the answer letters; the options and their marks follow.
    EXPECT_EQ(recordOf(bytes, 16), "2\r\n0\r\nQ1\r\n1\r\n1\r\nC\r\n3\r\n001\r\no1\r\no2\r\no3\r\n"
                                   "1\r\n0\r\nQ2\r\n0\r\n0\r\nA\r\n3\r\n100\r\np1\r\np2\r\np3\r\n");
}

TEST(ResultFileWriting, EveryFormatWritesItsOwnPart) {
    // The record after its six common lines, per format.
    const std::vector<JudgedTask> tasks = everyFormat();
    // One entry per task of everyFormat(), in the same order, because the loop below uses one
    // index for both.
    const std::string parts[] = {
        "3\r\n010\r\n" + cp("Львів\r\nКиїв\r\nХарків\r\n"),
        "4\r\n3\r\n1100\r\n1\r\n2\r\n3\r\n4\r\n",
        "2\r\nfirst:\r\nsecond:\r\ncat\r\n\r\n",
        "3\r\ntwo\r\none\r\nthree\r\n",
        // L = 3 left entries, their partners as raw bytes, then the four right texts last-first.
        "3\r\ndog\r\ncat\r\ncow\r\n" + std::string("\x0f\x0d\x0e\r\n") + "meow\r\n--\r\nwoof\r\nmoo\r\n",
        "5\r\n" + tasks[5].task.options[2] + "\r\nP5-1.bmp\r\na\x98\r\n",
        "3\r\n011\r\nx\r\ny\r\nz\r\n",
        // An empty choice is written as one blank.
        "1\r\n2\r\nThe \x8b sat on the \x8b.\r\ncat\r\n \r\n",
    };
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Attempt a = attemptOf(WorkMode::ControlWork, {tasks[i]});
        const std::string bytes = formatResultFile(a.test, a.session, a.card, "a123", kTime);
        EXPECT_EQ(recordOf(bytes, 22), parts[i]) << "format " << int(tasks[i].task.format);
    }
}

TEST(ResultFileWriting, ATaskWithoutContentWritesOnlyItsCommonLines) {
    JudgedTask empty;
    // No format part belongs to 9, so the record ends after the six common lines, the last of them
    // an empty answer.
    empty.task.format = 9;
    empty.task.text = "?";
    Attempt a = attemptOf(WorkMode::Monitoring, {empty});
    EXPECT_EQ(recordOf(formatResultFile(a.test, a.session, a.card, "B200", kTime), 16),
              "1\r\n9\r\n?\r\n0\r\n0\r\n\r\n");
}

TEST(ResultFileWriting, ALineBreakTypedIntoAnAnswerCannotShiftTheLines) {
    std::vector<JudgedTask> tasks = everyFormat();
    tasks[2].task.rightItems[1] = "two\r\nlines";
    Attempt a = attemptOf(WorkMode::Training, {tasks[2]});
    const std::string bytes = formatResultFile(a.test, a.session, a.card, "Y100", kTime);
    // The header, the common lines, the count, two prompts and two typed texts: 26 lines, as many
    // as without the typed break. Each of the two break characters becomes a blank, hence the
    // double blank below. Left in, they would make "lines" look like the next field.
    EXPECT_EQ(lineCount(bytes), 15 + 6 + 1 + 2 + 2);
    EXPECT_NE(bytes.find("two  lines\r\n"), std::string::npos);
}

// Reading back ------------------------------------------------------------------------------------------

class ResultFileFolder : public ::testing::Test {
protected:
    TempFolder folder;

    // The test as it would be loaded again for review: the same points per task in file order.
    zv::Test loadedLike(const Attempt& a) const {
        // Copies only the counts, from position p to the slot of its file number: with file number
        // 8 at position 3, slot 8 gets the counts of position 3. Texts, options and answers stay
        // blank, so whatever the tests find there came from the file.
        zv::Test t;
        t.folder = folder.testFolder();
        t.settings = a.test.settings;
        t.taskCount = a.test.taskCount;
        for (int p = 1; p <= a.test.taskCount; ++p) {
            t.tasks[a.test.fileNumber[p]].elementCount = a.test.tasks[p].elementCount;
            t.tasks[a.test.fileNumber[p]].keyCount = a.test.tasks[p].keyCount;
        }
        return t;
    }

    // Points the attempt at the temporary folder, which changes the caller's object, and returns
    // the name really used. That differs from the session's name only if that one was taken.
    std::string write(Attempt& a) {
        a.test.folder = folder.testFolder();
        ScriptedRandom random;
        std::string name, error;
        EXPECT_TRUE(writeResultFile(a.test, a.session, a.card, random, kTime, &name, &error)) << error;
        return name;
    }
};

TEST_F(ResultFileFolder, AWrittenAttemptReadsBackToTheSameCountersScoreAndGrade) {
    for (WorkMode mode : {WorkMode::Hint, WorkMode::Training, WorkMode::ControlWork, WorkMode::Credit,
                          WorkMode::Monitoring}) {
        // Positions 1..8 hold the tasks of file numbers 3, 1, 8, ... as a sorted attempt would.
        const std::vector<int> fileNumbers{3, 1, 8, 2, 7, 4, 6, 5};
        Attempt a = attemptOf(mode, everyFormat(), fileNumbers);
        a.test.settings.sorting = true;
        a.test.settings.guessingCode = 0;
        // The last digit is the mode, giving M410, M411, k412 and so on. All modes write into one
        // folder, so distinct names are needed for each file to keep the name it asked for.
        a.session.resultName = std::string(mode == WorkMode::ControlWork ? "k" : "M") + "41" +
                               static_cast<char>('0' + static_cast<int>(mode));
        // Values that differ from one another, so a counter that was dropped or swapped with its
        // neighbour on the way would show.
        if (mode == WorkMode::Credit) {
            a.session.attempt = 2;
            a.session.bestCorrect = 9;
            a.session.answeredCount = 5;
        }
        const AttemptScore written = scoreAttempt(a.test, a.session);
        const std::string name = write(a);
        EXPECT_EQ(name, a.session.resultName);

        // The review test and the session start fresh; the attempt that was written is used from
        // here on only for comparison.
        zv::Test review = loadedLike(a);
        SessionState session;
        ResultFile file;
        std::string error;
        ASSERT_TRUE(readResultFile(review, session, name, &file, &error)) << error;

        EXPECT_EQ(file.name, name);
        EXPECT_EQ(file.workMode, static_cast<int>(mode));
        EXPECT_EQ(file.taskCount, 8);
        EXPECT_EQ(file.answeredCount, a.session.answeredCount);
        // The flags are stored apart from the count: in Credit the count is 5 while all eight
        // flags are set.
        EXPECT_EQ(file.answered, std::vector<bool>(8, true));
        EXPECT_EQ(file.elementsTotal, a.session.elementsTotal);
        EXPECT_EQ(file.errorsTotal, a.session.errorsTotal);
        EXPECT_EQ(file.attempt, a.session.attempt);
        EXPECT_EQ(file.bestCorrect, a.session.bestCorrect);
        EXPECT_EQ(file.elapsedSeconds, 312);
        EXPECT_TRUE(file.sorting);
        EXPECT_EQ(file.pupilName, a.card.name);
        EXPECT_EQ(file.classText, cp("7-Б"));
        EXPECT_EQ(file.date, "05.03.26");
        EXPECT_EQ(file.time, "09:04:07");
        EXPECT_EQ(session.resultName, name);
        EXPECT_EQ(session.elementsTotal, a.session.elementsTotal);
        EXPECT_EQ(session.errorsTotal, a.session.errorsTotal);

        // The header has no line for the score, so it is worked out again from what was restored.
        // Equal results show that the file keeps enough to reproduce score and grade.
        const AttemptScore read = scoreAttempt(review, session);
        EXPECT_EQ(read.score, written.score) << "mode " << static_cast<int>(mode);
        EXPECT_EQ(read.grade, written.grade) << "mode " << static_cast<int>(mode);
        EXPECT_EQ(read.errorPercent, written.errorPercent);

        // These modes write no records, so the checks per task below have nothing to compare.
        if (mode == WorkMode::Hint || mode == WorkMode::Credit) {
            EXPECT_TRUE(file.records.empty());
            continue;
        }
        // Every record sits in the slot of its file number; positions keep the order of the attempt.
        for (int p = 1; p <= 8; ++p) {
            // The vector counts from 0 and positions from 1: position 1 gives slot 3. After
            // reading, tasks and outcomes are indexed by slot, while the attempt that was written
            // is still indexed by position.
            const int slot = fileNumbers[static_cast<std::size_t>(p - 1)];
            EXPECT_EQ(review.fileNumber[p], slot);
            const Task& original = a.test.tasks[p];
            const Task& back = review.tasks[slot];
            const TaskOutcome& outcome = session.outcomes[slot];
            EXPECT_EQ(back.format, original.format);
            EXPECT_EQ(back.text, original.text);
            EXPECT_EQ(back.count, original.count);
            EXPECT_EQ(back.elementCount, original.elementCount);
            EXPECT_EQ(outcome.answerErrors, a.session.outcomes[p].answerErrors);
            EXPECT_EQ(outcome.errors, a.session.outcomes[p].errors);
            EXPECT_EQ(outcome.answerText, a.session.outcomes[p].answerText);
            EXPECT_TRUE(outcome.answered);
        }
        const Task& matching = review.tasks[7]; // position 5
        // The count follows the four right texts, although there are only three left entries.
        EXPECT_EQ(matching.count, 4);
        EXPECT_TRUE(matching.noExtraRight);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(matching.rightItems[i], a.test.tasks[5].rightItems[i]);
        // 15 and 13 are the raw partner bytes 0x0f and 0x0d of the first two left entries,
        // unchanged by the round trip.
        EXPECT_EQ(session.outcomes[7].marks[1], 15);
        EXPECT_EQ(session.outcomes[7].marks[2], 13);
        EXPECT_EQ(session.outcomes[3].marks, a.session.outcomes[1].marks); // single choice "010"
        EXPECT_EQ(session.outcomes[1].elements, 3);                        // multiple choice judged 3
        // File number 2 is position 4. The record holds only the order the pupil made, so both
        // lists come back in that order.
        EXPECT_EQ(review.tasks[2].rightItems[1], "two");                   // sequence, the pupil's order
        EXPECT_EQ(review.tasks[2].options[1], "two");
        EXPECT_EQ(review.tasks[4].correct[1], "a\x98"); // restoration, typed symbols
        EXPECT_EQ(review.tasks[4].options[1], "P5-1.bmp");
        EXPECT_EQ(review.tasks[4].options[2], a.test.tasks[6].options[2]);
        EXPECT_EQ(review.tasks[5].rightItems[1], "cat"); // completion
        // The single blank written for an empty choice must turn back into an empty text, or
        // review would show a choice that was never made.
        EXPECT_EQ(review.tasks[5].rightItems[2], "");    // an empty choice
        EXPECT_EQ(review.tasks[5].gapCount, 2);
        EXPECT_EQ(review.tasks[8].options[2], "second:"); // direct input, prompts
        EXPECT_EQ(review.tasks[8].rightItems[1], "cat");  // and typed text
    }
}

TEST_F(ResultFileFolder, ReviewInFileOrderSortsThePositionsAndUnansweredTasksCountAsWrong) {
    std::vector<JudgedTask> tasks = everyFormat();
    Attempt a = attemptOf(WorkMode::ControlWork, tasks, {3, 1, 8, 2, 7, 4, 6, 5});
    // A fresh outcome stands for a task never reached. The position counts from 1 here, while the
    // same task is tasks[1] in the vector below.
    a.session.outcomes[2] = TaskOutcome{}; // position 2 (file task 1) never reached
    a.session.answeredCount = 7;
    write(a);

    zv::Test review = loadedLike(a);
    review.settings.reviewByFileOrder = true;
    SessionState session;
    // Both out pointers may be null: the caller then gets only the yes or no, and the test and
    // session are filled all the same.
    ASSERT_TRUE(readResultFile(review, session, "a123", nullptr, nullptr));
    EXPECT_EQ(session.answeredCount, 8); // every task is stepped through in review
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(review.fileNumber[p], p);
    EXPECT_FALSE(session.outcomes[1].answered);
    // The task earned no errors during the attempt, as it was never judged; reading charges it one
    // error for each of its elements.
    EXPECT_EQ(session.outcomes[1].errors, tasks[1].task.elementCount);
    EXPECT_TRUE(session.outcomes[3].answered);
}

TEST_F(ResultFileFolder, AFileThatCannotBeOpenedChangesNothing) {
    Attempt a = attemptOf(WorkMode::Training, everyFormat());
    a.test.folder = folder.testFolder();
    const zv::Test before = a.test;
    const SessionState sessionBefore = a.session;
    // A missing file, a path leading out of the folder, an empty name and a path going deeper: all
    // end in the same message, and none may touch the test or the session.
    for (const char* name : {"a999", "../a123", "", "a123/x"}) {
        std::string error;
        EXPECT_FALSE(readResultFile(a.test, a.session, name, nullptr, &error)) << name;
        EXPECT_EQ(error, cp("Ошибка доступа ")) << name;
    }
    zv::Test closed;
    SessionState session;
    std::string error;
    // From here a123.rez exists, so the refusal that follows is due to the test without a folder
    // and not to a missing file.
    write(a);
    EXPECT_FALSE(readResultFile(closed, session, "a123", nullptr, &error)); // no test open: folder "c"
    EXPECT_EQ(error, cp("Ошибка доступа "));
    a.test.folder = folder.testFolder();
    EXPECT_EQ(a.test.tasks[1], before.tasks[1]);
    EXPECT_EQ(a.session.outcomes[1], sessionBefore.outcomes[1]);
}

TEST_F(ResultFileFolder, FileNamesAreFoundWhateverTheirCase) {
    Attempt a = attemptOf(WorkMode::Training, everyFormat());
    write(a);
    // The name is asked for in small letters while the disk has capitals in both the name and the
    // extension.
    std::filesystem::rename(folder.path() / "a123.rez", folder.path() / "A123.REZ");
    zv::Test review = loadedLike(a);
    SessionState session;
    EXPECT_TRUE(readResultFile(review, session, "a123", nullptr, nullptr));
}

TEST_F(ResultFileFolder, ANameTakenAtRecordingKeepsItsLetterAndChangesItsDigits) {
    Attempt a = attemptOf(WorkMode::ControlWork, everyFormat());
    a.test.folder = folder.testFolder();
    a.session.resultName = "k417";
    folder.write("K417.txt"); // any extension, any case
    folder.write("k500.rez");
    // k417 is blocked by K417.txt, the first draw gives k500, which is blocked too, and the second
    // gives k733. Two draws from 100 to 998 and none for a letter show that the letter is kept.
    ScriptedRandom random{500, 733};
    std::string name, error;
    ASSERT_TRUE(writeResultFile(a.test, a.session, a.card, random, kTime, &name, &error)) << error;
    EXPECT_EQ(name, "k733");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "k733.rez"));
    EXPECT_EQ(random.ranges, (std::vector<std::pair<int, int>>{{100, 998}, {100, 998}}));
    // The written file carries the name it was written under.
    const auto bytes = readWholeFile(folder.path() / "k733.rez", FileKind::Result);
    ASSERT_TRUE(bytes);
    // The header is made for the final name; built from k417 it would disagree with the name of
    // its own file.
    EXPECT_EQ(bytes->substr(0, 4), std::string("k\x07\x03\x03"));
}

TEST_F(ResultFileFolder, APupilWhoTakesTheNameMeanwhileKeepsTheFileAndTheOtherGetsTheNext) {
    Attempt a = attemptOf(WorkMode::ControlWork, everyFormat());
    a.test.folder = folder.testFolder();
    a.session.resultName = "k417";
    // A second recorder on the shared folder creates k417.rez after this one chose the name and before
    // its file is in place.
    const auto other = folder.path() / "k417.rez";
    // The hook runs before each file step, and returning true makes that step fail. This one
    // returns false throughout and only slips the other pupil's file in at Create, when the check
    // for a free name has already passed. The test for existence keeps a second attempt from
    // writing it again.
    setFileFaultHook([other](FileStep step, const std::filesystem::path&) {
        if (step == FileStep::Create && !std::filesystem::exists(other))
            std::ofstream(other, std::ios::binary) << "the other pupil";
        return false;
    });
    ScriptedRandom random{733};
    std::string name, error;
    const bool written = writeResultFile(a.test, a.session, a.card, random, kTime, &name, &error);
    // The hook outlives the call, so it is removed before an assertion can leave the test.
    setFileFaultHook(nullptr);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(name, "k733");
    EXPECT_EQ(readWholeFile(other, FileKind::Result), "the other pupil");
    const auto bytes = readWholeFile(folder.path() / "k733.rez", FileKind::Result);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(0, 4), std::string("k\x07\x03\x03"));
}

TEST_F(ResultFileFolder, AFailingDiskLeavesNoResultFileAndSaysSo) {
    Attempt a = attemptOf(WorkMode::Training, everyFormat());
    a.test.folder = folder.testFolder();
    a.session.resultName = "Y183";
    // Each round breaks another step. The folder must be empty after each one, so a temporary file
    // must not stay behind either, and the name is filled in only on success.
    for (FileStep failing : {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        setFileFaultHook([failing](FileStep step, const std::filesystem::path&) { return step == failing; });
        ScriptedRandom random;
        std::string name, error;
        EXPECT_FALSE(writeResultFile(a.test, a.session, a.card, random, kTime, &name, &error));
        setFileFaultHook(nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(name.empty());
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST_F(ResultFileFolder, WritingWithoutAnOpenTestFails) {
    Attempt a = attemptOf(WorkMode::Training, everyFormat());
    ScriptedRandom random;
    std::string name, error;
    EXPECT_FALSE(writeResultFile(a.test, a.session, a.card, random, kTime, &name, &error)); // folder "c"
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(name.empty());
}

// Damaged files -----------------------------------------------------------------------------------------

std::string goodFile() {
    // Monitoring keeps records of all eight tasks, and the shuffled file numbers make the first
    // record carry 3 and the second 1. The damage cases below rely on that.
    Attempt a = attemptOf(WorkMode::Monitoring, everyFormat(), {3, 1, 8, 2, 7, 4, 6, 5});
    return formatResultFile(a.test, a.session, a.card, "M417", kTime);
}

TEST(ResultFileDamage, EveryCutShortFileIsRefusedWithoutHarm) {
    const std::string bytes = goodFile();
    ASSERT_TRUE(parseResultFile(bytes, nullptr));
    // Only the last line's own line end may go missing.
    const std::size_t lastLine = bytes.rfind("\r\n", bytes.size() - 3) + 2;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::string error;
        const auto file = parseResultFile(std::string_view(bytes).substr(0, length), &error);
        // A cut exactly at that offset loses the whole last line and must be refused: a missing
        // line is not an empty one. For longer cuts nothing is demanded except that the reader
        // survives.
        if (length <= lastLine) {
            EXPECT_FALSE(file) << "cut at " << length;
            EXPECT_EQ(error, damagedFileMessage()) << "cut at " << length;
        }
    }
}

TEST(ResultFileDamage, ValuesOutsideTheirRangeAreRefused) {
    const std::string good = goodFile();
    auto replaceLine = [&](int line, const std::string& with) {
        std::size_t at = 0;
        for (int l = 1; l < line; ++l)
            at = good.find("\r\n", at) + 2;
        return good.substr(0, at) + with + good.substr(good.find("\r\n", at));
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"digit byte above 9", std::string("M\x01\x0a\x07") + good.substr(4)},
        {"mode 5", replaceLine(2, std::string(1, '\x05'))},
        {"51 tasks", replaceLine(3, "51")},
        {"negative task count", replaceLine(3, "-1")},
        {"task count not a number", replaceLine(3, "eight")},
        {"number with trailing text", replaceLine(6, "14x")},
        {"number too large", replaceLine(6, "99999999999999999999")},
        {"file number 0", replaceLine(16, "0")},
        {"file number beyond the test", replaceLine(16, "9")},
        {"two records of one task", replaceLine(16, "1")},
        {"option count above 13", replaceLine(22, "14")},
        {"answered line too short", replaceLine(5, std::string(3, '\x01'))},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseResultFile(c.bytes, &error)) << c.what;
        EXPECT_EQ(error, damagedFileMessage()) << c.what;
    }
}

TEST(ResultFileDamage, ScrambledBytesNeverCrashTheReader) {
    const std::string good = goodFile();
    // A fixed seed makes the rounds the same on each run, so a failure can be repeated.
    std::mt19937 engine(7);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(engine() % 4);
        for (int c = 0; c < changes; ++c)
            bytes[engine() % bytes.size()] = static_cast<char>(engine() % 256);
        // A changed byte may land in a text and leave the file valid, so both acceptance and
        // refusal are fine here. What counts is that an accepted file stays usable in the steps
        // after parsing.
        if (const auto file = parseResultFile(bytes, nullptr)) {
            // Whatever was accepted can be applied and scored.
            zv::Test test;
            SessionState session;
            applyResultFile(*file, test, session);
            (void)scoreAttempt(test, session);
            EXPECT_LE(file->taskCount, kMaxTasks);
        }
    }
}

// Choosing the name -------------------------------------------------------------------------------------

TEST_F(ResultFileFolder, EachModeHasItsLetterAndANumberFrom100To998) {
    struct Case {
        WorkMode mode;
        std::vector<int> draws;
        const char* name;
    };
    const Case cases[] = {
        {WorkMode::Hint, {100}, "X100"},
        {WorkMode::Training, {998}, "Y998"},
        {WorkMode::Credit, {555}, "Z555"},
        {WorkMode::ControlWork, {0, 321}, "a321"},
        {WorkMode::ControlWork, {22, 998}, "w998"},
        {WorkMode::Monitoring, {420}, "Q420"},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        // The last argument is the letter for Monitoring; the other modes do not use it.
        // ControlWork draws twice, first the letter and then the number: 0 gives "a" and 22 gives
        // "w".
        EXPECT_EQ(chooseResultName(folder.path(), static_cast<int>(c.mode), random, 'Q'), c.name);
        if (c.mode == WorkMode::ControlWork) {
            EXPECT_EQ(random.ranges.front(), std::make_pair(0, 22)); // "a" to "w"
        }
        EXPECT_EQ(random.ranges.back(), std::make_pair(100, 998));
    }
}

TEST_F(ResultFileFolder, ANameInUseWithAnyExtensionIsDrawnAgain) {
    folder.write("y200.txt");
    folder.write("Y300");
    folder.write("y400.rez.tmp12");
    std::filesystem::create_directory(folder.path() / "Y500.rez");
    ScriptedRandom random{200, 300, 400, 500, 600};
    // Each of the first four draws meets one of the entries above. A name counts as taken by the
    // part before the first dot, in either case, whether the entry is a file with or without an
    // extension, a leftover temporary file or a folder.
    EXPECT_EQ(chooseResultName(folder.path(), static_cast<int>(WorkMode::Training), random, 'A'), "Y600");
    EXPECT_TRUE(resultNameTaken(folder.path(), "Y200"));
    EXPECT_TRUE(resultNameTaken(folder.path(), "y300"));
    // Y20 is only the beginning of Y200, and a shared beginning does not make a name taken.
    EXPECT_FALSE(resultNameTaken(folder.path(), "Y20"));
    EXPECT_FALSE(resultNameTaken(folder.path(), "Y600"));

    // In ControlWork the letter is drawn again too.
    folder.write("c700.rez");
    // 2 and 700 give c700, which is taken; the next pair gives d700. The number repeats, so only
    // the new letter makes the name free.
    ScriptedRandom control{2, 700, 3, 700};
    EXPECT_EQ(chooseResultName(folder.path(), static_cast<int>(WorkMode::ControlWork), control, 'A'), "d700");
}

TEST_F(ResultFileFolder, AFolderFullOfResultsStillGetsTheFreeNameWithoutEndlessDrawing) {
    // Leaves a single gap among the 899 possible numbers.
    for (int n = 100; n <= 998; ++n)
        if (n != 871)
            folder.write("X" + std::to_string(n) + ".rez");
    ScriptedRandom random; // always draws 100, which is taken
    // Drawing alone would never leave 100, so the search has to give up on chance and look for the
    // gap itself.
    EXPECT_EQ(chooseResultName(folder.path(), static_cast<int>(WorkMode::Hint), random, 'A'), "X871");
    EXPECT_EQ(freeResultName(folder.path(), "X100", random), "X871");
    folder.write("X871.rez");
    // With the last gap filled there is no name left for this letter, and the caller gets no value
    // instead of a name in use.
    EXPECT_EQ(freeResultName(folder.path(), "X100", random), std::nullopt);
}

TEST(MonitoringLetter, IsDrawnFromAToVAtStartAndFromAToXAfterAnInterruption) {
    // 99 is beyond both ranges and comes out as the top letter, V or X. With the script used up,
    // the third draw gives the lowest, A.
    ScriptedRandom random{99, 99};
    EXPECT_EQ(drawMonitoringLetter(random, false), 'V');
    EXPECT_EQ(drawMonitoringLetter(random, true), 'X');
    EXPECT_EQ(drawMonitoringLetter(random, false), 'A');
}

} // namespace
} // namespace zv
