// The real program with its own media player on a machine without an audio device: the start music,
// the test's sounds and the end of the program go by without a fault (the sanitizer run watches the
// sound thread). Without a sound server the player starts nothing at all; with one (a null sink) the
// sound thread plays.

#include "platform/qt_sound_player.h"
#include "platform/sound_server.h"
#include "pupil_driver.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::DemoProgram;
using testing::Pupil;
namespace fs = std::filesystem;

TEST(ProgramSound, TheStartMusicAndATestsSoundsPlayWithoutAnAudioDevice) {
    DemoProgram demo("zv_program_sound", WorkMode::Training, false);
    fs::copy(fs::path(ZV_DEMO) / "Sound", demo.folder.path() / "Sound", fs::copy_options::recursive);
    DesignSettings design;
    design.fullScreen = false;
    design.sound = true;
    design.testSet = utf8ToCp1251("Математика");
    demo.folder.design(design);

    Pupil pupil(demo.folder.path(), true);
    auto* player = dynamic_cast<QtSoundPlayer*>(&pupil.program->sound());
    ASSERT_NE(player, nullptr);
    // The music was asked for at start-up and begins once the first frame is on the screen.
    EXPECT_TRUE(player->musicPlaying());
    const bool server = soundServerMayAnswer(soundServerPlacesOfThisRun());
    if (server) {
        ASSERT_TRUE(pupil.waitUntil([&] { return player->started(); }));
    }
    player->waitIdle();

    // Opening the test stops the music; OK plays "Home" with the first task.
    ASSERT_TRUE(pupil.openTest(QString::fromUtf8("Геометрія")));
    EXPECT_FALSE(player->musicPlaying());
    ASSERT_TRUE(pupil.start());
    player->playSound("Next");
    player->waitIdle();
    EXPECT_EQ(player->started(), server);
}

} // namespace
} // namespace zv
