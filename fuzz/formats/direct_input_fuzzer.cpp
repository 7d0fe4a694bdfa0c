// Feeds arbitrary texts to the direct-input comparison: the first byte splits the input into a typed text
// and an accepted answer. The rules must hold whatever the bytes: the comparison is reflexive and
// symmetric and never matches texts of different lengths, normalizing leaves no run of blanks and no blank
// at either end and changes nothing the second time, and the key filter never lets a line grow past its
// 26 characters or start with a blank.
#include "formats/direct_input_format.h"
#include "fuzz_require.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = std::min<std::size_t>(data[0], bytes.size());
    const std::string_view a = bytes.substr(0, split);
    const std::string_view b = bytes.substr(split);

    require(zv::sameAnswer(a, a));
    require(zv::sameAnswer(a, b) == zv::sameAnswer(b, a));
    if (a.size() != b.size())
        require(!zv::sameAnswer(a, b));

    const std::string n = zv::normalizeSpaces(a);
    require(n.find("  ") == std::string::npos);
    require(n.empty() || (n.front() != ' ' && n.back() != ' '));
    require(zv::normalizeSpaces(n) == n);

    std::string line;
    for (char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (!zv::acceptLineKey(line, code))
            continue;
        if (code == 8) {
            if (!line.empty())
                line.pop_back();
        } else {
            line += c;
        }
        require(line.size() <= static_cast<std::size_t>(zv::kLineLength));
        require(line.empty() || line.front() != ' ');
    }
    return 0;
}
