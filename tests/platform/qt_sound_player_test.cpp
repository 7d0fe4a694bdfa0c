#include "platform/qt_sound_player.h"
#include "platform/tune_synth.h"
#include "platform/wave_file.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

const fs::path kDemoSound = fs::path(ZV_DEMO) / "Sound";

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
    QtSoundPlayer player(root);
    player.playSound("next"); // sound is off
    player.playMusic("Start", true);
    EXPECT_FALSE(player.started());
    player.setSoundOn(true); // made ready ahead of the first sound
    EXPECT_TRUE(player.started());
    player.waitIdle();

    testing::TempFolder bare{"no_sound"};
    QtSoundPlayer silent(bare);
    silent.setSoundOn(true);
    silent.playSound("next");
    silent.playMusic("Start", true);
    EXPECT_FALSE(silent.started());
}

// The program's player waits for its first frame: what it was asked meanwhile plays after `release`.
TEST_F(SoundFolder, AHeldPlayerStartsNothingUntilReleased) {
    QtSoundPlayer player(root, true);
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
    QtSoundPlayer player(root);
    player.setSoundOn(true);
    player.playMusic("Start", true);
    player.waitIdle();
    player.playSound("next");
    player.playMusic("Start", false);
    player.waitIdle();
    EXPECT_FALSE(player.musicPlaying());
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
    using namespace std::string_literals;
    const auto bare = root.write("bare.Mid", "MThd\0\0\0\6\0\0\0\1\1\xe0"s       // one track, 480 a beat
                                             "MTrk\0\0\0\x11"s                   // 17 bytes:
                                             "\0\x90\x3c\x64\0\x99\x24\x64"s     // C4, and a drum
                                             "\x83\x60\x80\x3c\0\0\xff\x2f\0"s); // off a beat later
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
