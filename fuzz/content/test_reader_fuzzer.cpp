// Feeds arbitrary bytes to the test.txt reader. Beyond surviving (no crash, hang or read past a buffer),
// a test that loads must keep the promises the task formats rely on.
#include "content/test_reader.h"
#include "fuzz_require.h"
#include "platform/random.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

void checkTask(const zv::Task& t) {
    require(t.elementCount >= 0);
    if (t.format == 0 || t.format == 1 || t.format == 6) {
        // Places are numbered from 1, so count itself is a valid index and place 0 is not looked
        // at. An empty correct text is let through; any other must equal the option at its own
        // place.
        require(t.count >= 1 && t.count <= zv::kPlaces);
        for (int p = 1; p <= t.count; ++p)
            require(t.correct[p].empty() || t.correct[p] == t.options[p]);
    }
    if (t.format == 3) {
        // The size of the largest group of equal correct texts decides whether the options can be
        // arranged with none at its own answer. With A A B B the group is 2 of 4 and the pairs can
        // swap; with A A A B it is 3, so some A must stand on an A place and nothing is required.
        std::map<std::string, int> same;
        int most = 0;
        for (int p = 1; p <= t.count; ++p)
            most = std::max(most, ++same[t.correct[p]]);
        if (t.count >= 2 && most * 2 <= t.count)
            for (int p = 1; p <= t.count; ++p)
                require(t.options[p] != t.correct[p]);
    }
    if (t.format == 7)
        require(t.gapCount >= 0 && t.gapCount <= zv::kPlaces && t.choicesPerGap >= 0 &&
                t.choicesPerGap <= zv::kPlaces);
    zv::formatCaption(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zv::Test test;
    // Seeding from the input's length makes a replay of the same bytes draw the same numbers.
    zv::Random random(static_cast<std::uint32_t>(size));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto result = zv::readTestText(bytes, {}, test, random);
    require((result.taskCount > 0) == result.loaded());
    require(result.taskCount <= zv::kMaxTasks);
    if (result.loaded()) {
        require(test.taskCount == result.taskCount);
        for (int i = 1; i <= test.taskCount; ++i)
            checkTask(test.tasks[i]);
    }
    return 0;
}
