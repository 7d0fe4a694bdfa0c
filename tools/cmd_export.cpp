// zevirud-tool export TESTDIR --out FILE.csv|FILE.xlsx: the test's results as a spreadsheet, one row per
// result file. A CSV gets its answer letters in FILE-answers.csv beside it; a workbook in a second sheet.
// Exit status: 0 written, 3 written with some result files skipped (listed), 1 nothing written.
#include "tool_command.h"

#include "exchange/result_export.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <ostream>

namespace zv::tool {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int exportResults(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = given;
    std::string target;
    const bool haveOut = takeOption(args, "--out", target);
    if (takeFlag(args, "--monitoring")) {
        err << "zevirud-tool export: --monitoring needs the monitoring data reader, which this build does "
               "not have\n";
        return 1;
    }
    const bool csv = endsWith(target, ".csv");
    if (args.size() != 1 || !haveOut || (!csv && !endsWith(target, ".xlsx"))) {
        err << "usage: zevirud-tool export TESTDIR --out FILE.csv|FILE.xlsx\n";
        return 2;
    }
    std::string error;
    const std::optional<ExportTable> table = collectResults(utf8Path(args[0]), &error);
    if (!table) {
        err << "zevirud-tool export: " << args[0] << ": " << error << "\n";
        return 1;
    }
    for (const std::string& skipped : table->skipped)
        err << "skipped " << skipped << "\n";
    if (csv) {
        const std::string answers = target.substr(0, target.size() - 4) + "-answers.csv";
        if (!writeFileAtomically(utf8Path(target), resultsCsv(*table, false), &error) ||
            !writeFileAtomically(utf8Path(answers), resultsCsv(*table, true), &error)) {
            err << "zevirud-tool export: " << error << "\n";
            return 1;
        }
    } else if (!writeResultsXlsx(utf8Path(target), *table, &error)) {
        err << "zevirud-tool export: " << error << "\n";
        return 1;
    }
    out << table->rows.size() << " results\n";
    return table->skipped.empty() ? 0 : 3;
}

const CommandRegistration registration{
    {"export", "export TESTDIR --out FILE.csv|FILE.xlsx  write the test's results as a spreadsheet",
     exportResults}};

} // namespace

} // namespace zv::tool
