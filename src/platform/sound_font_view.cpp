#include "platform/sound_font_view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

namespace zv {

namespace {

unsigned byteAt(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}
unsigned le16(std::string_view s, std::size_t i) {
    return byteAt(s, i) | byteAt(s, i + 1) << 8;
}
std::uint32_t le32(std::string_view s, std::size_t i) {
    return le16(s, i) | static_cast<std::uint32_t>(le16(s, i + 2)) << 16;
}
std::uint32_t be32(std::string_view s, std::size_t i) {
    return static_cast<std::uint32_t>(byteAt(s, i)) << 24 | byteAt(s, i + 1) << 16 | byteAt(s, i + 2) << 8 |
           byteAt(s, i + 3);
}
void putLe16(std::string& s, std::size_t i, unsigned v) {
    s[i] = static_cast<char>(v & 0xff);
    s[i + 1] = static_cast<char>(v >> 8 & 0xff);
}
void putLe32(std::string& s, std::size_t i, std::uint32_t v) {
    putLe16(s, i, v & 0xffff);
    putLe16(s, i + 2, v >> 16);
}
void appendLe16(std::string& s, unsigned v) {
    s.append(2, '\0');
    putLe16(s, s.size() - 2, v);
}
void appendLe32(std::string& s, std::uint32_t v) {
    s.append(4, '\0');
    putLe32(s, s.size() - 4, v);
}

constexpr int kDrumBank = 128;
constexpr int kDrumChannel = 9;

// The tune's tracks as FluidSynth's file reader reads them: the header's track count, chunks other
// than "MTrk" skipped, a track read until its end-of-track event, the running status kept from one
// track to the next as FluidSynth keeps it. Whatever FluidSynth would refuse or read differently from
// the standard (a status byte it does not know, data bytes of 128 and more, an event crossing the end
// of its track) ends the scan without an answer.
class TuneScan {
public:
    explicit TuneScan(std::string_view tune) : t_(tune) {}

    std::optional<TunePresets> run() {
        if (t_.size() < 14 || t_.substr(0, 4) != "MThd" || byteAt(t_, 7) != 6 || byteAt(t_, 9) > 2 ||
            byteAt(t_, 10) != 0 || byteAt(t_, 12) >= 0x80) // SMPTE time, which FluidSynth does not play
            return std::nullopt;
        const unsigned tracks = byteAt(t_, 11);
        std::size_t at = 14;
        for (unsigned n = 0; n < tracks; ++n) {
            if (!nextTrack(at))
                return std::nullopt;
        }
        TunePresets presets;
        for (int c = 0; c < 16; ++c) {
            const Channel& ch = channels_[c];
            const bool drums = c == kDrumChannel;
            if (ch.keys.any())
                presets[{drums ? kDrumBank : 0, 0}] |= ch.keys;
            for (int program : ch.programs) {
                if (drums) {
                    presets[{kDrumBank, program}] |= ch.keys;
                    continue;
                }
                for (int bank : ch.banks)
                    presets[{bank, program}] |= ch.keys;
            }
        }
        return presets;
    }

private:
    struct Channel {
        std::set<int> banks{0};
        std::set<int> programs;
        KeySet keys; // every note-on's
    };

