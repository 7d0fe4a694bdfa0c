// Feeds arbitrary bytes to the scan of a Standard MIDI File. Beyond surviving, every preset it names is
// one a channel can choose: a program of 0 to 127 in a bank of 0 to 127, or in the drum bank 128.
#include "fuzz_require.h"
#include "platform/sound_font_view.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto presets = zv::presetsOfTune(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!presets)
        return 0;
    for (const auto& [number, keys] : *presets) {
        require(number.program >= 0 && number.program <= 127);
        require(number.bank >= 0 && number.bank <= 128);
    }
    return 0;
}
