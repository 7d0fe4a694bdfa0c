#pragma once

#include "screen/screen_layout.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct ShellState;

// The marker of a set without tests, as the test-set title shows it (UTF-8): "Нема тестів".
std::string noTestsMarker();

// The last folder of Base_I in listing order (names starting with "." left out); empty when there is
// none.
std::string defaultTestSet(const std::filesystem::path& programFolder);

// Fills state.testNames (21 slots, at most 20 filled) with the tests of state.testSet; a set without
// tests turns state.testSet into "Нема тестів".
void listTests(ShellState& state);

// The font size of the test-set title: 13 points scaled by u, 10 when the name has 26 characters or more.
int testSetTitleFontSize(std::string_view testSetUtf8, const ScreenScale& scale);

// The result names of a test folder as the menu "Результат" lists them: the first four characters of each
// file ending in ".rez", in listing order, at most 59.
std::vector<std::string> listResultNames(const std::filesystem::path& testFolder);
inline constexpr int kMaxResultNames = 59;

// Whether the test folder holds monitoring data (a file ending in ".dm").
bool hasMonitoringData(const std::filesystem::path& testFolder);

} // namespace zv
