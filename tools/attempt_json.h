#pragma once

#include "results/recorded_attempt.h"

#include <nlohmann/json.hpp>

namespace zv::tool {

// The fields of a recorded attempt as the general result file and the journal message share them, texts
// in UTF-8; `password` is null outside Monitoring.
nlohmann::ordered_json attemptHeaderJson(const RecordedAttempt& attempt);

} // namespace zv::tool
