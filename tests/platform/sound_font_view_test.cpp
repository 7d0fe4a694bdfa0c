/*
 * Tests the way from a tune to the part of a sound font it needs: the scan of the tune for presets
 * and keys, the view cut from the font for them, and the sound FluidSynth makes of that view.
 * Tunes and a small font are built byte by byte, so that one field can be damaged or one key
 * chosen at a time. The scan and the font reader must give no answer when in doubt, and the
 * synthesizer then loads the whole font. The last tests play the same tunes through a whole font
 * and through a view and ask for equal samples. Those that need an installed General MIDI font are
 * skipped without one.
 */
#include "platform/sound_font_view.h"
#include "platform/tune_synth.h"
#include "support/temp_folder.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace zv {
namespace {

using Presets = std::set<PresetNumber>;

} // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace, so the function stands in zv itself and the unnamed namespace is closed around it. A
// failed comparison then shows a drum kit as 128:0.
void PrintTo(const PresetNumber& n, std::ostream* os) {
    *os << n.bank << ":" << n.program;
}

namespace {

// Drops the keys, so that a case can state just the presets it expects; the keys have a test of
// their own below.
Presets numbers(const TunePresets& presets) {
    Presets out;
    for (const auto& [n, keys] : presets)
        out.insert(n);
    return out;
}
// Each preset with every key.
TunePresets everyKey(const Presets& presets) {
    TunePresets out;
    for (const PresetNumber& n : presets)
        out[n].set();
    return out;
}

// MIDI files store numbers with the high byte first, RIFF files with the low byte first, hence the
// two families of helpers. 480 is 00 00 01 e0 from be32 and e0 01 00 00 from le32.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
}
std::string le16(unsigned v) {
    return {char(v & 0xff), char(v >> 8 & 0xff)};
}
std::string le32(std::uint32_t v) {
    return le16(v & 0xffff) + le16(v >> 16);
}

// The header of a Standard MIDI File of `tracks` tracks, 480 ticks a beat.
std::string mthd(int tracks) {
    // Format 1, the track count, then the division 0x01e0 = 480. Only the low byte of the count is
    // filled in, so it holds for up to 255 tracks.
    return "MThd"s + be32(6) + "\0\1\0"s + char(tracks) + "\1\xe0"s;
}

// A Standard MIDI File of the given tracks (raw event bytes, each track ended for it).
std::string smf(const std::vector<std::string>& tracks) {
    std::string out = mthd(static_cast<int>(tracks.size()));
    for (const std::string& events : tracks) {
        // The end-of-track event belongs to the track's length: a track of 8 event bytes is
        // written with length 12. Cases that need a wrong length or a missing end build their
        // chunks by hand from mthd instead.
        const std::string body = events + "\0\xff\x2f\0"s;
        out += "MTrk" + be32(static_cast<std::uint32_t>(body.size())) + body;
    }
    return out;
}

// ---- The scan of a tune -------------------------------------------------------------------------

TEST(PresetsOfTune, EachChannelsBanksProgramsAndDefaults) {
    struct Case {
        const char* what;
        std::string tune;
        Presets presets;
    };
    // The expected sets are what a channel may choose, not what it does choose at a given moment.
    // In the bank select case the channel has banks 0 and 8 and programs 4 and 6, so all four
    // pairs are expected, though 8:4 is never selected by a program change. Program 0 is expected
    // only where the channel plays a note, since a channel without notes needs no default.
    const std::vector<Case> cases{
        {"no program change: the defaults, drums on the tenth channel",
         smf({"\0\x90\x3c\x40\0\x99\x24\x40"s}),
         {{0, 0}, {128, 0}}},
        {"running status carries program changes and notes",
         smf({"\0\xc1\x05\0\x07\0\x91\x3c\x40\0\x3e\x40"s}),
         {{0, 5}, {0, 7}, {0, 0}}},
        {"a bank select counts for the channel's programs, before and after",
         smf({"\0\xc2\x04\0\xb2\x00\x08\0\xc2\x06"s}),
         {{0, 4}, {8, 4}, {0, 6}, {8, 6}}},
        {"bank LSB (CC 32) is ignored", smf({"\0\xb3\x20\x05\0\xc3\x02"s}), {{0, 2}}},
        {"the tenth channel always takes bank 128",
         smf({"\0\xb9\x00\x05\0\xc9\x19\0\x99\x24\x40"s}),
         {{128, 25}, {128, 0}}},
        {"banks of one channel do not reach another", smf({"\0\xb0\x00\x08\0\xc1\x04"s}), {{0, 4}}},
        {"every track, and chunks that are no track skipped",
         mthd(2) + "MTrk" + be32(7) + "\0\xc0\x01\0\xff\x2f\0"s + "XFIH" + be32(3) + "abc" + "MTrk" +
             be32(7) + "\0\xc5\x09\0\xff\x2f\0"s,
         {{0, 1}, {0, 9}}},
        {"nothing after a track's end is read", mthd(1) + "MTrk" + be32(7) + "\0\xff\x2f\0\0\xc0\x05"s, {}},
        {"meta events pass, their data skipped",
         smf({"\0\xff\x03\x04\xc0\x05\x06\x07\0\xc4\x08"s}),
         {{0, 8}}},
    };
    for (const Case& c : cases) {
        const auto presets = presetsOfTune(c.tune);
        // An empty set and no answer are different results: a tune that chooses and plays nothing
        // still has an answer, as the case with events after the track's end shows.
        ASSERT_TRUE(presets) << c.what;
        EXPECT_EQ(numbers(*presets), c.presets) << c.what;
    }
}

