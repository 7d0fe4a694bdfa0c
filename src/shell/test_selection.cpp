/*
 * Finds out from folder listings which test sets, tests, result files and monitoring data exist.
 * listTests writes its findings into the shared ShellState, while the other functions return
 * theirs and change nothing.
 */
#include "shell/test_selection.h"

#include "content/test_folders.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "shell/shell_state.h"

namespace zv {

namespace {

bool endsWithNoCase(std::string_view name, std::string_view ending) {
    // The strict comparison leaves out a file whose whole name is the ending, such as ".rez".
    return name.size() > ending.size() && sameFileName(name.substr(name.size() - ending.size()), ending);
}

} // namespace

std::string noTestsMarker() {
    return "Нема тестів";
}

std::string defaultTestSet(const std::filesystem::path& programFolder) {
    const auto sets = listTestSets(programFolder);
    return sets.empty() ? std::string() : sets.back();
}

void listTests(ShellState& state) {
    state.testNames = zv::listTests(state.programFolder, state.testSet);
    // Padding to the full slot count also makes front() valid when the listing is empty; an empty
    // first name then means a set without tests.
    state.testNames.resize(kMaxTestsPerSet + 1);
    if (state.testNames.front().empty())
        state.testSet = noTestsMarker();
}

int testSetTitleFontSize(std::string_view testSetUtf8, const ScreenScale& scale) {
    // Characters are counted, not UTF-8 bytes: 13 Cyrillic letters take 26 bytes but still get
    // size 13.
    return scale.uniform(utf8ToU32(testSetUtf8).size() >= 26 ? 10 : 13);
}

std::vector<std::string> listResultNames(const std::filesystem::path& testFolder) {
    std::vector<std::string> names;
    for (const auto& file : listEntries(testFolder, EntryKind::File)) {
        if (!endsWithNoCase(file, ".rez"))
            continue;
        // Names are not compared with each other, so two files with the same first four characters
        // give two equal entries.
        names.push_back(file.substr(0, 4));
        if (names.size() == kMaxResultNames)
            break;
    }
    return names;
}

bool hasMonitoringData(const std::filesystem::path& testFolder) {
    for (const auto& file : listEntries(testFolder, EntryKind::File))
        if (endsWithNoCase(file, ".dm"))
            return true;
    return false;
}

} // namespace zv
