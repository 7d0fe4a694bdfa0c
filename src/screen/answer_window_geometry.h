#pragma once

#include <vector>

namespace zv {

// One answer window's rectangle in answer-area coordinates.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The answer windows (1-based numbers, in order) whose rectangle strictly contains the point. Windows may
// overlap (five windows are taller than their pitch), so a click can hit two of them.
std::vector<int> windowsAt(const std::vector<WindowRect>& windows, int x, int y);

// The stacked windows of a task with `n` options (1 to 7) in the unscaled 800 x 600 layout. The window
// computes the real, scaled geometry; this one serves the command-line replay and the tests.
std::vector<WindowRect> baseChoiceWindows(int n);

} // namespace zv
