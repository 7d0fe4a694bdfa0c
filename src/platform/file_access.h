#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Every file the program reads or writes goes through here. Test folders are copied between school
// machines, shared by a classroom and sometimes planted with traps, so the rules are strict:
// - only regular files are read (a folder, a pipe or a device named like test.txt is refused, never
//   waited on or read without end), and never more than the cap of their kind;
// - a file of a test folder that is a link leading out of that folder is refused;
// - files that replace earlier content are written to a new temporary file in the same folder (created
//   exclusively, never through a link), synced, renamed over the old one, and the folder is synced;
// - a new result file never replaces one that exists;
// - appending writes the whole block or nothing;
// - nothing here throws: every failure comes back as false or nullopt with a message that names the file.
// docs/file-safety.md describes the caps, the temporary names and the pending-renames journal.

// What a file is decides how much of it is read.
enum class FileKind {
    TestText,      // test.txt
    Config,        // config.ini, config_I.ini
    Result,        // a .rez file
    GeneralResult, // the general result file
    Monitoring,    // Monitor.dm
    Design,        // decorI.ini
    Picture,       // a BMP, JPEG, PNG or GIF of a test, a design or the library
    Attachment,    // a text or plain-text file shown beside a task
    SmallText,     // user.txt, class lists, a tool's script and similar short texts
};

// The largest file of a kind that is read, in bytes.
std::uint64_t readLimit(FileKind kind);

// The whole content of the regular file `path`, or nullopt with the reason (naming the file) in `error`:
// missing, not a regular file, larger than the kind's cap, or unreadable.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, FileKind kind,
                                         std::string* error = nullptr);

// The same for a file that must lie in `folder`: a link (of the file or of a folder on its way) that leads
// out of `folder` is refused.
std::optional<std::string> readFileInFolder(const std::filesystem::path& folder,
                                            const std::filesystem::path& path, FileKind kind,
                                            std::string* error = nullptr);

// The same read in pieces, for a large file that is taken apart as it comes: `chunk` gets the bytes in
// order (at most 64 KiB at a time); nothing is kept. False with the reason when the file is refused or
// cannot be read, possibly after some chunks.
bool readFileInFolderByChunks(const std::filesystem::path& folder, const std::filesystem::path& path,
                              FileKind kind, const std::function<void(std::string_view)>& chunk,
                              std::string* error = nullptr);

// Replaces the content of `path` in one step (see above); a crash, a kill or a full disk leaves the old
// content or the new, never a mix. Temporary files of `path` left by a killed run are removed first, and a
// pending journal of the folder is completed. On failure returns false with the reason in `error`.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error);

enum class NewFileStatus { Written, NameTaken, Failed };

// Writes a new file at `path` in one step like writeFileAtomically, but never replaces a file of that
// name: when one exists (or appears meanwhile) nothing is written and the answer is NameTaken.
NewFileStatus writeNewFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                     std::string* error);

// One file of a group written together: its name in the folder and its new content.
struct FolderFile {
    std::string name; // a safe component, spelled as it is to stand on disk
    std::string bytes;
};

// Replaces several files of one folder together: afterwards the folder holds all the old files or all the
// new ones. A kill at the wrong moment may leave the renames half done, recorded in the folder's journal
// of pending renames; completePendingWrites (which every write and every opening of a test folder runs)
// finishes them. A failure of a rename also leaves them to be completed and is reported as a failure.
bool writeFilesTogether(const std::filesystem::path& folder, const std::vector<FolderFile>& files,
                        std::string* error);

// Finishes the renames of a write of several files that was cut short in `folder`; harmless when there
// is none. False when a recorded rename still cannot be done.
bool completePendingWrites(const std::filesystem::path& folder);

// The name of the journal of pending renames; a hidden name that no listing of the program shows.
extern const char* const kPendingWritesName;

// True for the name of a temporary file made by the writers above (for any target).
bool isTemporaryName(std::string_view name);

// Appends `bytes` to `path` (creating it) in one block: on a failure the file is cut back to its old
// length, so a reader never sees half a block; the file is synced before returning true.
bool appendBlock(const std::filesystem::path& path, std::string_view bytes, std::string* error);

// Gives the owner write permission on `path` when it lacks it. Only a regular file itself is changed: a
// link is never followed, a folder or device is left alone. False when it could not be made writable.
bool makeWritable(const std::filesystem::path& path);

// Injected failures for the tests of the writers above: the hook is asked before each step and makes it
// fail (as with an input/output error) when it answers true. Empty in the program.
enum class FileStep { Create, Write, Sync, Rename, SyncFolder, Truncate };
using FileFaultHook = std::function<bool(FileStep step, const std::filesystem::path& path)>;
void setFileFaultHook(FileFaultHook hook);

} // namespace zv
