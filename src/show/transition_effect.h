#pragma once

#include <string_view>
#include <vector>

namespace zv {

class Random;

// The transition effects that bring new content into the question box, by their names in the design
// file: "Відрив", "Розчинення", "Жалюзі", "Нема", "В`їзд", "Падіння", "Поява", "Проявлення".
enum class TransitionEffect { TearAway, Dissolve, Blinds, None, SlideOut, Fall, Grow, Fade };

// The effect of a Windows-1251 name; any name that is no effect is "Нема".
TransitionEffect transitionEffectOf(std::string_view name);

// Seconds that must pass between two moves by petal: the slow effects need longer to play.
int moveGapSeconds(TransitionEffect effect);

// The dissolve's squares: 35 columns by 18 rows, cell k (from 1) at column (k - 1) mod 35 and row
// (k - 1) div 35, in the order they are copied.
inline constexpr int kDissolveColumns = 35;
inline constexpr int kDissolveRows = 18;
inline constexpr int kDissolveCells = kDissolveColumns * kDissolveRows;
inline constexpr int kDissolveCellsPerStep = 22;

// The cells 1 to 630 shuffled: cells 1 to 600 in turn each swap places with a cell drawn from 1 to 630.
std::vector<int> dissolveOrder(Random& random);

} // namespace zv
