/*
 * Checks that a hardware key code turns into the character of the layout in force. The tests
 * activate a layout, translate a key with or without Shift or Caps Lock, and compare the result.
 * They need the system's keyboard data, and the last test covers only the texts that name a
 * layout.
 */
#include "platform/xkb_keyboard_layouts.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// X keycodes of a pc105 keyboard (evdev codes + 8).
constexpr std::uint32_t kKeyA = 38;          // "a" on a US keyboard
constexpr std::uint32_t kKeyS = 39;          // "s": Ukrainian "і", Russian "ы"
constexpr std::uint32_t kKeyRightBrace = 35; // "]": Ukrainian "ї", Russian "ъ"
constexpr std::uint32_t kKeyBackslash = 51;  // "\": Ukrainian "ґ" in the "ua" keymap

// Leaves the given layout active after the call. A key without a character comes back as an empty
// string, so a missing letter shows as a plain mismatch.
std::u32string typed(XkbKeyboardLayouts& layouts, KeyboardLayout layout, std::uint32_t key,
                     bool shift = false) {
    layouts.activateLayout(layout);
    const auto c = layouts.translate(key, shift);
    return c ? std::u32string(1, *c) : std::u32string();
}

TEST(XkbKeyboardLayouts, OnePhysicalKeyGivesTheLetterOfTheChosenLayout) {
    XkbKeyboardLayouts layouts;
    for (KeyboardLayout l : {KeyboardLayout::Ukrainian, KeyboardLayout::English, KeyboardLayout::Russian})
        ASSERT_TRUE(layouts.available(l)) << layoutItem(l) << ": xkb-data is installed";
    EXPECT_EQ(typed(layouts, KeyboardLayout::Ukrainian, kKeyA), U"ф");
    EXPECT_EQ(typed(layouts, KeyboardLayout::English, kKeyA), U"a");
    EXPECT_EQ(typed(layouts, KeyboardLayout::Russian, kKeyA), U"ф");
    EXPECT_EQ(typed(layouts, KeyboardLayout::English, kKeyA, true), U"A");
    // The last call to typed() chose English, and translating must not have changed that.
    EXPECT_EQ(layouts.activeLayout(), KeyboardLayout::English);
}

TEST(XkbKeyboardLayouts, TheUkrainianLettersOfTheirOwnComeOutInUkrainianOnly) {
    XkbKeyboardLayouts layouts;
    EXPECT_EQ(typed(layouts, KeyboardLayout::Ukrainian, kKeyS), U"і");
    EXPECT_EQ(typed(layouts, KeyboardLayout::Ukrainian, kKeyRightBrace), U"ї");
    EXPECT_EQ(typed(layouts, KeyboardLayout::Ukrainian, kKeyBackslash), U"ґ");
    EXPECT_EQ(typed(layouts, KeyboardLayout::Ukrainian, kKeyBackslash, true), U"Ґ");
    // The same two keys again: without this half, a Ukrainian keymap used for both layouts would
    // go unnoticed.
    EXPECT_EQ(typed(layouts, KeyboardLayout::Russian, kKeyS), U"ы");
    EXPECT_EQ(typed(layouts, KeyboardLayout::Russian, kKeyRightBrace), U"ъ");
}

TEST(XkbKeyboardLayouts, CapsLockGivesCapitalsAndAKeyWithoutACharacterGivesNothing) {
    XkbKeyboardLayouts layouts;
    layouts.activateLayout(KeyboardLayout::Ukrainian);
    // The third argument is Caps Lock; Shift is up, so the capital comes from the lock alone.
    EXPECT_EQ(layouts.translate(kKeyA, false, true), U'Ф');
    EXPECT_FALSE(layouts.translate(50, false).has_value()) << "Shift itself";
}

TEST(KeyboardLayoutItems, ChooserItemsAndIdentifiersGoTogether) {
    EXPECT_EQ(layoutFromItem("RU"), KeyboardLayout::Russian);
    EXPECT_EQ(std::string(layoutIdentifier(*layoutFromItem("UK"))), "00000422");
    EXPECT_EQ(std::string(layoutIdentifier(*layoutFromItem("EN"))), "00000409");
    // Items are matched by their exact case, so the lower-case form names no layout.
    EXPECT_FALSE(layoutFromItem("uk").has_value());
}

} // namespace
} // namespace zv
