#pragma once

#include "content/test_reader.h"
#include "platform/cp1251.h"
#include "platform/random.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace zv::testing {

// Lines joined with CR LF, each line given as UTF-8 and stored as Windows-1251 unless it is raw.
inline std::string lines(std::initializer_list<std::string> ls) {
    std::string out;
    for (const auto& l : ls)
        out += l + "\r\n";
    return out;
}

inline std::string cp(std::string_view utf8) {
    return utf8ToCp1251(utf8);
}

// A task header: the format byte, then the check value of the question as raw digit bytes.
inline std::string header(unsigned char format, std::string_view question) {
    std::string h(1, static_cast<char>(format));
    for (char d : std::to_string(checkValue(question.size())))
        h += static_cast<char>(d - '0');
    return h;
}

inline std::string raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// A generator that never moves anything: in each pass of n draws it names 1, 2, ..., n, so every
// exchange is an entry with itself.
class StillRandom : public Random {
public:
    int uniform(int lo, int hi) override { return lo + (calls_++ % (hi - lo + 1)); }

private:
    int calls_ = 0;
};

} // namespace zv::testing
