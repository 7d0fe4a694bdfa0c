/*
 * Writes attempts as fixed-size binary records and reads them back. On the way out
 * MonitoringOutput::record checks the work mode, and appendMonitoring appends the bytes built by
 * formatMonitoringAttempt. On the way in MonitoringDataParser gathers chunks into whole blocks,
 * and parseAttempt decodes each one. An attempt takes one record per task in each of three groups,
 * then one record for the names. Writer and reader must agree on the offsets and the group order,
 * so a change to one needs the same change in the other.
 */
#include "review/monitoring_data.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRecord = kMonitoringRecordSize;
// A name field is a length byte followed by its characters: the result name takes bytes 16 to 20
// and the pupil name 21 to 41, which leaves both inside the 44-byte record.
constexpr std::size_t kResultNameOffset = 16;
constexpr std::size_t kPupilNameOffset = 21;
constexpr std::size_t kResultNameLength = 4;

// Stores the lowest byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0. Shifting
// an unsigned copy keeps negative values well defined.
void putInt(std::string& record, std::size_t at, int value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        record[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int getInt(std::string_view record, std::size_t at) {
    std::uint32_t u = 0;
    // The cast to unsigned char comes first; a byte of 0x80 or more could otherwise be
    // sign-extended and fill the higher bytes with ones.
    for (std::size_t i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[at + i])) << (8 * i);
    return static_cast<int>(u);
}

// Text longer than the room is cut without notice. The bytes after a shorter text are not touched,
// so the record has to be zero-filled beforehand.
void putString(std::string& record, std::size_t at, std::string_view text, std::size_t room) {
    const std::size_t n = std::min(text.size(), room);
    record[at] = static_cast<char>(n);
    std::copy_n(text.begin(), n, record.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// A length byte above the room means damaged data; the text is then left unchanged.
bool getString(std::string_view record, std::size_t at, std::size_t room, std::string& text) {
    const auto n = static_cast<unsigned char>(record[at]);
    if (n > room)
        return false;
    text.assign(record.substr(at + 1, n));
    return true;
}

// The folder string is taken as UTF-8; the char8_t copy stops the path from reading it in the
// system's narrow encoding.
fs::path folderPath(const std::string& folder) {
    return fs::path(std::u8string(folder.begin(), folder.end()));
}

} // namespace

bool keepsTaskRecords(int workMode) {
    return workMode == static_cast<int>(WorkMode::Training) ||
           workMode == static_cast<int>(WorkMode::ControlWork) ||
           workMode == static_cast<int>(WorkMode::Monitoring);
}

// Outcomes are held by position in the session but written by task number. If positions 1, 2 and 3
// hold tasks 3, 1 and 2, the records follow positions 2, 3, 1, so that attempts taken in different
// orders line up in the file.
std::string formatMonitoringAttempt(const Test& test, const SessionState& session, const PupilCard& card) {
    const int tasks = std::clamp(test.taskCount, 0, kTaskSlots);
    // Positions in ascending order of their tasks' numbers in test.txt.
    std::vector<int> positions(static_cast<std::size_t>(tasks));
    std::iota(positions.begin(), positions.end(), 1);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int a, int b) { return test.fileNumber[a] < test.fileNumber[b]; });

    std::string bytes;
    bytes.reserve(kRecord * static_cast<std::size_t>(3 * tasks + 1));
    // Appends one record per task with a single number at the given offset and zeros elsewhere.
    const auto group = [&](std::size_t offset, auto field) {
        for (int p : positions) {
            std::string record(kRecord, '\0');
            putInt(record, offset, field(session.outcomes[p]));
            bytes += record;
        }
    };
    group(4, [](const TaskOutcome& o) { return o.errors; });
    group(8, [](const TaskOutcome& o) { return o.answerErrors; });
    group(12, [](const TaskOutcome& o) { return o.elements; });
    std::string names(kRecord, '\0');
    putString(names, kResultNameOffset, session.resultName, kResultNameLength);
    // The fallback to the result name lets the charts label an attempt whose pupil gave no name.
    putString(names, kPupilNameOffset, card.name.empty() ? session.resultName : card.name,
              kMonitoringNameLength);
    bytes += names;
    return bytes;
}

std::optional<fs::path> monitoringFile(const fs::path& testFolder) {
    return findEntry(testFolder, kMonitoringFileName);
}

bool appendMonitoring(const Test& test, const SessionState& session, const PupilCard& card,
                      std::string* error) {
    if (!test.isOpen()) {
        if (error)
            *error = std::make_error_code(std::errc::no_such_file_or_directory).message();
        return false;
    }
    const fs::path folder = folderPath(test.folder);
    const auto path = resolvePath(folder, {std::string(kMonitoringFileName)});
    if (!path) {
        if (error)
            *error = std::make_error_code(std::errc::invalid_argument).message();
        return false;
    }
    // The attempt goes out in a single block: the reader cuts the file by size alone, so a partial
    // attempt would shift those after it.
    return appendBlock(*path, formatMonitoringAttempt(test, session, card), error);
}

