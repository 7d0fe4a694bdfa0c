#pragma once

#include "screen/screen_layout.h"

#include <string_view>
#include <vector>

namespace zv {

inline constexpr int kKeyboardPositions = 18; // three rows of six
inline constexpr char kNoKey = '_';

// One key of the restoration keyboard, in answer-area pixels.
struct SymbolKey {
    unsigned char symbol = 0; // the code the key enters: its character, 32 for space, 8 for the arrow
    int position = 0;         // 1..18 in the keyboard line; 0 for the two extra keys
    PixelRect face;
    PixelRect hit; // where a click reaches the key
};

// The on-screen symbol keyboard below the restoration text: keys 1..K of the keyboard line, then the
// space key K + 1 and the arrow key K + 2 when some gap expects a space or the arrow.
struct SymbolKeyboard {
    std::vector<SymbolKey> keys; // key j is keys[j - 1]; the extra keys only when they exist
    int symbolKeys = 0;          // K
    bool extraKeys = false;
    PixelRect frame; // drawn under the keys when a design theme is active

    // The first key whose rectangle holds the point, or 0.
    int keyAt(int x, int y) const;
    const SymbolKey& key(int j) const { return keys[static_cast<std::size_t>(j - 1)]; }
    int keyCount() const { return static_cast<int>(keys.size()); }
};

// Lays the keyboard out for the keyboard line (positions 1..18, "_" without a key) under a text window
// `textWindowHeight` high, centred in an answer area `areaWidth` wide.
SymbolKeyboard layOutSymbolKeyboard(const ScreenScale& scale, int areaWidth, int textWindowHeight,
                                    std::string_view line, bool extraKeys);

} // namespace zv
