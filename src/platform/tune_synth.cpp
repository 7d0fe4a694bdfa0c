#include "platform/tune_synth.h"

#include "platform/sound_font_view.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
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

// The views FluidSynth may open, by the names they are loaded under. FluidSynth opens a font again
// whenever a preset's samples are loaded, so a view stays here as long as its font is loaded.
struct ViewFiles {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SoundFontView>> byName;
    unsigned long made = 0;

    static ViewFiles& all() {
        static ViewFiles files;
        return files;
    }
    std::string add(std::shared_ptr<const SoundFontView> view) {
        const std::lock_guard lock(mutex);
        // Our loader, tried first, looks a name up here before it opens a file of that name, so a
        // registered name always opens its view.
        std::string name = "\x01zevirud-font-view-" + std::to_string(++made);
        byName.emplace(name, std::move(view));
        return name;
    }
    void remove(const std::string& name) {
        const std::lock_guard lock(mutex);
        byName.erase(name);
    }
    std::shared_ptr<const SoundFontView> find(const char* name) {
        const std::lock_guard lock(mutex);
        const auto found = byName.find(name);
        return found == byName.end() ? nullptr : found->second;
    }
};

// A font file open for FluidSynth: a view, or a real file read as FluidSynth's own loader reads it.
struct OpenFont {
    std::shared_ptr<const SoundFontView> view;
    std::FILE* file = nullptr;
    fluid_long_long_t at = 0; // in the view
};

void* openFont(const char* name) {
    auto font = std::make_unique<OpenFont>();
    font->view = ViewFiles::all().find(name);
    font->file = font->view ? std::fopen(font->view->file().c_str(), "rb") : std::fopen(name, "rb");
    return font->file ? font.release() : nullptr;
}

// As FluidSynth's own: all of `count` or a failure (a read of nothing fails too).
int readFont(void* buffer, fluid_long_long_t count, void* handle) {
    auto& font = *static_cast<OpenFont*>(handle);
    if (count <= 0)
        return FLUID_FAILED;
    const auto n = static_cast<std::size_t>(count);
    if (!font.view)
        return std::fread(buffer, n, 1, font.file) == 1 ? FLUID_OK : FLUID_FAILED;
    if (font.at < 0 || !font.view->read(static_cast<std::uint64_t>(font.at), buffer, n, font.file))
        return FLUID_FAILED;
    font.at += count;
    return FLUID_OK;
}

int seekFont(void* handle, fluid_long_long_t offset, int origin) {
    auto& font = *static_cast<OpenFont*>(handle);
    if (!font.view)
        return std::fseek(font.file, static_cast<long>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    const fluid_long_long_t from = origin == SEEK_SET   ? 0
                                   : origin == SEEK_CUR ? font.at
                                   : origin == SEEK_END ? static_cast<fluid_long_long_t>(font.view->size())
                                                        : -1;
    if (from < 0 || from + offset < 0)
        return FLUID_FAILED;
    font.at = from + offset;
    return FLUID_OK;
}

fluid_long_long_t tellFont(void* handle) {
    auto& font = *static_cast<OpenFont*>(handle);
    return font.view ? font.at : static_cast<fluid_long_long_t>(std::ftell(font.file));
}

int closeFont(void* handle) {
    auto* font = static_cast<OpenFont*>(handle);
    std::fclose(font->file);
    delete font;
    return FLUID_OK;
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
    std::filesystem::path fontFile;
    std::optional<SoundFontIndex> index; // none: the whole font is loaded
    int fontId = FLUID_FAILED;
    std::string viewName;    // the view loaded, or none
    TunePresets viewPresets; // what it was made for
    int tailLeft = 0;
    // The channels whose instrument the tune has chosen (or been given) since it started.
    bool chosen[16] = {};

    ~Fluid() {
        dropPlayer();
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
        if (!viewName.empty())
            ViewFiles::all().remove(viewName);
    }
    void dropPlayer() {
        if (!player)
            return;
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
    }
    bool wholeFont() const { return !index && fontId != FLUID_FAILED; }

    void dropFont() {
        if (fontId == FLUID_FAILED)
            return;
        // The channels let go of the font's presets, so that it is freed at once.
        for (int channel = 0; channel < 16; ++channel)
            fluid_synth_unset_program(synth, channel);
        fluid_synth_sfunload(synth, fontId, 0);
        fontId = FLUID_FAILED;
        if (!viewName.empty())
            ViewFiles::all().remove(viewName);
        viewName.clear();
        viewPresets.clear();
    }
    bool loadWholeFont() {
        dropFont();
        index.reset();
        fontId = fluid_synth_sfload(synth, fontFile.c_str(), 0);
        for (int channel = 0; channel < 16; ++channel)
            fluid_synth_unset_program(synth, channel);
        return fontId != FLUID_FAILED;
    }
    // Makes sure the font loaded holds every preset `tune` may choose, for every key it plays. A view
    // grows to hold the presets and keys of every tune started so far, so that tunes taking turns share one
    // view; a tune that cannot be scanned is given the whole font, which then stays.
    bool fontFor(std::string_view tune) {
        if (!index)
            return fontId != FLUID_FAILED;
        const auto wanted = presetsOfTune(tune);
        if (!wanted)
            return loadWholeFont();
        if (fontId != FLUID_FAILED && std::all_of(wanted->begin(), wanted->end(), [&](const auto& preset) {
                const auto held = viewPresets.find(preset.first);
                return held != viewPresets.end() && (preset.second & ~held->second).none();
            }))
            return true;
        TunePresets presets = viewPresets;
        for (const auto& [number, keys] : *wanted)
            presets[number] |= keys;
        dropFont();
        const std::string name = ViewFiles::all().add(std::make_shared<SoundFontView>(index->view(presets)));
        fontId = fluid_synth_sfload(synth, name.c_str(), 0);
        if (fontId == FLUID_FAILED) {
            ViewFiles::all().remove(name);
            return loadWholeFont();
        }
        viewName = name;
        viewPresets = std::move(presets);
        return true;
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

TuneSynth::TuneSynth(const std::filesystem::path& soundFont, Font font) : fluid_(std::make_unique<Fluid>()) {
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
    // Our loader opens views by their names and real files as FluidSynth's own loader does; FluidSynth
    // tries it first.
    if (fluid_sfloader_t* loader = new_fluid_defsfloader(f.settings)) {
        fluid_sfloader_set_callbacks(loader, openFont, readFont, seekFont, tellFont, closeFont);
        fluid_synth_add_sfloader(f.synth, loader);
    }
    f.fontFile = soundFont;
    if (font == Font::TunesPresets)
        f.index = SoundFontIndex::read(soundFont);
    if (!f.index)
        f.loadWholeFont();
}

TuneSynth::~TuneSynth() = default;

bool TuneSynth::ready() const {
    return fluid_->synth && (fluid_->index || fluid_->fontId != FLUID_FAILED);
}

bool TuneSynth::wholeFontLoaded() const {
    return fluid_->wholeFont();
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
    if (!f.fontFor(std::string_view(bytes.data(), bytes.size())))
        return false;
    f.player = new_fluid_player(f.synth);
    if (!f.player)
        return false;
    std::fill(std::begin(f.chosen), std::end(f.chosen), false);
    // Every tune begins with the banks a new synthesizer has, whatever the tune before it selected.
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_bank_select(f.synth, channel, channel == 9 ? 128 : 0);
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
