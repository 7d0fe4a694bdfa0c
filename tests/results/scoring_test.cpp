#include "results/scoring.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
}

} // namespace
} // namespace zv
