/*
 * Translates a test's settings to and from the lines of its configuration file. Fields are known
 * only by their place, so `parseConfig` and `configBytes` must keep the same line order. Reading
 * starts from the defaults and replaces what it can use, so a short or damaged file still gives
 * settings. Writing goes through `normalizedForWriting` first, which brings weights, links,
 * intervals and password into the ranges their encodings can hold.
 */
#include "content/config_file.h"

#include "content/text_lines.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <algorithm>

namespace zv {

namespace {

constexpr int kSettingsPlaces = 60;
constexpr int kMaxIntervals = 6;
constexpr unsigned char kWeightBase = 27;
constexpr unsigned char kPasswordBase = 0xB0; // digit d is stored as the byte 0xB0 + d
// A weight is stored as one byte, 27 + weight, so 228 is the largest that fits.
constexpr int kMaxWeight = 255 - kWeightBase;

// Limits the task count to the 60 places of the weight and link tables, so loops up to the result
// stay inside them.
int places(int taskCount) {
    return std::clamp(taskCount, 0, kSettingsPlaces);
}

bool knownGuessingCode(int code) {
    return code == 0 || code == 1 || code == 2 || code == 3 || code == 4 || code == 5 || code == 9;
}

std::pair<int, int> wholeTest(int taskCount) {
    // The upper end is at least 1, so a test without tasks still gets the valid interval 1 to 1.
    return {1, std::max(1, places(taskCount))};
}

} // namespace

TestSettings defaultSettings(int taskCount) {
    TestSettings s;
    s.intervals = {wholeTest(taskCount)};
    return s;
}

TestSettings parseConfig(std::string_view bytes, int taskCount) {
    const int n = places(taskCount);
    TestSettings s = defaultSettings(taskCount);
    LineReader lines(bytes);

    const auto first = lines.next();
    // The mode is the raw value of the first byte, not a digit character: "1" is byte 49 and gives
    // the defaults. This return comes before `fromFile` is set.
    if (!first || first->size() < 3 || static_cast<unsigned char>((*first)[0]) > 9)
        return s;
    s.fromFile = true;
    // Codes 5 to 9 select the Monitoring button of the dialog, and are kept as Monitoring.
    s.workMode = std::min<int>(static_cast<unsigned char>((*first)[0]), 4);

    // The line is used up even when it holds no number. The field then keeps its earlier value and
    // the fields after it still meet their own lines.
    auto number = [&](int& field) {
        if (auto line = lines.next())
            if (auto v = parseNumberLine(*line))
                field = *v;
    };
    // Text other than "1" reads as false; a missing line leaves the default.
    auto flag = [&](bool& field) {
        if (auto line = lines.next())
            field = *line == "1";
    };
    number(s.timeLimit);
    flag(s.personification);
    flag(s.sorting);
    flag(s.delay);
    flag(s.noFreeNavigation);
    flag(s.reviewByFileOrder);
    flag(s.showGrade);
    number(s.gradingScale);
    flag(s.showPercent);
    number(s.guessingCode);
    // Values no dialog can produce are brought back to ones the session and scoring can use.
    s.timeLimit = std::clamp(s.timeLimit, 1, 90);
    // A scale out of range becomes 12, not the nearest limit.
    if (s.gradingScale < 5 || s.gradingScale > 120)
        s.gradingScale = 12;
    if (!knownGuessingCode(s.guessingCode))
        s.guessingCode = 0;

    // Weights: bytes missing at the end of a short line, and bytes below 27, count as weight 0.
    if (auto line = lines.next()) {
        for (int i = 1; i <= n && i <= static_cast<int>(line->size()); ++i) {
            const auto b = static_cast<unsigned char>((*line)[static_cast<std::size_t>(i - 1)]);
            if (b > kWeightBase) {
                // Byte 30, for example, gives weight 3. A single positive weight is enough to mark
                // the weights as given.
                s.weights[i] = b - kWeightBase;
                s.weightsGiven = true;
            }
        }
    }

    int k = 0;
    if (auto line = lines.next())
        k = parseNumberLine(*line).value_or(0);
    if (k < 1 || k > kMaxIntervals)
        return s; // no interval table can be read, nor the lines after it
    std::vector<std::pair<int, int>> intervals;
    for (int i = 0; i < k; ++i) {
        int from = 0;
        int to = 0;
        number(from);
        number(to);
        // Intervals are cut to the test. With 10 tasks, 0 to 15 becomes 1 to 10, while 12 to 15
        // becomes 12 to 10 and is dropped.
        from = std::max(from, 1);
        to = std::min(to, std::max(n, 1));
        if (from <= to)
            intervals.emplace_back(from, to);
    }
    // When no interval survives, the whole-test interval from the defaults stays.
    if (!intervals.empty())
        s.intervals = intervals;

    // Links: a missing or non-digit character counts as 0.
    if (auto line = lines.next())
        for (int i = 1; i <= n && i <= static_cast<int>(line->size()); ++i) {
            const char c = (*line)[static_cast<std::size_t>(i - 1)];
            s.links[i] = c >= '0' && c <= '9' ? c - '0' : 0;
        }

    // Password: 1 to 5 substituted digits; anything else, or 0, keeps the default.
    if (auto line = lines.next()) {
        int value = 0;
        bool valid = !line->empty() && line->size() <= 5;
        for (std::size_t i = 0; valid && i < line->size(); ++i) {
            const auto b = static_cast<unsigned char>((*line)[i]);
            valid = b >= kPasswordBase && b <= kPasswordBase + 9;
            // Bytes 0xB1 0xB2 give 12. The limit of five digits keeps the value within 99999; a
            // value spoilt by a bad byte is discarded below.
            value = value * 10 + (b - kPasswordBase);
        }
        if (valid && value != 0)
            s.password = value;
    }
    return s;
}

TestSettings readConfig(const std::filesystem::path& folder, int taskCount) {
    const auto file = findEntry(folder, "config.ini");
    if (!file)
        return defaultSettings(taskCount);
    // A file that cannot be read is treated like an absent one.
    const auto bytes = readFileInFolder(folder, *file, FileKind::Config);
    if (!bytes)
        return defaultSettings(taskCount);
    return parseConfig(*bytes, taskCount);
}

TestSettings normalizedForWriting(const TestSettings& settings, int taskCount) {
    const int n = places(taskCount);
    TestSettings s = settings;
    if (s.workMode < 0 || s.workMode > 4)
        s.workMode = 1;
    if (s.gradingScale < 5 || s.gradingScale > 120)
        s.gradingScale = 12;
    // One task without a positive weight cancels the whole table: 2, 0, 3 is written as 0, 0, 0
    // and `weightsGiven` becomes false.
    bool anyZero = false;
    for (int i = 1; i <= n; ++i) {
        s.weights[i] = std::min(s.weights[i], kMaxWeight);
        if (s.weights[i] <= 0)
            anyZero = true;
    }
    for (int i = 1; i <= kSettingsPlaces; ++i)
        if (anyZero || i > n)
            s.weights[i] = 0;
    s.weightsGiven = !anyZero && n > 0;
    // A link is written as one character, so it must be a single digit; places past the last task
    // are cleared.
    for (int i = 1; i <= kSettingsPlaces; ++i)
        s.links[i] = i <= n ? std::clamp(s.links[i], 0, 9) : 0;
    if (s.intervals.empty())
        s.intervals = {wholeTest(taskCount)};
    // Intervals past the sixth are dropped, because `parseConfig` gives up on a larger count and
    // would also lose the links and password after it.
    if (s.intervals.size() > kMaxIntervals)
        s.intervals.resize(kMaxIntervals);
    if (s.password < 1 || s.password > 99999)
        s.password = kDefaultPassword;
    s.fromFile = true;
    return s;
}

std::string configBytes(const TestSettings& settings, int taskCount) {
    const int n = places(taskCount);
    const TestSettings s = normalizedForWriting(settings, taskCount);
    std::string out;
    auto line = [&](const std::string& text) {
        out += text;
        out += "\r\n";
    };
    auto flag = [&](bool on) { line(on ? "1" : "0"); };
    const char mode = static_cast<char>(s.workMode);
    // The mode goes out as a raw byte, which may be zero. Building a `std::string` from the list
    // keeps all three bytes, where a C string would end at the zero.
    line(std::string{mode, '\x01', mode});
    line(std::to_string(s.timeLimit));
    flag(s.personification);
    flag(s.sorting);
    flag(s.delay);
    flag(s.noFreeNavigation);
    flag(s.reviewByFileOrder);
    flag(s.showGrade);
    line(std::to_string(s.gradingScale));
    flag(s.showPercent);
    line(std::to_string(s.guessingCode));
    // One byte per task, with weight 0 written as byte 27, so a byte's place gives its task
    // number.
    std::string weights;
    for (int i = 1; i <= n; ++i)
        weights += static_cast<char>(kWeightBase + s.weights[i]);
    line(weights);
    line(std::to_string(s.intervals.size()));
    for (const auto& [from, to] : s.intervals) {
        line(std::to_string(from));
        line(std::to_string(to));
    }
    std::string links;
    for (int i = 1; i <= n; ++i)
        links += static_cast<char>('0' + s.links[i]);
    line(links);
    std::string password;
    // The decimal digits are shifted one by one: 407 becomes 0xB4 0xB0 0xB7.
    for (char d : std::to_string(s.password))
        password += static_cast<char>(kPasswordBase + (d - '0'));
    line(password);
    return out;
}

ConfigWriteResult writeConfig(const std::filesystem::path& folder, const TestSettings& settings,
                              int taskCount) {
    ConfigWriteResult result;
    result.written = normalizedForWriting(settings, taskCount);
    const auto existing = findEntry(folder, "config.ini");
    // An entry that was found is written at its own path; the name given here serves only when
    // there is none.
    const auto path = existing ? *existing : folder / "Config.ini";
    // `configBytes` normalizes once more, which changes nothing in settings already normalized, so
    // `result.written` matches the bytes sent to the file.
    result.ok = writeFileAtomically(path, configBytes(result.written, taskCount), &result.error);
    result.greySettingsAndResults = result.ok;
    return result;
}

} // namespace zv
