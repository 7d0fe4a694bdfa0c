#pragma once

#include "settings/class_lists.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A spreadsheet's export of pupils, one a line: class, letter, subgroup, name. The file is UTF-8 (with or
// without its byte-order mark) or Windows-1251, its fields are separated by semicolons or by commas
// (semicolons when they split the first line into four fields), a field may be quoted ("...", "" for a
// quote inside). Empty
// lines are skipped, and a first line whose class is no number is taken for the column headings.
//
// The pupils become lists by class, letter and subgroup, in the order the lists first appear, each with
// its names in file order; an empty letter is the blank " ". A line that cannot be stored (a class
// outside 1 to 12, a letter other than " " and "А" to "Д", a subgroup of more than one character, an
// empty name, a name over 40 bytes or with a character Windows-1251 lacks, a line without four fields) is
// refused by its number in `error`, and nothing is returned.
std::optional<std::vector<ClassList>> parseClassListsCsv(std::string_view bytes, std::string* error);

// The stored lists with the imported ones in: an imported list takes the place of the stored list of the
// same class, letter and subgroup; the other stored lists stay, and new lists follow them.
std::vector<ClassList> mergeClassLists(std::vector<ClassList> stored, const std::vector<ClassList>& imported);

} // namespace zv
