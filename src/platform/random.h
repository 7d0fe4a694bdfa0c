#pragma once

#include <cstdint>
#include <random>

namespace zv {

// The one source of chance in the program: shuffles of options and tasks, pattern noise. The program
// seeds it from the clock; tests and `zevirud-tool --seed` from a number, so that a seed always loads a
// test the same way on every machine (the draw below uses no library distribution, whose results differ
// between standard libraries).
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    virtual ~Random() = default;

    void seed(std::uint32_t s) { engine_.seed(s); }

    // A whole number drawn uniformly from lo to hi, both included (lo when hi < lo).
    virtual int uniform(int lo, int hi);

    // A clock-based seed for the running program.
    static std::uint32_t clockSeed();

private:
    std::mt19937 engine_;
};

} // namespace zv
