#include "screen/answer_window_geometry.h"

namespace zv {

std::vector<int> windowsAt(const std::vector<WindowRect>& windows, int x, int y) {
    std::vector<int> hits;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const WindowRect& r = windows[i];
        if (r.left < x && x < r.right && r.top < y && y < r.bottom)
            hits.push_back(static_cast<int>(i) + 1);
    }
    return hits;
}

std::vector<WindowRect> baseChoiceWindows(int n) {
    struct Row {
        int top, height, pitch;
    };
    // Top, height and pitch by the number of windows; five windows overlap by two units.
    static constexpr Row kRows[7] = {{95, 250, 230}, {65, 170, 230}, {30, 140, 175}, {30, 120, 130},
                                     {30, 103, 101}, {25, 87, 85},   {25, 75, 73}};
    constexpr int kAreaWidth = 385;
    constexpr int kLeft = 30;
    constexpr int kRightMargin = 40;
    std::vector<WindowRect> windows;
    if (n < 1 || n > 7)
        return windows;
    const Row& row = kRows[n - 1];
    for (int i = 1; i <= n; ++i) {
        const int top = row.top + (i - 1) * row.pitch;
        windows.push_back({kLeft, top, kAreaWidth - kRightMargin, top + row.height});
    }
    return windows;
}

} // namespace zv
