#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The test tree under the program folder: Base_I, one folder per test set, one folder per test. Names
// are file-system names (UTF-8 on Linux), found whatever their letter case and listed in case-insensitive
// order.

inline constexpr int kMaxTestsPerSet = 20;

// The caption of a set without tests (Windows-1251): "Нема тестів".
std::string noTestsCaption();

// The test sets: the folders directly under Base_I whose names do not begin with ".". A missing Base_I
// lists nothing.
std::vector<std::string> listTestSets(const std::filesystem::path& programFolder);

// The current set: `configured` when it names a listed set (in its spelling on disk), otherwise the
// last set listed; nullopt when there is none.
std::optional<std::string> currentTestSet(const std::vector<std::string>& sets, std::string_view configured);

// The tests of a set: up to 20 of its folders, in listing order. Empty for a missing or unsafe set name.
std::vector<std::string> listTests(const std::filesystem::path& programFolder, std::string_view set);

// The folder of a test: the program folder, Base_I, the set and the test, each found case-insensitively.
// "&" (a menu accelerator) is removed from the test name first. nullopt when a name would leave its
// folder.
std::optional<std::filesystem::path> testFolder(const std::filesystem::path& programFolder,
                                                std::string_view set, std::string_view testName);

// The text form of a folder as the test keeps it: the path ending in a separator.
std::string folderText(const std::filesystem::path& folder);

// Makes every file directly in the test folder writable by its owner, so that result files and
// config.ini can be written even when the folder was copied from read-only media. Only a file that is
// not writable is changed, and a link is never followed. Returns false when some file could not be
// changed.
bool prepareTestFolder(const std::filesystem::path& folder);

} // namespace zv
