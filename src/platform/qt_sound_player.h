#pragma once

#include "platform/media_player.h"

#include <filesystem>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace zv {

class SoundEngine;

// The program's media player: the files of the Sound folder, waves and MIDI tunes, played by the sound
// module (Qt Multimedia and FluidSynth) on a thread of its own, one at a time. A machine without an audio
// device, like a missing file, is silent.
//
// Neither the start of the program nor a handler of the window waits for the audio system: the thread
// is made, and the module loaded there, only when sound is first needed, and a player made `held` (the
// program's, until its first frame is on the screen) keeps what it is asked for until `release`. Once
// released with sound on, the player makes the audio device and the synthesizer ready in the background,
// so that the first sound starts at once.
//
// Where no sound server can answer (see soundServerMayAnswer) nothing is started at all: no thread, no
// module, no audio library; the player keeps its rules and stays silent.
class QtSoundPlayer : public SoundPlayer {
public:
    // `soundServer` tells whether a sound server may answer; by default this run's places are looked at.
    explicit QtSoundPlayer(std::filesystem::path programFolder, bool held = false,
                           std::function<bool()> soundServer = {});
    ~QtSoundPlayer() override;

    void playSound(const std::string& name) override { rules_.playSound(name); }
    void playMusic(const std::string& name, bool start) override { rules_.playMusic(name, start); }
    void setSoundOn(bool on) override;
    bool musicPlaying() const override { return rules_.musicPlaying(); }

    // The held player begins to sound: the last request made meanwhile is carried out.
    void release();

    // The wave `playSound(name)` would play, or an empty path when that sound is silent.
    std::filesystem::path soundFile(const std::string& name) const { return rules_.soundFile(name, ".wav"); }
    // Whether the sound thread has been started.
    bool started() const;
    // Waits until the sound thread has done all it was asked so far (tests and benchmarks).
    void waitIdle();
    // Told on the sound thread when the first audio buffer of each sound has been made (benchmarks).
    void setFirstBufferObserver(std::function<void()> observer);

private:
    class Output;
    std::unique_ptr<Output> output_;
    MediaPlayer rules_;
};

} // namespace zv