namespace {

// One attempt from its 3 x taskCount + 1 records; false when a name is longer than its field.
bool parseAttempt(std::string_view block, std::size_t t, MonitoringAttempt& attempt) {
    // A task's three numbers lie t records apart. With 10 tasks, the task at index 2 is in records
    // 2, 12 and 22, and the names are in record 30.
    attempt.tasks.resize(t);
    const auto record = [&](std::size_t i) { return block.substr(i * kRecord, kRecord); };
    for (std::size_t k = 0; k < t; ++k) {
        attempt.tasks[k].errors = getInt(record(k), 4);
        attempt.tasks[k].answerErrors = getInt(record(t + k), 8);
        attempt.tasks[k].elements = getInt(record(2 * t + k), 12);
    }
    const std::string_view names = record(3 * t);
    return getString(names, kResultNameOffset, kResultNameLength, attempt.resultName) &&
           getString(names, kPupilNameOffset, kMonitoringNameLength, attempt.pupilName);
}

} // namespace

// With a bad task count blockSize_ stays 0, and the failure set here makes feed return before its
// loop, which would never end with blocks of no size.
MonitoringDataParser::MonitoringDataParser(int taskCount) : taskCount_(taskCount) {
    if (taskCount_ < 1 || taskCount_ > kTaskSlots)
        failure_ = "the test has no tasks to read the monitoring data with";
    else
        blockSize_ = (3 * static_cast<std::size_t>(taskCount_) + 1) * kRecord;
}

// Stores the decoded attempt, or sets failure_, after which feed decodes nothing more. The number
// in the message counts from 1.
void MonitoringDataParser::attemptFrom(std::string_view block) {
    MonitoringAttempt attempt;
    if (!parseAttempt(block, static_cast<std::size_t>(taskCount_), attempt)) {
        failure_ = "the monitoring data is damaged: attempt " + std::to_string(attempts_.size() + 1) +
                   " has a name longer than its field";
        return;
    }
    attempts_.push_back(std::move(attempt));
}

// With 10 tasks a block is 31 * 44 = 1364 bytes. Of two chunks of 1000, the first waits whole in
// pending_; the second gives 364 bytes to complete the attempt and leaves 636 waiting.
void MonitoringDataParser::feed(std::string_view bytes) {
    size_ += bytes.size();
    if (!failure_.empty())
        return;
    // Whole attempts straight from the chunk; the rest waits for the next one.
    if (!pending_.empty()) {
        const std::size_t take = std::min(bytes.size(), blockSize_ - pending_.size());
        pending_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (pending_.size() < blockSize_)
            return;
        // The block is a view into pending_, so it must be decoded before the buffer is cleared.
        attemptFrom(pending_);
        pending_.clear();
    }
    while (bytes.size() >= blockSize_ && failure_.empty()) {
        attemptFrom(bytes.substr(0, blockSize_));
        bytes.remove_prefix(blockSize_);
    }
    // The remainder is copied because the view belongs to the caller's chunk, which need not
    // outlive this call.
    pending_.assign(bytes);
}

// The first failure met while feeding wins over the length checks. Without one, a length that is
// no multiple of the record size is reported before an incomplete attempt, such as 32 records for
// 10 tasks, where 31 make one. Empty input is valid and gives an empty list.
std::optional<std::vector<MonitoringAttempt>> MonitoringDataParser::finish(std::string* error) {
    std::string why = failure_;
    if (why.empty() && size_ % kRecord != 0)
        why = "the monitoring data is damaged: its length " + std::to_string(size_) +
              " is not a multiple of 44";
    else if (why.empty() && !pending_.empty())
        why = "the monitoring data is damaged: its " + std::to_string(size_ / kRecord) +
              " records do not make whole attempts of " + std::to_string(taskCount_) + " tasks";
    if (!why.empty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    // The attempts are moved out, so finish is meant to be called once per parser.
    return std::move(attempts_);
}

std::optional<std::vector<MonitoringAttempt>> parseMonitoringData(std::string_view bytes, int taskCount,
                                                                  std::string* error) {
    MonitoringDataParser parser(taskCount);
    parser.feed(bytes);
    return parser.finish(error);
}

std::string monitoringOpenErrorMessage() {
    return utf8ToCp1251("Ошибка открытия файла БД.");
}

bool MonitoringOutput::record(const Test& test, const SessionState& session, const PupilCard& card,
                              const AttemptScore&, std::string* error) {
    // A mode that keeps no records is a success, not an error, so the recording step carries on.
    if (!keepsTaskRecords(test.settings.workMode))
        return true;
    return appendMonitoring(test, session, card, error);
}

} // namespace zv
