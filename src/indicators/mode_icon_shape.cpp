/*
 * Builds the outline of each work mode's icon as plain data, without drawing. modeIconShape sets
 * centre, colours and pen, then hands the shape to one builder, which walks round the centre
 * adding a vertex at each angle. The polygon is left open, so whoever paints it must join the last
 * vertex to the first.
 */
#include "indicators/mode_icon_shape.h"

#include <cmath>
#include <numbers>

namespace zv {

namespace {

constexpr double kPi = std::numbers::pi;

constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};

// The icons' pens: one pixel on the panel, three in the threefold picture.
constexpr int kSmallPen = 1;
constexpr int kLargePen = 3;

// Vertex at angle θ and radius r round (x, y): angle 0 points down, the radius counts twice.
PixelPoint vertex(int x, int y, double r, double theta) {
    // Screen y grows downwards, so increasing angles run counter-clockwise: down, right, up, left.
    // With r = 8 and angle 0 the vertex lies 16 pixels below the centre.
    return {x + roundHalfEven(2.0 * r * std::sin(theta)), y + roundHalfEven(2.0 * r * std::cos(theta))};
}

// A size in the icon's units: round(base × u), tripled when large.
double iconSize(double base, bool large, double u) {
    // Rounding before tripling keeps the large icon exactly three times the small one: 8 × 1.3 =
    // 10.4 gives 10 and 30, not 31.
    return roundHalfEven(base * u) * (large ? 3 : 1);
}

// Sixteen vertices π/8 apart. For d = 8 the body has radius 9.33, with shallow dents of 8 at the
// bottom and beside the top, and a deep one of 6 at the top (j = 9).
void hintApple(ModeIconShape& s, int x, int y, double angle, bool large, int hintsUsed, double u) {
    const double d = iconSize(8, large, u);
    // Each bite pulls two neighbouring vertices inwards, at u = 1 from 9.33 to 6.33 in the small
    // icon. At the still angle the first hint bites the right side and the second the left;
    // further hints change nothing.
    const double bite = (large ? 9.0 : 3.0) * u;
    double theta = angle;
    for (int j = 1; j <= 16; ++j) {
        double r = d + d / 6.0;
        if (j == 1 || j == 8 || j == 10)
            r = d;
        else if (j == 9)
            r = d - d / 4.0;
        else if (((j == 4 || j == 5) && hintsUsed >= 1) || ((j == 13 || j == 14) && hintsUsed >= 2))
            r -= bite;
        s.polygon.push_back(vertex(x, y, r, theta));
        if (j == 9) {
            s.hasStem = true;
            s.stemFrom = s.polygon.back();
            // The stem runs from the dent at 3/4 d out to 4/3 d, and its slightly smaller angle
            // makes it lean.
            s.stemTo = vertex(x, y, d + d / 3.0, theta - kPi / 64.0);
        }
        theta += kPi / 8.0;
    }
}

void trainingCog(ModeIconShape& s, int x, int y, double angle, bool large, double u) {
    const double f = (large ? 24.0 : 8.0) * u;
    // Each of the eight groups adds two vertices at the inner radius and two at the outer, for
    // example 6, 6, 8, 8. Unlike the other icons' sizes, f is not rounded.
    const double inner = f - f / 4.0;
    double theta = angle;
    for (int group = 0; group < 8; ++group) {
        const double radii[4] = {inner, inner, f, f};
        const double steps[4] = {kPi / 12.0, kPi / 32.0, 2.0 * kPi / 15.0 - kPi / 32.0, kPi / 32.0};
        for (int j = 0; j < 4; ++j) {
            s.polygon.push_back(vertex(x, y, radii[j], theta));
            theta += steps[j];
        }
    }
}

void controlStar(ModeIconShape& s, int x, int y, double angle, bool large, double u) {
    const double c = iconSize(9, large, u);
    double theta = angle;
    for (int j = 1; j <= 10; ++j) {
        // Odd vertices are the notches and even ones the five points. At the still angle the sixth
        // vertex is straight above the centre, so one point is upright.
        s.polygon.push_back(vertex(x, y, j % 2 == 1 ? c / 2.0 : c, theta));
        theta += kPi / 5.0;
    }
}

void creditCrown(ModeIconShape& s, int x, int y, double angle, bool large, double u) {
    const double c = iconSize(8, large, u);
    // The first two vertices are the base, then come the right point, a notch, the lower middle
    // point, a notch and the left point. The steps add up to 8π/5, and the closing edge spans the
    // remaining 2π/5.
    const double radii[7] = {c, c, c, c / 2.0, 3.0 * c / 4.0, c / 2.0, c};
    const double steps[6] = {2 * kPi / 5,  2 * kPi / 5,  2 * kPi / 25,
                             8 * kPi / 25, 8 * kPi / 25, 2 * kPi / 25};
    double theta = angle;
    for (int j = 0; j < 7; ++j) {
        s.polygon.push_back(vertex(x, y, radii[j], theta));
        if (j < 6)
            theta += steps[j];
    }
}

void monitoringSun(ModeIconShape& s, int x, int y, double angle, bool large, double u) {
    const double c = iconSize(8, large, u);
    double theta = angle;
    for (int j = 1; j <= 18; ++j) {
        // Nine rays, with a notch between each two at just over half the length of the tips.
        s.polygon.push_back(vertex(x, y, j % 2 == 1 ? 11.0 * c / 20.0 : c, theta));
        theta += kPi / 9.0;
    }
    // The disc's radius is in pixels and is not doubled as in vertex. At u = 1 it is 10, just
    // beyond the notches at 2 × 4.4 = 8.8 and well inside the tips at 16.
    s.circleRadius = static_cast<int>(iconSize(10, large, u));
}

} // namespace

