#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zv {

// A sound as 16-bit samples, the channels of each frame one after the other.
struct Pcm16 {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

// A wave file (any encoding libsndfile reads) as 16-bit samples; nullopt when it cannot be read.
std::optional<Pcm16> readWave(const std::filesystem::path& file);
// `pcm` as two channels at `sampleRate` (resampled by libsamplerate; a single channel goes to both, a
// third and further channels are left out).
Pcm16 toStereo(const Pcm16& pcm, int sampleRate);
// Writes `pcm` as a 16-bit PCM wave file; false when the file cannot be written.
bool writeWave(const std::filesystem::path& file, const Pcm16& pcm);

// The root mean square of the samples, on the scale of full scale = 1.
double rootMeanSquare(const std::vector<std::int16_t>& samples);

} // namespace zv
