#include "shell/program_location.h"

#include "platform/file_lookup.h"

#include <string_view>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

fs::path utf8Path(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// A folder of the user's that may still have to be made from the template.
ProgramFolderChoice userFolder(const fs::path& folder, const fs::path& templateDir) {
    ProgramFolderChoice choice;
    choice.folder = folder;
    if (holdsBaseFolder(folder))
        return choice;
    std::string error;
    if (!copyProgramTemplate(templateDir, folder, &error)) {
        choice.error = "cannot create the program folder " + utf8Of(folder) + ": " + error;
        return choice;
    }
    choice.createdFromTemplate = true;
    return choice;
}

} // namespace

bool holdsBaseFolder(const fs::path& folder) {
    const auto base = findEntry(folder, "Base_I");
    std::error_code ec;
    return base && fs::is_directory(*base, ec);
}

bool copyProgramTemplate(const fs::path& templateDir, const fs::path& target, std::string* error) {
    std::error_code ec;
    if (!holdsBaseFolder(templateDir)) {
        *error = "the program's template " + utf8Of(templateDir) + " is missing";
        return false;
    }
    fs::create_directories(target, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    // skip_existing keeps what the user already has; links in the template are not followed out of it.
    fs::copy(templateDir, target,
             fs::copy_options::recursive | fs::copy_options::skip_existing | fs::copy_options::skip_symlinks,
             ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(target, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_symlink(ec))
            continue;
        fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        ec);
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_exec, fs::perm_options::add, ec);
    }
    if (ec) {
        *error = ec.message();
        return false;
    }
    return true;
}

ProgramFolderChoice chooseProgramFolder(const ProgramFolderInputs& in) {
    if (in.argument) {
        ProgramFolderChoice choice;
        choice.folder = *in.argument;
        if (!holdsBaseFolder(choice.folder))
            choice.error = utf8Of(choice.folder) + " is not a program folder (it holds no Base_I)";
        return choice;
    }
    if (holdsBaseFolder(in.currentDir))
        return {in.currentDir, false, {}};
    if (!in.zevirudHome.empty())
        return userFolder(utf8Path(in.zevirudHome), in.templateDir);
    fs::path data;
    if (!in.xdgDataHome.empty())
        data = utf8Path(in.xdgDataHome);
    else if (!in.home.empty())
        data = utf8Path(in.home) / ".local" / "share";
    else
        return {{}, false, "neither HOME nor XDG_DATA_HOME is set; name the program folder"};
    return userFolder(data / "zevirud", in.templateDir);
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (!arg.empty() && arg[0] == '-' && arg != "-") {
            line.action = CommandLine::Action::Error;
            line.error = "unknown option " + std::string(arg);
            return line;
        }
        if (line.programFolder) {
            line.action = CommandLine::Action::Error;
            line.error = "only one program folder can be named";
            return line;
        }
        line.programFolder = utf8Path(arg);
    }
    return line;
}

std::string helpText() {
    return "Usage: zevirud [PROGRAMDIR]\n"
           "       zevirud --help | --version\n"
           "\n"
           "ZEVIRUD, the test-processing program for schools, on the program folder PROGRAMDIR (the folder\n"
           "that holds Base_I). Without it: the current directory when it holds Base_I, else $ZEVIRUD_HOME,\n"
           "else $XDG_DATA_HOME/zevirud (by default ~/.local/share/zevirud), which is made from the demo\n"
           "program folder on first start.\n"
           "\n"
           "Exit status: 0 when the program ends normally, 1 when the program folder cannot be used,\n"
           "2 for wrong arguments.\n";
}

std::string versionText() {
    return std::string("zevirud ") + ZV_VERSION + "\n";
}

} // namespace zv
