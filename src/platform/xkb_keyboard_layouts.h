#pragma once

#include "platform/keyboard_layouts.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zv {

// The program's own keyboard layouts where the system has no per-process layout (Linux, a full-screen
// pupil who cannot reach the system's switcher): the physical key of each press is translated through the
// chosen layout, the "ua", "us" and "ru" keymaps of xkb-data compiled by libxkbcommon.
class XkbKeyboardLayouts : public KeyboardLayouts {
public:
    XkbKeyboardLayouts();
    ~XkbKeyboardLayouts() override;
    XkbKeyboardLayouts(const XkbKeyboardLayouts&) = delete;
    XkbKeyboardLayouts& operator=(const XkbKeyboardLayouts&) = delete;

    void activateLayout(KeyboardLayout layout) override;
    KeyboardLayout activeLayout() const override { return active_; }

    // Whether the layout's keymap could be compiled (xkb-data installed); a missing one keeps the
    // system's typing, as a layout that is not installed does.
    bool available(KeyboardLayout layout) const;
    // The character the key with X keycode `keycode` (evdev code + 8) gives in the active layout, with
    // Shift or Caps Lock as given; nothing for a key without a character or an unavailable layout.
    std::optional<char32_t> translate(std::uint32_t keycode, bool shift, bool capsLock = false) const;

private:
    struct Keymaps;
    std::unique_ptr<Keymaps> keymaps_;
    KeyboardLayout active_ = KeyboardLayout::Ukrainian;
};

} // namespace zv
