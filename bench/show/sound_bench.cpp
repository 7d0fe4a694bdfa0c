// How soon a sound starts: from the call on the window's thread to the first audio buffer made for the
// device on the sound thread, through the program's own player (QtSoundPlayer, the sound module,
// FluidSynth with the General MIDI font), over the demo's Sound folder.
//
// - first tune at start-up: the program's case. A held player is asked for the start music, and the
//   time runs from its release (the first frame on the screen): the sound module is loaded and the
//   audio stream opened on the sound thread while the synthesizer is made, with its sound font, on a
//   thread of its own, which also starts the tune and renders its first frames;
// - first tune / wave of a new player: sound switched on and the sound asked for at once, the tune not
//   known ahead (sound switched on in the options dialog);
// - tune / wave, ready: the player had made itself ready (as the program's does once sound is on);
// - the calls themselves on the window's thread.
//
// Needs a sound server (the player stays silent without one); on a machine without one, run a sound server
// with a null sink (pulseaudio -n
// --daemonize=no --exit-idle-time=-1 --load=module-null-sink --load=module-native-protocol-unix, with
// XDG_RUNTIME_DIR set to a folder of its own) and give the benchmark the same XDG_RUNTIME_DIR.
#include "platform/qt_sound_player.h"
#include "platform/tune_synth_background.h"

#include <QApplication>
#include <QSemaphore>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path kDemo = ZV_DEMO;

// Waits for the first buffer after `ask`; the seconds from the call, or a negative value when none
// came within two seconds (no audio device).
double untilFirstBuffer(zv::QtSoundPlayer& player, const std::function<void()>& ask) {
    QSemaphore buffered;
    Clock::time_point at;
    player.setFirstBufferObserver([&] {
        at = Clock::now();
        buffered.release();
    });
    player.waitIdle();
    const auto t0 = Clock::now();
    ask();
    const bool came = buffered.tryAcquire(1, 2000);
    player.setFirstBufferObserver(nullptr);
    player.waitIdle();
    return came ? std::chrono::duration<double>(at - t0).count() : -1;
}

// Only the first player of the process loads the modules and their libraries: told on its own.
void firstOfTheProcess(double s, const char* what) {
    static bool told = false;
    if (!told) {
        told = true;
        std::cerr << "first of the process (modules loaded), " << what << ": " << s * 1000 << " ms\n";
    }
}

// A new player each time, made and asked by `ask`; the time from `go`.
void coldPlayer(benchmark::State& state, const char* what, bool held,
                const std::function<void(zv::QtSoundPlayer&)>& ask) {
    for (auto _ : state) {
        zv::QtSoundPlayer player(kDemo, held);
        if (held)
            ask(player);
        const double s = untilFirstBuffer(player, [&] {
            if (held)
                player.release();
            else
                ask(player);
        });
        if (s < 0) {
            state.SkipWithError("no audio device: no buffer was made");
            break;
        }
        firstOfTheProcess(s, what);
        state.SetIterationTime(s);
    }
}

void startMusic(zv::QtSoundPlayer& player) {
    player.setSoundOn(true);
    player.playMusic("Start", true);
}

void BM_FirstTuneAtStartUp(benchmark::State& state) {
    coldPlayer(state, "the start music at the first frame", true, startMusic);
}
BENCHMARK(BM_FirstTuneAtStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstTuneOfANewPlayer(benchmark::State& state) {
    coldPlayer(state, "a tune with sound just switched on", false, startMusic);
}
BENCHMARK(BM_FirstTuneOfANewPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstWaveOfANewPlayer(benchmark::State& state) {
    coldPlayer(state, "a wave with sound just switched on", false, [](zv::QtSoundPlayer& player) {
        player.setSoundOn(true);
        player.playSound("Next");
    });
}
BENCHMARK(BM_FirstWaveOfANewPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void readyPlayer(benchmark::State& state, const std::function<void(zv::QtSoundPlayer&)>& ask) {
    zv::QtSoundPlayer player(kDemo);
    player.setSoundOn(true);
    player.waitIdle();
    for (auto _ : state) {
        const double s = untilFirstBuffer(player, [&] { ask(player); });
        if (s < 0) {
            state.SkipWithError("no audio device: no buffer was made");
            break;
        }
        state.SetIterationTime(s);
    }
}

void BM_TuneReady(benchmark::State& state) {
    readyPlayer(state, [](zv::QtSoundPlayer& p) { p.playMusic("Start", true); });
}
BENCHMARK(BM_TuneReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WaveReady(benchmark::State& state) {
    readyPlayer(state, [](zv::QtSoundPlayer& p) { p.playSound("Next"); });
}
BENCHMARK(BM_WaveReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The synthesizer's part of the first tune: made with its sound font (from its module, as the program
// makes it: the benchmark links none of the synthesizer's libraries, so that the first player of the
// process loads them as the program's does), the tune started and its first buffer rendered.
void BM_MakeSynthAndFirstBuffer(benchmark::State& state) {
    std::int16_t block[2 * 1024];
    for (auto _ : state) {
        const auto synth = zv::loadTunePlayer();
        if (!synth || !synth->start(kDemo / "Sound" / "Start.Mid")) {
            state.SkipWithError("no synthesizer");
            break;
        }
        benchmark::DoNotOptimize(synth->render(block, 1024));
    }
}
BENCHMARK(BM_MakeSynthAndFirstBuffer)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the window's thread spends on a call: the file looked up and a job handed to the sound thread.
void BM_CallOnTheWindowThread(benchmark::State& state) {
    zv::QtSoundPlayer player(kDemo);
    player.setSoundOn(true);
    player.waitIdle();
    int i = 0;
    for (auto _ : state) {
        if (++i % 2)
            player.playSound("Next");
        else
            player.playMusic("Start", true);
        if (i % 64 == 0) {
            state.PauseTiming();
            player.waitIdle();
            state.ResumeTiming();
        }
    }
    player.playMusic("Start", false);
    player.waitIdle();
}
BENCHMARK(BM_CallOnTheWindowThread)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The program is a widgets application: Qt Gui, Qt Widgets and their libraries are loaded when its
    // first frame is shown, so the sound module, which needs some of them, does not load them itself.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
