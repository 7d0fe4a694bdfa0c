// zevirud-tool tune FILE.Mid --out FILE.wav [--seconds S]: renders a tune offline through the program's
// own synthesizer set-up (FluidSynth with the system's General MIDI sound font), the whole tune or its
// first S seconds, into a 16-bit stereo wave file; prints what was written as JSON.
#include "tool_command.h"

#include "platform/tune_synth.h"
#include "platform/wave_file.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace zv::tool {

namespace {

// A tune longer than this is cut: no school tune runs for ten minutes.
constexpr int kMaxSeconds = 600;

int tune(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = given;
    std::string outFile, secondsText;
    int seconds = kMaxSeconds;
    const bool hasOut = takeOption(args, "--out", outFile);
    if (takeOption(args, "--seconds", secondsText) &&
        (!parseInt(secondsText, seconds) || seconds < 1 || seconds > kMaxSeconds))
        seconds = 0;
    if (!hasOut || args.size() != 1 || seconds == 0) {
        err << "usage: zevirud-tool tune FILE.Mid --out FILE.wav [--seconds S]   (S from 1 to " << kMaxSeconds
            << ")\n";
        return 2;
    }
    TuneSynth synth;
    if (!synth.ready()) {
        err << "zevirud-tool tune: no General MIDI sound font (install fluid-soundfont-gm)\n";
        return 1;
    }
    if (!synth.start(utf8Path(args[0]))) {
        err << "zevirud-tool tune: " << args[0] << " is not a MIDI tune\n";
        return 1;
    }
    Pcm16 pcm{TuneSynth::kSampleRate, 2, {}};
    const int limit = seconds * TuneSynth::kSampleRate;
    constexpr int kBlock = 4096;
    std::vector<std::int16_t> block(2 * kBlock);
    for (int frames = 0; frames < limit;) {
        const int got = synth.render(block.data(), std::min(kBlock, limit - frames));
        if (got == 0)
            break;
        pcm.samples.insert(pcm.samples.end(), block.begin(), block.begin() + 2 * got);
        frames += got;
    }
    if (!writeWave(utf8Path(outFile), pcm)) {
        err << "zevirud-tool tune: cannot write " << outFile << "\n";
        return 1;
    }
    out << nlohmann::json{{"out", outFile},
                          {"sampleRate", TuneSynth::kSampleRate},
                          {"channels", 2},
                          {"frames", pcm.frames()},
                          {"seconds", static_cast<double>(pcm.frames()) / TuneSynth::kSampleRate},
                          {"rms", rootMeanSquare(pcm.samples)}}
               .dump()
        << "\n";
    return 0;
}

const CommandRegistration registration{
    {"tune", "tune FILE.Mid --out FILE.wav [--seconds S]   render a tune through the program's synthesizer",
     tune}};

} // namespace

} // namespace zv::tool
