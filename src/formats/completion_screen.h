#pragma once

#include "screen/rgb.h"

#include <string>
#include <vector>

namespace zv {

// One drop-down field of a completion text: the choices it offers, in display order (Windows-1251).
struct CompletionField {
    int field = 0; // 1 to 10, the gap mark it stands at
    std::vector<std::string> choices;
};

// What the completion format shows over its one large window: a drop-down field at each gap of the text,
// sized to its longest choice. The window was drawn with room for each field's longest choice.
class CompletionScreen {
public:
    virtual ~CompletionScreen() = default;

    // Places a field at each gap that the drawn text holds, empty, enabled, in the control face colour;
    // the first one takes the keyboard focus. Returns how many gaps the text holds (fields 1 to that
    // number are shown; the others stay hidden).
    virtual int showFields(const std::vector<CompletionField>& fields) = 0;
    // Field `field` shows `text` (empty: nothing) on a face of `colour`.
    virtual void setFieldText(int field, const std::string& text, Rgb colour) = 0;
    virtual void setFieldColour(int field, Rgb colour) = 0;
    // Whether the fields open their lists.
    virtual void enableFields(bool enabled) = 0;
};

} // namespace zv
