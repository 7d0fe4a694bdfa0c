/*
 * Checks how an attempt becomes a text message, reaches the journal server and survives a lost
 * connection. An attempt goes from the output to the client, which keeps the message in the outbox
 * folder and hands it to the sender. The fake sender holds the callback until the test answers, so
 * the state between sending and delivery can be looked at. A delivered message leaves the outbox;
 * a failed one stays for a later start. The last tests take the message reader, the server address
 * and the port on their own.
 */
#include "results/journal_client.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "result_fixtures.h"
#include "results/journal_message.h"
#include "results/scoring.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zv {
namespace {

using namespace zv::fixtures;
namespace fs = std::filesystem;

constexpr LocalTime kNow{2026, 12, 21, 9, 5, 7};

// Holds each block until the test says how the server took it.
class HeldSender : public TcpSender {
public:
    // What was asked of the sender, kept even after the answer, so tests can compare host, port
    // and bytes later.
    struct Sent {
        std::string host;
        int port;
        std::string bytes;
    };
    // Only the latest callback is kept, so a second send before the answer would drop the first
    // one. The tests answer a message before they expect the next.
    void send(const std::string& host, int port, const std::string& bytes, Done done) override {
        sent.push_back({host, port, bytes});
        done_ = std::move(done);
    }
    bool waiting() const { return static_cast<bool>(done_); }
    void answer(bool delivered) {
        ASSERT_TRUE(done_);
        // The callback is moved out and the member cleared before the call, because the callback
        // may send the next message at once. Clearing afterwards would wipe the new callback, and
        // waiting() would wrongly say that nothing is under way.
        Done done = std::move(done_);
        done_ = nullptr;
        done(delivered, delivered ? "" : "Connection refused");
    }
    std::vector<Sent> sent;

private:
    Done done_;
};

// An empty line counts as a line, as an unanswered task has one. The check after the loop fails if
// text is left behind the last line end.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", at)) {
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    EXPECT_EQ(at, bytes.size()) << "every line ends in CR LF";
    return lines;
}

// The tasks have 0, 1 and 2 errors and different letters, so per cents and answers both show the
// order in which tasks are written.
std::vector<JudgedTask> threeTasks() {
    return {choiceTask(TaskFormat::SingleChoice, "Q1", {"x", "y"}, "10", "A", 0),
            choiceTask(TaskFormat::SingleChoice, "Q2", {"x", "y"}, "01", "B", 1),
            choiceTask(TaskFormat::MultipleChoice, "Q3", {"x", "y", "z", "w"}, "1100", "AB", 2)};
}

// The members build on each other from top to bottom: the client uses the sender and the outbox,
// and the output uses the client and the design. Keep the order, so that what is used is made
// first and destroyed last.
class Journal : public ::testing::Test {
protected:
    TempFolder program;
    DesignSettings design = [] {
        DesignSettings d;
        d.sendToServer = true;
        d.serverAddress[0] = "192";
        d.serverAddress[1] = "168";
        d.serverAddress[2] = "0";
        // The blank is on purpose: the host must still come out as 192.168.0.17.
        d.serverAddress[3] = " 17";
        return d;
    }();
    HeldSender sender;
    JournalOutbox outbox{program.path()};
    std::vector<std::string> lost;
    // The callback stands for the end of the program after a lost connection; here it only notes
    // the error text.
    JournalClient client{sender, outbox, [this](const std::string& e) { lost.push_back(e); }};
    JournalOutput output{client, design, [] { return kNow; }};
    Attempt attempt = [this] {
        // Positions 1, 2 and 3 hold the tasks numbered 2, 3 and 1, so an order by position and an
        // order by number give different messages.
        Attempt a = attemptOf(WorkMode::ControlWork, threeTasks(), {2, 3, 1});
        a.test.folder = (program.path() / "Base_I" / "Set" / "Алгебра" / "").string();
        a.session.resultName = "k417";
        return a;
    }();

    void setMode(WorkMode mode) { attempt.test.settings.workMode = static_cast<int>(mode); }
    void record() {
        // Scores the attempt anew each time, so a mode or setting changed by the test is taken
        // into account.
        const AttemptScore score = scoreAttempt(attempt.test, attempt.session);
        std::string error;
        EXPECT_TRUE(output.record(attempt.test, attempt.session, attempt.card, score, &error)) << error;
    }
    // Records, shows the result, and lets the server take every message; the messages sent.
    std::vector<std::string> recordAndShow() {
        record();
        output.resultShown();
        std::vector<std::string> messages;
        // An answer may make the client send the next message, so the loop goes on until no
        // callback is held. Only messages taken during this call are returned.
        while (sender.waiting()) {
            messages.push_back(sender.sent.back().bytes);
            sender.answer(true);
        }
        return messages;
    }
};

