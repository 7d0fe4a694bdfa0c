/*
 * Reads regular files within a size limit and writes files so that an interrupted run leaves old
 * or new content rather than a mixture. A replacing write goes through a temporary in the target's
 * folder: write, sync, rename, then sync the folder. Files changed together are first named in a
 * journal, which completePendingWrites replays; writeFileAtomically and writeFilesTogether call it
 * before anything else. Appending works in place and cuts a failed block back. The shared
 * functions reach the system through a POSIX or a Windows set of helpers, and a process-wide hook
 * can make steps fail.
 */
#include "platform/file_access.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fstream>
#ifndef NOMINMAX
#define NOMINMAX // std::min, not the macro
#endif
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zv {

// While a file of this name stands in a folder, the renames it lists may still be owed. It must be
// settled before another write touches the same targets.
const char* const kPendingWritesName = ".zevirud-pending";

namespace {

// Where a read's bytes go: `start` once with the file's size (0 when unknown), then every chunk in order.
struct ChunkSink {
    // Both functions are called without a test for emptiness, so a sink has to fill in both.
    // `start` is not called when the file is refused beforehand.
    std::function<void(std::uint64_t)> start;
    // The view points into the reader's stack buffer and is valid only during the call. It can be
    // empty on Windows, where the last read may bring no bytes.
    std::function<void(std::string_view)> chunk;
};

constexpr std::uint64_t kMiB = 1024 * 1024;

// A temporary file of `target` is ".<target>.~zv<random>.tmp": hidden from every listing, and found again
// by its target's name when a killed run left it behind.
constexpr std::string_view kTempMark = ".~zv";
constexpr std::string_view kTempEnd = ".tmp";

// A temporary younger than this is never taken for one left by a killed run: its writer may have created
// it a moment ago and not yet locked it.
constexpr auto kStaleAfter = std::chrono::seconds(2);

// A function-local static exists from its first use, whatever the order in which other files'
// statics are built. Nothing synchronises access to it, so the hook must not be replaced while
// another thread reads or writes files.
FileFaultHook& faultHook() {
    static FileFaultHook hook;
    return hook;
}

// True means the caller has to fail this step without performing it. With no hook set, the answer
// is false.
bool injected(FileStep step, const fs::path& path) {
    return faultHook() && faultHook()(step, path);
}

// u8string yields char8_t in C++20, so the bytes are copied over one by one. Names are compared
// and journaled in this form, independent of the platform's narrow encoding.
std::string utf8(const fs::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

std::string nameOf(const fs::path& path) {
    return utf8(path.filename());
}

// The inverse of utf8. Building the path from a plain std::string would make Windows read the
// bytes in its narrow code page.
fs::path componentPath(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

// Takes errno values. Codes from GetLastError are numbered differently and belong to osText.
std::string systemText(int code) {
    return std::generic_category().message(code);
}

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::string temporaryPrefix(std::string_view target) {
    return "." + std::string(target) + std::string(kTempMark);
}

// Appends 16 hexadecimal digits, four from the low 16 bits of each random value with the lowest
// digit first: 0x12ab adds "ba21". The digits can contain neither kTempMark nor a separator, so
// the target can be cut out of the name again.
std::string newTemporaryName(std::string_view target) {
    static const char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string name = temporaryPrefix(target);
    for (int i = 0; i < 4; ++i) {
        unsigned v = device();
        for (int k = 0; k < 4; ++k, v >>= 4)
            name += digits[v & 15u];
    }
    return name + std::string(kTempEnd);
}

// Compares element by element, not as text: /a/b holds /a/b/c.txt, while /a/bc/x differs at the
// third element although its text begins alike. The folder itself does not count as inside. Links
// and ".." are not resolved here, so callers pass canonical paths.
bool insideFolder(const fs::path& folder, const fs::path& file) {
    auto f = folder.begin();
    auto p = file.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue; // the empty last element of a folder spelled with a trailing separator
        if (p == file.end() || *f != *p)
            return false;
    }
    return p != file.end();
}

// ---------------------------------------------------------------------------------------------------
// The operating system's side. Everything that differs between POSIX and Windows is in these few
// functions; the rules above them are shared.

#ifdef _WIN32

using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

int lastError() {
    return static_cast<int>(GetLastError());
}

std::string osText(int code) {
    return std::system_category().message(code);
}

bool readRegularTo(const fs::path& path, bool followLinks, std::uint64_t cap, const ChunkSink& sink,
                   std::string& why) {
    std::error_code ec;
    const auto st = followLinks ? fs::status(path, ec) : fs::symlink_status(path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (st.type() != fs::file_type::regular) {
        why = "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = systemText(EACCES);
        return false;
    }
    // The size is not asked for here, so the sink gets 0 and the cap is enforced only by counting
    // the bytes read.
    sink.start(0);
    char buffer[65536];
    std::uint64_t total = 0;
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto n = static_cast<std::size_t>(in.gcount());
        total += n;
        // Tested before the chunk is handed on, so the sink never receives more than `cap` bytes
        // in all. A file of exactly `cap` bytes passes.
        if (total > cap) {
            why = "larger than " + std::to_string(cap) + " bytes";
            return false;
        }
        sink.chunk(std::string_view(buffer, n));
    }
    if (in.bad()) {
        why = systemText(EIO);
        return false;
    }
    return true;
}

// CREATE_NEW fails on an existing name, and share mode 0 keeps others from opening the file while
// the handle lives, which does the work of the lock on POSIX.
Handle createExclusive(const fs::path& path, int& code) {
    Handle h =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        code = lastError();
    return h;
}

bool writeAll(Handle h, std::string_view bytes, int& code) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit length. Without the limit of 1 GiB a block of exactly 4 GiB
        // would be cast to a length of 0.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        if (!WriteFile(h, bytes.data(), chunk, &done, nullptr)) {
            code = lastError();
            return false;
        }
        bytes.remove_prefix(done);
    }
    return true;
}

