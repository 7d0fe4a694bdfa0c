/*
 * Reads and writes wave files through libsndfile, converts sounds to stereo at a wanted rate and
 * measures their loudness. The functions share no state and pass samples about as Pcm16. Rates and
 * channel counts are not checked in toStereo(), which divides by the source's rate; readWave()
 * returns only sounds where both are positive.
 */
#include "platform/wave_file.h"

#include <samplerate.h>
#include <sndfile.h>

#include <cmath>

namespace zv {

std::optional<Pcm16> readWave(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
    if (!in)
        return std::nullopt;
    Pcm16 pcm;
    // A header outside these bounds (2^26 frames or more, for one) leaves the samples empty, which
    // ends as nullopt below.
    if (info.channels > 0 && info.samplerate > 0 && info.frames > 0 && info.frames < (1 << 26)) {
        pcm.sampleRate = info.samplerate;
        pcm.channels = info.channels;
        pcm.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        const sf_count_t got = sf_readf_short(in, pcm.samples.data(), info.frames);
        // Fewer frames may arrive than the header promises; the unread tail is cut off.
        pcm.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels));
    }
    sf_close(in);
    if (pcm.samples.empty())
        return std::nullopt;
    return pcm;
}

Pcm16 toStereo(const Pcm16& pcm, int sampleRate) {
    Pcm16 out{sampleRate, 2, {}};
    const int frames = pcm.frames();
    if (frames == 0)
        return out;
    std::vector<float> in(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const std::int16_t* f = &pcm.samples[static_cast<std::size_t>(i) * pcm.channels];
        in[2 * i] = f[0] / 32768.0f;
        in[2 * i + 1] = (pcm.channels > 1 ? f[1] : f[0]) / 32768.0f;
    }
    const double ratio = static_cast<double>(sampleRate) / pcm.sampleRate;
    // The 16 spare frames leave room for rounding: 1000 frames from 22050 to 44100 Hz get space
    // for 2016.
    std::vector<float> res(static_cast<std::size_t>(frames * ratio + 16) * 2);
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = frames;
    data.data_out = res.data();
    data.output_frames = static_cast<long>(res.size() / 2);
    data.src_ratio = ratio;
    // At equal rates the converter is skipped, so the frame count it would report is set by hand.
    if (ratio == 1.0) {
        res = std::move(in);
        data.output_frames_gen = frames;
    } else if (src_simple(&data, SRC_SINC_FASTEST, 2) != 0) {
        return out;
    }
    out.samples.resize(static_cast<std::size_t>(data.output_frames_gen) * 2);
    // Resampling can overshoot full scale; this conversion clips instead of wrapping round.
    src_float_to_short_array(res.data(), out.samples.data(), static_cast<int>(out.samples.size()));
    return out;
}

bool writeWave(const std::filesystem::path& file, const Pcm16& pcm) {
    SF_INFO info{};
    info.samplerate = pcm.sampleRate;
    info.channels = pcm.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out)
        return false;
    const sf_count_t frames = pcm.frames();
    const bool ok = sf_writef_short(out, pcm.samples.data(), frames) == frames;
    // Closing comes first in the test so that the file is closed even after a short write.
    return sf_close(out) == 0 && ok;
}

double rootMeanSquare(const std::vector<std::int16_t>& samples) {
    if (samples.empty())
        return 0;
    double sum = 0;
    for (std::int16_t s : samples)
        sum += static_cast<double>(s) * s;
    // Samples 16384 and -16384 give 0.5.
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

} // namespace zv
