#include "platform/qt_sound_player.h"
#include "platform/sound_server.h"
#include "platform/tune_synth.h"
#include "platform/tune_synth_background.h"
#include "platform/wave_file.h"
#include "support/temp_folder.h"

#include <QSemaphore>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

const fs::path kDemoSound = fs::path(ZV_DEMO) / "Sound";
// A sound server said to answer, where the test machines have none (no device is found then), and none.
const auto kServer = [] { return true; };
const auto kNoServer = [] { return false; };

// A tune that chooses no instrument: a C4 and a drum, off a beat later.
fs::path writeBareTune(const testing::TempFolder& root) {
    using namespace std::string_literals;
    return root.write("bare.Mid", "MThd\0\0\0\6\0\0\0\1\1\xe0"s       // one track, 480 a beat
                                  "MTrk\0\0\0\x11"s                   // 17 bytes:
                                  "\0\x90\x3c\x64\0\x99\x24\x64"s     // C4, and a drum
                                  "\x83\x60\x80\x3c\0\0\xff\x2f\0"s); // off a beat later
}

struct SoundFolder : ::testing::Test {
    testing::TempFolder root{"sound"};
    void SetUp() override {
        fs::create_directories(root / "SOUND");
        fs::copy_file(kDemoSound / "Next.wav", root / "SOUND" / "next.WAV");
        fs::copy_file(kDemoSound / "Start.Mid", root / "SOUND" / "Start.Mid");
    }
};

// Nothing of the audio system is started for a run that cannot play: the sound thread, and with it the
// sound module, comes when sound is switched on where a Sound folder exists, and goes with the player.
TEST_F(SoundFolder, TheSoundThreadStartsOnlyWhenThereIsSomethingToPlay) {
    QtSoundPlayer player(root, false, kServer);
    player.playSound("next"); // sound is off
    player.playMusic("Start", true);
    EXPECT_FALSE(player.started());
    player.setSoundOn(true); // made ready ahead of the first sound
    EXPECT_TRUE(player.started());
    player.waitIdle();

    testing::TempFolder bare{"no_sound"};
    QtSoundPlayer silent(bare, false, kServer);
    silent.setSoundOn(true);
    silent.playSound("next");
    silent.playMusic("Start", true);
    EXPECT_FALSE(silent.started());
}

// The program's player waits for its first frame: what it was asked meanwhile plays after `release`.
TEST_F(SoundFolder, AHeldPlayerStartsNothingUntilReleased) {
    QtSoundPlayer player(root, true, kServer);
    player.setSoundOn(true);
    player.playMusic("Start", true);
    player.playSound("next");
    EXPECT_FALSE(player.started());
    EXPECT_FALSE(player.musicPlaying()); // the wave replaced the tune
    player.release();
    EXPECT_TRUE(player.started());
    player.waitIdle();
}

// The test machines have no audio device: the real module plays a wave and a tune there, silently.
TEST_F(SoundFolder, WithoutAnAudioDeviceWavesAndTunesAreSilentAndHarmless) {
    QtSoundPlayer player(root, false, kServer);
    player.setSoundOn(true);
    player.playMusic("Start", true);
    player.waitIdle();
    player.playSound("next");
    player.playMusic("Start", false);
    player.waitIdle();
    EXPECT_FALSE(player.musicPlaying());
}

// Without a sound server nothing of the audio system is made, whatever is asked: the player keeps its
// rules (the music flag) and stays silent.
TEST_F(SoundFolder, WithoutASoundServerNoThreadAndNoModuleAreMade) {
    QtSoundPlayer player(root, true, kNoServer);
    player.setSoundOn(true);
    player.playMusic("Start", true);
    player.release();
    EXPECT_TRUE(player.musicPlaying());
    player.playSound("next");
    player.playMusic("Start", true);
    player.setSoundOn(false);
    player.setSoundOn(true);
    player.waitIdle();
    EXPECT_FALSE(player.started());
    EXPECT_TRUE(player.musicPlaying());
}

