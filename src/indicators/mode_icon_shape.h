#pragma once

#include "content/test_model.h"
#include "indicators/flower_colours.h"
#include "screen/screen_layout.h"

#include <vector>

namespace zv {

// The sign of the work mode in the lower left of the flower diagram: an apple (hint), a cog (training),
// a star (control work), a crown (credit) and a sun (monitoring). Each is a polygon round its centre;
// large icons are drawn into the threefold flower picture, small ones (the spinning icon at the end of a
// test) straight into the panel picture, so both come out the same size on screen.
struct ModeIconShape {
    std::vector<PixelPoint> polygon;
    bool hasStem = false; // the apple's stem
    PixelPoint stemFrom;
    PixelPoint stemTo;
    PixelPoint centre;
    int circleRadius = 0; // the sun's disc round the centre; 0 for none
    Rgb fill;
    Rgb outline;
    int penWidth = 1;
};

// The still icon's angle: 2π, the credit crown 1.8π.
double modeIconStartAngle(WorkMode mode);

Rgb modeIconFill(WorkMode mode);
Rgb modeIconOutline(WorkMode mode);
// The fill of the blinking icon at the end of a test.
Rgb modeIconBlinkFill(WorkMode mode);

// The icon of `mode` centred on (x, y), turned by `angle` (0 points down). hintsUsed bites the apple.
ModeIconShape modeIconShape(WorkMode mode, int x, int y, double angle, bool large, int hintsUsed, double u);

} // namespace zv
