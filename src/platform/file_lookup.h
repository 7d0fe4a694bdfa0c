#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Test folders come from Windows machines, where "Base_I", "base_i" and "BASE_I" are one folder and
// "Config.ini" is "CONFIG.INI". Every path of the program is resolved here, one component at a time.
// Names are kept as the file system spells them (UTF-8 on Linux).

// A name that can stand for one component inside a folder: not empty, not "." or "..", and without
// separators, drive colons or NUL. Names read from files or typed by users go through this check, so that
// no path built from them leaves its folder.
bool isSafeComponent(std::string_view name);

// Case-insensitive equality of two file names (ASCII and Cyrillic letters fold).
bool sameFileName(std::string_view a, std::string_view b);

// Case-insensitive ordering used for every directory listing.
bool fileNameLess(std::string_view a, std::string_view b);

// The entry of `dir` whose name equals `name` case-insensitively (exact spelling preferred).
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& dir, std::string_view name);

// `base` followed by `components`: every component that exists is taken in its spelling on disk, the
// first missing one and those after it as given (so the result can name a file to be created).
// nullopt when a component is not a safe component.
std::optional<std::filesystem::path> resolvePath(const std::filesystem::path& base,
                                                 const std::vector<std::string>& components);

enum class EntryKind { Folder, File };

// Names of the folders or files directly in `dir`, sorted by fileNameLess; names beginning with "." are
// left out. An unreadable or missing folder lists nothing.
std::vector<std::string> listEntries(const std::filesystem::path& dir, EntryKind kind);

// The file name of a path as a UTF-8 string.
std::string fileNameOf(const std::filesystem::path& path);

} // namespace zv
