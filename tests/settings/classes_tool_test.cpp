// zevirud-tool classes, run as a teacher's script runs it.
#include "platform/file_access.h"
#include "settings/class_lists.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

using namespace zv::testing;
using nlohmann::json;

// Serves as both the input of a write and the expected output of a later print, so the round trip
// must keep the blank letter and the empty name list of class 11 as they are.
const char* const kLists = R"([
  {"classNumber": 5, "letter": "А", "subgroup": "1", "names": ["Коваль Іван", "Бойко Ганна"]},
  {"classNumber": 11, "letter": " ", "subgroup": "", "names": []}
])";

TEST(ClassesTool, WritesSchoolDbsFromJsonAndPrintsItBackInFileOrder) {
    TempFolder folder("program");
    const ToolRun written = runTool({"classes", folder.path(), "--write"}, kLists);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    std::vector<ClassList> lists;
    ASSERT_EQ(loadClassLists(folder, lists, nullptr), ClassListsLoad::Loaded);
    ASSERT_EQ(lists.size(), 2u);
    // The JSON is UTF-8, but the loaded lists hold Windows-1251, one byte a letter: 0xC0 is the
    // Cyrillic А, and the next line spells "Коваль Іван" the same way.
    EXPECT_EQ(lists[0].letter, "\xC0");
    EXPECT_EQ(lists[0].names[0], "\xCA\xEE\xE2\xE0\xEB\xFC \xB2\xE2\xE0\xED");

    const ToolRun shown = runTool({"classes", folder.path()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // Comparing parsed values leaves spacing and key order out of it, while the order of the lists
    // still counts.
    EXPECT_EQ(json::parse(shown.out), json::parse(kLists));
}

TEST(ClassesTool, RefusesBadEntriesNamingThemAndKeepsTheFile) {
    TempFolder folder("program");
    ASSERT_EQ(runTool({"classes", folder.path(), "--write"}, kLists).exitCode, 0);
    // Copied before the loop, because the cases share this one folder and the bytes are compared
    // once, after the last refusal.
    const std::string before = *readWholeFile(folder / "School.dbs", FileKind::SmallText);
    // One byte over the limit of 40, placed second in its list so that the message has to count
    // names from 1.
    const std::string longName(41, 'x');
    struct Case {
        std::string input;
        const char* message;
    } cases[] = {
        {R"([{"classNumber": 13, "letter": "А", "names": []}])",
         "list 1: class number 13 is outside 1 to 12"},
        {R"([{"classNumber": 5, "letter": "А", "names": []}, {"classNumber": 0, "letter": "А", "names": []}])",
         "list 2: class number 0"},
        {R"([{"classNumber": 5, "letter": "Е", "names": []}])", "list 1: the class letter"},
        {R"([{"classNumber": 5, "letter": "А", "names": ["a", ")" + longName + R"("]}])",
         "list 1: name 2 is longer than 40 bytes"},
        {R"([{"classNumber": 5, "letter": "А", "names": ["漢字"]}])", "list 1: name 1 must be a text"},
        {R"({"classNumber": 5})", "a list of class lists"},
        {"[", "not valid"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool({"classes", folder.path(), "--write"}, c.input);
        EXPECT_EQ(r.exitCode, 1) << c.input;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(*readWholeFile(folder / "School.dbs", FileKind::SmallText), before);
}

TEST(ClassesTool, ReportsADamagedFile) {
    TempFolder folder("program");
    // Sixty zero bytes are enough to be reported as damage instead of being printed as lists.
    folder.write("School.dbs", std::string(60, '\0'));
    const ToolRun r = runTool({"classes", folder.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("School.dbs is damaged"), std::string::npos) << r.err;
}

TEST(ClassesTool, ImportsAPupilCsvIntoTheStoredListsOrRefusesItNamingTheLine) {
    TempFolder folder("program");
    ASSERT_EQ(runTool({"classes", folder.path(), "--write"}, kLists).exitCode, 0);
    const auto csv = folder / "pupils.csv";
    // The heading row yields no list of its own: one row replaces 5-А-1, and the other, with an
    // empty subgroup, adds class 9 after class 11, so the result is not sorted by class.
    ASSERT_TRUE(writeFileAtomically(csv, "Клас;Літера;Підгрупа;Ім'я\n5;А;1;Лисенко Олег\n9;Б;;Шевчук Марта\n",
                                    nullptr));
    const ToolRun imported = runTool({"classes", folder.path(), "--import-csv", csv});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const json lists = json::parse(imported.out);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0]["names"], json::array({"Лисенко Олег"})); // the list of 5-А-1 replaced
    EXPECT_EQ(lists[1]["classNumber"], 11);                      // the other stored list stays
    EXPECT_EQ(lists[2]["letter"], "Б");
    // A separate plain run shows that the import was stored, not just printed.
    EXPECT_EQ(json::parse(runTool({"classes", folder.path()}).out), lists);

    const std::string before = *readWholeFile(folder / "School.dbs", FileKind::SmallText);
    ASSERT_TRUE(writeFileAtomically(csv, "5;А;1;Коваль\n5;Ж;1;Бойко\n", nullptr));
    const ToolRun refused = runTool({"classes", folder.path(), "--import-csv", csv});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("line 2: the class letter"), std::string::npos) << refused.err;
    EXPECT_EQ(*readWholeFile(folder / "School.dbs", FileKind::SmallText), before);
}

} // namespace
} // namespace zv
