#pragma once

#include <QString>
#include <functional>

namespace zv {

class TunePlayer;

// The sound device as the sound module (zevirud_sound) gives it to the program: waves and tunes played
// one at a time, each replacing what plays. The module holds all of Qt Multimedia and the synthesizer, so
// that their libraries (and the audio system's) are loaded on the sound thread when sound is first
// needed, not at start. Every call is made on that thread.
class SoundEngine {
public:
    virtual ~SoundEngine() = default;
    virtual void playWave(const QString& file) = 0;
    // Plays a MIDI tune through the synthesizer from its start.
    virtual void playTune(const QString& file) = 0;
    virtual void stop() = 0;
    // Makes ready what the first sound needs (the audio device, the synthesizer and its sound font), so
    // that the sound starts at once when it comes. `synth` is the synthesizer, being made meanwhile on a
    // thread of its own (see BackgroundTunePlayer); the engine takes it over, or makes its own when it is
    // null.
    virtual void warmUp(TunePlayer* synth) = 0;
    // Told, on the sound thread, when the first audio buffer of a sound has been made for the device.
    virtual void setFirstBufferObserver(std::function<void()> observer) = 0;
};

// The name of the module's one entry: `SoundEngine* zvMakeSoundEngine()`.
inline constexpr char kMakeSoundEngine[] = "zvMakeSoundEngine";

} // namespace zv
