#pragma once

#include <optional>
#include <string>

namespace zv {

enum class KeyboardLayout { Ukrainian, English, Russian }; // chooser items "UK", "EN", "RU"

// The layout the program's typing goes through. On Windows it is the system's per-process layout; where
// the system has none (Linux), the program translates the physical keys itself (KeyTranslator).
class KeyboardLayouts {
public:
    virtual ~KeyboardLayouts() = default;
    // Makes `layout` the one the program's typing goes through ("00000422", "00000409", "00000419").
    virtual void activateLayout(KeyboardLayout layout) = 0;
    virtual KeyboardLayout activeLayout() const = 0;
};

// Keeps the chosen layout and nothing else: for tests, the command-line replay, and a system whose
// typing needs no translation.
class RememberedKeyboardLayouts : public KeyboardLayouts {
public:
    void activateLayout(KeyboardLayout layout) override { active_ = layout; }
    KeyboardLayout activeLayout() const override { return active_; }

private:
    KeyboardLayout active_ = KeyboardLayout::Ukrainian;
};

// The chooser's item of a layout ("UK", "EN", "RU") and back; nothing for any other text.
const char* layoutItem(KeyboardLayout layout);
std::optional<KeyboardLayout> layoutFromItem(const std::string& item);
// The Windows layout identifier ("00000422", "00000409", "00000419").
const char* layoutIdentifier(KeyboardLayout layout);

} // namespace zv