double modeIconStartAngle(WorkMode mode) {
    // From 1.8π the crown's base vertices fall at 1.8π and 2.2π, equally far either side of
    // straight down, so the base is level.
    return mode == WorkMode::Credit ? 1.8 * kPi : 2.0 * kPi;
}

Rgb modeIconFill(WorkMode mode) {
    switch (mode) {
    case WorkMode::Hint:
        return {0, 150, 0};
    case WorkMode::Training:
        return {100, 100, 170};
    case WorkMode::ControlWork:
        return {128, 100, 255};
    case WorkMode::Credit:
        return {230, 50, 230};
    case WorkMode::Monitoring:
        return {255, 255, 128};
    }
    // A mode without a case above gets black.
    return {0, 0, 0};
}

Rgb modeIconOutline(WorkMode mode) {
    switch (mode) {
    case WorkMode::Hint:
        return {64, 80, 32};
    case WorkMode::Training:
        return {40, 40, 64};
    case WorkMode::ControlWork:
        return kNavy;
    case WorkMode::Credit:
        return kMaroon;
    case WorkMode::Monitoring:
        return kRed;
    }
    return {0, 0, 0};
}

Rgb modeIconBlinkFill(WorkMode mode) {
    switch (mode) {
    case WorkMode::Training:
        return {0, 255, 255};
    case WorkMode::ControlWork:
        return {255, 64, 0};
    case WorkMode::Hint:
    case WorkMode::Credit:
    case WorkMode::Monitoring:
        break;
    }
    return kYellow;
}

// The colours come from the mode and can be replaced afterwards, as the vertices do not depend on
// them. hintsUsed matters only for the apple, and a mode without a case gives an empty polygon.
ModeIconShape modeIconShape(WorkMode mode, int x, int y, double angle, bool large, int hintsUsed, double u) {
    ModeIconShape s;
    s.centre = {x, y};
    s.fill = modeIconFill(mode);
    s.outline = modeIconOutline(mode);
    s.penWidth = large ? kLargePen : kSmallPen;
    switch (mode) {
    case WorkMode::Hint:
        hintApple(s, x, y, angle, large, hintsUsed, u);
        break;
    case WorkMode::Training:
        trainingCog(s, x, y, angle, large, u);
        break;
    case WorkMode::ControlWork:
        controlStar(s, x, y, angle, large, u);
        break;
    case WorkMode::Credit:
        creditCrown(s, x, y, angle, large, u);
        break;
    case WorkMode::Monitoring:
        monitoringSun(s, x, y, angle, large, u);
        break;
    }
    return s;
}

} // namespace zv
