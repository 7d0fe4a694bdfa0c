#pragma once

#include "content/test_model.h"
#include "content/test_reader.h"

#include <filesystem>

namespace zv {

class Random;

// Opens the test in `folder` as the program does: makes its files writable, reads its test.txt
// (found whatever its letter case) into `test` and, when tasks were read, its config.ini into
// `test.settings`. `test.folder` becomes the folder ending in a separator. The result tells the caller
// what to show; its taskCount is 0 when the test was not read.
TestReadResult loadTest(const std::filesystem::path& folder, Test& test, Random& random);

} // namespace zv
