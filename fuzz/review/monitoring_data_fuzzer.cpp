// Feeds arbitrary bytes to the Monitor.dm reader: the first byte is the open test's task count, the rest
// the file. Beyond surviving, the file read in pieces must read as the whole, an accepted file must give
// whole attempts, and the charts computed from it must hold one bar per task and count every kept row at
// exactly one level.
#include "fuzz_require.h"
#include "review/monitoring_charts.h"
#include "review/monitoring_data.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const int tasks = data[0] % 52; // 0 and 51 are refused
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto attempts = zv::parseMonitoringData(bytes, tasks, nullptr);
    // Read in pieces (as the program reads the file), the same bytes give the same answer.
    zv::MonitoringDataParser pieces(tasks);
    const std::size_t piece = 1 + data[0] % 97;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        pieces.feed(bytes.substr(at, piece));
    const auto piecewise = pieces.finish(nullptr);
    require(attempts.has_value() == piecewise.has_value());
    if (!attempts)
        return 0;
    require(*attempts == *piecewise);
    require(attempts->size() * (3 * static_cast<std::size_t>(tasks) + 1) * 44 == bytes.size());
    zv::Test test;
    test.taskCount = tasks;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < attempts->size(); ++i) {
        const zv::MonitoringAttempt& a = (*attempts)[i];
        require(static_cast<int>(a.tasks.size()) == tasks);
        require(a.resultName.size() <= 4 && a.pupilName.size() <= 20);
        if (i % 2 == 0)
            names.push_back(a.resultName);
    }
    // Points, options, weights and the scale from the data itself, so that the guards are reached.
    for (int t = 1; t <= tasks; ++t) {
        test.tasks[t].elementCount = static_cast<int>(data[static_cast<std::size_t>(t) % size] % 5);
        test.tasks[t].count = static_cast<int>(data[static_cast<std::size_t>(2 * t) % size] % 8);
        test.settings.weights[t] = static_cast<int>(data[static_cast<std::size_t>(3 * t) % size] % 3);
    }
    test.settings.guessingCode = data[size / 2] % 10;
    test.settings.gradingScale = 5 + data[size - 1] % 116;
    for (const bool one : {false, true}) {
        const std::optional<std::string> reviewed =
            one && !names.empty() ? std::optional<std::string>(names.front()) : std::nullopt;
        const zv::MonitoringCharts charts = zv::computeMonitoring(test, *attempts, names, reviewed);
        require(static_cast<int>(charts.taskPercents.size()) == tasks);
        int levelled = 0;
        for (const zv::MonitoringLevelCount& level : charts.levels)
            levelled += level.count;
        require(levelled == static_cast<int>(charts.rows.size()));
    }
    return 0;
}
