#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zv::tool {

// One command of zevirud-tool. Each command file defines one and registers it with a static
// CommandRegistration, so adding a command touches no other file.
struct Command {
    std::string name;
    std::string usage; // one line, shown by `zevirud-tool --help`
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const std::vector<Command>& commands();

// A whole decimal number, nothing after it; false when it does not fit.
bool parseInt(const std::string& text, long long& value);
bool parseInt(const std::string& text, int& value);

// Finds `--name VALUE` in args; removes both from args when found.
bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value);
// Finds the flag `--name`; removes it when found.
bool takeFlag(std::vector<std::string>& args, const std::string& name);

// A path given on the command line (UTF-8).
std::filesystem::path utf8Path(const std::string& text);

// The program folder that holds a test folder: the parent of the "Base_I" the test lies in (links
// resolved where they exist); empty when there is none.
std::filesystem::path programFolderOf(const std::filesystem::path& testDir);

} // namespace zv::tool
