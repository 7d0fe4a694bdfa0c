/*
 * Keeps the list of commands, filled by static CommandRegistration objects and later searched by
 * main, and the argument helpers that commands share. The option helpers remove what they find, so
 * a command takes its options first and then counts what is left as positional arguments.
 */
#include "tool_command.h"

#include "platform/file_lookup.h"

#include <algorithm>
#include <limits>

namespace zv::tool {

namespace {
std::vector<Command>& registry() {
    // Built on first use, so registrations work in whatever order the files' static objects are
    // constructed.
    static std::vector<Command> list;
    return list;
}
} // namespace

CommandRegistration::CommandRegistration(Command command) {
    registry().push_back(std::move(command));
}

const std::vector<Command>& commands() {
    return registry();
}

bool parseInt(const std::string& text, long long& value) {
    if (text.empty())
        return false;
    try {
        std::size_t used = 0;
        // Throws when there is no number or it does not fit; used exposes trailing text: "12a"
        // stops after 2 of 3 characters.
        value = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

bool parseInt(const std::string& text, int& value) {
    long long wide = 0;
    if (!parseInt(text, wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value) {
    // A name in last place has no value after it and is not matched.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return true;
        }
    }
    return false;
}

bool takeFlag(std::vector<std::string>& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

std::filesystem::path utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path programFolderOf(const std::filesystem::path& testDir) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(testDir, ec);
    if (ec)
        full = std::filesystem::absolute(testDir, ec);
    full = full.lexically_normal();
    // Climbs from the test folder itself, so the innermost Base_I wins.
    for (std::filesystem::path at = full; at.has_relative_path(); at = at.parent_path())
        if (sameFileName(fileNameOf(at), "Base_I"))
            return at.parent_path();
    return {};
}

} // namespace zv::tool
