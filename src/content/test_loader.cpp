#include "content/test_loader.h"

#include "content/config_file.h"
#include "content/test_folders.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

namespace zv {

TestReadResult loadTest(const std::filesystem::path& folder, Test& test, Random& random) {
    // A write of test.txt and config.ini cut short is finished before either is read.
    completePendingWrites(folder);
    prepareTestFolder(folder);
    test.folder = folderText(folder);
    const auto file = findEntry(folder, "test.txt");
    TestReadResult result = readTestFile(file ? *file : folder / "test.txt", test, random);
    if (result.loaded())
        test.settings = readConfig(folder, result.taskCount);
    return result;
}

} // namespace zv
