#pragma once

#include "results/recorded_attempt.h"

#include <nlohmann/json.hpp>

namespace zv::tool {

// The fields of a recorded attempt as the general result file and the journal message share them, texts
// in UTF-8. `password` is null outside Monitoring; in Monitoring it is the settings password, which
// guards the test's settings, so it is printed only when asked for (`showPassword`) and is "hidden"
// otherwise.
nlohmann::ordered_json attemptHeaderJson(const RecordedAttempt& attempt, bool showPassword);

// The option of the commands that print the password.
inline constexpr const char* kShowPasswordFlag = "--show-password";

} // namespace zv::tool
