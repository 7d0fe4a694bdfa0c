#pragma once

#include "screen/screen_layout.h"

#include <vector>

namespace zv {

// The answer windows inside the answer area (coordinates relative to the answer area).
struct AnswerWindowGeometry {
    int left = 0;   // L
    int width = 0;  // W
    int top = 0;    // T, the first window's top
    int height = 0; // H
    int pitch = 0;  // P, from one window's top to the next one's

    // Window k (from 1), in the answer area's own pixels.
    PixelRect window(int k) const { return {left, top + (k - 1) * pitch, width, height}; }
    // Window k in window pixels, for an answer area placed at `area`.
    PixelRect window(int k, const PixelRect& area) const {
        const PixelRect r = window(k);
        return {area.left + r.left, area.top + r.top, r.width, r.height};
    }
    // Windows 1 to n, in the answer area's own pixels.
    std::vector<PixelRect> windows(int n) const;
    bool operator==(const AnswerWindowGeometry&) const = default;
};

enum class AnswerWindowKind { Ordinary, Completion, Restoration };

// The geometry for n windows of a task of the given kind. textLength is the length of the completion
// task's gapped text (its first option). An n outside 1 to 7 (for ordinary tasks) keeps `previous`, so
// callers pass the geometry they used last.
AnswerWindowGeometry answerWindowGeometry(const ScreenScale& scale, const PixelRect& answerArea, int n,
                                          AnswerWindowKind kind, int textLength,
                                          const AnswerWindowGeometry& previous);

// The answer windows (1-based numbers, in order) that hold the point strictly inside: a window's edges
// belong to none. Windows may overlap (five windows are taller than their pitch), so a click on the
// overlap reaches both of them. The one hit rule of the answer area, for the window and the replay alike.
std::vector<int> windowsAt(const std::vector<PixelRect>& windows, int x, int y);

// The n windows of an ordinary task (n from 1 to 7, otherwise none) in the unscaled 800 x 600 layout. The
// window lays out the real, scaled ones; these serve the command-line replay and the tests.
std::vector<PixelRect> baseAnswerWindows(int n);

} // namespace zv
