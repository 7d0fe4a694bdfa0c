/*
 * Works out where the flower's petals lie and what a click meets. The flower is laid out in a
 * picture three times the panel's size, while clicks and the icon's place are in panel pixels, so
 * the petal test triples a click before measuring. The geometry passed to it must come from the
 * scale of the clicked panel.
 */
#include "indicators/flower_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv {

namespace {

constexpr double kPi = std::numbers::pi;

// The flower's centre in the panel's own base pixels.
constexpr double kCentreX = 150.0;
constexpr double kCentreY = 88.0;

// The mode icon and the rectangle that takes its clicks, in the panel's base pixels.
constexpr double kIconX = 40.0;
constexpr double kIconY = 135.0;
constexpr double kIconHitLeft = 20.0, kIconHitTop = 115.0, kIconHitRight = 60.0, kIconHitBottom = 155.0;
constexpr double kIconBackLeft = 18.0, kIconBackTop = 112.0, kIconBackSize = 45.0;

// Angles start at 3 o'clock and run clockwise on screen, because y grows downwards.
PixelPoint polar(double cx, double cy, double r, double angle) {
    return {roundHalfEven(cx + r * std::cos(angle)), roundHalfEven(cy + r * std::sin(angle))};
}

} // namespace

PixelPoint FlowerGeometry::centre() const {
    return {roundHalfEven(cx), roundHalfEven(cy)};
}

int flowerBaseRadius(int taskCount) {
    if (taskCount <= 9)
        return 45;
    if (taskCount <= 15)
        return 50;
    if (taskCount <= 31)
        return 55;
    if (taskCount <= 40)
        return 60;
    return 65;
}

FlowerGeometry flowerGeometry(int taskCount, const ScreenScale& scale) {
    FlowerGeometry g;
    g.taskCount = taskCount < 0 ? 0 : taskCount;
    // Tripled after rounding to whole pixels, so R is a multiple of 3: a scaled radius of 45 gives
    // R = 135 and a disc of 108.
    g.radius = scale.uniform(flowerBaseRadius(g.taskCount)) * 3;
    g.cx = 3.0 * kCentreX * scale.sx;
    g.cy = 3.0 * kCentreY * scale.sy;
    g.discRadius = roundHalfEven(4.0 * g.radius / 5.0);
    // Leaving here, with centre and radii set, keeps 2π/n from dividing by zero.
    if (g.taskCount == 0)
        return g;
    const int n = g.taskCount;
    const double a = 2.0 * kPi / n;
    g.stepAngle = a;
    const double R = g.radius;
    const PixelPoint c = g.centre();

    if (n == 1) {
        // One task: its petal is the whole circle of radius R, hit anywhere inside it.
        g.petalRadius = g.radius;
        g.hitRadius = g.radius;
        std::vector<PixelPoint> circle;
        const double step = 1.0 / R;
        for (double phi = 0.0; phi <= 2.0 * kPi; phi += step)
            circle.push_back(polar(g.cx, g.cy, R, phi));
        g.outlines = {circle, circle};
        g.petalPoints = {c};
        return g;
    }

    g.petalRadius = roundHalfEven(std::sin(a / 2.0) * R);
    g.hitRadius = roundHalfEven(std::sin(kPi / n) * R);
    const double rp = g.petalRadius;
    for (int i = 0; i <= n; ++i) {
        const double theta = a / 2.0 + i * a;
        // A lies one pixel further out than B, and the cap is the outward half circle round their
        // midpoint. For n = 9 and R = 135, rp = sin 20° × 135 = 46.17, rounded to 46.
        const PixelPoint A = polar(g.cx, g.cy, R + 1.0, theta - a / 2.0);
        const PixelPoint B = polar(g.cx, g.cy, R, theta + a / 2.0);
        const PixelPoint M{roundHalfEven((A.left + B.left) / 2.0), roundHalfEven((A.top + B.top) / 2.0)};
        std::vector<PixelPoint> outline{c, A};
        for (double phi = theta - kPi / 2.0; phi <= theta + kPi / 2.0; phi += 1.0 / std::max(rp, 1.0))
            outline.push_back(polar(M.left, M.top, rp, phi));
        outline.push_back(c);
        g.outlines.push_back(std::move(outline));
    }
    for (int i = 0; i < n; ++i)
        g.petalPoints.push_back(polar(g.cx, g.cy, R, a / 2.0 + i * a));
    return g;
}

// The hit area is a circle round the petal point, not the drawn outline: with R = 135 and a hit
// radius of 46, the petal's narrow end near the centre takes no click.
int petalAt(const FlowerGeometry& geometry, int x, int y) {
    const double bx = 3.0 * x;
    const double by = 3.0 * y;
    int hit = 0;
    for (std::size_t i = 0; i < geometry.petalPoints.size(); ++i) {
        const PixelPoint& p = geometry.petalPoints[i];
        const int distance = roundHalfEven(std::hypot(bx - p.left, by - p.top));
        // The distance is already rounded: against a hit radius of 46, 45.4 hits and 45.6 misses.
        // The loop goes on after a hit, so a later petal replaces an earlier one.
        if (distance < geometry.hitRadius)
            hit = static_cast<int>(i) + 1;
    }
    return hit;
}

// Rounded in panel pixels, so three times this may differ from centre(): for sx = 1.25 it is 188 ×
// 3 = 564 against 562.
PixelPoint flowerCentre(const ScreenScale& scale) {
    return {scale.x(kCentreX), scale.y(kCentreY)};
}

PixelPoint modeIconCentre(const ScreenScale& scale) {
    return {scale.x(kIconX), scale.y(kIconY)};
}

bool modeIconHit(const ScreenScale& scale, int x, int y) {
    return x > kIconHitLeft * scale.sx && x < kIconHitRight * scale.sx && y > kIconHitTop * scale.sy &&
           y < kIconHitBottom * scale.sy;
}

DiagramHit diagramHitAt(const FlowerGeometry& geometry, const ScreenScale& scale, int x, int y) {
    return {petalAt(geometry, x, y), modeIconHit(scale, x, y)};
}

PixelRect modeIconBackgroundRect(const ScreenScale& scale) {
    return {scale.x(kIconBackLeft), scale.y(kIconBackTop), scale.x(kIconBackSize), scale.y(kIconBackSize)};
}

} // namespace zv
