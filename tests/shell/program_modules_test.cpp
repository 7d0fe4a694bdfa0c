// The program's modules for charts and printing and for the network: loaded the first time they are
// needed, never at start, and a missing or broken module leaves a clear message (charts) or a journal
// that counts as unreachable (network).
#include "platform/module_tcp_sender.h"
#include "platform/qt_text.h"
#include "platform/virtual_scheduler.h"
#include "results/journal_client.h"
#include "results/journal_outbox.h"
#include "review/chart_window.h"
#include "review/chart_window_loader.h"
#include "shell/pupil_driver.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <optional>

namespace zv {
namespace {

using testing::DemoProgram;
using testing::Pupil;
using testing::u;

// Whether a library of that file name is mapped into this process.
bool mapped(const QString& fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(QLatin1Char('/') + fileName + QLatin1Char('\n'));
}

const QString kChartsModule = QStringLiteral("libzevirud_charts.so");
const QString kNetModule = QStringLiteral("libzevirud_net.so");

// The demo program with its geometry test open and a monitoring file (of no attempts yet) beside it.
struct OpenDemo {
    DemoProgram demo{"zv_modules", WorkMode::Monitoring, false};
    Pupil pupil{demo.folder.path()};

    bool open() {
        std::ofstream(demo.testDir / "Monitor.dm") << "";
        return pupil.openTest(u("Геометрія"));
    }
};

// Runs `action`, answering the message box it opens; the box's text, or nullopt when none opened.
std::optional<QString> messageOf(const std::function<void()>& action) {
    std::optional<QString> text;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    action();
    QCoreApplication::processEvents();
    return text;
}

// Defined first: it needs a process in which no test has loaded a module yet.
TEST(ProgramModules, EachModuleIsLoadedTheFirstTimeItIsNeeded) {
    OpenDemo program;
    ASSERT_TRUE(program.open());
    EXPECT_FALSE(mapped(kChartsModule));
    EXPECT_FALSE(mapped(kNetModule));

    SessionCommands& commands = *program.pupil.program->sessionCommands();
    commands.showMonitoring();
    ChartWindow* charts = commands.monitoringWindow();
    ASSERT_NE(charts, nullptr);
    EXPECT_TRUE(charts->isVisible());
    EXPECT_NE(charts->chart(), nullptr);
    EXPECT_TRUE(mapped(kChartsModule));
    EXPECT_FALSE(mapped(kNetModule));
    // "Друк" opens the print preview, made by the module too.
    charts->printChart();
    auto* preview = charts->findChild<QDialog*>(QStringLiteral("monitoringPrint"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(preview));
    preview->reject();

    // The network module comes with the first block sent (here to a port where nothing listens).
    VirtualScheduler clock;
    ModuleTcpSender sender(clock);
    EXPECT_FALSE(sender.loaded());
    bool done = false;
    sender.send("127.0.0.1", 1, "x", [&](bool, const std::string&) { done = true; });
    EXPECT_TRUE(sender.loaded());
    EXPECT_TRUE(mapped(kNetModule));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
}

TEST(ProgramModules, WithoutTheChartsModuleTheUserIsToldAndNothingElseChanges) {
    OpenDemo program;
    ASSERT_TRUE(program.open());
    SessionCommands& commands = *program.pupil.program->sessionCommands();
    commands.setChartsModule({QStringLiteral("/nonexistent/") + kChartsModule});
    const OkLook ok = program.pupil.screen().okLook();

    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(
            messageOf([&] { commands.showMonitoring(); }),
            u("Діаграми недоступні: не вдалося завантажити модуль діаграм і друку (libzevirud_charts.so)."))
            << "attempt " << time;
        EXPECT_EQ(commands.monitoringWindow(), nullptr);
    }
    EXPECT_EQ(program.pupil.screen().okLook(), ok);
}

// Each way the network module can fail; the sound module stands for a library without the entry.
struct BrokenModule {
    const char* name;
    std::function<QString(const std::filesystem::path& folder)> file;
};

class BrokenNetworkModule : public ::testing::TestWithParam<BrokenModule> {};

TEST_P(BrokenNetworkModule, CountsAsAnUnreachableJournalAndKeepsTheMessage) {
    testing::TempFolder folder("modules");
    VirtualScheduler clock;
    ModuleTcpSender sender(clock, {GetParam().file(folder.path())});
    JournalOutbox outbox(folder.path());
    std::vector<std::string> lost;
    JournalClient journal(sender, outbox, [&](const std::string& error) { lost.push_back(error); });

    std::string error;
    ASSERT_TRUE(journal.deliver("127.0.0.1", 62, "message", &error)) << error;
    EXPECT_TRUE(lost.empty()) << "reported from inside the send";
    clock.advance(0);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_NE(lost[0].find("network module"), std::string::npos) << lost[0];
    EXPECT_FALSE(sender.loaded());
    EXPECT_TRUE(journal.idle());
    ASSERT_EQ(outbox.pending().size(), 1u);
    std::ifstream kept(outbox.pending()[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "message");
}

INSTANTIATE_TEST_SUITE_P(ProgramModules, BrokenNetworkModule,
                         ::testing::Values(BrokenModule{"Missing",
                                                        [](const std::filesystem::path& f) {
                                                            return pathToQString(f / "libzevirud_net.so");
                                                        }},
                                           BrokenModule{"NotALibrary",
                                                        [](const std::filesystem::path& f) {
                                                            std::ofstream(f / "libzevirud_net.so")
                                                                << "not a library";
                                                            return pathToQString(f / "libzevirud_net.so");
                                                        }},
                                           BrokenModule{"WithoutTheEntry",
                                                        [](const std::filesystem::path&) {
                                                            return QStringLiteral(ZV_SOUND_MODULE);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
