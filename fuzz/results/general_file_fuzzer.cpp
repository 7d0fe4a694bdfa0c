// Feeds arbitrary bytes to the general result file reader. Beyond surviving, an accepted file must account
// for every one of its records, and what was read must write and read back the same once it has been
// through the writer (which pads the site code and zeroes the score of an attempt with nothing right).
#include "fuzz_require.h"
#include "results/general_result_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto attempts = zv::parseGeneralFile(bytes, nullptr);
    if (!attempts)
        return 0;
    std::size_t records = 0;
    std::string written;
    for (const zv::RecordedAttempt& a : *attempts) {
        require(a.tasks.size() <= static_cast<std::size_t>(zv::kMaxTasks));
        require(a.siteCode.size() <= 3 && a.name.size() <= 20 && a.testName.size() <= 25);
        require(a.password.empty() || a.workMode == static_cast<int>(zv::WorkMode::Monitoring));
        records += 1 + 2 * a.tasks.size();
        written += zv::formatGeneralRecords(a);
    }
    require(records * zv::kGeneralRecordSize == size);
    require(written.size() == size);
    const auto again = zv::parseGeneralFile(written, nullptr);
    require(again.has_value() && again->size() == attempts->size());
    std::string twice;
    for (const zv::RecordedAttempt& a : *again)
        twice += zv::formatGeneralRecords(a);
    require(zv::parseGeneralFile(twice, nullptr) == again);
    return 0;
}