bool syncHandle(Handle h, int& code) {
    if (FlushFileBuffers(h))
        return true;
    code = lastError();
    return false;
}

void closeHandle(Handle h) {
    if (h != kNoHandle)
        CloseHandle(h);
}

// Windows keeps a folder's entries durable with MOVEFILE_WRITE_THROUGH; there is no folder to sync.
bool syncFolder(const fs::path&, int&) {
    return true;
}

bool renameReplace(const fs::path& from, const fs::path& to, int& code) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    code = lastError();
    return false;
}

// 1 renamed, 0 the name is taken, -1 failed.
int renameNoReplace(const fs::path& from, const fs::path& to, int& code) {
    // MOVEFILE_REPLACE_EXISTING is left out on purpose of the check: the system itself refuses a
    // taken name, so no gap lies between testing and renaming.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return 1;
    code = lastError();
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? 0 : -1;
}

bool removeFile(const fs::path& path) {
    return DeleteFileW(path.c_str()) != 0;
}

// A temporary still open by its writer cannot be deleted, so deleting is the test of its owner being gone.
bool removeIfOwnerGone(const fs::path& path) {
    return removeFile(path);
}

bool appendAll(const fs::path& path, std::string_view bytes, int& code, std::string& why) {
    // Share mode 0 makes a second open fail while this one lasts, so no other writer can add bytes
    // behind `old`. OPEN_ALWAYS creates a missing file, and the reparse flag opens a link itself
    // instead of its target.
    Handle h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        code = lastError();
        why = osText(code);
        return false;
    }
    LARGE_INTEGER old{};
    bool ok = GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &old);
    if (!ok)
        why = "not a regular file";
    LARGE_INTEGER zero{};
    ok = ok && SetFilePointerEx(h, zero, nullptr, FILE_END);
    // An injected fault leaves `code` at 0, in which case the message falls back to
    // ERROR_WRITE_FAULT. The file is then set back to the length it had before the block.
    if (ok && (injected(FileStep::Write, path) || !writeAll(h, bytes, code))) {
        why = osText(code ? code : ERROR_WRITE_FAULT);
        SetFilePointerEx(h, old, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
        ok = false;
    }
    if (ok && (injected(FileStep::Sync, path) || !syncHandle(h, code))) {
        why = osText(code ? code : ERROR_WRITE_FAULT);
        SetFilePointerEx(h, old, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
        ok = false;
    }
    CloseHandle(h);
    return ok;
}

bool osMakeWritable(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // SetFileAttributesW works by name, so links and folders are refused beforehand. A file
    // without the read-only bit needs no change and counts as success.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    return SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

#else

using Handle = int;
constexpr Handle kNoHandle = -1;

std::string osText(int code) {
    return systemText(code);
}

// The checks run on the open descriptor, not on the name, so the file tested is the file read.
// With `followLinks` false only the last element of the path is guarded; links in its folders are
// still followed.
bool readRegularTo(const fs::path& path, bool followLinks, std::uint64_t cap, const ChunkSink& sink,
                   std::string& why) {
    // O_NONBLOCK: a pipe named like a test file must not hold the program waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        why = errno == ELOOP ? "a link where a file is expected" : systemText(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        why = systemText(errno);
    else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ok = false;
    } else if (static_cast<std::uint64_t>(st.st_size) > cap) {
        why = "larger than " + std::to_string(cap) + " bytes";
        ok = false;
    }
    if (ok) {
        // Reached only when the size is within `cap`, so a sink that reserves this much memory
        // stays bounded.
        sink.start(static_cast<std::uint64_t>(st.st_size));
        char buffer[65536];
        std::uint64_t total = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                why = systemText(errno);
                ok = false;
                break;
            }
            if (n == 0)
                break;
            total += static_cast<std::uint64_t>(n);
            if (total > cap) { // it grew while being read
                why = "larger than " + std::to_string(cap) + " bytes";
                ok = false;
                break;
            }
            sink.chunk(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }
    ::close(fd);
    return ok;
}

// O_EXCL makes creation fail with EEXIST when the name is in use, even by a link, so an existing
// file is never opened or emptied. writeTemporary takes that code as a sign to try another name.
Handle createExclusive(const fs::path& path, int& code) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        code = errno;
        return kNoHandle;
    }
    // The lock tells a later writer that this temporary is in use; it goes with the process.
    ::flock(fd, LOCK_EX);
    return fd;
}

