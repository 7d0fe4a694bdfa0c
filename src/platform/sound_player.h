#pragma once

#include <string>

namespace zv {

// The program's one media player. Sounds are asked for by the name of their event ("Next", "1" to "12",
// ...) and the tune by its name ("Start"); the player looks the file up in the Sound folder of the program
// folder ("<name>.wav", "<name>.Mid"). Whatever is played replaces what is playing: a wave stops the tune
// and the tune a wave. Playing never blocks and is silent without the file or without an audio device.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays Sound/<name>.wav when sound is on.
    virtual void playSound(const std::string& name) = 0;
    // Opens Sound/<name>.Mid (even with sound off); then plays it when `start` is set and sound is on,
    // otherwise stops the player.
    virtual void playMusic(const std::string& name, bool start) = 0;
    // The design's sound switch ("Звук").
    virtual void setSoundOn(bool on) = 0;
    // Set when a tune was started, cleared when the player was stopped or given a wave.
    virtual bool musicPlaying() const = 0;

    // A wave sound, under its older name.
    void play(const std::string& name) { playSound(name); }
};

} // namespace zv
