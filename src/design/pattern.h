#pragma once

#include "design/design_theme.h"

#include <QImage>

namespace zv {

class Random;

// Paints one of the seven procedural patterns over the whole canvas (which keeps its size). Plain mode
// is a vertical gradient from colour A at the top towards colour B for every style; textured mode gives
// each style its own texture, with noise from `random` where the style has any. Channel values wrap
// modulo 256, which is what makes the textured styles stripe and band.
void paintPattern(QImage& canvas, Rgb a, Rgb b, int style, bool textured, Random& random);

// A new w × h picture painted with a pattern (null when the size is below 1).
QImage patternPicture(int w, int h, const PatternRecipe& pattern, Random& random);

} // namespace zv
