// zevirud-tool general FILE.Db: prints the attempts of a general result file as JSON, one object per
// attempt, with the result name's and the password's offset taken off again.
#include "tool_command.h"

#include "attempt_json.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "results/general_result_file.h"

#include <ostream>

namespace zv::tool {

namespace {

using json = nlohmann::ordered_json;

// Reads the whole file, parses it and only then prints, so a file that fails to parse yields an
// error and no partial JSON. Returns 2 for wrong arguments and 1 for an unreadable or malformed
// file.
int general(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool showPassword = takeFlag(args, kShowPasswordFlag);
    if (args.size() != 1) {
        err << "usage: zevirud-tool general FILE.Db [--show-password]\n";
        return 2;
    }
    // Going through u8string makes the path UTF-8 on every platform; a plain narrow string would
    // be read in the local code page on Windows.
    const std::filesystem::path path(std::u8string(args[0].begin(), args[0].end()));
    const auto bytes = readWholeFile(path, FileKind::GeneralResult);
    if (!bytes) {
        err << "zevirud-tool general: cannot read " << args[0] << "\n";
        return 1;
    }
    std::string error;
    const auto attempts = parseGeneralFile(*bytes, &error);
    if (!attempts) {
        err << "zevirud-tool general: " << args[0] << ": " << error << "\n";
        return 1;
    }
    // Starts as an array, so that a file without attempts prints [] and not null.
    json all = json::array();
    for (const RecordedAttempt& a : *attempts) {
        json item = attemptHeaderJson(a, showPassword);
        json tasks = json::array();
        for (const RecordedTask& t : a.tasks)
            tasks.push_back({{"percent", t.percent}, {"letters", cp1251ToUtf8(t.letters)}});
        item["tasks"] = tasks;
        all.push_back(item);
    }
    // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; with the default
    // handler dump() would throw. Other non-ASCII letters are printed as they are, not escaped.
    out << all.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

const CommandRegistration registration{
    {"general", "general FILE.Db [--show-password]  print the attempts of a general result file as JSON",
     general}};

} // namespace

} // namespace zv::tool