bool writeAll(Handle fd, std::string_view bytes, int& code) {
    // One write may take only part of the block, so the loop goes on with the rest. Empty input
    // succeeds without a system call.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno. Reporting it as a full disk ends a loop
            // that would otherwise make no progress.
            code = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool syncHandle(Handle fd, int& code) {
    if (::fsync(fd) == 0)
        return true;
    code = errno;
    return false;
}

void closeHandle(Handle fd) {
    if (fd >= 0)
        ::close(fd);
}

// A rename changes the folder, not the file, so syncing the file alone does not make its new name
// survive a power loss.
bool syncFolder(const fs::path& folder, int& code) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync a folder
    if (!ok)
        code = errno;
    ::close(fd);
    return ok;
}

bool renameReplace(const fs::path& from, const fs::path& to, int& code) {
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    code = errno;
    return false;
}

int renameNoReplace(const fs::path& from, const fs::path& to, int& code) {
    // The kernel tests and renames in one step. Asking first whether `to` exists would let another
    // process create it in between and lose its file to the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 1;
    if (errno == EEXIST)
        return 0;
    // Only these two codes lead to the hard link below; a real failure such as EACCES is reported
    // as it is.
    if (errno != EINVAL && errno != ENOSYS) {
        code = errno;
        return -1;
    }
    // A file system without RENAME_NOREPLACE: a hard link is made only when the name is free.
    if (::link(from.c_str(), to.c_str()) != 0) {
        code = errno;
        return errno == EEXIST ? 0 : -1;
    }
    ::unlink(from.c_str());
    return 1;
}

