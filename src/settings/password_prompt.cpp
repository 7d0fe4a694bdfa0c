#include "settings/password_prompt.h"

#include <charconv>

namespace zv {

bool passwordMatches(const std::string& typed, int password) {
    int value = 0;
    const char* end = typed.data() + typed.size();
    const auto [at, ec] = std::from_chars(typed.data(), end, value);
    return !typed.empty() && ec == std::errc() && at == end && value == password;
}

} // namespace zv
