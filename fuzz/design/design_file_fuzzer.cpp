// Feeds arbitrary bytes to the design file reader. Beyond surviving (no crash, hang or read past a
// buffer), whatever it reads must survive being saved and read again: the settings the program holds
// after reading a damaged file are the ones it will find in the file it writes.
#include "design/design_settings.h"
#include "fuzz_require.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Every line of a written file ends in CR LF, and no CR, LF or NUL stands anywhere else: a value can
// never split the file or end early.
bool wellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0')
            return false;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const zv::DesignSettings defaults;

    zv::DesignSettings first;
    zv::readDesign(bytes, first, true);
    const std::string written = zv::formatDesign(first);
    require(wellFormed(written));
    require(first.pointerSpeed >= 0 && first.pointerSpeed <= 3);

    zv::DesignSettings again;
    zv::readDesign(written, again, true);
    require(again == first);
    require(zv::formatDesign(again) == written);

    // Read after start-up, the same file changes everything but the screen background.
    zv::DesignSettings later;
    zv::readDesign(bytes, later, false);
    require(later.screenBackground == defaults.screenBackground);
    later.screenBackground = first.screenBackground;
    require(later == first);
    return 0;
}
