/*
 * Wraps a TuneSynth as a TunePlayer, forwarding each call unchanged.
 */
#include "platform/tune_player_module.h"

#include "platform/tune_synth.h"

#include <QtGlobal>

namespace zv {

namespace {

class SynthTunePlayer : public TunePlayer {
public:
    bool ready() const override { return synth_.ready(); }
    bool start(const std::filesystem::path& midiFile) override { return synth_.start(midiFile); }
    void stop() override { synth_.stop(); }
    int render(std::int16_t* out, int frames) override { return synth_.render(out, frames); }

private:
    // Built with the system's sound font; without one, ready() stays false.
    TuneSynth synth_;
};

} // namespace

} // namespace zv

// Unmangled, to match kMakeTunePlayer; the caller owns the returned player.
extern "C" Q_DECL_EXPORT zv::TunePlayer* zvMakeTunePlayer() {
    return new zv::SynthTunePlayer;
}