// unlink removes the name itself, so for a symbolic link the link goes and its target stays.
bool removeFile(const fs::path& path) {
    return ::unlink(path.c_str()) == 0;
}

bool removeIfOwnerGone(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP && removeFile(path); // a planted link under a temporary's name
    // flock belongs to the open file, not to the process, so a temporary held through another
    // descriptor of this same program also counts as in use. LOCK_NB returns at once instead of
    // waiting for the writer to finish.
    bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (gone)
        removeFile(path);
    ::close(fd);
    return gone;
}

bool appendAll(const fs::path& path, std::string_view bytes, int& code, std::string& why) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        code = errno;
        why = errno == ELOOP ? "a link where a file is expected" : systemText(errno);
        return false;
    }
    // Two recorders appending to one file take turns, so that cutting back a failed block never cuts
    // the other's.
    ::flock(fd, LOCK_EX);
    // Read after the lock is taken, so st_size is the end of the file just before this block.
    // Taken earlier, it could lie before another recorder's block, and cutting back would remove
    // that one too.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        code = errno;
        why = systemText(code);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ok = false;
    }
    // For a file of 100 bytes whose block of 40 stops after 25, this shortens 125 back to 100. A
    // file created by this very call stays behind with length 0.
    auto cutBack = [&] {
        if (!injected(FileStep::Truncate, path))
            (void)::ftruncate(fd, st.st_size);
    };
    if (ok && (injected(FileStep::Write, path) || !writeAll(fd, bytes, code))) {
        why = systemText(injected(FileStep::Write, path) ? EIO : code);
        cutBack();
        ok = false;
    }
    // A block that was written but not synced is cut back as well, so that a caller who repeats it
    // after a failure does not store it twice.
    if (ok && (injected(FileStep::Sync, path) || !syncHandle(fd, code))) {
        why = systemText(injected(FileStep::Sync, path) ? EIO : code);
        cutBack();
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool osMakeWritable(const fs::path& path) {
    // O_PATH with O_NOFOLLOW opens a link itself, so the check and the change concern one and the same
    // entry, whatever is swapped in meanwhile.
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Only the owner's bits are added: 0444 becomes 0644 and 0400 becomes 0600. A file that
    // already has both is left untouched.
    const mode_t wanted = S_IRUSR | S_IWUSR;
    if (ok && (st.st_mode & wanted) != wanted) {
        // fchmod does not accept an O_PATH descriptor, so the change goes through the descriptor's
        // entry in /proc, which leads to the same opened file. Where /proc is not mounted the call
        // fails and the result is false.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = ::chmod(self.c_str(), (st.st_mode & 07777) | wanted) == 0;
    }
    ::close(fd);
    return ok;
}

#endif

// ---------------------------------------------------------------------------------------------------

// The failure of a step, injected or real, as the message of the system.
std::string stepFailure(bool wasInjected, int code) {
    return wasInjected ? systemText(EIO) : osText(code);
}

// A temporary written completely and synced, kept open (and so locked) until its rename is done.
struct Temporary {
    // Empty means there is nothing to delete. Callers clear it after a successful rename, because
    // the temporary name is then no longer theirs.
    fs::path path;
    Handle handle = kNoHandle;
    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    // Taking the handle out of the source keeps it from being closed twice, for instance when a
    // vector of temporaries grows.
    Temporary(Temporary&& o) noexcept : path(std::move(o.path)), handle(std::exchange(o.handle, kNoHandle)) {}
    // Closes but does not delete: writeFilesTogether relies on its temporaries outliving a failed
    // rename. Whoever gives a temporary up has to call discard.
    ~Temporary() { closeHandle(handle); }
    void discard() {
        // The handle is closed before the file is deleted, since Windows refuses to delete a file
        // that is open without sharing. A second call does nothing.
        closeHandle(std::exchange(handle, kNoHandle));
        if (!path.empty())
            removeFile(path);
        path.clear();
    }
};

// The target a temporary's name stands for ("" when it is none).
std::string_view temporaryTarget(std::string_view name) {
    if (!isTemporaryName(name))
        return {};
    // The last mark is the one newTemporaryName added, even if the target contains the mark
    // itself. In ".run.txt.~zv0123456789abcdef.tmp" it stands at 8, and the 7 characters from 1 on
    // give "run.txt".
    const std::size_t mark = name.rfind(kTempMark);
    return mark > 1 ? name.substr(1, mark - 1) : std::string_view();
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
    // An empty tail matches nothing. Otherwise a new file without an extension would sweep away
    // the temporaries of all other targets.
    if (tail.empty() || text.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) !=
            std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

// Removes the temporaries left by killed runs whose target `belongs` accepts.
void removeStaleTemporaries(const fs::path& folder, const std::function<bool(std::string_view)>& belongs) {
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    // Errors end the sweep silently: leftovers take up space but do no harm, so a folder that
    // cannot be listed must not stop the write that follows.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = nameOf(it->path());
        const std::string_view target = temporaryTarget(name);
        if (target.empty() || !belongs(target))
            continue;
        std::error_code e;
        const auto written = fs::symlink_status(it->path(), e).type() == fs::file_type::symlink
                                 ? fs::file_time_type::min()
                                 : fs::last_write_time(it->path(), e);
        // A file 1.5 seconds old is left alone; one 5 seconds old goes on to the test of its
        // owner. Age alone never decides, as a long write may still be running.
        if (e || now - written < kStaleAfter)
            continue;
        removeIfOwnerGone(it->path());
    }
}

void removeStaleTemporaries(const fs::path& folder, std::string_view target) {
    removeStaleTemporaries(folder, [target](std::string_view t) { return t == target; });
}

std::optional<Temporary> writeTemporary(const fs::path& folder, std::string_view target,
                                        std::string_view bytes, std::string* error) {
    // The temporary lies in the target's own folder, because a rename is atomic only within one
    // file system. On success it is returned still open, so other writers' sweeps see it as in
    // use.
    Temporary t;
    int code = 0;
    // Only a name already taken leads to another try, with fresh random digits; other errors end
    // the function at once. The paths out of this loop do not call discard, since the file under
    // that name is someone else's.
    for (int tries = 0; tries < 8 && t.handle == kNoHandle; ++tries) {
        t.path = folder / componentPath(newTemporaryName(target));
        if (injected(FileStep::Create, t.path)) {
            setError(error, systemText(EIO));
            return std::nullopt;
        }
        t.handle = createExclusive(t.path, code);
        if (t.handle == kNoHandle && code != EEXIST
#ifdef _WIN32
            && code != ERROR_FILE_EXISTS
#endif
        ) {
            setError(error, osText(code));
            return std::nullopt;
        }
    }
    if (t.handle == kNoHandle) {
        setError(error, osText(code));
        return std::nullopt;
    }
    bool fault = injected(FileStep::Write, t.path);
    if (fault || !writeAll(t.handle, bytes, code)) {
        setError(error, stepFailure(fault, code));
        t.discard();
        return std::nullopt;
    }
    // Synced before any rename. Otherwise the new name could reach the disk ahead of the content,
    // and a power loss would leave an empty or partial file in place of the old one.
    fault = injected(FileStep::Sync, t.path);
    if (fault || !syncHandle(t.handle, code)) {
        setError(error, stepFailure(fault, code));
        t.discard();
        return std::nullopt;
    }
    return t;
}

bool syncFolderStep(const fs::path& folder, std::string* error) {
    int code = 0;
    const bool fault = injected(FileStep::SyncFolder, folder);
    if (fault || !syncFolder(folder, code)) {
        setError(error, stepFailure(fault, code));
        return false;
    }
    return true;
}

// The hook is given the final name here, while for Create, Write and Sync of a temporary it is
// given the temporary's path.
bool renameStep(const fs::path& from, const fs::path& to, std::string* error) {
    int code = 0;
    const bool fault = injected(FileStep::Rename, to);
    if (fault || !renameReplace(from, to, code)) {
        setError(error, stepFailure(fault, code));
        return false;
    }
    return true;
}

// A bare file name has no parent; "." keeps the folder usable for listing and syncing.
fs::path folderOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Lines "temporary<TAB>target" of the journal; only names of this folder are accepted.
std::vector<std::pair<std::string, std::string>> parseJournal(const std::string& text) {
    // A line that does not fit is skipped and the others still count. A last line without a line
    // break is accepted.
    std::vector<std::pair<std::string, std::string>> renames;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        std::string temporary = line.substr(0, tab);
        std::string target = line.substr(tab + 1);
        // Rejects separators and colons, so that a journal cannot move files into or out of other
        // folders.
        auto safe = [](const std::string& n) {
            return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\:") == std::string::npos &&
                   n.find('\0') == std::string::npos;
        };
        // The temporary must also carry its target's name: ".a.txt.~zv0123456789abcdef.tmp" may
        // become a.txt but not b.txt.
        if (safe(temporary) && safe(target) && isTemporaryName(temporary) &&
            temporary.compare(0, temporaryPrefix(target).size(), temporaryPrefix(target)) == 0)
            renames.emplace_back(std::move(temporary), std::move(target));
    }
    return renames;
}