// With a sound server (a PulseAudio null sink will do, see bench/show/sound_bench.cpp), the start music
// asked for before the first frame and a wave after it reach the audio stream. Skipped where no server
// can answer.
TEST_F(SoundFolder, WithASoundServerTheStartMusicAndAWaveReachTheStream) {
    if (!soundServerMayAnswer(soundServerPlacesOfThisRun()))
        GTEST_SKIP() << "no sound server";
    QSemaphore buffers;
    QtSoundPlayer player(root, true);
    player.setFirstBufferObserver([&] { buffers.release(); });
    player.setSoundOn(true);
    player.playMusic("Start", true);
    player.release();
    ASSERT_TRUE(buffers.tryAcquire(1, 10000)) << "the start music made no buffer";
    player.playSound("next");
    ASSERT_TRUE(buffers.tryAcquire(1, 10000)) << "the wave made no buffer";
    player.playMusic("Start", false);
    player.waitIdle();
    EXPECT_EQ(buffers.available(), 0);
}

TEST(TuneSynth, TheDemoTuneSoundsAndEnds) {
    TuneSynth synth;
    ASSERT_TRUE(synth.ready()) << "no General MIDI sound font (fluid-soundfont-gm)";
    ASSERT_TRUE(synth.start(kDemoSound / "Start.Mid"));
    Pcm16 pcm{TuneSynth::kSampleRate, 2, {}};
    std::vector<std::int16_t> block(2 * 4096);
    int frames = 0;
    while (const int got = synth.render(block.data(), 4096)) {
        pcm.samples.insert(pcm.samples.end(), block.begin(), block.begin() + 2 * got);
        frames += got;
        ASSERT_LT(frames, 120 * TuneSynth::kSampleRate) << "the tune does not end";
    }
    EXPECT_GT(rootMeanSquare(pcm.samples), 0.02);
    EXPECT_GT(frames, 5 * TuneSynth::kSampleRate);
    EXPECT_FALSE(synth.playing());
}

// The synthesizer gives a channel its instrument only when the tune plays on it: a tune that never
// chooses one still sounds, on the General MIDI default.
TEST(TuneSynth, ATuneThatChoosesNoInstrumentPlaysTheDefaultOne) {
    testing::TempFolder root{"tune"};
    const auto bare = writeBareTune(root);
    TuneSynth synth;
    ASSERT_TRUE(synth.ready());
    std::vector<std::int16_t> block(2 * 8192);
    ASSERT_TRUE(synth.start(bare));
    const int got = synth.render(block.data(), 8192);
    block.resize(2 * static_cast<std::size_t>(got));
    EXPECT_GT(rootMeanSquare(block), 0.01);
}

TEST(TuneSynth, AFileThatIsNoTuneRendersNothing) {
    testing::TempFolder root{"tune"};
    TuneSynth synth;
    ASSERT_TRUE(synth.ready());
    std::int16_t block[64];
    for (const auto& file : {root.write("a.Mid", "RIFF not a tune"), root / "missing.Mid"}) {
        EXPECT_FALSE(synth.start(file));
        EXPECT_EQ(synth.render(block, 32), 0);
    }
}

// The synthesizer made in the background, as the sound module is given it.
struct TuneSynthPlayer : TunePlayer {
    TuneSynth synth;
    bool ready() const override { return synth.ready(); }
    bool start(const fs::path& midiFile) override { return synth.start(midiFile); }
    void stop() override { synth.stop(); }
    int render(std::int16_t* out, int frames) override { return synth.render(out, frames); }
};

BackgroundTunePlayer::Load makeTuneSynth() {
    return [] { return BackgroundTunePlayer::Make([] { return std::make_unique<TuneSynthPlayer>(); }); };
}

// The frames of `player` in blocks of the sizes given.
template <class Player>
std::vector<std::int16_t> framesOf(Player& player, std::initializer_list<int> blocks) {
    std::vector<std::int16_t> all;
    for (const int frames : blocks) {
        std::vector<std::int16_t> block(2 * static_cast<std::size_t>(frames));
        const int got = player.render(block.data(), frames);
        all.insert(all.end(), block.begin(), block.begin() + 2 * got);
    }
    return all;
}

