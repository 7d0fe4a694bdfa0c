#pragma once

#include <cstdint>
#include <filesystem>

namespace zv {

// The synthesizer as its module (zevirud_synth) gives it to the sound module: a MIDI tune rendered to
// 16-bit stereo samples at TuneSynth::kSampleRate (see TuneSynth). FluidSynth and the many libraries it
// brings live in that module alone, which the sound module loads only when it has an audio device to
// play a tune on; a machine without one never loads them.
class TunePlayer {
public:
    virtual ~TunePlayer() = default;
    // The synthesizer was made and the sound font loaded.
    virtual bool ready() const = 0;
    // Starts `midiFile` from its beginning; false when nothing plays.
    virtual bool start(const std::filesystem::path& midiFile) = 0;
    virtual void stop() = 0;
    // Up to `frames` frames into `out`; 0 once the tune has ended.
    virtual int render(std::int16_t* out, int frames) = 0;
};

// The name of the module's one entry: `TunePlayer* zvMakeTunePlayer()`.
inline constexpr char kMakeTunePlayer[] = "zvMakeTunePlayer";

} // namespace zv
