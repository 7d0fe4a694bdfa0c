#include "platform/qt_sound_player.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

struct SoundFolder : ::testing::Test {
    testing::TempFolder root{"sound"};
    void SetUp() override {
        fs::create_directories(root / "SOUND");
        std::ofstream(root / "SOUND" / "next.WAV") << "RIFF";
        std::ofstream(root / "SOUND" / "Start.Mid") << "MThd";
    }
};

TEST_F(SoundFolder, FindsTheWaveOfANameWhateverItsLetterCase) {
    QtSoundPlayer player(root);
    EXPECT_EQ(player.soundFile("Next"), root / "SOUND" / "next.WAV");
}

TEST_F(SoundFolder, NamesWithoutAWaveAreSilent) {
    QtSoundPlayer player(root);
    // A tune is not played, a missing file and a name that would leave the folder neither.
    EXPECT_TRUE(player.soundFile("Start").empty());
    EXPECT_TRUE(player.soundFile("Dia").empty());
    EXPECT_TRUE(player.soundFile("../SOUND/next").empty());
    EXPECT_TRUE(player.soundFile("").empty());
    // Playing a silent sound does nothing and stopping without a sound is harmless.
    player.play("Dia");
    player.stop();
}

// Nothing of the audio system is started for a run without sound files: the sound thread, and with it the
// sound module, comes with the first sound that has a file, and goes with the player.
TEST_F(SoundFolder, TheSoundThreadStartsWithTheFirstSoundThatHasAFile) {
    QtSoundPlayer player(root);
    player.play("Dia");
    player.stop();
    EXPECT_FALSE(player.started());
    player.play("next");
    EXPECT_TRUE(player.started());
    player.play("next");
    player.stop();
}

} // namespace
} // namespace zv
