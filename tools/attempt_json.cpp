/*
 * Turns a recorded attempt into an ordered JSON object, converting its texts from Windows-1251 to
 * UTF-8 and letting the work mode decide what stands under the password key.
 */
#include "attempt_json.h"

#include "platform/cp1251.h"

namespace zv::tool {

nlohmann::ordered_json attemptHeaderJson(const RecordedAttempt& a, bool showPassword) {
    using json = nlohmann::ordered_json;
    // The work mode is kept as a plain int, so the enum is cast for the comparison; a number that
    // is no known mode counts as "not Monitoring" and gives a null password.
    const bool monitoring = a.workMode == static_cast<int>(WorkMode::Monitoring);
    return {
        {"resultName", cp1251ToUtf8(a.resultName)},
        {"siteCode", cp1251ToUtf8(a.siteCode)},
        {"password", !monitoring    ? json(nullptr)
                     : showPassword ? json(cp1251ToUtf8(a.password))
                                    : json("hidden")},
        {"elapsedSeconds", a.elapsedSeconds},
        {"time", cp1251ToUtf8(a.time)},
        {"workMode", a.workMode},
        {"sorted", a.sorted},
        {"name", cp1251ToUtf8(a.name)},
        {"class", cp1251ToUtf8(a.className)},
        {"date", cp1251ToUtf8(a.date)},
        {"testName", cp1251ToUtf8(a.testName)},
        {"percentCorrect", a.percentCorrect},
        {"score", a.score},
        {"taskCount", a.tasks.size()},
    };
}

} // namespace zv::tool
