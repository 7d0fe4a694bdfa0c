// zevirud-tool general, journal and simulate together: simulate records an attempt as the program does,
// into the general result file of the program folder and over a real connection to the journal's
// receiver, whose JSON lines and the general file's JSON tell the same attempt.
#include "content/config_file.h"
#include "content/test_writer.h"
#include "design/design_settings.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/qt_tcp_sender.h"
#include "platform/virtual_scheduler.h"
#include "results/general_result_file.h"
#include "results/journal_message.h"
#include "support/journal_receiver.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace zv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing::JournalReceiver;
using testing::runTool;
using testing::utf8Path;

// Sends a block to the receiver as the program does; true when it was taken.
bool sendTo(int port, const std::string& bytes) {
    // Nothing advances this clock, so the sender's own timeout cannot end the wait; the ten real
    // seconds measured below do that.
    VirtualScheduler clock;
    QtTcpSender sender(clock);
    std::optional<bool> taken;
    sender.send("127.0.0.1", port, bytes, [&](bool ok, const std::string&) { taken = ok; });
    QElapsedTimer timer;
    timer.start();
    while (!taken && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Still unset when the wait ran out, so a failed delivery and no answer at all both come back
    // as false.
    return taken.value_or(false);
}

// The malformed block is sent first, so the test also shows that the receiver goes on after it:
// the good message still arrives and is the only one in messages().
TEST(JournalTool, PrintsEachMessageAndSkipsOneThatIsMalformed) {
    JournalReceiver receiver(1);
    ASSERT_GT(receiver.port(), 0) << receiver.errors();
    std::string broken;
    // Thirteen lines of "1" and a fourteenth reading "many", each closed by its line break.
    for (int line = 1; line <= 14; ++line)
        broken += (line == 14 ? "many" : "1") + std::string("\r\n");
    // Delivery succeeds although the content is malformed: the sender reports only that the bytes
    // were taken, and the complaint appears in the receiver's errors.
    EXPECT_TRUE(sendTo(receiver.port(), broken));

    RecordedAttempt a;
    a.resultName = "M123";
    a.siteCode = "S01";
    a.password = "47305";
    a.workMode = 4;
    // The record holds CP1251 bytes while the JSON is UTF-8, so the comparison with the plain
    // literal below also checks the conversion back.
    a.name = utf8ToCp1251("Іван");
    a.className = " -";
    // Each pair is split over two parallel arrays in the JSON: the percents become [100, 50] and
    // the letters ["A", "BC"], in task order.
    a.tasks = {{100, "A"}, {50, "BC"}};
    EXPECT_TRUE(sendTo(receiver.port(), formatJournalMessage(a, false)));

    const std::vector<json> messages = receiver.messages();
    ASSERT_EQ(messages.size(), 1u);
    const json& m = messages[0];
    EXPECT_EQ(m["resultName"], "M123");
    EXPECT_EQ(m["siteCode"], "S01");
    EXPECT_EQ(m["password"], "hidden") << "the settings password is printed only when asked for";
    EXPECT_EQ(m["atRecording"], false);
    EXPECT_EQ(m["name"], "Іван");
    EXPECT_EQ(m["class"], " -");
    EXPECT_EQ(m["taskCount"], 2);
    EXPECT_EQ(m["taskPercents"], json::array({100, 50}));
    EXPECT_EQ(m["answers"], json::array({"A", "BC"}));
    EXPECT_NE(receiver.errors().find("malformed message"), std::string::npos) << receiver.errors();
}

TEST(GeneralTool, HidesThePasswordUnlessAskedAndRefusesAFileWhoseRecordsDoNotAddUp) {
    testing::TempFolder folder("general");
    RecordedAttempt a;
    a.resultName = "a100";
    a.tasks = {{100, "A"}};
    const std::string bytes = formatGeneralRecords(a);
    const fs::path whole = folder.write("whole.Db", bytes);
    // An attempt takes one record and two more per task, here 1 + 2 x 1 = 3. Keeping two leaves
    // whole records, but the task they announce is incomplete, which is what the tool must notice.
    const fs::path cut = folder.write("cut.Db", bytes.substr(0, 2 * kGeneralRecordSize));
    const testing::ToolRun good = runTool({"general", whole});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(json::parse(good.out, nullptr, false)[0]["tasks"][0]["letters"], "A");
    // The same attempt with a password, printed once without and once with the option; only the
    // second output may show the digits.
    RecordedAttempt monitoring = a;
    monitoring.workMode = static_cast<int>(WorkMode::Monitoring);
    monitoring.password = "47305";
    const fs::path withPassword = folder.write("monitoring.Db", formatGeneralRecords(monitoring));
    EXPECT_EQ(json::parse(runTool({"general", withPassword}).out, nullptr, false)[0]["password"], "hidden");
    EXPECT_EQ(
        json::parse(runTool({"general", withPassword, "--show-password"}).out, nullptr, false)[0]["password"],
        "47305");
    const testing::ToolRun refused = runTool({"general", cut});
    EXPECT_EQ(refused.exitCode, 1);
    // A refused file prints nothing on the output, so a reader of the JSON never gets half an
    // attempt.
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("runs past the end"), std::string::npos) << refused.err;
}

