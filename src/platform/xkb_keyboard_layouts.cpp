#include "platform/xkb_keyboard_layouts.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

namespace zv {

namespace {

constexpr std::array<const char*, 3> kXkbLayouts{"ua", "us", "ru"}; // in KeyboardLayout order

std::size_t indexOf(KeyboardLayout layout) {
    return static_cast<std::size_t>(layout);
}

} // namespace

// Each keymap is compiled when its layout first translates a key or is asked about: compiling the three
// reads and parses much of xkb-data, which the start of the program must not wait for, and most runs
// never type a task.
struct XkbKeyboardLayouts::Keymaps {
    xkb_context* context = nullptr;
    bool contextTried = false;
    std::array<xkb_keymap*, 3> keymaps{};
    std::array<xkb_state*, 3> states{};
    std::array<bool, 3> compiled{};

    xkb_state* state(std::size_t i) {
        if (!compiled[i]) {
            compiled[i] = true;
            if (!contextTried) {
                contextTried = true;
                // The pupil's environment must not change the layouts: no XKB_DEFAULT_* variables are read.
                context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
            }
            if (context) {
                const xkb_rule_names names{"evdev", "pc105", kXkbLayouts[i], "", ""};
                keymaps[i] = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
                if (keymaps[i])
                    states[i] = xkb_state_new(keymaps[i]);
            }
        }
        return states[i];
    }

    ~Keymaps() {
        for (std::size_t i = 0; i < keymaps.size(); ++i) {
            if (states[i])
                xkb_state_unref(states[i]);
            if (keymaps[i])
                xkb_keymap_unref(keymaps[i]);
        }
        if (context)
            xkb_context_unref(context);
    }
};

XkbKeyboardLayouts::XkbKeyboardLayouts() : keymaps_(std::make_unique<Keymaps>()) {}

XkbKeyboardLayouts::~XkbKeyboardLayouts() = default;

void XkbKeyboardLayouts::activateLayout(KeyboardLayout layout) {
    active_ = layout;
}

bool XkbKeyboardLayouts::available(KeyboardLayout layout) const {
    return keymaps_->state(indexOf(layout)) != nullptr;
}

std::optional<char32_t> XkbKeyboardLayouts::translate(std::uint32_t keycode, bool shift,
                                                      bool capsLock) const {
    const std::size_t i = indexOf(active_);
    xkb_state* state = keymaps_->state(i);
    if (!state)
        return std::nullopt;
    xkb_keymap* keymap = keymaps_->keymaps[i];
    xkb_mod_mask_t mods = 0;
    if (shift)
        mods |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    xkb_mod_mask_t locked = 0;
    if (capsLock)
        locked |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CAPS);
    xkb_state_update_mask(state, mods, 0, locked, 0, 0, 0);
    const char32_t c = xkb_state_key_get_utf32(state, keycode);
    if (c == 0)
        return std::nullopt;
    return c;
}

} // namespace zv