// The first tune starts with what was rendered ahead and goes on from there, frame for frame as the
// synthesizer plays it when started on the spot; another tune asked first starts from its own beginning
// (after what was rendered ahead, as after any sound that was stopped). The blocks cross the end of what
// was rendered ahead.
TEST(BackgroundTunePlayer, TheTuneRenderedAheadPlaysAsIfStartedNow) {
    testing::TempFolder root{"tune"};
    const fs::path start = kDemoSound / "Start.Mid", bare = writeBareTune(root);
    const auto blocks = {1500, 1500, 3000};
    for (const fs::path& tune : {start, bare}) {
        TuneSynth direct;
        if (tune != start) {
            ASSERT_TRUE(direct.start(start));
            framesOf(direct, {BackgroundTunePlayer::kAheadFrames});
        }
        ASSERT_TRUE(direct.start(tune));
        const auto expected = framesOf(direct, blocks);
        ASSERT_GT(rootMeanSquare(expected), 0.001);

        BackgroundTunePlayer player(makeTuneSynth(), start);
        ASSERT_TRUE(player.ready());
        player.stop(); // as the engine does before every sound: nothing was heard yet
        ASSERT_TRUE(player.start(tune));
        EXPECT_EQ(framesOf(player, blocks), expected) << tune;
    }
}

// Nothing sounds before a tune is started or after it is stopped, and the first tune played a second
// time starts from its beginning again; without a synthesizer nothing plays at all.
TEST(BackgroundTunePlayer, OnlyAStartedTuneSounds) {
    const fs::path start = kDemoSound / "Start.Mid";
    TuneSynth direct;
    ASSERT_TRUE(direct.start(start));
    const auto first = framesOf(direct, {3000});
    ASSERT_TRUE(direct.start(start));
    const auto again = framesOf(direct, {3000});

    BackgroundTunePlayer player(makeTuneSynth(), start);
    std::int16_t block[2 * 256];
    EXPECT_EQ(player.render(block, 256), 0);
    ASSERT_TRUE(player.start(start));
    EXPECT_EQ(framesOf(player, {3000}), first);
    player.stop();
    EXPECT_EQ(player.render(block, 256), 0);
    ASSERT_TRUE(player.start(start));
    EXPECT_EQ(framesOf(player, {3000}), again);

    BackgroundTunePlayer none([] { return BackgroundTunePlayer::Make(); }, start);
    EXPECT_FALSE(none.ready());
    EXPECT_FALSE(none.start(start));
    EXPECT_EQ(none.render(block, 256), 0);
    none.stop();
}

TEST(BackgroundTunePlayer, TheSynthesizerModuleLoads) {
    const auto synth = loadTunePlayer();
    ASSERT_NE(synth, nullptr);
    EXPECT_TRUE(synth->ready());
}

TEST(WaveFile, ADemoWaveReadsBackAsItWasWritten) {
    const auto pcm = readWave(kDemoSound / "Home.wav");
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_GT(rootMeanSquare(pcm->samples), 0.05);
    testing::TempFolder root{"wave"};
    ASSERT_TRUE(writeWave(root / "copy.wav", *pcm));
    const auto copy = readWave(root / "copy.wav");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->samples, pcm->samples);
    EXPECT_FALSE(readWave(root.write("bad.wav", "RIFF....WAVE")));
}

// Every wave is played as 44.1 kHz stereo: a 22.05 kHz mono wave keeps its length and loudness and
// sounds the same on both sides.
TEST(WaveFile, AMonoWaveBecomesStereoAtTheStreamsRate) {
    const auto pcm = readWave(kDemoSound / "Home.wav");
    ASSERT_TRUE(pcm);
    const Pcm16 stereo = toStereo(*pcm, 44100);
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_NEAR(stereo.frames(), 2 * pcm->frames(), 4);
    EXPECT_NEAR(rootMeanSquare(stereo.samples), rootMeanSquare(pcm->samples), 0.01);
    for (std::size_t i = 0; i < stereo.samples.size(); i += 2)
        ASSERT_EQ(stereo.samples[i], stereo.samples[i + 1]) << i;
}

} // namespace
} // namespace zv
