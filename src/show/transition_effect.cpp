/*
 * Maps effect names to enumeration values, gives each effect its pause between moves, and shuffles
 * the order in which the dissolve copies its squares.
 */
#include "show/transition_effect.h"

#include "design/design_theme.h"
#include "platform/random.h"

#include <utility>

namespace zv {

TransitionEffect transitionEffectOf(std::string_view name) {
    // The design dialog's order is the enumeration's.
    const auto& names = transitionEffects();
    // The match is byte for byte, so a name in other letter case or encoding ends as None.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<TransitionEffect>(i);
    return TransitionEffect::None;
}

int moveGapSeconds(TransitionEffect effect) {
    switch (effect) {
    case TransitionEffect::Fade:
        return 3;
    case TransitionEffect::Fall:
    case TransitionEffect::SlideOut:
        return 2;
    default:
        return 1;
    }
}

std::vector<int> dissolveOrder(Random& random) {
    std::vector<int> cells(kDissolveCells);
    for (int k = 0; k < kDissolveCells; ++k)
        cells[static_cast<std::size_t>(k)] = k + 1;
    // Swapping keeps every cell number exactly once, so no square is missed or copied twice: if i
    // = 1 draws 5, cell 5 comes first and cell 1 fifth.
    for (int i = 1; i <= 600; ++i)
        std::swap(cells[static_cast<std::size_t>(i - 1)],
                  cells[static_cast<std::size_t>(random.uniform(1, kDissolveCells) - 1)]);
    return cells;
}

} // namespace zv
