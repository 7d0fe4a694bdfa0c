#include "content/test_folders.h"

#include "platform/cp1251.h"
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
    constexpr fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A link is left as it is: its target may lie outside the folder. A file that is already readable
        // and writable is not touched, so that opening a folder of many result files stays a listing.
        std::error_code e;
        const fs::file_status status = it->symlink_status(e);
        if (e || status.type() != fs::file_type::regular || (status.permissions() & readWrite) == readWrite)
            continue;
        fs::permissions(it->path(), readWrite, fs::perm_options::add | fs::perm_options::nofollow, e);
        if (e)
            ok = false;
    }
    return ok && !ec;
}

} // namespace zv
