#pragma once

#include <bitset>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A preset of a sound font as a MIDI channel chooses it.
struct PresetNumber {
    int bank = 0;
    int program = 0;
    auto operator<=>(const PresetNumber&) const = default;
};

// MIDI keys 0 to 127.
using KeySet = std::bitset<128>;
// Presets with the keys they may be played with.
using TunePresets = std::map<PresetNumber, KeySet>;

// The presets FluidSynth may choose while it plays the Standard MIDI File `tune` through TuneSynth, each
// with the keys the channels that may choose it play: on each channel every program change with every
// bank the channel selects (CC 0 as FluidSynth's "gs" style reads it: the tenth channel's drums always
// take bank 128, CC 32 is ignored), and the General MIDI default a channel gets with its first note when
// the tune chooses nothing (TuneSynth's passEvent). Order within the tune does not matter: the presets
// and keys may be more than are heard, never fewer. None where it cannot be told: not a MIDI file
// FluidSynth reads, or a tune with system-exclusive messages (they may reset the synthesizer or turn
// any channel into a drum channel).
std::optional<TunePresets> presetsOfTune(std::string_view tune);
// A set of keys from `lowest` to `highest`.
KeySet keyRange(int lowest, int highest);

// A SoundFont 2 file as it stands on disk, seen with fewer presets: the bytes before its preset data
// ("pdta") are the file's own, except the RIFF size, and its preset data holds only some presets, of
// their zones those whose key range holds a key they are played with, their instruments (again only
// the zones for those keys) and the samples these name, re-indexed. The sample headers keep their offsets, so
// every sample is read from the file's own sample data.
class SoundFontView {
public:
    // The view's bytes at `at`; false where they run past its end or the file cannot be read.
    bool read(std::uint64_t at, void* out, std::size_t count, std::FILE* file) const;
    std::uint64_t size() const { return size_; }
    const std::filesystem::path& file() const { return file_; }
    // The presets it holds, in the file's order.
    const std::vector<PresetNumber>& presets() const { return presets_; }

private:
    friend class SoundFontIndex;
    std::filesystem::path file_;
    std::uint64_t size_ = 0;
    std::uint64_t pdtaAt_ = 0; // where the preset data begins, in the file and in the view
    std::string head_;         // the file's first 12 bytes, the RIFF size patched
    std::string pdta_;         // the reduced preset data, from its LIST header on
    std::vector<PresetNumber> presets_;
};

// Our own reading of a SoundFont 2 file's structure (RIFF "sfbk": INFO, sdta, pdta with phdr, pbag,
// pmod, pgen, inst, ibag, imod, igen, shdr), checked record by record: every index must point into its
// chunk, every chunk fit in its parent, as FluidSynth reads them.
class SoundFontIndex {
public:
    // None for a file that is not a sound font or is damaged: it is then given to FluidSynth whole.
    static std::optional<SoundFontIndex> read(const std::filesystem::path& file);

    // A view with the presets `wanted` resolve to as FluidSynth's program change resolves them: the
    // preset itself, or where the font lacks it, (128, 0) for a drum bank and (0, program) or else
    // (0, 0) for the others (a tune that asks for a preset no font holds keeps silent in both). Of their
    // zones it keeps those a wanted key falls in: a note only ever sounds the zones whose key range
    // holds its key.
    SoundFontView view(const TunePresets& wanted) const;
    // How many presets the font holds.
    std::size_t presetCount() const;

    struct Records;

private:
    SoundFontIndex() = default;
    std::filesystem::path file_;
    std::string head_;
    std::uint64_t pdtaAt_ = 0;
    std::shared_ptr<const Records> records_;
};

} // namespace zv
