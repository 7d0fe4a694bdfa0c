#pragma once

namespace zv {

// "Round" everywhere in the program: to the nearest whole number with halves going to the even neighbour
// (2.5 -> 2, 3.5 -> 4). Scores, grades and every scaled length are rounded so. Values beyond the int
// range are clamped; NaN gives 0.
int roundHalfEven(double value);

} // namespace zv
