/*
 * Clears a test folder by moving its result files into an archive folder named after the time.
 * resultArchiveFolder works out the destination; clearResults, given that path, passes the
 * matching files one by one to moveFile and counts each as moved or failed. A failure does not end
 * the loop, so one call can report both.
 */
#include "review/result_archive.h"

#include "platform/cp1251.h"
#include "platform/file_lookup.h"

#include <cstdio>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

bool endsWithNoCase(const std::string& name, std::string_view tail) {
    // The name must be longer than the tail: this keeps the subtraction from wrapping, and a file
    // named just ".rez" does not match.
    return name.size() > tail.size() &&
           sameFileName(std::string_view(name).substr(name.size() - tail.size()), tail);
}

// Moves one file; across file systems by copying it and removing the original.
bool moveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec))
        return false;
    // rename would replace an existing target, so the check above has to come first.
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    ec.clear();
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec)
        return false;
    // When the original cannot be removed, the copy is taken back, so that the file does not end
    // up in both folders.
    if (!fs::remove(from, ec) || ec) {
        fs::remove(to, ec);
        return false;
    }
    return true;
}

std::string stamp(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

} // namespace

std::optional<fs::path> resultArchiveFolder(const fs::path& programFolder, const fs::path& testFolder,
                                            const LocalTime& time) {
    // A path ending in a separator has an empty last part; parent_path() drops it, so "set/test/"
    // still gives "test" and "set".
    const fs::path folder = testFolder.has_filename() ? testFolder : testFolder.parent_path();
    const std::string test = fileNameOf(folder);
    const std::string set = fileNameOf(folder.parent_path());
    if (!isSafeComponent(test) || !isSafeComponent(set))
        return std::nullopt;
    return resolvePath(programFolder, {"REZULT", "archive", set, test, stamp(time)});
}

ClearOutcome clearResults(const fs::path& testFolder, const fs::path& archive) {
    ClearOutcome outcome;
    bool created = false;
    for (const std::string& name : listEntries(testFolder, EntryKind::File)) {
        if (!endsWithNoCase(name, ".rez") && !endsWithNoCase(name, ".dm"))
            continue;
        std::error_code ec;
        // Made at the first matching file, so a folder without results gets no archive. Success is
        // read from ec because create_directories also returns false for a folder that exists.
        if (!created) {
            fs::create_directories(archive, ec);
            created = !ec;
        }
        const fs::path from = testFolder / fs::path(std::u8string(name.begin(), name.end()));
        const fs::path to = archive / fs::path(std::u8string(name.begin(), name.end()));
        if (created && moveFile(from, to))
            ++outcome.moved;
        else
            ++outcome.failed;
    }
    return outcome;
}

std::string clearErrorMessage() {
    return utf8ToCp1251("Помилка");
}

} // namespace zv
