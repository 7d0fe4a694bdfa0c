// zevirud-tool classes PROGRAMDIR [--write | --import-csv FILE]: prints the class lists of School.dbs as
// JSON, replaces School.dbs with the lists of the JSON on standard input, or brings in the pupils of a
// spreadsheet's export.
#include "tool_command.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "settings/class_lists.h"
#include "settings/class_lists_csv.h"

#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace zv::tool {

namespace {

using json = nlohmann::ordered_json;

const char* const kUsage =
    "usage: zevirud-tool classes PROGRAMDIR [--write < lists.json | --import-csv FILE]\n";

// A text of the JSON as Windows-1251; false when a character has no byte there.
bool toCp1251(const std::string& utf8, std::string& bytes) {
    // Cleared first, so a caller's old text never mixes with the new one; after a failure it holds
    // the characters converted before the bad one.
    bytes.clear();
    for (char32_t c : utf8ToU32(utf8)) {
        const int b = unicodeToCp1251(c);
        // The replacement character U+FFFD is refused by name, whatever the table says of it, so a
        // text that carries it fails as a whole.
        if (b < 0 || c == U'\uFFFD')
            return false;
        bytes += static_cast<char>(b);
    }
    return true;
}

// Only ClassListsLoad::Failed is an error; any other outcome is printed, and with no lists the
// output is an empty JSON array.
int printLists(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    std::vector<ClassList> lists;
    std::string error;
    if (loadClassLists(folder, lists, &error) == ClassListsLoad::Failed) {
        err << "zevirud-tool classes: " << error << "\n";
        return 1;
    }
    // The whole document is built in memory first and written in one go at the end.
    json all = json::array();
    for (const ClassList& list : lists) {
        json names = json::array();
        for (const std::string& name : list.names)
            names.push_back(cp1251ToUtf8(name));
        all.push_back({{"classNumber", list.classNumber},
                       {"letter", cp1251ToUtf8(list.letter)},
                       {"subgroup", cp1251ToUtf8(list.subgroup)},
                       {"names", names}});
    }
    out << all.dump(2) << "\n";
    return 0;
}

// The lists of the JSON, or an empty optional with the fault (naming the entry) in `error`.
std::optional<std::vector<ClassList>> parseLists(const std::string& input, std::string& error) {
    json doc;
    try {
        doc = json::parse(input);
    } catch (const json::parse_error& e) {
        error = std::string("the JSON is not valid: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "a list of class lists is expected";
        return std::nullopt;
    }
    std::vector<ClassList> lists;
    // The first fault ends the parse and drops the lists gathered so far, so the caller gets
    // either every list or none.
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& item = doc[i];
        const std::string where = "list " + std::to_string(i + 1);
        // Returning std::nullopt from the lambda lets a check fill `error` and leave parseLists in
        // one statement. It captures by reference, so `where` must be set before it is called.
        auto fault = [&](const std::string& why) {
            error = where + ": " + why;
            return std::nullopt;
        };
        if (!item.is_object())
            return fault("an object is expected");
        // Unknown keys are refused because "subgroup" may be left out: a misspelt "subgruop" would
        // otherwise pass as a list without a subgroup.
        for (const auto& [key, value] : item.items())
            if (key != "classNumber" && key != "letter" && key != "subgroup" && key != "names")
                return fault("unknown field \"" + key + "\"");
        ClassList list;
        const auto number = item.find("classNumber");
        if (number == item.end() || !number->is_number_integer())
            return fault("\"classNumber\" must be a whole number");
        // Read as long long so that a number too large for int reaches the range check
        // unshortened: 4294967297 is refused and not taken for 1. The value 13 gives 0 here, and
        // the message below still names 13 because it uses `n`.
        const auto n = number->get<long long>();
        list.classNumber = (n < 1 || n > 12) ? 0 : static_cast<int>(n);
        if (list.classNumber == 0)
            return fault("class number " + std::to_string(n) + " is outside 1 to 12");
        const auto letter = item.find("letter");
        const auto subgroup = item.find("subgroup");
        const auto names = item.find("names");
        // This step tests only that the letter is present, is a text and converts to Windows-1251;
        // the finished list goes through classListFault further down.
        if (letter == item.end() || !letter->is_string() ||
            !toCp1251(letter->get<std::string>(), list.letter))
            return fault("the class letter must be a blank or one of А, Б, В, Г, Д");
        // A missing subgroup is allowed and leaves the field empty; one that is present must be a
        // text that converts.
        if (subgroup != item.end() &&
            (!subgroup->is_string() || !toCp1251(subgroup->get<std::string>(), list.subgroup)))
            return fault("the subgroup must be one character");
        if (names == item.end() || !names->is_array())
            return fault("\"names\" must be a list of texts");
        for (std::size_t k = 0; k < names->size(); ++k) {
            std::string name;
            const json& value = (*names)[k];
            if (!value.is_string() || !toCp1251(value.get<std::string>(), name))
                return fault("name " + std::to_string(k + 1) + " must be a text in Windows-1251 letters");
            // Carriage return and line feed convert to Windows-1251 like any other character, so
            // toCp1251 lets them through and they need a check of their own.
            if (name.find_first_of("\r\n") != std::string::npos)
                return fault("name " + std::to_string(k + 1) + " holds a line break");
            list.names.push_back(std::move(name));
        }
        // Runs only once every field is filled, since it judges the list as a whole; an empty text
        // means no fault.
        if (const std::string why = classListFault(list); !why.empty())
            return fault(why);
        lists.push_back(std::move(list));
    }
    return lists;
}

// The pupils of a CSV file join the stored lists (a list of the same class, letter and subgroup is replaced);
// the lists are printed as they now stand.
int importCsv(const std::filesystem::path& folder, const std::string& file, std::ostream& out,
              std::ostream& err) {
    // One `error` serves every step below; each step that fails reports it and returns before the
    // next could overwrite it.
    std::string error;
    // The CSV file is read and parsed before School.dbs is touched, so a bad file ends the command
    // with the stored lists unchanged.
    const auto bytes = readWholeFile(utf8Path(file), FileKind::SmallText, &error);
    if (!bytes) {
        err << "zevirud-tool classes: cannot read " << error << "\n";
        return 1;
    }
    const auto imported = parseClassListsCsv(*bytes, &error);
    if (!imported) {
        // Nothing is written: the lists on disk stay as they were.
        err << "zevirud-tool classes: " << file << ": " << error << "\n";
        return 1;
    }
    std::vector<ClassList> stored;
    // A failed load must stop the import: merging into an empty `stored` would write back the
    // imported lists alone and lose the rest.
    if (loadClassLists(folder, stored, &error) == ClassListsLoad::Failed) {
        err << "zevirud-tool classes: " << error << " (nothing imported)\n";
        return 1;
    }
    if (!writeClassLists(folder, mergeClassLists(std::move(stored), *imported), &error)) {
        err << "zevirud-tool classes: " << error << "\n";
        return 1;
    }
    // The lists are loaded again from disk, so the output shows what was really stored, and a
    // failure to read it back becomes the exit code.
    return printLists(folder, out, err);
}

// Returns 2 for a wrong command line, 1 when the folder, the input or the file access fails, and 0
// on success. Without an option it only reads.
int classes(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = given;
    // The options are taken out of the copy first, so that what remains must be exactly the
    // program folder, wherever the options stood on the line.
    const bool write = takeFlag(args, "--write");
    std::string csv;
    const bool import = takeOption(args, "--import-csv", csv);
    if (args.size() != 1 || (write && import)) {
        err << kUsage;
        return 2;
    }
    const std::filesystem::path folder = utf8Path(args[0]);
    if (!std::filesystem::is_directory(folder)) {
        err << "zevirud-tool classes: " << args[0] << " is not a folder\n";
        return 1;
    }
    if (import)
        return importCsv(folder, csv, out, err);
    if (!write)
        return printLists(folder, out, err);

    // Reads standard input to its end, so the command waits until the input is closed. The extra
    // parentheses around the first iterator keep the line from being parsed as a function
    // declaration.
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string error;
    const auto lists = parseLists(input, error);
    if (!lists) {
        // Nothing is written: the lists on disk stay as they were.
        err << "zevirud-tool classes: " << error << "\n";
        return 1;
    }
    // Reached only with a fully checked input. An empty JSON array is valid too and arrives here
    // as an empty vector.
    if (!writeClassLists(folder, *lists, &error)) {
        err << "zevirud-tool classes: " << error << "\n";
        return 1;
    }
    return 0;
}

// An object at namespace scope, so the command is registered by its construction and no other code
// here has to call anything.
const CommandRegistration registration{
    {"classes",
     "classes PROGRAMDIR [--write | --import-csv FILE]  print School.dbs as JSON, write it from JSON on "
     "stdin, or bring in the pupils of a CSV file (class, letter, subgroup, name)",
     classes}};

} // namespace

} // namespace zv::tool
