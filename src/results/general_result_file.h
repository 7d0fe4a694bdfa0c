#pragma once

#include "attempt/result_output.h"
#include "design/design_settings.h"
#include "results/recorded_attempt.h"
#include "results/result_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The general result file REZULT\<name>.Db: every attempt of ControlWork and Monitoring by a registered
// pupil, appended as 140-byte records for the teacher's journal program. The layout is in
// docs/file-formats.md.

inline constexpr int kGeneralRecordSize = 140;
inline constexpr std::string_view kGeneralExtension = ".Db";
inline constexpr std::string_view kResultsFolder = "REZULT";
// Each byte of the result name and of the password digits is stored lowered by this much; the journal
// program adds it back.
inline constexpr unsigned char kGeneralByteOffset = 16;

// The records of one attempt: a header, one record per task, one letter record per task.
std::string formatGeneralRecords(const RecordedAttempt& attempt);

// Every attempt of a file's bytes, or nullopt with a message in `error` when the length is not a multiple
// of 140 or the attempts' blocks do not add up (a header whose task count is out of range or runs past
// the end). Site code and password are split apart again and the offset is added back.
std::optional<std::vector<RecordedAttempt>> parseGeneralFile(std::string_view bytes, std::string* error);

// Appends the bytes to the file in one write; when the write fails the file is cut back to the length it
// had, so what it held before stays and no part of a record is left behind.
bool appendGeneralRecords(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The general result file as an output of the recording step. The folder REZULT is made under the
// program folder when missing; the file's name is the design's `resultsFile` or, when that is empty,
// the first recorded attempt's name + "_" + the test's name, kept for the rest of the run.
class GeneralResultOutput : public ResultOutput {
public:
    using Clock = std::function<LocalTime()>;

    // The program folder and the design are the program's own and outlive the output.
    GeneralResultOutput(const std::filesystem::path& programFolder, const DesignSettings& design,
                        Clock clock = currentLocalTime);

    bool record(const Test& test, const SessionState& session, const PupilCard& card,
                const AttemptScore& score, std::string* error) override;

    // The name chosen for the run when the design names none ("" before the first attempt).
    const std::string& runName() const { return runName_; }

private:
    const std::filesystem::path& programFolder_;
    const DesignSettings& design_;
    Clock clock_;
    std::string runName_;
};

} // namespace zv
