#pragma once

#include "content/test_settings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// The settings a test has without config.ini, for a test of `taskCount` tasks.
TestSettings defaultSettings(int taskCount);

// Reads the config.ini of the test folder (found whatever its letter case). A missing or unreadable
// file, or one whose first line fails its test, leaves every setting at its default; nothing is shown.
TestSettings readConfig(const std::filesystem::path& folder, int taskCount);

// The same from the bytes of a config.ini.
TestSettings parseConfig(std::string_view bytes, int taskCount);

// `settings` as the writer stores them: weights all given or none, a grading scale outside 5 to 120 as
// 12, every other value held inside what the file can carry.
TestSettings normalizedForWriting(const TestSettings& settings, int taskCount);

// The bytes of config.ini for the normalized settings.
std::string configBytes(const TestSettings& settings, int taskCount);

struct ConfigWriteResult {
    bool ok = false;
    std::string error;    // the system's message when the file could not be written
    TestSettings written; // what the file now holds
    bool greySettingsAndResults = false; // after writing, the menu entries "Установки" and "Результат" grey
};

// Writes the test's settings in one step to its config.ini (an existing file of any letter case is
// replaced; a new one is named "Config.ini").
ConfigWriteResult writeConfig(const std::filesystem::path& folder, const TestSettings& settings,
                              int taskCount);

} // namespace zv
