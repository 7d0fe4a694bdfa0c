#pragma once

#include "platform/random.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The names results are recorded under: a letter and three digits, unique among the names of the test
// folder whatever their extension or case.

// Whether a file (or folder) named `name`, with any extension or none, exists in `folder`; names compare
// without regard to case.
bool resultNameTaken(const std::filesystem::path& folder, std::string_view name);

// The capital letter of Monitoring results: drawn from "A" to "V" when the program starts and from "A" to
// "X" after an interrupted attempt.
char drawMonitoringLetter(Random& random, bool afterInterruption);

// The result name for an attempt at the test in `testFolder`: the mode's letter ("X" Hint, "Y" Training,
// "Z" Credit, a drawn "a" to "w" in ControlWork, `monitoringLetter` in Monitoring) and a number drawn
// from 100 to 998, drawn again (with the letter, in ControlWork) until no file of that name exists.
std::string chooseResultName(const std::filesystem::path& testFolder, int workMode, Random& random,
                             char monitoringLetter);

// Writing, step 1: `name` itself when it is free, otherwise the same letter with a newly drawn number
// that is free. nullopt when every number of that letter is taken.
std::optional<std::string> freeResultName(const std::filesystem::path& folder, std::string_view name,
                                          Random& random);

} // namespace zv
