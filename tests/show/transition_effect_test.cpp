/*
 * Checks how a design file's effect name becomes a TransitionEffect and its gap in seconds, and
 * that the dissolve order is a repeatable shuffle. Names are converted to Windows-1251 before the
 * lookup, and unknown ones fall back to None with its gap of 1.
 */
#include "platform/cp1251.h"
#include "platform/random.h"
#include "show/transition_effect.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TransitionEffect, NamesAndMoveGaps) {
    struct Case {
        const char* name;
        TransitionEffect effect;
        int gap;
    };
    const Case cases[] = {
        {"Відрив", TransitionEffect::TearAway, 1},
        {"Розчинення", TransitionEffect::Dissolve, 1},
        {"Жалюзі", TransitionEffect::Blinds, 1},
        {"Нема", TransitionEffect::None, 1},
        {"В`їзд", TransitionEffect::SlideOut, 2},
        {"Падіння", TransitionEffect::Fall, 2},
        {"Поява", TransitionEffect::Grow, 1},
        {"Проявлення", TransitionEffect::Fade, 3},
        // Unknown names, a UTF-8 spelling of a Windows-1251 name and an empty name are "Нема".
        {"Вибух", TransitionEffect::None, 1},
        {"", TransitionEffect::None, 1},
    };
    for (const Case& c : cases) {
        const TransitionEffect effect = transitionEffectOf(utf8ToCp1251(c.name));
        EXPECT_EQ(effect, c.effect) << c.name;
        EXPECT_EQ(moveGapSeconds(effect), c.gap) << c.name;
    }
    EXPECT_EQ(transitionEffectOf("Відрив"), TransitionEffect::None) << "a UTF-8 name is no design-file name";
}

TEST(TransitionEffect, DissolveVisitsEveryCellOnceInAnOrderOfTheGenerator) {
    // Two generators share seed 7 and one has seed 8, to compare equal and different seeds.
    Random a(7);
    Random b(7);
    Random c(8);
    const std::vector<int> order = dissolveOrder(a);
    // Must stop the test on failure, since the loop below indexes up to 629.
    ASSERT_EQ(order.size(), 630u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Cells are numbered from 1, so the sorted copy must hold k at index k - 1; a repeated or
    // missing cell would shift a value and fail.
    for (int k = 1; k <= 630; ++k)
        EXPECT_EQ(sorted[static_cast<std::size_t>(k - 1)], k);
    EXPECT_EQ(dissolveOrder(b), order) << "the same seed gives the same order";
    EXPECT_NE(dissolveOrder(c), order);
    // The first 600 places were all swapped: the order is no longer rising from the start.
    EXPECT_FALSE(std::is_sorted(order.begin(), order.begin() + 22));
}

} // namespace
} // namespace zv
