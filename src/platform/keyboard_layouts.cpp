/*
 * Translates keyboard layouts to their chooser items and Windows identifiers, and chooser items
 * back to layouts, with Ukrainian as the result after both switches.
 */
#include "platform/keyboard_layouts.h"

namespace zv {

const char* layoutItem(KeyboardLayout layout) {
    switch (layout) {
    case KeyboardLayout::English:
        return "EN";
    case KeyboardLayout::Russian:
        return "RU";
    case KeyboardLayout::Ukrainian:
        break;
    }
    return "UK";
}

std::optional<KeyboardLayout> layoutFromItem(const std::string& item) {
    // Comparing with layoutItem keeps both directions in step. The match is exact, so "en" finds
    // nothing, and a layout left out of this list is never found.
    for (KeyboardLayout l : {KeyboardLayout::Ukrainian, KeyboardLayout::English, KeyboardLayout::Russian})
        if (item == layoutItem(l))
            return l;
    return std::nullopt;
}

const char* layoutIdentifier(KeyboardLayout layout) {
    switch (layout) {
    case KeyboardLayout::English:
        return "00000409";
    case KeyboardLayout::Russian:
        return "00000419";
    case KeyboardLayout::Ukrainian:
        break;
    }
    return "00000422";
}

} // namespace zv
