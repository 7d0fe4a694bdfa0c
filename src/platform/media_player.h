#pragma once

#include "platform/sound_player.h"

#include <filesystem>
#include <string>

namespace zv {

// What actually sounds: one output, each call replacing what it plays.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void playWave(const std::filesystem::path& file) = 0;
    // Makes `file` the output's current tune without playing it.
    virtual void openTune(const std::filesystem::path& file) = 0;
    // Plays the current tune from its start.
    virtual void playTune() = 0;
    virtual void stop() = 0;
};

// The rules of the program's one media player over an output: the files of the Sound folder, found
// case-insensitively, the sound switch and the music flag.
class MediaPlayer : public SoundPlayer {
public:
    MediaPlayer(std::filesystem::path programFolder, SoundOutput& output);

    void playSound(const std::string& name) override;
    void playMusic(const std::string& name, bool start) override;
    void setSoundOn(bool on) override { soundOn_ = on; }
    bool musicPlaying() const override { return musicPlaying_; }
    bool soundOn() const { return soundOn_; }

    // Sound/<name><extension> when that file exists; an empty path otherwise, and for a name that would
    // leave the Sound folder.
    std::filesystem::path soundFile(const std::string& name, const std::string& extension) const;
    // The Sound folder, or an empty path when the program folder has none.
    std::filesystem::path soundFolder() const;

private:
    std::filesystem::path programFolder_;
    SoundOutput& output_;
    bool soundOn_ = false;
    bool musicPlaying_ = false;
};

} // namespace zv