bool readRegular(const fs::path& path, bool followLinks, std::uint64_t cap, std::string& out,
                 std::string& why) {
    // Emptied first, so nothing of an earlier content is mixed in. After a failure it may hold the
    // part read so far, and callers drop it.
    out.clear();
    const ChunkSink sink{[&out](std::uint64_t size) { out.reserve(static_cast<std::size_t>(size)); },
                         [&out](std::string_view chunk) { out.append(chunk); }};
    return readRegularTo(path, followLinks, cap, sink, why);
}

} // namespace

void setFileFaultHook(FileFaultHook hook) {
    faultHook() = std::move(hook);
}

// An upper bound in bytes on what one read may bring into memory. A larger file is refused as a
// whole, not cut short.
std::uint64_t readLimit(FileKind kind) {
    switch (kind) {
    case FileKind::TestText:
        return 64 * kMiB;
    case FileKind::Config:
    case FileKind::Design:
    case FileKind::SmallText:
        return 1 * kMiB;
    case FileKind::Result:
        return 16 * kMiB;
    case FileKind::GeneralResult:
    case FileKind::Monitoring:
        return 256 * kMiB;
    case FileKind::Picture:
    case FileKind::Attachment:
        return 64 * kMiB;
    }
    // Reached only by a value outside the enumerators above, which gets the smallest limit.
    return 1 * kMiB;
}