TEST(PresetsOfTune, APresetTakesTheKeysOfEveryChannelThatMayChooseIt) {
    // Channels 0 and 1 both choose program 5, so 0:5 gets the union of their keys, 60, 62 and 48.
    // Velocity 0 means a release, yet key 62 is counted all the same. Program 7 is chosen on a
    // channel without notes and stays in the answer with no keys.
    const auto presets =
        presetsOfTune(smf({"\0\xc0\x05\0\x90\x3c\x40\0\x3e\x00"s,     // 60, and 62 at velocity 0
                           "\0\xc1\x05\0\x91\x30\x40\0\x99\x24\x40"s, // 48 on another channel
                           "\0\xc2\x07"s}));                          // chosen, not played
    ASSERT_TRUE(presets);
    KeySet five, drums;
    five.set(60).set(62).set(48);
    drums.set(36);
    // A channel's notes may come before its program change: the default piano takes them too.
    EXPECT_EQ(*presets, (TunePresets{{{0, 0}, five}, {{0, 5}, five}, {{0, 7}, {}}, {{128, 0}, drums}}));
    // Both ends belong to the range, and keys above 127 are cut off: 120 to 300 leaves 120 to 127,
    // which is 8 keys.
    EXPECT_EQ(keyRange(3, 5), KeySet().set(3).set(4).set(5));
    EXPECT_EQ(keyRange(120, 300).count(), 8u);
}

TEST(PresetsOfTune, NoAnswerWhereFluidSynthMightChooseOtherwise) {
    // Each tune must give no answer at all, not a partial one: a preset left out would be missing
    // from the view when the tune plays, while no answer only costs the loading of the whole font.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"system exclusive (a GS reset)", smf({"\0\xf0\x0a\x41\x10\x42\x12\x40\x00\x7f\x00\x41\xf7"s})},
        {"not a MIDI file", "RIFF not a tune at all"},
        {"a header shorter than it must be", "MThd\0\0\0\6\0"s},
        {"a track running past the file", mthd(1) + "MTrk" + be32(40) + "\0\xc0\x05"s},
        {"an event cut by its track's end", mthd(1) + "MTrk" + be32(2) + "\0\xc0"s},
        {"fewer tracks than the header says", mthd(2) + "MTrk" + be32(4) + "\0\xff\x2f\0"s},
        {"running status before any status", smf({"\0\x05"s})},
        {"a data byte of 128 or more", smf({"\0\xc0\x80"s})},
        {"SMPTE time", "MThd"s + be32(6) + "\0\0\0\1\xe7\x28"s + "MTrk" + be32(4) + "\0\xff\x2f\0"s},
    };
    for (const auto& [what, tune] : cases)
        EXPECT_FALSE(presetsOfTune(tune)) << what;
}

// ---- A small sound font of our own --------------------------------------------------------------

struct Zone {
    std::vector<std::pair<unsigned, unsigned>> gens; // operator, amount
};
// Serves for presets and for instruments; bank and program are written to the file for presets
// only.
struct Header {
    std::string name;
    int bank = 0, program = 0;
    std::vector<Zone> zones;
};

