#pragma once

#include "screen/screen_layout.h"

#include <vector>

namespace zv {

// Where the petals of the flower diagram lie. All coordinates are in the threefold picture of the
// diagram panel (three times the panel's pixels), where the flower is drawn before it is reduced.
struct FlowerGeometry {
    int taskCount = 0;
    int radius = 0;      // R, the distance from the centre to each petal point
    int petalRadius = 0; // rp, the radius of each petal's cap
    int discRadius = 0;  // rc, the centre disc
    double cx = 0.0;     // the centre, real; rounded where drawn
    double cy = 0.0;
    double stepAngle = 0; // a = 2π/n

    std::vector<PixelPoint> petalPoints; // index i − 1 for petal i: where it is filled and hit-tested
    // The outline of each petal as a closed polygon: the centre, the cap's half circle, the centre.
    // There are n + 1 outlines, the last repeating the first (the outline of petal i is at index i − 1).
    std::vector<std::vector<PixelPoint>> outlines;
    int hitRadius = 0; // round(sin(π/n) × R): a click closer than this to a petal point hits the petal

    PixelPoint centre() const;
};

// The base radius of the flower for n petals (45 up to 9, 50 up to 15, 55 up to 31, 60 up to 40, else 65).
int flowerBaseRadius(int taskCount);

// The flower for n petals on a diagram panel scaled by `scale`. A single petal is drawn as a full circle
// round the centre (its cap would otherwise have no width).
FlowerGeometry flowerGeometry(int taskCount, const ScreenScale& scale);

// The petal under a point of the panel (panel pixels), or 0. On the border of two petals the one with the
// larger number wins.
int petalAt(const FlowerGeometry& geometry, int x, int y);

// The flower's centre in panel pixels, (round(150 × sx), round(88 × sy)).
PixelPoint flowerCentre(const ScreenScale& scale);

// The mode icon's place in panel pixels, (40 × sx, 135 × sy).
PixelPoint modeIconCentre(const ScreenScale& scale);

// Whether a point of the panel lies on the mode icon: inside (20 × sx, 115 × sy)–(60 × sx, 155 × sy),
// bounds excluded.
bool modeIconHit(const ScreenScale& scale, int x, int y);

// What a click on the diagram panel found. The session's clickPetal decides what it means (a move, a task
// to review, the final click on the icon or a free hint): a petal is looked at first, the icon after it.
struct DiagramHit {
    int petal = 0; // the petal under the pointer, or 0
    bool modeIcon = false;
    bool operator==(const DiagramHit&) const = default;
};

// The click at (x, y) of the panel (panel pixels; left and right buttons alike).
DiagramHit diagramHitAt(const FlowerGeometry& geometry, const ScreenScale& scale, int x, int y);

// The piece of the diagram's background that lies under the small mode icon, drawn back to erase it:
// (45 × sx, 45 × sy) at (18 × sx, 112 × sy).
PixelRect modeIconBackgroundRect(const ScreenScale& scale);

} // namespace zv