// Fourteen lines come first, then a per cent for each task, then the letters for each task: 14 + 3
// + 3 = 20 lines. Task 1 stood at position 3, so its 33 and "AB" lead their groups. The name loses
// its trailing blank, and a class number of 0 becomes " -".
TEST_F(Journal, TheMessageHoldsItsLinesInOrder) {
    attempt.card.name = cp("Коваль І. ");
    attempt.card.classNumber = 0;
    record();
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].host, "192.168.0.17");
    EXPECT_EQ(sender.sent[0].port, 62);
    const AttemptScore score = scoreAttempt(attempt.test, attempt.session);
    // Positions 1, 2, 3 hold the tasks numbered 2, 3, 1: the per-task lines follow the numbers.
    const std::vector<std::string> expected = {"k417",
                                               "001",
                                               "312",
                                               "09:05:07",
                                               "2",
                                               "0",
                                               "1",
                                               cp("Коваль І."),
                                               " -",
                                               "21.12.26",
                                               cp("Алгебра"),
                                               std::to_string(100 - 3 * 100 / 4),
                                               std::to_string(score.score),
                                               "3",
                                               "33",
                                               "100",
                                               "0",
                                               "AB",
                                               "A",
                                               "B"};
    EXPECT_EQ(linesOf(sender.sent[0].bytes), expected);
}

// ControlWork and Monitoring send twice, at recording and again after the result is shown. Hint
// and Training send only after the result, and Credit not at all. The seventh line is "1" in both
// messages of a live attempt.
TEST_F(Journal, EachModeSendsWhenThePartSays) {
    const struct {
        WorkMode mode;
        std::size_t messages;
    } cases[] = {
        {WorkMode::Hint, 1},   {WorkMode::Training, 1},   {WorkMode::ControlWork, 2},
        {WorkMode::Credit, 0}, {WorkMode::Monitoring, 2},
    };
    for (const auto& c : cases) {
        setMode(c.mode);
        record();
        // ControlWork and Monitoring send at recording; the others wait for the end of the result.
        const bool atRecording = c.mode == WorkMode::ControlWork || c.mode == WorkMode::Monitoring;
        EXPECT_EQ(sender.waiting(), atRecording) << static_cast<int>(c.mode);
        if (sender.waiting())
            sender.answer(true);
        output.resultShown();
        if (sender.waiting())
            sender.answer(true);
        EXPECT_EQ(sender.sent.size(), c.messages) << static_cast<int>(c.mode);
        for (const auto& sent : sender.sent)
            EXPECT_EQ(linesOf(sent.bytes)[6], "1");
        // Cleared so that the count in the next row belongs to its mode alone.
        sender.sent.clear();
    }
}

// Neither case may leave a message in the outbox, or a later start would send what was not to be
// sent.
TEST_F(Journal, NothingIsSentWithoutANameOrWithTheOptionOff) {
    attempt.card.name.clear();
    EXPECT_TRUE(recordAndShow().empty());
    attempt.card.name = "Ivan";
    design.sendToServer = false;
    EXPECT_TRUE(recordAndShow().empty());
    EXPECT_TRUE(outbox.pending().empty());
}

// In Hint mode the letters keep the order of the positions, A, B, AB, although the numbers would
// give AB, A, B. In Monitoring the second line joins the site code and the password with a dash,
// the digits unshifted.
TEST_F(Journal, HintFollowsTheSlotsAndMonitoringCarriesThePassword) {
    setMode(WorkMode::Hint);
    auto lines = linesOf(recordAndShow().at(0));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"A", "B", "AB"}));

    setMode(WorkMode::Monitoring);
    attempt.test.settings.password = 12345;
    design.siteCode = cp("Л07");
    lines = linesOf(recordAndShow().at(0));
    EXPECT_EQ(lines[1], cp("Л07-12345"));
}

// The message is on disk, byte for byte as sent, before the server has answered. A program that
// stops in between therefore still has it at the next start.
TEST_F(Journal, AMessageWaitsInTheOutboxUntilTheServerHasTakenIt) {
    record();
    const auto pending = outbox.pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(readWholeFile(pending[0], FileKind::SmallText), sender.sent[0].bytes);
    EXPECT_EQ(pending[0].parent_path().filename(), "outbox");
    EXPECT_EQ(pending[0].parent_path().parent_path().filename(), "REZULT");
    sender.answer(true);
    EXPECT_TRUE(outbox.pending().empty());
    EXPECT_TRUE(lost.empty());
}