// The size leaves out the 8 bytes of id and size. No padding byte is added, though RIFF wants one
// after a body of odd length, so bodies must be even; this is why the font's name below ends in
// three zeros, making 12 bytes.
std::string chunk(const std::string& id, const std::string& body) {
    return id + le32(static_cast<std::uint32_t>(body.size())) + body;
}
// Names are fixed fields of 20 bytes filled with zeros; a longer name would be cut. Keep them
// under 20 characters, since the tests read a name up to its first zero.
std::string name20(const std::string& name) {
    std::string out = name;
    out.resize(20, '\0');
    return out;
}

// A SoundFont 2 file: presets over instruments over samples, each sample a short tone with the 46
// zero samples the format asks after it.
struct FontFile {
    // Generators refer to these lists by position: 41 in a preset's zone names an instrument, 53
    // in an instrument's zone a sample. Nothing here checks the numbers, which lets a test write a
    // font with a reference out of range.
    std::vector<Header> presets, instruments;
    int samples = 2;

    std::string bytes() const {
        std::string smpl;
        std::string shdr;
        for (int s = 0; s < samples; ++s) {
            // Sample headers count in 16-bit samples, not bytes, hence the division by 2.
            const auto start = static_cast<std::uint32_t>(smpl.size() / 2);
            // The step of the sine grows with the sample's number, 0.05 then 0.08, so the two
            // samples differ in pitch and playing the wrong one changes the output.
            for (int i = 0; i < 2000; ++i)
                smpl += le16(
                    static_cast<unsigned>(static_cast<std::int16_t>(8000 * std::sin(i * (0.05 + s * 0.03)))) &
                    0xffff);
            // 46 zero samples of 2 bytes each. Sample 0 thus takes 2046 places, and sample 1
            // starts at 2046.
            smpl.append(92, '\0');
            // One record of 46 bytes: name, start, end, loop start, loop end, rate, root key 60,
            // no pitch correction, no linked sample, and type 1 for mono. The loop points count
            // from the start of the whole sample data, like the start itself.
            shdr += name20("tone" + std::to_string(s)) + le32(start) + le32(start + 2000) +
                    le32(start + 100) + le32(start + 1900) + le32(22050) + char(60) + char(0) + le16(0) +
                    le16(1);
        }
        shdr += name20("EOS") + std::string(26, '\0');
        // Writes the three linked tables that presets and instruments share in form. A preset
        // record has 38 bytes, an instrument record 22, as only presets carry program, bank and 12
        // further bytes.
        const auto lists = [](const std::vector<Header>& headers, bool preset, std::string& hdr,
                              std::string& bag, std::string& gen) {
            // Running counts of the records written so far. A header stores the number of its
            // first bag and a bag that of its first generator, so both must be written before the
            // counts move on. For the small font the presets get bags 0, 1 and 2, and their bags
            // start at generators 0, 1 and 3.
            unsigned bags = 0, gens = 0;
            for (const Header& h : headers) {
                hdr += name20(h.name);
                if (preset)
                    hdr += le16(h.program) + le16(h.bank);
                hdr += le16(bags);
                if (preset)
                    hdr += std::string(12, '\0');
                for (const Zone& z : h.zones) {
                    bag += le16(gens) + le16(0);
                    ++bags;
                    for (const auto& [oper, amount] : z.gens) {
                        gen += le16(oper) + le16(amount);
                        ++gens;
                    }
                }
            }
            // Closing records: a list ends where the next record's begins, so the last real preset
            // or instrument needs one after it. In the small font the closing preset points to bag
            // 3 and the closing bag to generator 4.
            hdr += name20(preset ? "EOP" : "EOI");
            if (preset)
                hdr += std::string(4, '\0');
            hdr += le16(bags);
            if (preset)
                hdr += std::string(12, '\0');
            bag += le16(gens) + le16(0);
            gen += std::string(4, '\0');
        };
        std::string phdr, pbag, pgen, inst, ibag, igen;
        lists(presets, true, phdr, pbag, pgen);
        lists(instruments, false, inst, ibag, igen);
        // A single all-zero record of 10 bytes, the closing one: the font has no modulators, but
        // both modulator chunks must be there.
        const std::string mod(10, '\0');
        // The format fixes the order of these nine chunks. The sample headers come last, and the
        // tests that walk them to the end of the file count on it.
        const std::string pdta = "pdta" + chunk("phdr", phdr) + chunk("pbag", pbag) + chunk("pmod", mod) +
                                 chunk("pgen", pgen) + chunk("inst", inst) + chunk("ibag", ibag) +
                                 chunk("imod", mod) + chunk("igen", igen) + chunk("shdr", shdr);
        const std::string info =
            "INFO" + chunk("ifil", le16(2) + le16(1)) + chunk("INAM", "Test font\0\0\0"s);
        const std::string body =
            "sfbk" + chunk("LIST", info) + chunk("LIST", "sdta" + chunk("smpl", smpl)) + chunk("LIST", pdta);
        return chunk("RIFF", body);
    }
};

