#include "platform/random.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace zv {
namespace {

TEST(Random, SameSeedSameDrawsAndEveryValueInRange) {
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.uniform(1, 7);
        EXPECT_EQ(x, b.uniform(1, 7));
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 7);
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(a.uniform(5, 5), 5);
    EXPECT_EQ(a.uniform(5, 3), 5);
}

TEST(Random, DrawsArePinnedSoSeededLoadsMatchEverywhere) {
    Random r(1);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(r.uniform(1, 100));
    // mt19937 is fixed by the standard and the draw uses no library distribution.
    std::mt19937 raw(1);
    EXPECT_EQ(draws[0], static_cast<int>(1 + raw() % 100));
}

} // namespace
} // namespace zv
