/*
 * Turns a keyboard line of up to 18 positions into key rectangles, and a click back into a key
 * number. The layout first measures which columns and rows are in use, sizes and centres the frame
 * from that, then places the keys at their grid positions, so unused positions stay as holes. The
 * space and arrow keys are appended last, which gives them the two highest numbers.
 */
#include "formats/symbol_keyboard.h"

#include <algorithm>

namespace zv {

int SymbolKeyboard::keyAt(int x, int y) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].hit.contains(x, y))
            return static_cast<int>(i) + 1;
    return 0;
}

SymbolKeyboard layOutSymbolKeyboard(const ScreenScale& s, int areaWidth, int textWindowHeight,
                                    std::string_view line, bool extraKeys) {
    SymbolKeyboard kb;
    kb.extraKeys = extraKeys;
    // Positions count from 1, and those past the end of a short line have no key.
    auto used = [&](int i) {
        return i <= static_cast<int>(line.size()) && line[static_cast<std::size_t>(i - 1)] != kNoKey;
    };
    int widest = 0;
    int lastRow = 0;
    // Each row is searched from the right and stops at its last key. Keys at 1, 2 and 9 give
    // widest 3 and lastRow 2.
    for (int row = 0; row < 3; ++row) {
        for (int col = 6; col >= 1; --col) {
            if (used(row * 6 + col)) {
                widest = std::max(widest, col);
                lastRow = row + 1;
                break;
            }
        }
    }
    // With widest 3 and a scale of 1 this is 225 with the extra keys and 162 without.
    const int width = extraKeys ? s.uniform(45 * widest + 90) : s.uniform((widest + 0.6) * 45);
    const int left = areaWidth / 2 - width / 2;
    const int top = s.y(60) + textWindowHeight;
    // The extra keys need the height of three rows even when the symbols fill fewer, since the
    // arrow starts 90 units down.
    const int rows = extraKeys ? 3 : lastRow;
    kb.frame = {left, top, width, s.uniform(47 * rows + 15)};
    const int keysLeft = left + s.uniform(15);
    const int keysTop = top + s.uniform(11);
    const int size = s.uniform(40);
    for (int i = 1; i <= kKeyboardPositions; ++i) {
        if (!used(i))
            continue;
        const int col = (i - 1) % 6;
        const int row = (i - 1) / 6;
        // The steps of 40 are scaled, but the gaps of 5 are fixed pixels. Position 9 falls in
        // column 2, row 1, both counted from 0.
        const PixelRect face{keysLeft + s.uniform(col * 40) + 5 * col,
                             keysTop + s.uniform(row * 40) + 5 * row, size, size};
        kb.keys.push_back({static_cast<unsigned char>(line[static_cast<std::size_t>(i - 1)]), i, face, face});
    }
    // Must be taken before the extra keys are appended.
    kb.symbolKeys = static_cast<int>(kb.keys.size());
    if (extraKeys) {
        // At a scale of 1 with widest 3 this is 135 from the first key, where a fourth column
        // would start. The click areas reach 5 units below the drawn faces.
        const int x = keysLeft + width - s.uniform(90);
        const int hitWidth = keysLeft + width - s.uniform(30) - x;
        const int spaceTop = keysTop + s.uniform(10);
        const int arrowTop = keysTop + s.uniform(90);
        kb.keys.push_back({32,
                           0,
                           {x, spaceTop, s.uniform(60), s.uniform(30)},
                           {x, spaceTop, hitWidth, keysTop + s.uniform(45) - spaceTop}});
        kb.keys.push_back({8,
                           0,
                           {x, arrowTop, s.uniform(60), s.uniform(30)},
                           {x, arrowTop, hitWidth, keysTop + s.uniform(125) - arrowTop}});
    }
    return kb;
}

} // namespace zv
