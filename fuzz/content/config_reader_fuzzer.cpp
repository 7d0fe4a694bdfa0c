// Feeds arbitrary bytes to the config.ini reader. Whatever it reads, writing it and reading it back must
// give the same settings: the settings dialog relies on that when it saves what it was given.
#include "content/config_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int taskCount = data[0] % 61; // the first byte chooses the task count, 0 to 60
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const zv::TestSettings read = zv::parseConfig(bytes, taskCount);
    if (read.workMode < 0 || read.workMode > 4 || read.timeLimit < 1 || read.timeLimit > 90 ||
        read.gradingScale < 5 || read.gradingScale > 120 || read.intervals.empty() ||
        read.intervals.size() > 6)
        std::abort();
    for (const auto& [from, to] : read.intervals)
        if (from < 1 || from > to || to > std::max(taskCount, 1))
            std::abort();
    const zv::TestSettings normalized = zv::normalizedForWriting(read, taskCount);
    if (zv::parseConfig(zv::configBytes(read, taskCount), taskCount) != normalized)
        std::abort();
    return 0;
}
