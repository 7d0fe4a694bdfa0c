/*
 * Finds files by name whatever the case of their letters. Equality and ordering both compare names
 * folded by the same rules, so lookups and listings agree on which names are alike. resolvePath
 * goes down one component at a time through findEntry, which scans a folder only when the exact
 * spelling is not there. File system errors go into error codes, and a scan that meets one ends
 * with what it has so far.
 */
#include "platform/file_lookup.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace zv {

namespace {

char32_t foldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0x0410 && c <= 0x042F) // А..Я
        return c + 0x20;
    // The small letters of this block lie 0x50 further on, not 0x20: Є is 0x0404 and є is 0x0454.
    if (c >= 0x0400 && c <= 0x040F) // Ѐ..Џ, Ukrainian Є, І, Ї among them
        return c + 0x50;
    if (c == 0x0490) // Ґ
        return 0x0491;
    return c;
}

std::u32string folded(std::string_view name) {
    std::u32string s = utf8ToU32(name);
    for (auto& c : s)
        c = foldCase(c);
    return s;
}

} // namespace

std::string fileNameOf(const fs::path& path) {
    const auto u8 = path.filename().u8string();
    return std::string(u8.begin(), u8.end());
}

bool isSafeComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    return true;
}

bool sameFileName(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

bool fileNameLess(std::string_view a, std::string_view b) {
    const auto fa = folded(a);
    const auto fb = folded(b);
    // Names that differ only in case fold alike, so their bytes decide: "A.txt" comes before
    // "a.txt", whatever order the folder was read in.
    if (fa != fb)
        return fa < fb;
    return a < b;
}

std::optional<fs::path> findEntry(const fs::path& dir, std::string_view name) {
    if (!isSafeComponent(name))
        return std::nullopt;
    std::error_code ec;
    const fs::path exact = dir / fs::path(std::u8string(name.begin(), name.end()));
    if (fs::exists(exact, ec))
        return exact;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = fileNameOf(it->path());
        // Of several spellings that match, the least by fileNameLess wins, so the answer does not
        // depend on the order of the directory scan.
        if (sameFileName(entry, name) && (!found || fileNameLess(entry, fileNameOf(*found))))
            found = it->path();
    }
    return found;
}

std::optional<fs::path> resolvePath(const fs::path& base, const std::vector<std::string>& components) {
    fs::path p = base;
    bool existing = true;
    for (const auto& c : components) {
        if (!isSafeComponent(c))
            return std::nullopt;
        if (existing) {
            if (auto e = findEntry(p, c)) {
                p = *e;
                continue;
            }
            // Nothing can exist below a missing component, so the rest is appended as given
            // without further lookups, though each part is still checked by isSafeComponent.
            existing = false;
        }
        p /= fs::path(std::u8string(c.begin(), c.end()));
    }
    return p;
}

std::vector<std::string> listEntries(const fs::path& dir, EntryKind kind) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        // Links are followed, so a link to a folder counts as a folder. Whatever is not a folder,
        // a dangling link included, is listed as a file.
        const bool isDir = it->is_directory(ec2);
        if (isDir != (kind == EntryKind::Folder))
            continue;
        std::string name = fileNameOf(it->path());
        if (name.empty() || name[0] == '.')
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return fileNameLess(a, b); });
    return names;
}

} // namespace zv
