#pragma once

// A test of 50 tasks and a Monitor.dm of 10,000 recorded attempts at it, with a result file for every
// other attempt, in a folder under the system's temporary folder.

#include "attempt/pupil_card.h"
#include "content/test_model.h"
#include "content/test_writer.h"
#include "review/monitoring_data.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace zv::bench {

inline constexpr int kTasks = 50;
inline constexpr int kAttempts = 10000;

inline Test fiftyTaskTest() {
    Test test;
    test.taskCount = kTasks;
    for (int t = 1; t <= kTasks; ++t) {
        test.tasks[t].format = 1;
        test.tasks[t].count = 4;
        test.tasks[t].elementCount = 1 + t % 3;
    }
    test.settings.guessingCode = 0;
    return test;
}

inline std::string resultNameOf(int attempt) {
    const char letter = static_cast<char>('a' + attempt / 900 % 23);
    return std::string(1, letter) + std::to_string(100 + attempt % 899);
}

// The bytes of the whole file.
inline std::string monitoringBytes(const Test& test) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(kAttempts) * (3 * kTasks + 1) * kMonitoringRecordSize);
    SessionState session;
    PupilCard card;
    for (int a = 0; a < kAttempts; ++a) {
        for (int t = 1; t <= kTasks; ++t) {
            session.outcomes[t].errors = (a + t) % (test.tasks[t].elementCount + 1);
            session.outcomes[t].answerErrors = (a * t) % 2;
            session.outcomes[t].elements = t % 5 == 0 ? 3 : 0;
        }
        session.resultName = resultNameOf(a);
        card.name = a % 3 == 0 ? std::string() : "Pupil " + std::to_string(a);
        bytes += formatMonitoringAttempt(test, session, card);
    }
    return bytes;
}

inline std::vector<std::string> keptNames() {
    std::vector<std::string> names;
    for (int a = 0; a < kAttempts; a += 2)
        names.push_back(resultNameOf(a));
    return names;
}

} // namespace zv::bench
