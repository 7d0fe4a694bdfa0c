#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace zv {

// A fixed list numbered from 1, as positions, places, gaps and fields are numbered in files and on
// screen. An index outside 1..N is a programming error and throws, so that a damaged file can never make
// a reader write past its storage unnoticed.
template <class T, int N> class OneBased {
public:
    static constexpr int size() { return N; }

    T& operator[](int i) { return items_.at(check(i)); }
    const T& operator[](int i) const { return items_.at(check(i)); }

    void fill(const T& value) { items_.fill(value); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const OneBased&, const OneBased&) = default;

private:
    static std::size_t check(int i) {
        if (i < 1 || i > N)
            throw std::out_of_range("place outside 1..N");
        return static_cast<std::size_t>(i - 1);
    }
    std::array<T, N> items_{};
};

} // namespace zv
