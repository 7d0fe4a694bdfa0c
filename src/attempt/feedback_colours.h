#pragma once

#include "screen/rgb.h"

namespace zv {

// The colours the answer windows take while working and at judging.
inline constexpr Rgb kSelectedTint{255, 255, 0}; // a window selected or marked for exchange, every mode
inline constexpr Rgb kRightTint{0, 255, 0};
inline constexpr Rgb kWrongTint{255, 100, 255};
inline constexpr Rgb kHintTint{0, 255, 255}; // the right answer shown as a hint
// A concept matched wrongly, an item left in a wrong place.
inline constexpr Rgb kMisplacedTint{255, 128, 80};

// The faces of the controls beside the windows: the matching letter selectors and the completion fields.
inline constexpr Rgb kControlFace{220, 240, 160};
inline constexpr Rgb kFieldRight{64, 255, 128};
inline constexpr Rgb kFieldWrong{255, 144, 64};
inline constexpr Rgb kCorrectedFace{160, 160, 255}; // the right answer put into a control as a hint

// Petal colours the driver asks for.
inline constexpr Rgb kMovablePetals{176, 176, 255};     // unanswered petals after a move by petal
inline constexpr Rgb kLastSecondsPetals{150, 150, 250}; // unanswered petals when nine seconds are left

} // namespace zv
