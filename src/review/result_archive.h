#pragma once

#include "results/result_file.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zv {

// "Очистка " empties a test folder of its results, but loses nothing: the result files (".rez") and the
// monitoring data (".dm") move into an archive folder under the program's REZULT folder,
// REZULT\archive\<test set>\<test>\<yyyy-mm-dd_hh-mm-ss>\ (docs/review.md).

// The archive folder for the results of a test folder cleared at `time`; nullopt when the test folder's
// names cannot stand as folder names.
std::optional<std::filesystem::path> resultArchiveFolder(const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& testFolder,
                                                         const LocalTime& time);

struct ClearOutcome {
    int moved = 0;
    int failed = 0; // files that stay in the test folder
};

// Moves the test folder's ".rez" and ".dm" files into `archive` (created when missing); a file of the same
// name already there is never overwritten.
ClearOutcome clearResults(const std::filesystem::path& testFolder, const std::filesystem::path& archive);

// The message of a file that could not be moved (Windows-1251): "Помилка".
std::string clearErrorMessage();

} // namespace zv