    bool nextTrack(std::size_t& at) {
        for (;;) {
            if (t_.size() - at < 8)
                return false;
            const std::string_view id = t_.substr(at, 4);
            if (std::any_of(id.begin(), id.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                return false;
            const std::uint32_t length = be32(t_, at + 4);
            at += 8;
            if (length > t_.size() - at)
                return false;
            if (id == "MTrk") {
                const bool read = readTrack(t_.substr(at, length));
                at += length;
                return read;
            }
            at += length;
        }
    }

    bool readTrack(std::string_view track) {
        std::size_t at = 0;
        const auto next = [&](unsigned& b) {
            if (at >= track.size())
                return false;
            b = byteAt(track, at++);
            return true;
        };
        const auto length = [&](std::uint32_t& v) {
            v = 0;
            for (int i = 0; i < 4; ++i) {
                unsigned b = 0;
                if (!next(b))
                    return false;
                v = v << 7 | (b & 0x7f);
                if (!(b & 0x80))
                    return true;
            }
            return false;
        };
        while (at < track.size()) {
            std::uint32_t delta = 0;
            unsigned status = 0;
            if (!length(delta) || !next(status))
                return false;
            if (!(status & 0x80)) {
                if (!(running_ & 0x80))
                    return false;
                --at; // the byte is the event's first data byte
                status = running_;
            }
            running_ = status;
            if (status == 0xf0 || status == 0xf7)
                return false; // system exclusive: the whole font is given
            if (status == 0xff) {
                unsigned type = 0;
                std::uint32_t size = 0;
                if (!next(type) || !length(size) || size > track.size() - at)
                    return false;
                at += size;
                if (type == 0x2f)
                    return true; // end of track: FluidSynth reads no further
                continue;
            }
            const unsigned kind = status & 0xf0;
            if (kind == 0xf0)
                return false;
            unsigned data1 = 0, data2 = 0;
            if (!next(data1) || data1 >= 0x80)
                return false;
            if (kind != 0xc0 && kind != 0xd0 && (!next(data2) || data2 >= 0x80))
                return false;
            Channel& ch = channels_[status & 0x0f];
            if (kind == 0x90)
                ch.keys.set(data1);
            else if (kind == 0xc0)
                ch.programs.insert(static_cast<int>(data1));
            else if (kind == 0xb0 && data1 == 0)
                ch.banks.insert(static_cast<int>(data2));
        }
        return true;
    }

    std::string_view t_;
    unsigned running_ = 0;
    std::array<Channel, 16> channels_;
};

// The sub-chunks of the preset data in the order the format fixes, with their record sizes.
constexpr std::array<std::pair<const char*, std::size_t>, 9> kPdtaChunks{{{"phdr", 38},
                                                                          {"pbag", 4},
                                                                          {"pmod", 10},
                                                                          {"pgen", 4},
                                                                          {"inst", 22},
                                                                          {"ibag", 4},
                                                                          {"imod", 10},
                                                                          {"igen", 4},
                                                                          {"shdr", 46}}};
enum Chunk { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr };
constexpr unsigned kInstrumentGen = 41;
constexpr unsigned kKeyRangeGen = 43;
constexpr unsigned kSampleIdGen = 53;

} // namespace

std::optional<TunePresets> presetsOfTune(std::string_view tune) {
    return TuneScan(tune).run();
}

KeySet keyRange(int lowest, int highest) {
    KeySet keys;
    for (int k = std::max(lowest, 0); k <= std::min(highest, 127); ++k)
        keys.set(static_cast<std::size_t>(k));
    return keys;
}

struct SoundFontIndex::Records {
    std::array<std::string, 9> chunk; // each without its header
    std::size_t count(Chunk c) const { return chunk[c].size() / kPdtaChunks[c].second; }
    std::string_view record(Chunk c, std::size_t i) const {
        return std::string_view(chunk[c]).substr(i * kPdtaChunks[c].second, kPdtaChunks[c].second);
    }
    // Where a header's (phdr, inst) or bag's (pbag, ibag) list in the next chunk begins.
    unsigned firstOf(Chunk c, std::size_t i, int field = 0) const {
        const std::size_t at = c == Phdr ? 24 : c == Inst ? 20 : static_cast<std::size_t>(2 * field);
        return le16(record(c, i), at);
    }
    // The keys of zone `z` of a bag chunk: its key range, which counts only as the zone's first
    // generator, or every key.
    KeySet zoneKeys(Chunk bags, Chunk gens, std::size_t z) const {
        const unsigned first = firstOf(bags, z), end = firstOf(bags, z + 1);
        if (first < end && le16(record(gens, first), 0) == kKeyRangeGen) {
            const std::string_view gen = record(gens, first);
            return keyRange(static_cast<int>(byteAt(gen, 2)), static_cast<int>(byteAt(gen, 3)));
        }
        return KeySet().set();
    }
    // The first generator of `oper` among gens [from, to) of a generator chunk, or -1.
    long firstGen(Chunk gens, unsigned from, unsigned to, unsigned oper) const {
        for (unsigned g = from; g < to; ++g) {
            if (le16(record(gens, g), 0) == oper)
                return static_cast<long>(g);
        }
        return -1;
    }
};

namespace {

using Records = SoundFontIndex::Records;

// A header chunk's indices into its bag chunk, and the bags' into their generators and modulators,
// rise from 0 and end at the terminal records; FluidSynth reads the records one after the other by
// these counts, so a file where they do not add up is read by FluidSynth alone.
bool listsAddUp(const Records& r, Chunk headers, Chunk bags, Chunk mods, Chunk gens) {
    const std::size_t n = r.count(headers);
    if (n < 1 || r.firstOf(headers, 0) != 0 || r.count(bags) < 1)
        return false;
    for (std::size_t i = 1; i < n; ++i) {
        if (r.firstOf(headers, i) < r.firstOf(headers, i - 1))
            return false;
    }
    if (r.firstOf(headers, n - 1) + 1 != r.count(bags))
        return false;
    for (int field : {0, 1}) {
        const Chunk items = field == 0 ? gens : mods;
        if (r.firstOf(bags, 0, field) != 0)
            return false;
        for (std::size_t i = 1; i < r.count(bags); ++i) {
            if (r.firstOf(bags, i, field) < r.firstOf(bags, i - 1, field))
                return false;
        }
        const std::size_t last = r.firstOf(bags, r.count(bags) - 1, field);
        if (r.count(items) != last && r.count(items) != last + 1)
            return false;
    }
    return true;
}

// Every zone's instrument (or sample) names one that exists: FluidSynth refuses the file otherwise.
bool referencesHold(const Records& r, Chunk bags, Chunk gens, unsigned oper, std::size_t targets) {
    for (std::size_t z = 0; z + 1 < r.count(bags); ++z) {
        const long g = r.firstGen(gens, r.firstOf(bags, z), r.firstOf(bags, z + 1), oper);
        if (g >= 0 && le16(r.record(gens, static_cast<std::size_t>(g)), 2) >= targets)
            return false;
    }
    return true;
}

struct FileReader {
    std::ifstream in;
    std::uint64_t size = 0;
    bool read(std::uint64_t at, std::size_t n, std::string& out) {
        if (at > size || n > size - at)
            return false;
        out.resize(n);
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(n)));
    }
};

} // namespace

std::optional<SoundFontIndex> SoundFontIndex::read(const std::filesystem::path& file) {
    std::error_code ec;
    FileReader f;
    f.size = std::filesystem::file_size(file, ec);
    if (ec)
        return std::nullopt;
    f.in.open(file, std::ios::binary);
    std::string head, chunk;
    if (!f.in || !f.read(0, 12, head) || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "sfbk" ||
        le32(head, 4) != f.size - 8)
        return std::nullopt;
    // INFO, sdta and pdta follow one another, as FluidSynth reads them.
    std::uint64_t at = 12;
    for (const char* list : {"INFO", "sdta"}) {
        if (!f.read(at, 12, chunk) || chunk.substr(0, 4) != "LIST" || chunk.substr(8, 4) != list)
            return std::nullopt;
        at += 8 + static_cast<std::uint64_t>(le32(chunk, 4));
    }
    if (!f.read(at, 12, chunk) || chunk.substr(0, 4) != "LIST" || chunk.substr(8, 4) != "pdta" ||
        le32(chunk, 4) < 4)
        return std::nullopt;
    const std::uint64_t pdtaAt = at;
    std::string pdta;
    if (!f.read(at + 12, le32(chunk, 4) - 4, pdta))
        return std::nullopt;
    auto records = std::make_shared<Records>();
    std::size_t p = 0;
    for (std::size_t c = 0; c < kPdtaChunks.size(); ++c) {
        if (pdta.size() - p < 8 || pdta.compare(p, 4, kPdtaChunks[c].first) != 0)
            return std::nullopt;
        const std::uint32_t size = le32(pdta, p + 4);
        p += 8;
        if (size > pdta.size() - p || size % kPdtaChunks[c].second != 0)
            return std::nullopt;
        records->chunk[c] = pdta.substr(p, size);
        p += size;
    }
    const Records& r = *records;
    if (r.count(Phdr) < 1 || r.count(Inst) < 1 || r.count(Shdr) < 1 ||
        !listsAddUp(r, Phdr, Pbag, Pmod, Pgen) || !listsAddUp(r, Inst, Ibag, Imod, Igen) ||
        !referencesHold(r, Pbag, Pgen, kInstrumentGen, r.count(Inst) - 1) ||
        !referencesHold(r, Ibag, Igen, kSampleIdGen, r.count(Shdr) - 1))
        return std::nullopt;
    SoundFontIndex index;
    index.file_ = file;
    index.head_ = head;
    index.pdtaAt_ = pdtaAt;
    index.records_ = std::move(records);
    return index;
}

std::size_t SoundFontIndex::presetCount() const {
    return records_->count(Phdr) - 1;
}

SoundFontView SoundFontIndex::view(const TunePresets& wanted) const {
    const Records& r = *records_;
    const std::size_t presets = r.count(Phdr) - 1;
    const auto numberOf = [&](std::size_t i) {
        return PresetNumber{static_cast<int>(le16(r.record(Phdr, i), 22)),
                            static_cast<int>(le16(r.record(Phdr, i), 20))};
    };
    std::set<PresetNumber> held;
    for (std::size_t i = 0; i < presets; ++i)
        held.insert(numberOf(i));
    // FluidSynth's program change: the preset, else (128, 0) for the drum bank, else (0, program), else
    // (0, 0).
    TunePresets chosen;
    for (const auto& [n, keys] : wanted) {
        for (const PresetNumber& candidate : n.bank == kDrumBank
                                                 ? std::vector<PresetNumber>{n, {kDrumBank, 0}}
                                                 : std::vector<PresetNumber>{n, {0, n.program}, {0, 0}}) {
            if (held.count(candidate)) {
                chosen[candidate] |= keys;
                break;
            }
        }
    }
    // Every preset with a chosen number (FluidSynth takes the first of equal numbers), in the file's order;
    // their instruments and samples in theirs. A zone naming an instrument or sample is kept when a key
    // it is played with falls in its range; the others (a global zone) are kept as they are.
    std::vector<std::size_t> keptPresets;
    std::vector<bool> keepPresetZone(r.count(Pbag)), keepInstrumentZone(r.count(Ibag));
    std::map<unsigned, KeySet> instrumentKeys;
    std::map<unsigned, unsigned> instruments, samples; // old index -> new
    for (std::size_t i = 0; i < presets; ++i) {
        const auto found = chosen.find(numberOf(i));
        if (found == chosen.end())
            continue;
        keptPresets.push_back(i);
        for (unsigned z = r.firstOf(Phdr, i); z < r.firstOf(Phdr, i + 1); ++z) {
            const long g = r.firstGen(Pgen, r.firstOf(Pbag, z), r.firstOf(Pbag, z + 1), kInstrumentGen);
            const KeySet keys = found->second & r.zoneKeys(Pbag, Pgen, z);
            keepPresetZone[z] = g < 0 || keys.any();
            if (g >= 0 && keys.any())
                instrumentKeys[le16(r.record(Pgen, static_cast<std::size_t>(g)), 2)] |= keys;
        }
    }
    for (const auto& [old, keys] : instrumentKeys) {
        instruments.emplace(old, 0);
        for (unsigned z = r.firstOf(Inst, old); z < r.firstOf(Inst, old + 1); ++z) {
            const long g = r.firstGen(Igen, r.firstOf(Ibag, z), r.firstOf(Ibag, z + 1), kSampleIdGen);
            const bool played = (keys & r.zoneKeys(Ibag, Igen, z)).any();
            keepInstrumentZone[z] = g < 0 || played;
            if (g >= 0 && played)
                samples.emplace(le16(r.record(Igen, static_cast<std::size_t>(g)), 2), 0);
        }
    }
    unsigned next = 0;
    for (auto& [old, renumbered] : instruments)
        renumbered = next++;
    next = 0;
    for (auto& [old, renumbered] : samples)
        renumbered = next++;

    std::array<std::string, 9> out;
    // Copies the zones of header `i` (with their generators and modulators), the references of `oper`
    // renumbered by `to`, and writes the header with its new first bag.
    const auto copyZones = [&](Chunk headers, Chunk bags, Chunk mods, Chunk gens, std::size_t i,
                               unsigned oper, const std::map<unsigned, unsigned>& to,
                               const std::vector<bool>& keep) {
        std::string header(r.record(headers, i));
        putLe16(header, headers == Phdr ? 24 : 20, static_cast<unsigned>(out[bags].size() / 4));
        out[headers] += header;
        for (unsigned z = r.firstOf(headers, i); z < r.firstOf(headers, i + 1); ++z) {
            if (!keep[z])
                continue;
            appendLe16(out[bags], static_cast<unsigned>(out[gens].size() / 4));
            appendLe16(out[bags], static_cast<unsigned>(out[mods].size() / 10));
            for (unsigned m = r.firstOf(bags, z, 1); m < r.firstOf(bags, z + 1, 1); ++m)
                out[mods] += r.record(mods, m);
            for (unsigned g = r.firstOf(bags, z); g < r.firstOf(bags, z + 1); ++g) {
                std::string gen(r.record(gens, g));
                if (le16(gen, 0) == oper) {
                    const auto found = to.find(le16(gen, 2));
                    // Only a zone's first reference is read; one after it names nothing kept.
                    putLe16(gen, 2, found == to.end() ? 0 : found->second);
                }
                out[gens] += gen;
            }
        }
    };
    // The terminal records: a header naming the end of the bags, a bag the end of the generators and
    // modulators, and a zeroed modulator and generator.
    const auto endList = [&](Chunk headers, Chunk bags, Chunk mods, Chunk gens, const char* name) {
        std::string header(kPdtaChunks[headers].second, '\0');
        std::memcpy(header.data(), name, std::strlen(name));
        putLe16(header, headers == Phdr ? 24 : 20, static_cast<unsigned>(out[bags].size() / 4));
        out[headers] += header;
        appendLe16(out[bags], static_cast<unsigned>(out[gens].size() / 4));
        appendLe16(out[bags], static_cast<unsigned>(out[mods].size() / 10));
        out[mods].append(10, '\0');
        out[gens].append(4, '\0');
    };
    SoundFontView view;
    for (std::size_t i : keptPresets) {
        copyZones(Phdr, Pbag, Pmod, Pgen, i, kInstrumentGen, instruments, keepPresetZone);
        view.presets_.push_back(numberOf(i));
    }
    endList(Phdr, Pbag, Pmod, Pgen, "EOP");
    for (const auto& [old, renumbered] : instruments)
        copyZones(Inst, Ibag, Imod, Igen, old, kSampleIdGen, samples, keepInstrumentZone);
    endList(Inst, Ibag, Imod, Igen, "EOI");
    for (const auto& [old, renumbered] : samples) {
        std::string header(r.record(Shdr, old));
        const auto link = samples.find(le16(header, 42));
        putLe16(header, 42, link == samples.end() ? 0 : link->second);
        out[Shdr] += header;
    }
    std::string end(46, '\0');
    std::memcpy(end.data(), "EOS", 3);
    out[Shdr] += end;

    std::string pdta = "LIST....pdta";
    for (std::size_t c = 0; c < out.size(); ++c) {
        pdta += kPdtaChunks[c].first;
        appendLe32(pdta, static_cast<std::uint32_t>(out[c].size()));
        pdta += out[c];
    }
    putLe32(pdta, 4, static_cast<std::uint32_t>(pdta.size() - 8));
    view.file_ = file_;
    view.pdtaAt_ = pdtaAt_;
    view.size_ = pdtaAt_ + pdta.size();
    view.head_ = head_;
    putLe32(view.head_, 4, static_cast<std::uint32_t>(view.size_ - 8));
    view.pdta_ = std::move(pdta);
    return view;
}

bool SoundFontView::read(std::uint64_t at, void* out, std::size_t count, std::FILE* file) const {
    if (at > size_ || count > size_ - at)
        return false;
    auto* to = static_cast<char*>(out);
    while (count > 0) {
        std::size_t n = 0;
        if (at < head_.size()) {
            n = std::min<std::uint64_t>(count, head_.size() - at);
            std::memcpy(to, head_.data() + at, n);
        } else if (at < pdtaAt_) {
            n = std::min<std::uint64_t>(count, pdtaAt_ - at);
            if (!file || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 ||
                std::fread(to, 1, n, file) != n)
                return false;
        } else {
            n = count;
            std::memcpy(to, pdta_.data() + (at - pdtaAt_), n);
        }
        to += n;
        at += n;
        count -= n;
    }
    return true;
}

} // namespace zv
