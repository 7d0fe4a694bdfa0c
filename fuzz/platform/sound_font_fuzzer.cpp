// Feeds arbitrary bytes, as a sound font file, to our reader of its structure. Beyond surviving, a font
// it accepts gives a view whose every byte reads back, ending where its size says, and which our reader
// accepts again as a font of its own with no more presets than the font.
#include "fuzz_require.h"
#include "platform/sound_font_view.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path writeFile(const std::string& name, const char* data, std::size_t size) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".sf2");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = writeFile("zv-fuzz-font", reinterpret_cast<const char*>(data), size);
    const auto index = zv::SoundFontIndex::read(file);
    if (!index)
        return 0;
    zv::TunePresets wanted;
    wanted[{0, 0}].set();
    wanted[{128, 0}].set(36);
    wanted[{8, 5}] = zv::keyRange(40, 70);
    const zv::SoundFontView view = index->view(wanted);
    std::FILE* in = std::fopen(file.c_str(), "rb");
    std::string bytes(view.size(), '\0');
    require(view.read(0, bytes.data(), bytes.size(), in));
    char past = 0;
    require(!view.read(view.size(), &past, 1, in));
    std::fclose(in);
    const auto again = zv::SoundFontIndex::read(writeFile("zv-fuzz-view", bytes.data(), bytes.size()));
    require(again && again->presetCount() <= index->presetCount());
    return 0;
}
