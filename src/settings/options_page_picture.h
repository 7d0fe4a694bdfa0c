#pragma once

#include <QImage>

namespace zv {

class Random;

// The background of a page of the options dialog: W × H pixels painted one by one in the dialog's colour
// scheme `t` (1 to 7; any other number paints scheme 2). Some schemes mix in noise drawn from `random`
// pixel by pixel, so two pictures of the same scheme differ.
QImage optionsPageBackground(int t, int width, int height, Random& random);

} // namespace zv
