#pragma once

#include "attempt/pupil_card.h"
#include "attempt/result_output.h"
#include "attempt/session_state.h"
#include "content/test_model.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The monitoring data of a test: "Monitor.dm" in the test folder, 44-byte records appended once per
// attempt recorded in Training, ControlWork or Monitoring. The layout is in docs/monitoring.md.

inline constexpr std::string_view kMonitoringFileName = "Monitor.dm";
inline constexpr int kMonitoringRecordSize = 44;
inline constexpr int kMonitoringNameLength = 20; // the pupil name field; the result name has 4

// One task of a recorded attempt, as the monitoring data keeps it.
struct MonitoringTask {
    int errors = 0;       // TaskOutcome.errors
    int answerErrors = 0; // TaskOutcome.answerErrors
    int elements = 0;     // TaskOutcome.elements

    friend bool operator==(const MonitoringTask&, const MonitoringTask&) = default;
};

// One recorded attempt: its tasks in test.txt order, then the names.
struct MonitoringAttempt {
    std::vector<MonitoringTask> tasks;
    std::string resultName;
    std::string pupilName; // the short form registered, or the result name when none was

    friend bool operator==(const MonitoringAttempt&, const MonitoringAttempt&) = default;
};

// The records of one attempt: the element, wrong-answer and judged groups, each in ascending order of the
// tasks' numbers in test.txt, then the name record (the session's `resultName`).
std::string formatMonitoringAttempt(const Test& test, const SessionState& session, const PupilCard& card);

// Appends the attempt to the test folder's Monitor.dm, creating it when missing. Either the whole attempt
// is appended or the file is left as it was; on failure `error` holds the system's message.
bool appendMonitoring(const Test& test, const SessionState& session, const PupilCard& card,
                      std::string* error);

// Reads the bytes of a Monitor.dm for a test of `taskCount` tasks. A file whose length is not a multiple
// of 44, whose records do not make whole attempts, or whose names are longer than their fields is damaged:
// nullopt, with a message in `error` (UTF-8).
std::optional<std::vector<MonitoringAttempt>> parseMonitoringData(std::string_view bytes, int taskCount,
                                                                  std::string* error);

// The same reading for data that comes in pieces (a large file read chunk by chunk): `feed` the bytes in
// order, then `finish` gives what parseMonitoringData gives for all of them at once.
class MonitoringDataParser {
public:
    explicit MonitoringDataParser(int taskCount);
    void feed(std::string_view bytes);
    std::optional<std::vector<MonitoringAttempt>> finish(std::string* error);

private:
    void attemptFrom(std::string_view block);

    int taskCount_;
    std::size_t blockSize_ = 0;
    std::size_t size_ = 0;
    std::string pending_;
    std::string failure_;
    std::vector<MonitoringAttempt> attempts_;
};

// The Monitor.dm of a test folder, found whatever its letter case; nullopt when there is none.
std::optional<std::filesystem::path> monitoringFile(const std::filesystem::path& testFolder);

// The message when the monitoring data cannot be opened (Windows-1251): "Ошибка открытия файла БД.".
std::string monitoringOpenErrorMessage();

// The monitoring data as an output of the recording step: appends the attempt in the modes that keep it.
class MonitoringOutput : public ResultOutput {
public:
    bool record(const Test& test, const SessionState& session, const PupilCard& card,
                const AttemptScore& score, std::string* error) override;
};

// Whether attempts in the mode with this code are kept in the monitoring data (and in task records).
bool keepsTaskRecords(int workMode);

} // namespace zv
