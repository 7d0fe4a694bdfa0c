#pragma once

namespace zv {

// The design's choices that change how a format works while a test runs (not what it judges).
struct FormatOptions {
    int pointerSpeed = 1;        // the restoration pointer: 0 (no travel) to 3 (slowest)
    bool keyboardTyping = false; // restoration symbols may also be typed on the computer keyboard
};

} // namespace zv
