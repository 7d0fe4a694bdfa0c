// The step from one task to the next in the real window at the scale of a 1920 × 1080 full screen: a
// Training test of 50 single-choice tasks on the demo folder's design, one task answered and OK pressed,
// then timed from the judge timer firing to the next task painted (budget: 5 ms). The program runs on a
// virtual clock, so only the work is timed: the judge timer's 200 ms and the transition's timer steps pass
// at once.
#include "content/config_file.h"
#include "content/test_writer.h"
#include "design/design_settings.h"
#include "platform/cp1251.h"
#include "platform/screen_services.h"
#include "platform/sound_log.h"
#include "platform/virtual_scheduler.h"
#include "session/session.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/session_commands.h"
#include "shell/shell.h"
#include "shell/window_session_screen.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace zv {
namespace {

constexpr int kTasks = 50;

struct NoServices : ScreenServices {
    void takeOver() override {}
    void giveBack() override {}
};

// The demo folder copied aside with a set "Bench" holding the 50-task test "Step", chosen by the design.
fs::path benchFolder() {
    const fs::path root = fs::temp_directory_path() / "zv_bench_task_step";
    fs::remove_all(root);
    fs::copy(fs::path(ZV_DEMO), root, fs::copy_options::recursive);
    const fs::path dir = root / "Base_I" / "Bench" / "Step";
    fs::create_directories(dir);
    TestFile file;
    file.title = "Step";
    for (int i = 1; i <= kTasks; ++i) {
        FileTask task;
        task.text = "Question " + std::to_string(i) + ": which of these is the right answer to it?";
        task.options = {"The first answer", "The second answer", "The third answer",  "The fourth answer",
                        "The fifth answer", "The sixth answer",  "The seventh answer"};
        file.tasks.push_back(task);
    }
    writeTestFile(dir / "test.txt", file, nullptr);
    TestSettings settings;
    settings.workMode = static_cast<int>(WorkMode::Training);
    settings.personification = false;
    settings.delay = false;
    writeConfig(dir, settings, kTasks);
    DesignSettings design;
    loadDesign(root, design, true);
    design.testSet = "Bench";
    design.fullScreen = true;
    saveDesign(root, design, nullptr);
    // A test folder on a school machine was made long before the test is taken.
    fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::hours(1));
    return root;
}

struct Window {
    NoServices services;
    SoundLog sounds;
    VirtualScheduler clock;
    std::unique_ptr<Program> program;

    explicit Window(const fs::path& folder) {
        Program::Options options;
        options.screenSize = QSize(1920, 1080);
        options.seed = 5;
        options.scheduler = &clock;
        options.services = &services;
        options.sound = &sounds;
        options.quit = [] {};
        program = std::make_unique<Program>(folder, std::move(options));
        program->start();
        program->window().show();
        settle();
    }

    Session& session() const { return *program->sessionCommands()->session(); }

    void settle() { QCoreApplication::processEvents(); }

    // Turns the event loop and the virtual clock 1 ms at a time until `done` holds.
    template <typename Done> void runUntil(Done done) {
        for (int ms = 0; ms < 100000 && !done(); ++ms) {
            clock.advance(1);
            settle();
        }
    }

    void openTest() {
        program->shell().chooseTest("Step");
        settle();
        runUntil([&] { return program->sessionCommands()->session() != nullptr && session().inProgress; });
        session().pressOk(); // starts the attempt
        runUntil([&] { return session().answerAreaOpen() && session().elapsedSeconds >= 1; });
    }
};

// With ZV_PERF_CONTROL naming perf's control FIFO (and ZV_PERF_ACK its acknowledgement FIFO), the
// profile covers only the timed part: `perf record --control=fifo:CTL,ACK -D -1 ...`.
class PerfControl {
public:
    PerfControl() {
        if (const char* control = std::getenv("ZV_PERF_CONTROL"))
            control_.open(control);
        if (const char* ack = std::getenv("ZV_PERF_ACK"))
            ack_.open(ack);
    }
    void enable() { send("enable"); }
    void disable() { send("disable"); }

private:
    void send(const char* command) {
        if (!control_.is_open())
            return;
        control_ << command << std::endl;
        std::string reply;
        if (ack_.is_open())
            std::getline(ack_, reply);
    }
    std::ofstream control_;
    std::ifstream ack_;
};

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Reported beside the mean: the median task step, and its two parts, the question box's transition steps
// (each a timer step of its own, drawn and painted) and the rest (the judging, the next task's question,
// answer windows and diagram, and their painting); and the median of the processor time the program spent
// in a step (`cpu_median_ms`), which a busy machine's waits for the processor leave out.
void judgedTaskToNextTask(benchmark::State& state) {
    Window window(benchFolder());
    if (window.program->window().size() != QSize(1920, 1080)) {
        state.SkipWithError("the window does not fill a 1920 x 1080 screen");
        return;
    }
    window.openTest();
    std::vector<double> steps, transitions, rest, cpu;
    PerfControl perf;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        Session& session = window.session();
        if (session.position >= kTasks - 1) {
            state.SkipWithError("the test ran out of tasks");
            break;
        }
        const int position = session.position;
        const PixelRect& r = window.program->sessionCommands()->screen().windowRects().at(0);
        session.clickAnswerArea(r.left + r.width / 2, r.top + r.height / 2);
        session.pressOk();
        window.settle();
        window.clock.advance(199);
        window.settle();
        state.ResumeTiming();
        perf.enable();
        // The judge timer fires, the next task is drawn and the window painted. A tick that starts and ends
        // with the transition running is one of its steps.
        const Clock::time_point start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        Clock::duration inTransition{};
        while (!(session.position != position && session.answerAreaOpen())) {
            const bool running = session.transitionRunning();
            const Clock::time_point tick = Clock::now();
            window.clock.advance(1);
            window.settle();
            if (running && session.transitionRunning())
                inTransition += Clock::now() - tick;
        }
        window.settle();
        const Clock::duration whole = Clock::now() - start;
        const std::clock_t cpuEnd = std::clock();
        perf.disable();
        state.PauseTiming();
        steps.push_back(milliseconds(whole));
        transitions.push_back(milliseconds(inTransition));
        rest.push_back(milliseconds(whole - inTransition));
        cpu.push_back(1000.0 * static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(steps);
    state.counters["transition_steps_ms"] = median(transitions);
    state.counters["rest_ms"] = median(rest);
    state.counters["cpu_median_ms"] = median(cpu);
}
BENCHMARK(judgedTaskToNextTask)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