// The error text reaches the callback once and the file stays in the outbox unchanged.
TEST_F(Journal, ALostConnectionKeepsTheMessageAndEndsTheProgram) {
    record();
    sender.answer(false);
    EXPECT_EQ(lost, (std::vector<std::string>{"Connection refused"}));
    ASSERT_EQ(outbox.pending().size(), 1u);
    EXPECT_EQ(readWholeFile(outbox.pending()[0], FileKind::SmallText), sender.sent[0].bytes);
}

// 300 is beyond the 255 a part may have, so the sender gets an empty host. The message is in the
// outbox all the same.
TEST_F(Journal, AnAddressThatIsNoAddressIsALostConnectionToo) {
    design.serverAddress[2] = "300";
    record();
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].host, "");
    EXPECT_EQ(outbox.pending().size(), 1u);
}

TEST_F(Journal, TheNextStartSendsTheOutboxOldestFirst) {
    record();
    sender.answer(false);
    attempt.session.resultName = "k418";
    record();
    sender.answer(false);
    ASSERT_EQ(outbox.pending().size(), 2u);
    const std::string first = *readWholeFile(outbox.pending()[0], FileKind::SmallText);
    const std::string second = *readWholeFile(outbox.pending()[1], FileKind::SmallText);
    EXPECT_EQ(linesOf(first)[0], "k417");

    // A new run.
    std::vector<std::string> lostAgain;
    // Fresh objects over the same folder stand for a restart: only the files carry the messages
    // over.
    HeldSender nextSender;
    JournalOutbox nextOutbox{program.path()};
    JournalClient nextClient{nextSender, nextOutbox, [&](const std::string& e) { lostAgain.push_back(e); }};
    nextClient.resendPending("10.0.0.1", 6200);
    // One message at a time: the second is sent only after the first was taken, which keeps the
    // order.
    ASSERT_EQ(nextSender.sent.size(), 1u);
    EXPECT_EQ(nextSender.sent[0].bytes, first);
    nextSender.answer(true);
    ASSERT_EQ(nextSender.sent.size(), 2u);
    EXPECT_EQ(nextSender.sent[1].bytes, second);
    nextSender.answer(true);
    EXPECT_TRUE(nextOutbox.pending().empty());
    EXPECT_TRUE(lostAgain.empty());
}

TEST_F(Journal, AFailedResendKeepsTheOutboxAndTheProgramRuns) {
    for (const char* name : {"k417", "k418", "k419"}) {
        attempt.session.resultName = name;
        record();
        sender.answer(false);
    }
    // The three failed recordings each reported a loss; they are dropped so that the list shows
    // only what the resend reports.
    lost.clear();
    client.resendPending("192.168.0.17", 62);
    sender.answer(true); // the oldest goes
    // k418 is refused, so k419 is not tried and both stay. A failed resend is not reported as a
    // loss, unlike a failed recording.
    sender.answer(false);
    EXPECT_FALSE(sender.waiting()) << "the server is gone: the rest waits for another start";
    EXPECT_TRUE(lost.empty());
    ASSERT_EQ(outbox.pending().size(), 2u);
    EXPECT_EQ(linesOf(*readWholeFile(outbox.pending()[0], FileKind::SmallText))[0], "k418");

    // A recording meanwhile still ends the program when it cannot be delivered.
    attempt.session.resultName = "k420";
    record();
    sender.answer(false);
    EXPECT_EQ(lost.size(), 1u);
    // k418 and k419 from before, and k420, which has just failed.
    EXPECT_EQ(outbox.pending().size(), 3u);
}

TEST_F(Journal, ResendingFromReviewMarksLineSevenAndComputesTheScoreAgain) {
    setMode(WorkMode::Training);
    ScriptedRandom random;
    // The fixture only names the test's folder, so it is made on disk before the result is
    // written.
    fs::create_directories(attempt.test.folder);
    std::string error;
    std::string name;
    ASSERT_TRUE(writeResultFile(attempt.test, attempt.session, attempt.card, random, kNow, &name, &error))
        << error;
    // The review opens the test as it was loaded: slot f holds the task numbered f.
    zv::Test reviewed = attempt.test;
    // Puts each task into the slot of its own number: with the numbers 2, 3, 1 the task at
    // position 1 moves to slot 2, position 2 to slot 3 and position 3 to slot 1.
    for (int p = 1; p <= attempt.test.taskCount; ++p)
        reviewed.tasks[attempt.test.fileNumber[p]] = attempt.test.tasks[p];
    SessionState session;
    ResultFile file;
    ASSERT_TRUE(readResultFile(reviewed, session, name, &file, &error)) << error;
    // The resend is given only the test and the file, not this session, so the expected score is
    // computed with the value 1 set here.
    session.bestCorrect = 1;
    const int score = scoreAttempt(reviewed, session).score;

    output.resendFromReview(reviewed, file);
    ASSERT_EQ(sender.sent.size(), 1u);
    const auto lines = linesOf(sender.sent[0].bytes);
    EXPECT_EQ(lines[0], name);
    EXPECT_EQ(lines[6], "0");
    EXPECT_EQ(lines[12], std::to_string(score));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 14, lines.end()),
              (std::vector<std::string>{"33", "100", "0", "AB", "A", "B"}));
    // Answered first, so that the count of one at the end cannot come from a message still under
    // way.
    sender.answer(true);

    // An attempt in Hint mode and one without a pupil's name are not sent again, so the count of
    // sent messages stays at 1.
    file.workMode = static_cast<int>(WorkMode::Hint);
    output.resendFromReview(reviewed, file);
    file.workMode = static_cast<int>(WorkMode::Monitoring);
    file.pupilName.clear();
    output.resendFromReview(reviewed, file);
    EXPECT_EQ(sender.sent.size(), 1u);
}