// Piano (0, 0) and organ (0, 19) on instrument 0 and 1, drums (128, 0) on instrument 1; instrument 0
// plays sample 0 over its lower keys and sample 1 over its upper ones, instrument 1 sample 1.
FontFile smallFont() {
    FontFile font;
    // Generator 43 is the key range, lowest key in the low byte and highest in the high byte: 59
    // << 8 gives keys 0 to 59. The format wants it first in its zone and the sample, 53, last.
    const Zone lower{{{43, 0 | 59 << 8}, {53, 0}}}, upper{{{43, 60 | 127 << 8}, {53, 1}}};
    // Pipe's zone has no key range and so answers to all keys.
    font.instruments = {{"Keys", 0, 0, {lower, upper}}, {"Pipe", 0, 0, {Zone{{{53, 1}}}}}};
    // Organ's zone has an attenuation, generator 48, before its instrument. The instrument is
    // therefore its second generator, which the damaged-font test changes by position.
    font.presets = {{"Piano", 0, 0, {Zone{{{41, 0}}}}},
                    {"Organ", 0, 19, {Zone{{{48, 10}, {41, 1}}}}},
                    {"Drums", 128, 0, {Zone{{{41, 1}}}}}};
    return font;
}

std::string viewBytes(const SoundFontView& view) {
    std::FILE* file = std::fopen(view.file().c_str(), "rb");
    std::string out(view.size(), '\0');
    // The view reads through a handle on the font file it was made from, so that file must still
    // be there. A read that fails gives an empty string, not a half-filled one.
    const bool read = view.read(0, out.data(), out.size(), file);
    std::fclose(file);
    return read ? out : std::string();
}

TEST(SoundFontView, HoldsWhatTheWantedPresetsResolveTo) {
    testing::TempFolder root{"font"};
    const fs::path file = root.write("small.sf2", smallFont().bytes());
    const auto index = SoundFontIndex::read(file);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->presetCount(), 3u);
    struct Case {
        Presets wanted;
        // A vector, unlike the wanted set, so that the order and any preset held twice are checked
        // too.
        std::vector<PresetNumber> held;
    };
    const std::vector<Case> cases{
        {{{0, 19}}, {{0, 19}}},
        {{{8, 19}}, {{0, 19}}},                   // a missing bank: bank 0's program
        {{{8, 42}}, {{0, 0}}},                    // a missing program: bank 0's first
        {{{128, 5}}, {{128, 0}}},                 // a missing drum kit: the standard one
        {{{0, 0}, {128, 0}}, {{0, 0}, {128, 0}}}, // in the file's order
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index->view(everyKey(c.wanted)).presets(), c.held);
}

// Zones whose keys are not played go, and with them the samples only they name.
TEST(SoundFontView, KeepsTheZonesOfThePlayedKeys) {
    testing::TempFolder root{"font"};
    const auto index = SoundFontIndex::read(root.write("small.sf2", smallFont().bytes()));
    ASSERT_TRUE(index);
    const auto samplesOf = [&](const KeySet& keys) {
        const std::string bytes = viewBytes(index->view({{{0, 0}, keys}}));
        const std::size_t shdr = bytes.find("shdr");
        std::vector<std::string> names;
        // Skips the chunk's id and size, then steps by the 46 bytes of a record up to the end of
        // the file. The closing record EOS is listed as well.
        for (std::size_t at = shdr + 8; at + 46 <= bytes.size(); at += 46)
            names.push_back(bytes.substr(at, bytes.find('\0', at) - at));
        return names;
    };
    using Names = std::vector<std::string>;
    // The split lies between 59 and 60: key 40 needs only the lower zone, key 70 only the upper,
    // and 59 to 60 both. With no keys just the closing record is left.
    EXPECT_EQ(samplesOf(keyRange(40, 40)), (Names{"tone0", "EOS"}));
    EXPECT_EQ(samplesOf(keyRange(70, 70)), (Names{"tone1", "EOS"}));
    EXPECT_EQ(samplesOf(keyRange(59, 60)), (Names{"tone0", "tone1", "EOS"}));
    EXPECT_EQ(samplesOf({}), (Names{"EOS"}));
}

