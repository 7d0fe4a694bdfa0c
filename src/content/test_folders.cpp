/*
 * Turns set and test names into folders under Base_I and readies a test folder for writing. The
 * listings hand out names, not paths, and a chosen name is looked up on disk again when its folder
 * is needed. Failures come back as an empty list, nullopt or false.
 */
#include "content/test_folders.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace zv {

std::string noTestsCaption() {
    return utf8ToCp1251("Нема тестів");
}

std::vector<std::string> listTestSets(const fs::path& programFolder) {
    const auto base = findEntry(programFolder, "Base_I");
    if (!base)
        return {};
    return listEntries(*base, EntryKind::Folder);
}

std::optional<std::string> currentTestSet(const std::vector<std::string>& sets, std::string_view configured) {
    for (const auto& s : sets)
        if (sameFileName(s, configured))
            return s;
    // back() on an empty list is undefined, so the empty case must leave first.
    if (sets.empty())
        return std::nullopt;
    return sets.back();
}

std::vector<std::string> listTests(const fs::path& programFolder, std::string_view set) {
    if (!isSafeComponent(set))
        return {};
    const auto folder = resolvePath(programFolder, {"Base_I", std::string(set)});
    if (!folder)
        return {};
    auto tests = listEntries(*folder, EntryKind::Folder);
    // Without this condition resize would also lengthen: a set of 3 tests would gain 17 empty
    // names.
    if (tests.size() > kMaxTestsPerSet)
        tests.resize(kMaxTestsPerSet);
    return tests;
}

std::optional<fs::path> testFolder(const fs::path& programFolder, std::string_view set,
                                   std::string_view testName) {
    std::string name(testName);
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    return resolvePath(programFolder, {"Base_I", std::string(set), name});
}

std::string folderText(const fs::path& folder) {
    // In C++20 u8string() holds char8_t, so its bytes are copied into a plain string.
    const auto u8 = folder.u8string();
    std::string text(u8.begin(), u8.end());
    const char sep = static_cast<char>(fs::path::preferred_separator);
    if (text.empty() || text.back() != sep)
        text += sep;
    return text;
}

bool prepareTestFolder(const fs::path& folder) {
    bool ok = true;
    std::error_code ec;
    // A folder that cannot be opened, or an error while stepping on, ends the loop and gives false
    // through ec. A file that stays read-only just clears ok, and the remaining files are still
    // tried.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A link is left alone: following it would change a file outside the test folder.
        std::error_code e;
        if (!it->is_regular_file(e) || it->is_symlink(e))
            continue;
        if (!makeWritable(it->path()))
            ok = false;
    }
    return ok && !ec;
}

} // namespace zv
