// Every text a teacher types goes through the layout engine: whatever the bytes, it must end, stay inside
// its buffers and give a size within its limits. The first bytes choose the box, the maximum size, the
// flags and the gap texts; the rest is the text.
#include "text/text_layout.h"
#include "text/text_markup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    zv::TextLayoutRequest r;
    r.width = data[0] * 4 - 20; // some boxes narrower than any cell, some empty or negative
    r.height = data[1] * 3 - 10;
    r.maxSize = data[2] == 255 ? 100000 : data[2]; // 255: far beyond the largest size honoured
    r.bold = data[3] & 1;
    r.draw = data[3] & 2;
    r.offset = data[3] & 4 ? -4 : 0;
    const std::size_t gaps = data[4] % 13;
    for (std::size_t k = 0; k < gaps; ++k)
        r.gapTexts.push_back(std::string(static_cast<std::size_t>(data[4] * (k + 1) % 300), 'x'));
    const std::string text(reinterpret_cast<const char*>(data + 5), size - 5);
    r.text = text;

    const zv::TextLayout l = zv::layoutText(r);
    if (l.fontSize < zv::minTextFontSize || l.fontSize > zv::maxTextFontSize ||
        l.cellSize != zv::cellSizeOf(l.fontSize) || l.gaps.count > zv::GapPositions::maxGaps ||
        l.gapsInUse > zv::maxGaps || (!r.draw && !l.ops.empty()))
        std::abort();
    for (const auto& op : l.ops)
        if (const auto* g = std::get_if<zv::GlyphOp>(&op); g && g->size < 1)
            std::abort();
    return 0;
}