TEST(SoundFontView, ReadsAsAFontWithTheFilesSamples) {
    testing::TempFolder root{"font"};
    const std::string original = smallFont().bytes();
    const fs::path file = root.write("small.sf2", original);
    const SoundFontView view = SoundFontIndex::read(file)->view(everyKey({{0, 19}}));
    const std::string bytes = viewBytes(view);
    ASSERT_EQ(bytes.size(), view.size());
    // Up to the preset data the file's own bytes, but for the RIFF size, which is the view's.
    const std::size_t pdta = original.find("LIST", original.find("sdta"));
    // The sample data is kept whole, tone0 included, although the organ plays only tone1. That is
    // why the sample offsets can stay as they were.
    EXPECT_EQ(bytes.substr(8, pdta - 8), original.substr(8, pdta - 8));
    EXPECT_EQ(bytes.substr(4, 4), le32(static_cast<std::uint32_t>(view.size() - 8)));
    // The view reads back as a font of its own: one preset, its one instrument, the sample it names with
    // its offsets kept, renumbered from 0.
    const fs::path copy = root.write("view.sf2", bytes);
    const auto again = SoundFontIndex::read(copy);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->view(everyKey({{0, 19}})).presets(), (std::vector<PresetNumber>{{0, 19}}));
    const std::size_t shdr = bytes.find("shdr");
    ASSERT_NE(shdr, std::string::npos);
    // Two records: the sample and the closing one.
    EXPECT_EQ(bytes.substr(shdr + 4, 4), le32(2 * 46));
    EXPECT_EQ(bytes.substr(shdr + 8, 5), "tone1");
    EXPECT_EQ(bytes.substr(shdr + 8 + 20, 4), le32(2046)); // sample 1 starts after sample 0 and its zeros
    // In the file the organ's instrument names sample 1; with tone0's header gone the same sample
    // is number 0, and the generator must say so.
    EXPECT_EQ(bytes.substr(bytes.find("igen") + 8, 4), le16(53) + le16(0));
    // Asks for 4 bytes where 2 are left. The null file is passed because a range past the end must
    // be refused whatever the file.
    EXPECT_FALSE(view.read(view.size() - 2, std::string(4, '\0').data(), 4, nullptr));
}

// Damaged fonts: our reader says no (and the font goes to FluidSynth whole), never reads past a chunk.
TEST(SoundFontIndex, RefusesADamagedFont) {
    const std::string good = smallFont().bytes();
    const auto at = [&](const char* id) { return good.find(id); };
    // Overwrites bytes without changing the length, so the offsets found in the good font stay
    // right. From a chunk's id, 4 on is its size and 8 on its body.
    const auto patched = [&](std::size_t where, const std::string& bytes) {
        std::string s = good;
        s.replace(where, bytes.size(), bytes);
        return s;
    };
    FontFile badInstrument = smallFont();
    badInstrument.presets[1].zones[0].gens[1].second = 7;
    FontFile badSample = smallFont();
    badSample.instruments[1].zones[0].gens[0].second = 9;
    // Each case breaks one rule and leaves the others alone. The sample header size 4600 is 100
    // whole records, so only its running past the end is wrong. A preset's bag number lies 24
    // bytes into its 38-byte record: setting the second to 3 puts it above the third, which is 2.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"truncated in its preset data", good.substr(0, good.size() - 30)},
        {"truncated in its samples", good.substr(0, at("sdta") + 100)},
        {"a RIFF size that is not the file's", patched(4, le32(static_cast<std::uint32_t>(good.size())))},
        {"a chunk size no multiple of its records", patched(at("pbag") + 4, le32(5))},
        {"a chunk running past the preset data", patched(at("shdr") + 4, le32(4600))},
        {"the preset data's chunks out of order", patched(at("pmod"), "pgem")},
        {"an instrument out of range", badInstrument.bytes()},
        {"a sample out of range", badSample.bytes()},
        {"bag indices that fall", patched(at("phdr") + 8 + 38 + 24, le16(3))},
        {"a first preset not at bag 0", patched(at("phdr") + 8 + 24, le16(1))},
        {"no sound font", "RIFF\4\0\0\0WAVE"s},
    };
    testing::TempFolder root{"font"};
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(SoundFontIndex::read(root.write("bad.sf2", bytes))) << what;
    EXPECT_FALSE(SoundFontIndex::read(root / "missing.sf2"));
}

