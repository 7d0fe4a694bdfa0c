#include "platform/tune_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace zv {

namespace {

// After the tune's last event the notes still sound out their release for this long.
constexpr int kTailFrames = TuneSynth::kSampleRate / 2;

// The program shows no messages of its libraries.
void silenceFluidSynth() {
    static const bool done = [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)done;
}

} // namespace

std::filesystem::path systemSoundFont() {
    std::error_code ec;
    for (const char* file : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/soundfonts/default.sf2"}) {
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return {};
}

struct TuneSynth::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    bool fontLoaded = false;
    int tailLeft = 0;
    // The channels whose instrument the tune has chosen (or been given) since it started.
    bool chosen[16] = {};

    ~Fluid() {
        dropPlayer();
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
    void dropPlayer() {
        if (!player)
            return;
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
    }
};

namespace {

// Every event of the tune passes here on its way to the synthesizer. A channel gets its instrument when the
// tune chooses one or, failing that, with its first note (the General MIDI default: piano, drums on
// channel 10), so that the font's samples are read only for the instruments the tune plays.
int passEvent(void* data, fluid_midi_event_t* event) {
    auto& f = *static_cast<TuneSynth::Fluid*>(data);
    const int type = fluid_midi_event_get_type(event);
    const int channel = fluid_midi_event_get_channel(event);
    if (channel >= 0 && channel < 16) {
        if (type == 0xC0) {
            f.chosen[channel] = true;
        } else if (type == 0x90 && !f.chosen[channel]) {
            f.chosen[channel] = true;
            fluid_synth_bank_select(f.synth, channel, channel == 9 ? 128 : 0);
            fluid_synth_program_change(f.synth, channel, 0);
        }
    }
    return fluid_synth_handle_midi_event(f.synth, event);
}

// Silences every channel without choosing instruments again (a reset of the synthesizer would load the
// default ones on all sixteen).
void quiet(fluid_synth_t* synth) {
    fluid_synth_all_sounds_off(synth, -1);
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_cc(synth, channel, 121, 0); // reset all controllers
}

} // namespace

TuneSynth::TuneSynth(const std::filesystem::path& soundFont) : fluid_(std::make_unique<Fluid>()) {
    silenceFluidSynth();
    Fluid& f = *fluid_;
    f.settings = new_fluid_settings();
    if (!f.settings)
        return;
    fluid_settings_setnum(f.settings, "synth.sample-rate", kSampleRate);
    // Samples are read from the font when an instrument is first chosen, not all at load.
    fluid_settings_setint(f.settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(f.settings, "synth.cpu-cores", 1);
    fluid_settings_setint(f.settings, "synth.lock-memory", 0);
    // FluidSynth's own gain (0.2) leaves a lone tune far quieter than the program's waves.
    fluid_settings_setnum(f.settings, "synth.gain", 0.6);
    // The tune advances with the samples rendered, not with the wall clock.
    fluid_settings_setstr(f.settings, "player.timing-source", "sample");
    // The channels are set up by passEvent and quiet, not by a reset that would load default instruments.
    fluid_settings_setint(f.settings, "player.reset-synth", 0);
    f.synth = new_fluid_synth(f.settings);
    if (!f.synth || soundFont.empty())
        return;
    f.fontLoaded = fluid_synth_sfload(f.synth, soundFont.c_str(), 0) != FLUID_FAILED;
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_unset_program(f.synth, channel);
}

TuneSynth::~TuneSynth() = default;

bool TuneSynth::ready() const {
    return fluid_->synth && fluid_->fontLoaded;
}

bool TuneSynth::start(const std::filesystem::path& midiFile) {
    stop();
    if (!ready())
        return false;
    // The file is read here (any name the file system holds) and handed over from memory.
    std::ifstream in(midiFile, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 14 || std::string(bytes.data(), 4) != "MThd")
        return false;
    Fluid& f = *fluid_;
    f.player = new_fluid_player(f.synth);
    if (!f.player)
        return false;
    std::fill(std::begin(f.chosen), std::end(f.chosen), false);
    fluid_player_set_playback_callback(f.player, passEvent, &f);
    if (fluid_player_add_mem(f.player, bytes.data(), bytes.size()) != FLUID_OK ||
        fluid_player_play(f.player) != FLUID_OK) {
        f.dropPlayer();
        return false;
    }
    f.tailLeft = kTailFrames;
    return true;
}

void TuneSynth::stop() {
    Fluid& f = *fluid_;
    f.dropPlayer();
    f.tailLeft = 0;
    if (f.synth)
        quiet(f.synth);
}

bool TuneSynth::playing() const {
    return fluid_->player && fluid_->tailLeft > 0;
}

int TuneSynth::render(std::int16_t* out, int frames) {
    Fluid& f = *fluid_;
    if (!playing() || frames <= 0)
        return 0;
    if (fluid_player_get_status(f.player) == FLUID_PLAYER_DONE) {
        frames = std::min(frames, f.tailLeft);
        f.tailLeft -= frames;
    }
    if (fluid_synth_write_s16(f.synth, frames, out, 0, 2, out, 1, 2) != FLUID_OK)
        return 0;
    return frames;
}

} // namespace zv
