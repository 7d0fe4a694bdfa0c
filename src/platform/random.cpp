/*
 * Draws unbiased whole numbers from a 32-bit engine and derives a seed from the clock.
 */
#include "platform/random.h"

#include <chrono>

namespace zv {

int Random::uniform(int lo, int hi) {
    if (hi <= lo)
        return lo;
    // In 64 bits even the full int range, 2^32 values, fits.
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
    std::uint64_t r;
    // For a range of 6, 2^32 % 6 is 4, so the top 4 engine values are redrawn.
    do {
        r = engine_();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % range));
}

std::uint32_t Random::clockSeed() {
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace zv