TEST(SimulateTool, RecordsTheGeneralFileAndSendsTheJournalMessageAsTheProgramDoes) {
    testing::TempFolder program("program");
    // The command below names only this folder, while the design settings and REZULT lie three
    // levels up, so the depth of Base_I/Set/test matters. The last folder name is also the test
    // name in the messages and in the general file's name.
    const fs::path testDir = program / "Base_I" / "Set" / utf8Path("Тест");
    fs::create_directories(testDir);
    TestFile file;
    file.title = "Demo";
    for (const char* q : {"1 + 1?", "2 + 2?"}) {
        FileTask t;
        t.text = q;
        t.options = {"2", "4", "5"};
        // Options count from 1: "2" is the first option and answers "1 + 1?", "4" is the second
        // and answers "2 + 2?".
        t.correctOption = q[0] == '1' ? 1 : 2;
        file.tasks.push_back(t);
    }
    std::string error;
    ASSERT_TRUE(writeTestFile(testDir / "test.txt", file, &error)) << error;
    TestSettings settings = defaultSettings(2);
    settings.workMode = static_cast<int>(WorkMode::ControlWork);
    ASSERT_TRUE(writeConfig(testDir, settings, 2).ok);
    // Only the sending and the address are set. The results file name keeps its default, under
    // which the general file is called after the attempt and the test.
    DesignSettings design;
    design.sendToServer = true;
    const char* address[] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i)
        design.serverAddress[i] = address[i];
    ASSERT_TRUE(saveDesign(program.path(), design, &error)) << error;

    // ControlWork sends at recording and once more when the result has been shown.
    JournalReceiver receiver(2);
    ASSERT_GT(receiver.port(), 0) << receiver.errors();
    // The tool finds the receiver's port through the environment, so this must be set before the
    // run.
    qputenv("ZEVIRUD_JOURNAL_PORT", QByteArray::number(receiver.port()));
    const fs::path script = program.write("script.txt", "ok\nname Ivan Petrenko\nok\nwait 1\n"
                                                        "select #1\nok\nselect #1\nok\nrecord\n");
    const testing::ToolRun run = runTool({"simulate", testDir, "--script", script});
    // Cleared before the first assertion that could leave the test, so that a failed run does not
    // pass the port on to later tests.
    qunsetenv("ZEVIRUD_JOURNAL_PORT");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json sim = json::parse(run.out, nullptr, false);
    // Nothing pending means that both messages left the outbox; a null "lost" means that no
    // delivery failed.
    EXPECT_EQ(sim["journal"]["pending"], 0) << sim.dump(1);
    EXPECT_TRUE(sim["journal"]["lost"].is_null());
    const std::string name = sim["resultName"];

    const std::vector<json> messages = receiver.messages();
    ASSERT_EQ(messages.size(), 2u) << receiver.errors();
    for (const json& m : messages) {
        EXPECT_EQ(m["resultName"], name);
        EXPECT_EQ(m["workMode"], 2);
        // Both messages must say so, the one sent after the result was shown as well.
        EXPECT_EQ(m["atRecording"], true);
        EXPECT_EQ(m["name"], "Ivan Petrenko");
        // The script enters a name but no class, and the record then carries " -".
        EXPECT_EQ(m["class"], " -");
        EXPECT_EQ(m["testName"], "Тест");
        EXPECT_EQ(m["taskCount"], 2);
        EXPECT_TRUE(m["password"].is_null());
        EXPECT_EQ(m["score"], sim["score"]);
    }

    // The general result file, named after the first attempt of the run, tells the same attempt.
    const testing::ToolRun general = runTool({"general", program / "REZULT" / utf8Path(name + "_Тест.Db")});
    ASSERT_EQ(general.exitCode, 0) << general.err;
    const json attempts = json::parse(general.out, nullptr, false);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0]["resultName"], name);
    // Compared with the message rather than with a fixed number: the two outputs have to agree
    // with each other.
    EXPECT_EQ(attempts[0]["percentCorrect"], messages[0]["percentCorrect"]);
    EXPECT_EQ(attempts[0]["tasks"].size(), 2u);
    EXPECT_EQ(attempts[0]["tasks"][0]["letters"], messages[0]["answers"][0]);
}

} // namespace
} // namespace zv