// Two messages back to back, as a stream may deliver them: the first read must stop at its own end
// and report the bytes used, so the second can start there. The second task has no letters, so an
// empty line must survive the way there and back.
TEST(JournalMessageReader, ReadsBackWhatIsSent) {
    RecordedAttempt a;
    a.resultName = "M123";
    a.siteCode = "S01";
    a.password = "47305";
    a.workMode = 4;
    a.elapsedSeconds = 61;
    a.time = "10:00:01";
    a.sorted = true;
    a.name = "Ivan";
    a.className = "7-A";
    a.date = "01.02.27";
    a.testName = "Maths";
    a.percentCorrect = 50;
    a.score = 60;
    a.tasks = {{100, "A"}, {0, ""}};
    const std::string bytes = formatJournalMessage(a, false);
    const std::string stream = bytes + bytes;

    MessageRead read = readJournalMessage(stream, false);
    ASSERT_EQ(read.status, MessageRead::Status::Complete) << read.error;
    EXPECT_EQ(read.message.attempt, a);
    EXPECT_FALSE(read.message.atRecording);
    EXPECT_EQ(read.used, bytes.size());
    EXPECT_EQ(readJournalMessage(std::string_view(stream).substr(read.used), true).status,
              MessageRead::Status::Complete);

    // The same cut text means "wait for more" while the stream is open and "malformed" once it has
    // ended. The last cut lacks only the final line feed.
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, bytes.size() - 1}) {
        EXPECT_EQ(readJournalMessage(bytes.substr(0, cut), false).status, MessageRead::Status::NeedMore)
            << cut;
        EXPECT_EQ(readJournalMessage(bytes.substr(0, cut), true).status, MessageRead::Status::Malformed)
            << cut;
    }
}

TEST(JournalMessageReader, RefusesNumbersThatAreNotNumbers) {
    RecordedAttempt a;
    a.tasks = {{100, "A"}};
    const std::vector<std::string> good = linesOf(formatJournalMessage(a, true));
    const struct {
        std::size_t line;
        std::string value;
    } cases[] = {{2, "x"}, {4, ""}, {11, "12a"}, {13, "51"}, {13, "-1"}, {13, "x"}, {14, "?"}};
    for (const auto& c : cases) {
        std::vector<std::string> lines = good;
        lines[c.line] = c.value;
        std::string bytes;
        for (const std::string& l : lines)
            bytes += l + "\r\n";
        EXPECT_EQ(readJournalMessage(bytes, true).status, MessageRead::Status::Malformed) << c.line;
    }
}

// All four parts must be whole numbers up to 255: an empty part, 256 and "1.2" each leave no host.
TEST(JournalAddress, FourNumbersMakeTheHostAndTheEnvironmentMayMoveThePort) {
    DesignSettings d;
    EXPECT_FALSE(journalHost(d));
    const char* parts[] = {"10", "0", "0", "255"};
    for (int i = 0; i < 4; ++i)
        d.serverAddress[i] = parts[i];
    EXPECT_EQ(journalHost(d), "10.0.0.255");
    d.serverAddress[3] = "256";
    EXPECT_FALSE(journalHost(d));
    d.serverAddress[3] = "1.2";
    EXPECT_FALSE(journalHost(d));

    unsetenv("ZEVIRUD_JOURNAL_PORT");
    EXPECT_EQ(journalPort(), 62);
    setenv("ZEVIRUD_JOURNAL_PORT", "40123", 1);
    EXPECT_EQ(journalPort(), 40123);
    // 70000 is above the highest port, 65535, so the default of 62 is used instead.
    setenv("ZEVIRUD_JOURNAL_PORT", "70000", 1);
    EXPECT_EQ(journalPort(), 62);
    // The variable belongs to the whole process; left set, it would move the port for tests that
    // run later and expect 62.
    unsetenv("ZEVIRUD_JOURNAL_PORT");
}

} // namespace
} // namespace zv
