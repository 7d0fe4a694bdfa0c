/*
 * Keeps undelivered messages as numbered files, so the folder itself is the queue and no index is
 * stored beside it. put() creates the folder if needed and writes the message under the next
 * number, pending() lists the files by number, and remove() deletes one. put() and pending() read
 * the folder afresh, so no list of messages is held in memory.
 */
#include "results/journal_outbox.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "results/general_result_file.h"

#include <algorithm>
#include <cstdio>

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOutboxFolder = "outbox";
// Must match the width in the "%010llu" of put(); otherwise sequenceOf() would reject the names
// that put() writes.
constexpr std::size_t kNumberDigits = 10;
constexpr std::string_view kMessageExtension = ".msg";

// The sequence number of a message file ("0000000042.msg"), or nullopt for any other name (the writer's
// temporary files among them).
std::optional<unsigned long long> sequenceOf(const std::string& name) {
    if (name.size() != kNumberDigits + kMessageExtension.size() || !name.ends_with(kMessageExtension))
        return std::nullopt;
    unsigned long long n = 0;
    for (std::size_t i = 0; i < kNumberDigits; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        n = n * 10 + static_cast<unsigned long long>(name[i] - '0');
    }
    return n;
}

std::vector<std::pair<unsigned long long, std::string>> numbered(const fs::path& folder) {
    std::vector<std::pair<unsigned long long, std::string>> files;
    for (const std::string& name : listEntries(folder, EntryKind::File))
        if (const auto n = sequenceOf(name))
            files.emplace_back(*n, name);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

JournalOutbox::JournalOutbox(const fs::path& programFolder) : programFolder_(programFolder) {}

std::optional<fs::path> JournalOutbox::folder() const {
    return resolvePath(programFolder_, {std::string(kResultsFolder), kOutboxFolder});
}

std::optional<fs::path> JournalOutbox::put(const std::string& message, std::string* error) {
    const auto dir = folder();
    std::error_code ec;
    if (dir)
        fs::create_directories(*dir, ec);
    if (!dir || ec) {
        if (error)
            *error = ec ? ec.message() : std::string("no outbox folder");
        return std::nullopt;
    }
    const auto files = numbered(*dir);
    // One past the highest number, so gaps are not refilled and the order is kept: with 3 and 7 on
    // disk the new file is 0000000008.msg. An empty folder starts at 1 again.
    const unsigned long long next = files.empty() ? 1 : files.back().first + 1;
    char name[32];
    std::snprintf(name, sizeof name, "%010llu%s", next, kMessageExtension.data());
    const fs::path file = *dir / name;
    if (!writeFileAtomically(file, message, error))
        return std::nullopt;
    return file;
}

std::vector<fs::path> JournalOutbox::pending() const {
    std::vector<fs::path> paths;
    if (const auto dir = folder())
        for (const auto& [n, name] : numbered(*dir))
            paths.push_back(*dir / name);
    return paths;
}

void JournalOutbox::remove(const fs::path& file) const {
    std::error_code ec;
    // This overload reports failure through `ec` instead of throwing; a file that could not be
    // deleted stays on disk, and pending() lists it again.
    fs::remove(file, ec);
}

} // namespace zv