// ---- Through FluidSynth -------------------------------------------------------------------------

std::vector<std::int16_t> renderAll(TuneSynth& synth, int limitFrames) {
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> block(2 * 1000);
    // The limit keeps a tune that does not end from hanging the test. It is checked between
    // blocks, so a limit of 2500 can give 3000 frames; the comparisons hold because both sides use
    // the same blocks.
    for (int frames = 0; frames < limitFrames;) {
        const int got = synth.render(block.data(), 1000);
        if (got == 0)
            break;
        out.insert(out.end(), block.begin(), block.begin() + 2 * got);
        frames += got;
    }
    return out;
}

double rms(const std::vector<std::int16_t>& pcm) {
    double sum = 0;
    for (std::int16_t s : pcm)
        sum += double(s) * s;
    // In sample units, out of 32767. An empty rendering counts as 0, so it fails the loudness
    // checks instead of dividing by zero.
    return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size()));
}

// A note, `ticks` later its release, in channel `c`.
std::string note(int c, int key, const std::string& ticks = "\x83\x60"s) {
    // The default delay is a MIDI variable-length number: 83 60 is 3 * 128 + 96 = 480 ticks, one
    // beat. Likewise 87 40 is 960 and 81 70 is 240. The first event has delay 0, so notes joined
    // together follow each other without a gap.
    return "\0"s + char(0x90 | c) + char(key) + "\x64"s + ticks + char(0x80 | c) + char(key) + "\0"s;
}

// Several channels, a program change mid-tune, a bank that exists (8) and one that does not (5),
// drums with a kit changed mid-tune, pitch bend.
std::string bandTune() {
    // The three tracks sound at once. Channel 3 chooses no program, so the default has to be in
    // the view, and the bend on channel 0 goes back to its centre, 0x40, before the last note.
    return smf({"\0\xc0\x00"s + note(0, 60) + "\0\xe0\x00\x50"s + note(0, 64) + "\0\xc0\x28"s + note(0, 67) +
                    "\0\xe0\x00\x40"s + note(0, 72),
                "\0\xb1\x00\x08\0\xc1\x04"s + note(1, 48, "\x87\x40"s) + "\0\xb2\x00\x05\0\xc2\x13"s +
                    note(2, 55, "\x87\x40"s) + note(3, 62),
                note(9, 36, "\x81\x70"s) + note(9, 38, "\x81\x70"s) + "\0\xc9\x19"s +
                    note(9, 36, "\x81\x70"s) + note(9, 42, "\x81\x70"s)});
}
// Another tune, other presets: what the synthesizer's view must grow for.
std::string hornTune() {
    return smf({"\0\xc0\x38"s + note(0, 60) + "\0\xc9\x20"s + note(9, 40) + note(4, 50)});
}

TEST(TuneSynthView, PlaysSampleForSampleAsTheWholeFont) {
    const fs::path font = systemSoundFont();
    if (font.empty())
        GTEST_SKIP() << "no General MIDI font";
    testing::TempFolder root{"tune"};
    const fs::path bandFile = root.write("band.Mid", bandTune()),
                   hornFile = root.write("horn.Mid", hornTune());
    TuneSynth whole(font, TuneSynth::Font::Whole), view(font);
    ASSERT_TRUE(whole.ready() && view.ready());
    EXPECT_TRUE(whole.wholeFontLoaded());
    // The band comes back after the horn, when the view has already changed once. Both
    // synthesizers get the same tunes in the same order, so that whatever one tune leaves behind
    // is alike in both.
    for (const fs::path& tune : {bandFile, hornFile, bandFile}) {
        ASSERT_TRUE(whole.start(tune) && view.start(tune));
        const auto expected = renderAll(whole, 12 * TuneSynth::kSampleRate);
        // Two silent renderings would be equal too, so the comparison means something only if the
        // tune is heard.
        EXPECT_GT(rms(expected), 100) << tune;
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the long sample lists on a
        // mismatch.
        EXPECT_TRUE(expected == renderAll(view, 12 * TuneSynth::kSampleRate)) << tune;
    }
    // Shows that the equal sound came from a view and not from a fall back to the whole font.
    EXPECT_FALSE(view.wholeFontLoaded());
    // The view holds a handful of the General MIDI set's presets.
    const auto index = SoundFontIndex::read(font);
    ASSERT_TRUE(index);
    const auto band = presetsOfTune(bandTune());
    ASSERT_TRUE(band);
    EXPECT_GT(index->presetCount(), 100u);
    // What the tune asks of the missing bank 5 falls back to bank 0, so it adds no preset of its
    // own.
    EXPECT_LE(index->view(*band).presets().size(), 8u);
}

