/*
 * Computes where the answer windows lie and which of them a point hits. answerWindowGeometry turns
 * the task kind and window count into one left, width, top, height and pitch; windows() expands
 * these into rectangles, and windowsAt tests a point against such a list. Window numbers start at
 * 1 throughout, while the vectors start at 0.
 */
#include "screen/answer_window_geometry.h"

namespace zv {

namespace {

// Top, height and pitch of the stacked windows by their number; five windows overlap by two units.
struct WindowRow {
    int top, height, pitch;
};
// Row n - 1 serves n windows. In base units the last one must end within the area's 545: for
// seven, 25 + 6 * 73 + 75 = 538.
constexpr WindowRow kAnswerWindowRows[7] = {{95, 250, 230}, {65, 170, 230}, {30, 140, 175}, {30, 120, 130},
                                            {30, 103, 101}, {25, 87, 85},   {25, 75, 73}};

} // namespace

std::vector<PixelRect> AnswerWindowGeometry::windows(int n) const {
    std::vector<PixelRect> all;
    for (int k = 1; k <= n; ++k)
        all.push_back(window(k));
    return all;
}

AnswerWindowGeometry answerWindowGeometry(const ScreenScale& s, const PixelRect& answerArea, int n,
                                          AnswerWindowKind kind, int textLength,
                                          const AnswerWindowGeometry& previous) {
    // Starting from the previous geometry keeps its pitch for a restoration task, and all of it
    // when n is out of range.
    AnswerWindowGeometry g = previous;
    if (kind == AnswerWindowKind::Restoration) {
        g.width = s.uniform(385);
        g.top = s.y(25);
        g.height = s.uniform(310);
        // Centres the window when sx exceeds u: with sx 2 and u 1.5 the width is 578 and left is
        // (770 - 578) / 2 = 96.
        g.left = (s.x(385) - g.width) / 2;
        if (g.left < 0)
            g.left = 0;
        return g;
    }
    if (kind == AnswerWindowKind::Completion) {
        // One window holding the whole gapped text; a long text gets nearly the whole area.
        g.left = s.x(30);
        g.width = answerArea.width - g.left - s.x(40);
        g.top = s.y(35);
        g.height = s.y(textLength >= 250 ? 500 : 330);
        g.pitch = s.y(kAnswerWindowRows[0].pitch);
        return g;
    }
    if (n < 1 || n > 7)
        return g;
    const WindowRow& row = kAnswerWindowRows[n - 1];
    g.left = s.x(30);
    g.width = answerArea.width - g.left - s.x(40);
    g.top = s.y(row.top);
    g.height = s.y(row.height);
    g.pitch = s.y(row.pitch);
    return g;
}

std::vector<int> windowsAt(const std::vector<PixelRect>& windows, int x, int y) {
    std::vector<int> hits;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const PixelRect& r = windows[i];
        // With five base windows, y = 132 lies in window 1 (30 to 133) and window 2 (131 to 234),
        // so both are returned.
        if (r.left < x && x < r.right() && r.top < y && y < r.bottom())
            hits.push_back(static_cast<int>(i) + 1);
    }
    return hits;
}

std::vector<PixelRect> baseAnswerWindows(int n) {
    if (n < 1 || n > 7)
        return {};
    const ScreenLayout base = baseScreenLayout();
    return answerWindowGeometry(base.scale, base.answerArea, n, AnswerWindowKind::Ordinary, 0, {}).windows(n);
}

} // namespace zv
