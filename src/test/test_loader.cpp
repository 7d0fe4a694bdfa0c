/*
 * Loads a test from its folder: the folder is prepared before test.txt is looked up, and the
 * settings come last because readConfig takes the task count.
 */
#include "test/test_loader.h"

#include "platform/file_lookup.h"
#include "test/config_file.h"
#include "test/test_folders.h"

namespace zv {

TestReadResult loadTest(const std::filesystem::path& folder, Test& test, Random& random) {
    prepareTestFolder(folder);
    test.folder = folderText(folder);
    const auto file = findEntry(folder, "test.txt");
    TestReadResult result = readTestFile(file ? *file : folder / "test.txt", test, random);
    // After a failed read the configuration is not read.
    if (result.loaded())
        test.settings = readConfig(folder, result.taskCount);
    return result;
}

} // namespace zv
