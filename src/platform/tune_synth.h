#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace zv {

// The General MIDI sound font of the system (Debian's fluid-soundfont-gm), or an empty path without one.
std::filesystem::path systemSoundFont();

// A MIDI tune rendered to 16-bit stereo samples by FluidSynth with a General MIDI sound font. The tune's
// clock is the samples rendered, so the same set-up plays in real time (the sound module pulls buffers
// for the audio device) and renders offline as fast as it can (zevirud-tool tune). The sound font's
// samples are loaded on demand, as the tune's instruments ask for them, and FluidSynth is given a view
// of the font holding only the presets the tunes started so far may choose (SoundFontView), so that
// neither making the synthesizer nor starting a tune reads the structure of the whole General MIDI set.
// Not thread-safe: one thread makes, starts and renders.
class TuneSynth {
public:
    static constexpr int kSampleRate = 44100;

    enum class Font {
        TunesPresets, // a view with the presets of the tunes started so far
        Whole,        // the whole font, as FluidSynth reads it
    };

    explicit TuneSynth(const std::filesystem::path& soundFont = systemSoundFont(),
                       Font font = Font::TunesPresets);
    ~TuneSynth();
    TuneSynth(const TuneSynth&) = delete;
    TuneSynth& operator=(const TuneSynth&) = delete;

    // The synthesizer was made and the sound font read.
    bool ready() const;
    // FluidSynth holds the whole font: the font could not be read as a view, or a tune needed it.
    bool wholeFontLoaded() const;
    // Starts `midiFile` from its beginning; false when it is not a MIDI file or the synthesizer is not
    // ready (nothing plays then).
    bool start(const std::filesystem::path& midiFile);
    void stop();
    // Writes up to `frames` frames (left, right) into `out`; returns how many, fewer than asked only once
    // the tune and the release of its last notes have ended (0 with nothing started).
    int render(std::int16_t* out, int frames);
    bool playing() const;

    struct Fluid;

private:
    std::unique_ptr<Fluid> fluid_;
};

} // namespace zv