TEST(TuneSynthView, ATuneThatCannotBeScannedGetsTheWholeFont) {
    const fs::path font = systemSoundFont();
    if (font.empty())
        GTEST_SKIP() << "no General MIDI font";
    testing::TempFolder root{"tune"};
    const fs::path gs = root.write(
        "gs.Mid", smf({"\0\xf0\x0a\x41\x10\x42\x12\x40\x00\x7f\x00\x41\xf7"s + "\0\xc0\x38"s + note(0, 60)}));
    TuneSynth whole(font, TuneSynth::Font::Whole), view(font);
    ASSERT_TRUE(whole.start(gs) && view.start(gs));
    EXPECT_TRUE(view.wholeFontLoaded());
    const auto expected = renderAll(whole, 4 * TuneSynth::kSampleRate);
    EXPECT_GT(rms(expected), 100);
    EXPECT_TRUE(expected == renderAll(view, 4 * TuneSynth::kSampleRate));
}

TEST(TuneSynthView, ADamagedFontGoesToFluidSynthWhole) {
    testing::TempFolder root{"tune"};
    // Preset headers whose bags are counted from 1: FluidSynth reads the bags one after the other and
    // plays the font; our reader refuses it, and the font is loaded whole.
    std::string bytes = smallFont().bytes();
    const std::size_t phdr = bytes.find("phdr") + 8;
    // Three presets and the closing record: bags 0, 1, 2, 3 become 1, 2, 3, 4. Each preset still
    // spans one bag, but the first no longer starts at bag 0.
    for (std::size_t i = 0; i < 4; ++i)
        bytes.replace(phdr + 38 * i + 24, 2, le16(static_cast<unsigned>(i + 1)));
    const fs::path file = root.write("shifted.sf2", bytes);
    ASSERT_FALSE(SoundFontIndex::read(file));
    TuneSynth synth(file);
    ASSERT_TRUE(synth.ready());
    // Asked before a tune is started: a font our reader refuses is loaded whole from the outset,
    // whereas an unreadable tune is noticed only at its start.
    EXPECT_TRUE(synth.wholeFontLoaded());
    ASSERT_TRUE(synth.start(root.write("a.Mid", smf({note(0, 50)}))));
    EXPECT_GT(rms(renderAll(synth, TuneSynth::kSampleRate)), 10);
}

TEST(TuneSynthView, TheSmallFontPlaysAlikeWholeAndAsAView) {
    testing::TempFolder root{"tune"};
    const fs::path font = root.write("small.sf2", smallFont().bytes());
    // Plays the organ, the piano on both sides of its key split and the drums, so all the small
    // font's presets and zones are used. The font is our own, so this comparison also runs where
    // no General MIDI font is installed.
    const fs::path tune =
        root.write("t.Mid", smf({"\0\xc1\x13"s + note(1, 50) + note(0, 40) + note(0, 70) + note(9, 36)}));
    TuneSynth whole(font, TuneSynth::Font::Whole), view(font);
    ASSERT_TRUE(whole.start(tune) && view.start(tune));
    EXPECT_FALSE(view.wholeFontLoaded());
    const auto expected = renderAll(whole, 6 * TuneSynth::kSampleRate);
    EXPECT_GT(rms(expected), 10);
    EXPECT_TRUE(expected == renderAll(view, 6 * TuneSynth::kSampleRate));
}

} // namespace
} // namespace zv
