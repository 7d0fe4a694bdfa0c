#pragma once

#include "screen/rgb.h"

namespace zv {

// The colours the answer windows take while working and at judging.
inline constexpr Rgb kSelectedTint{255, 255, 0}; // a window selected or marked for exchange, every mode
inline constexpr Rgb kRightTint{0, 255, 0};
inline constexpr Rgb kWrongTint{255, 100, 255};
inline constexpr Rgb kHintTint{0, 255, 255}; // the right answer shown as a hint

// Petal colours the driver asks for.
inline constexpr Rgb kMovablePetals{176, 176, 255};     // unanswered petals after a move by petal
inline constexpr Rgb kLastSecondsPetals{150, 150, 250}; // unanswered petals when nine seconds are left

} // namespace zv
