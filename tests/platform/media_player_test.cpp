/*
 * Checks which files the player finds for a sound or tune name and what it then asks of its
 * output. The real output is replaced by one that logs its calls, so the tests compare whole call
 * sequences and no sound is made. Files are found whatever their case, and only in the Sound
 * folder.
 */
#include "platform/media_player.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zv {
namespace {

// Writes down what the player asks of its output.
struct OutputLog : SoundOutput {
    std::vector<std::string> calls;
    void playWave(const std::filesystem::path& file) override { calls.push_back("wave " + name(file)); }
    void openTune(const std::filesystem::path& file) override { calls.push_back("open " + name(file)); }
    void playTune() override { calls.push_back("play"); }
    void stop() override { calls.push_back("stop"); }
    // Keeps the last folder and the file name, so the log shows the spelling on disk without the
    // changing temporary path.
    static std::string name(const std::filesystem::path& file) {
        return file.parent_path().filename().string() + "/" + file.filename().string();
    }
};

// A program folder whose Sound folder is spelled as a Windows copy may spell it.
struct Player : ::testing::Test {
    // The player is built from the two members above it, so they must be declared first.
    testing::TempFolder root{"sound"};
    OutputLog output;
    MediaPlayer player{root.path(), output};
    void SetUp() override {
        root.write("SOUND/next.WAV", "RIFF");
        root.write("SOUND/Start.mid", "MThd");
        root.write("Next.wav", "RIFF"); // beside the Sound folder: never played
    }
};

TEST_F(Player, MissingFilesAndNamesOutsideTheFolderAreSilent) {
    player.setSoundOn(true);
    // "Start" exists there only as a tune, so asking for it as a sound finds nothing.
    for (const char* name : {"Dia", "", "../Next", "../SOUND/next", "Start"})
        player.playSound(name);
    player.playMusic("Other", true);
    player.playMusic("../SOUND/Start", true);
    EXPECT_TRUE(output.calls.empty());
    EXPECT_FALSE(player.musicPlaying());
}

TEST_F(Player, SoundOffPlaysNoWaveButStillOpensAndStopsTheTune) {
    player.setSoundOn(false);
    player.playSound("Next");
    player.playMusic("Start", true);
    // The tune is opened even so, then stopped instead of played.
    EXPECT_EQ(output.calls, (std::vector<std::string>{"open SOUND/Start.mid", "stop"}));
    EXPECT_FALSE(player.musicPlaying());
}

TEST_F(Player, TheMusicFlagFollowsTheTuneAndAWaveReplacesIt) {
    player.setSoundOn(true);
    player.playMusic("start", true);
    EXPECT_TRUE(player.musicPlaying());
    player.playSound("NEXT");
    EXPECT_FALSE(player.musicPlaying()); // the one player now plays the wave
    player.playMusic("Start", true);
    player.playMusic("Start", false);
    EXPECT_FALSE(player.musicPlaying());
    EXPECT_EQ(output.calls,
              (std::vector<std::string>{"open SOUND/Start.mid", "play", "wave SOUND/next.WAV",
                                        "open SOUND/Start.mid", "play", "open SOUND/Start.mid", "stop"}));
}

TEST_F(Player, AMissingTuneLeavesThePlayerAndItsFlagAsTheyWere) {
    player.setSoundOn(true);
    player.playMusic("Start", true);
    player.playMusic("Finale", false);
    EXPECT_TRUE(player.musicPlaying());
    // The two calls are the open and play of "Start"; the missing tune adds none, not even a stop.
    EXPECT_EQ(output.calls.size(), 2u);
}

} // namespace
} // namespace zv