// A name needs the leading dot, the mark and the ending, hence at least 1 + 4 + 4 = 9 characters.
// The digits in between are not checked.
bool isTemporaryName(std::string_view name) {
    if (name.size() < 1 + kTempMark.size() + kTempEnd.size() || name[0] != '.' ||
        name.substr(name.size() - kTempEnd.size()) != kTempEnd)
        return false;
    return name.find(kTempMark) != std::string_view::npos;
}

std::optional<std::string> readWholeFile(const fs::path& path, FileKind kind, std::string* error) {
    std::string bytes;
    std::string why;
    // Links are followed and may lead anywhere; readFileInFolder is the one that confines a read
    // to a folder.
    if (!readRegular(path, true, readLimit(kind), bytes, why)) {
        setError(error, utf8(path) + ": " + why);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readFileInFolder(const fs::path& folder, const fs::path& path, FileKind kind,
                                            std::string* error) {
    std::error_code ec;
    const fs::path realFolder = fs::canonical(folder.empty() ? fs::path(".") : folder, ec);
    // Both paths are resolved through all their links before they are compared. The condition
    // keeps the folder's error, which a successful second call would clear.
    const fs::path realFile = ec ? fs::path() : fs::canonical(path, ec);
    if (ec) {
        setError(error, utf8(path) + ": " + ec.message());
        return std::nullopt;
    }
    if (!insideFolder(realFolder, realFile)) {
        setError(error, utf8(path) + ": a link leading out of its folder");
        return std::nullopt;
    }
    std::string bytes;
    std::string why;
    // The file's own name is not followed again, so a link swapped in after the check is not read.
    if (!readRegular(realFile, false, readLimit(kind), bytes, why)) {
        setError(error, utf8(path) + ": " + why);
        return std::nullopt;
    }
    return bytes;
}

// Keeps the path rules and limit of readFileInFolder without holding the whole file in memory.
// Chunks may already have been delivered when it returns false, for example if the file grows past
// the limit, so the receiver must then drop what it has built.
bool readFileInFolderByChunks(const fs::path& folder, const fs::path& path, FileKind kind,
                              const std::function<void(std::string_view)>& chunk, std::string* error) {
    std::error_code ec;
    const fs::path realFolder = fs::canonical(folder.empty() ? fs::path(".") : folder, ec);
    const fs::path realFile = ec ? fs::path() : fs::canonical(path, ec);
    if (ec) {
        setError(error, utf8(path) + ": " + ec.message());
        return false;
    }
    if (!insideFolder(realFolder, realFile)) {
        setError(error, utf8(path) + ": a link leading out of its folder");
        return false;
    }
    std::string why;
    const ChunkSink sink{[](std::uint64_t) {}, chunk};
    if (!readRegularTo(realFile, false, readLimit(kind), sink, why)) {
        setError(error, utf8(path) + ": " + why);
        return false;
    }
    return true;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    const fs::path folder = folderOf(path);
    const std::string target = nameOf(path);
    // Comes before the new write, since a journal replayed later would put its older content over
    // it. It also comes before the sweep below, which could delete a temporary that the journal
    // still needs.
    if (!completePendingWrites(folder)) {
        setError(error, "an earlier write of the folder cannot be completed");
        return false;
    }
    removeStaleTemporaries(folder, target);
    auto temporary = writeTemporary(folder, target, bytes, error);
    if (!temporary)
        return false;
    if (!renameStep(temporary->path, path, error)) {
        temporary->discard();
        return false;
    }
    temporary->path.clear();
    // When this last step fails the new content already stands under the target's name. A result
    // of false therefore does not mean that the old content is still there.
    return syncFolderStep(folder, error);
}

// Never replaces an existing file. NameTaken leaves `error` untouched, so the caller can choose
// another name and try again; Failed comes with a message.
NewFileStatus writeNewFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    const fs::path folder = folderOf(path);
    const std::string target = nameOf(path);
    // Each new file (a result file) has a name of its own, so the temporary of a killed recording would
    // never meet a write of its target again: every stale temporary with the same extension goes.
    const std::string extension = utf8(path.extension());
    removeStaleTemporaries(folder,
                           [&](std::string_view t) { return t == target || endsWithNoCase(t, extension); });
    auto temporary = writeTemporary(folder, target, bytes, error);
    if (!temporary)
        return NewFileStatus::Failed;
    int code = 0;
    const bool fault = injected(FileStep::Rename, path);
    const int renamed = fault ? -1 : renameNoReplace(temporary->path, path, code);
    if (renamed != 1) {
        temporary->discard();
        if (renamed == 0)
            return NewFileStatus::NameTaken;
        setError(error, stepFailure(fault, code));
        return NewFileStatus::Failed;
    }
    temporary->path.clear();
    return syncFolderStep(folder, error) ? NewFileStatus::Written : NewFileStatus::Failed;
}

// Works in two halves. Until the journal is in place, a failure discards the temporaries and
// leaves the targets as they were. From then on the change only moves forward: a failed rename
// leaves the rest to completePendingWrites.
bool writeFilesTogether(const fs::path& folder, const std::vector<FolderFile>& files, std::string* error) {
    if (!completePendingWrites(folder)) {
        setError(error, "an earlier write of the folder cannot be completed");
        return false;
    }
    std::vector<Temporary> temporaries;
    std::string journal;
    for (const FolderFile& file : files) {
        removeStaleTemporaries(folder, file.name);
        auto t = writeTemporary(folder, file.name, file.bytes, error);
        if (!t) {
            for (auto& written : temporaries)
                written.discard();
            return false;
        }
        // Each line pairs a temporary with its target in the form parseJournal reads back.
        journal += nameOf(t->path) + "\t" + file.name + "\r\n";
        temporaries.push_back(std::move(*t));
    }
    // The journal is in place (synced, with its folder entry) before the first rename, so that a kill
    // between two renames is completed at the next opening instead of leaving a mixed folder.
    const fs::path journalPath = folder / kPendingWritesName;
    removeStaleTemporaries(folder, kPendingWritesName);
    auto journalFile = writeTemporary(folder, kPendingWritesName, journal, error);
    if (!journalFile || !renameStep(journalFile->path, journalPath, error) ||
        !syncFolderStep(folder, error)) {
        if (journalFile)
            journalFile->discard();
        // The rename may have succeeded and only the folder's sync failed, so the journal can
        // already be in place. It goes before the temporaries: a kill halfway through discarding
        // them would otherwise let a replay rename just the remaining ones.
        removeFile(journalPath);
        for (auto& written : temporaries)
            written.discard();
        return false;
    }
    journalFile->path.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Left for completePendingWrites when it fails: the journal still names every rename.
        if (!renameStep(temporaries[i].path, folder / componentPath(files[i].name), error))
            return false;
        temporaries[i].path.clear();
    }
    // The renames must be on disk before the journal goes. In the other order a power loss could
    // keep the removal and lose a rename, with nothing left to repeat it.
    if (!syncFolderStep(folder, error))
        return false;
    removeFile(journalPath);
    return syncFolderStep(folder, error);
}

