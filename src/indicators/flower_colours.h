#pragma once

#include "screen/rgb.h"

namespace zv {

// The colours of the flower diagram.
inline constexpr Rgb kFlowerOutline{64, 64, 128};
inline constexpr Rgb kPetalNotAnswered{176, 176, 255};
inline constexpr Rgb kPetalAnswered{255, 255, 128};
inline constexpr Rgb kPetalCurrent{220, 220, 255};
inline constexpr Rgb kPetalReviewed{200, 128, 192};
inline constexpr Rgb kPetalLastSeconds{150, 150, 250}; // unanswered tasks when nine seconds are left
inline constexpr Rgb kDiscStart{255, 128, 192};
inline constexpr Rgb kDiscRight{64, 255, 128};
inline constexpr Rgb kDiscErrors{255, 128, 80};
inline constexpr Rgb kCreditDiscOutline{64, 64, 64};
inline constexpr Rgb kRoundNumber{255, 255, 128};
inline constexpr Rgb kTaskNumber{0, 64, 128};
inline constexpr Rgb kTaskNumberTransparentTheme{255, 255, 200};
inline constexpr Rgb kWhite{255, 255, 255};

// The grade and the finishing mark.
inline constexpr Rgb kGradeYellow{255, 255, 0};
inline constexpr Rgb kGradeShadow{128, 128, 128};
inline constexpr Rgb kGradeScale{220, 220, 220};

} // namespace zv
