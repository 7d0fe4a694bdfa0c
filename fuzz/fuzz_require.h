#pragma once

#include <cstdlib>

// What every fuzz target checks beyond surviving: a property of what the reader made of the bytes. One
// that does not hold ends the run, which libFuzzer reports as a finding with the bytes that caused it.
inline void require(bool holds) {
    if (!holds)
        std::abort();
}
