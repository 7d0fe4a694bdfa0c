/*
 * Checks typed text against a numeric password and, separately, gathers digits key by key.
 */
#include "settings/password_prompt.h"

#include <charconv>

namespace zv {

bool passwordMatches(const std::string& typed, int password) {
    int value = 0;
    const char* end = typed.data() + typed.size();
    const auto [at, ec] = std::from_chars(typed.data(), end, value);
    // The whole text must be a number: "12a" fails, while "007" matches 7.
    return !typed.empty() && ec == std::errc() && at == end && value == password;
}

// A non-digit or one digit too many empties the entry.
void PasswordEntry::key(char c) {
    if (c >= '0' && c <= '9' && typed_.size() < kMaxDigits)
        typed_ += c;
    else
        typed_.clear();
}

} // namespace zv
