#pragma once

#include "content/test_file.h"
#include "content/test_settings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zv {

// The bytes of test.txt for `file`: the heading line, then every task's header (format byte and check
// value digits as raw bytes) and body, lines ended by CR LF. nullopt, with the reason in `error`, when
// the file could not be read back as written: a line end inside a text, a raw byte of value 10, 13 or
// 26, or a count or number the reader does not accept.
std::optional<std::string> testFileBytes(const TestFile& file, std::string* error);

// Writes test.txt at `path` (replacing it in one step); false with the reason in `error` when the
// content cannot be written as above or the file cannot be written.
bool writeTestFile(const std::filesystem::path& path, const TestFile& file, std::string* error);

// Writes test.txt of `folder` and, when `settings` are given, its config.ini together: whatever fails or
// is cut short, the folder afterwards holds the old pair or the new one (a write cut short between the
// two files is completed when the folder is next opened). The names keep the spelling the folder has.
bool writeTestFolder(const std::filesystem::path& folder, const std::string& testBytes,
                     const std::optional<TestSettings>& settings, int taskCount, std::string* error);

} // namespace zv
