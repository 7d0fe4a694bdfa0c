#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// A test's results as a table for spreadsheets: one row per result file of the test folder, the tasks
// in test.txt order. Texts are UTF-8.

struct ExportRow {
    std::string resultName;
    std::string name;
    std::string classText;
    std::string date;
    std::string time;
    std::string mode; // "Hint", "Training", "ControlWork", "Credit", "Monitoring"
    int elapsedSeconds = 0;
    int score = 0;
    int grade = 0;
    int percentCorrect = 0;
    std::vector<std::optional<int>> taskPercents; // per task in test.txt order; empty without task records
    std::vector<std::string> answers;             // the answer letters, the same order
};

struct ExportTable {
    int taskCount = 0;
    std::vector<ExportRow> rows;
    std::vector<std::string> skipped; // "NAME.rez: why" for each file that could not be read
};

// Reads every ".rez" of the test folder (names in the order of the folder listing) with the test
// loaded as the program loads it. nullopt, with the reason in `error`, when the test cannot be loaded.
std::optional<ExportTable> collectResults(const std::filesystem::path& testFolder, std::string* error);

// RFC 4180: a header row, fields quoted when they hold a comma, a quote or a line end, lines ended by
// CR LF. `answers` gives the answer letters in place of the per cents (and no other column).
std::string resultsCsv(const ExportTable& table, bool answers);

// The workbook: the sheet "Результати" with the columns of the CSV, the sheet "Відповіді" with the
// answer letters. Written beside the target and renamed over it, so a failed export leaves no torn file.
bool writeResultsXlsx(const std::filesystem::path& path, const ExportTable& table, std::string* error);

} // namespace zv
