/*
 * Rounds a double to int, ties to even, with NaN and out-of-range values settled first.
 */
#include "platform/rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zv {

int roundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // floor goes down for negatives too: -2.5 gives lower -3 and rest 0.5, and as -3 is odd the
    // result is -2.
    const double lower = std::floor(value);
    const double rest = value - lower;
    double rounded = lower;
    if (rest > 0.5)
        rounded = lower + 1;
    else if (rest == 0.5)
        rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return static_cast<int>(std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace zv
