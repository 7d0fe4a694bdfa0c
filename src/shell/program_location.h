#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zv {

// Where the program's folder (the one holding Base_I) is, and how `zevirud` is started.

// What the choice depends on, gathered by the caller from the command line and the environment.
struct ProgramFolderInputs {
    std::optional<std::filesystem::path> argument; // `zevirud PROGRAMDIR`
    std::filesystem::path currentDir;
    std::string zevirudHome;           // ZEVIRUD_HOME, empty when unset
    std::string xdgDataHome;           // XDG_DATA_HOME, empty when unset
    std::string home;                  // HOME
    std::filesystem::path templateDir; // the installed demo program folder, copied on first start
};

struct ProgramFolderChoice {
    std::filesystem::path folder;
    bool createdFromTemplate = false; // the folder was made now, from the template
    std::string error;                // empty when `folder` can be used
    bool ok() const { return error.empty(); }
};

// The named folder when one is given (it must hold Base_I); else the current directory when it holds
// Base_I, as the program has always been started; else ZEVIRUD_HOME; else the user's data folder
// ($XDG_DATA_HOME/zevirud, by default ~/.local/share/zevirud). The last two are created from the template
// when they do not hold Base_I yet.
ProgramFolderChoice chooseProgramFolder(const ProgramFolderInputs& inputs);

// Whether `folder` holds Base_I (in any letter case).
bool holdsBaseFolder(const std::filesystem::path& folder);

// Copies the template into `target` (created when missing); every copied file and folder becomes
// writable by its owner, since the template is installed read-only. Files already in `target` are kept.
bool copyProgramTemplate(const std::filesystem::path& templateDir, const std::filesystem::path& target,
                         std::string* error);

// The command line of `zevirud`.
struct CommandLine {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    std::optional<std::filesystem::path> programFolder;
    std::string error; // Action::Error: what was wrong
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The texts for --help and --version (English, for the command line).
std::string helpText();
std::string versionText();

} // namespace zv