// Can be repeated safely after an interruption of its own: with a and b in the journal and a
// already renamed, the next call finds no temporary for a, skips it and renames b. True means that
// nothing is pending, which includes a folder without a journal.
bool completePendingWrites(const fs::path& folder) {
    const fs::path journalPath = folder / kPendingWritesName;
    std::error_code ec;
    if (fs::symlink_status(journalPath, ec).type() == fs::file_type::not_found)
        return true;
    std::string text;
    std::string why;
    if (!readRegular(journalPath, false, readLimit(FileKind::SmallText), text, why))
        return removeFile(journalPath);
    for (const auto& [temporary, target] : parseJournal(text)) {
        const fs::path from = folder / componentPath(temporary);
        if (fs::symlink_status(from, ec).type() != fs::file_type::regular)
            continue; // renamed before the interruption
        // The journal stays in place on failure, so a later call can try the remaining renames
        // again.
        if (!renameStep(from, folder / componentPath(target), nullptr))
            return false;
    }
    if (!syncFolderStep(folder, nullptr))
        return false;
    removeFile(journalPath);
    return syncFolderStep(folder, nullptr);
}

// Adds to the file in place, without a temporary. After a false result from appendAll the block
// has been cut back where that was possible; if only the folder's sync fails, the block remains in
// the file.
bool appendBlock(const fs::path& path, std::string_view bytes, std::string* error) {
    std::error_code ec;
    // Asked before appendAll, which creates a missing file. Only a new file changes the folder, so
    // appending to an existing one saves the folder's sync.
    const bool existed = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    int code = 0;
    std::string why;
    if (!appendAll(path, bytes, code, why)) {
        setError(error, why);
        return false;
    }
    return existed || syncFolderStep(folderOf(path), error);
}

bool makeWritable(const fs::path& path) {
    return osMakeWritable(path);
}

} // namespace zv
