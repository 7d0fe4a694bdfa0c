// Feeds arbitrary bytes to the interactive result file reader. Beyond surviving (no crash, hang or read
// past a buffer), a file that is accepted must keep what the review relies on, and scoring it must not
// fault.
#include "fuzz_require.h"
#include "results/result_file.h"
#include "results/scoring.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = zv::parseResultFile(bytes, nullptr);
    if (!file)
        return 0;
    require(file->taskCount >= 0 && file->taskCount <= zv::kMaxTasks);
    require(static_cast<int>(file->answered.size()) == file->taskCount);
    require(file->workMode >= 0 && file->workMode <= 4);
    require(file->records.empty() || static_cast<int>(file->records.size()) == file->taskCount);

    static zv::Test test;
    static zv::SessionState session;
    zv::applyResultFile(*file, test, session);
    std::set<int> shown;
    for (int p = 1; p <= test.taskCount; ++p)
        shown.insert(test.fileNumber[p]);
    require(static_cast<int>(shown.size()) == test.taskCount); // every position shows its own task
    const zv::AttemptScore score = zv::scoreAttempt(test, session);
    require(score.grade >= 0);
    (void)zv::runningIndicator(true, session.elementsTotal, session.errorsTotal);
    return 0;
}
