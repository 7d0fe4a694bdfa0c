/*
 * Checks how CSV text becomes class lists, which lines are refused, and how imported lists join
 * the stored ones. The parser takes the whole file as bytes and returns either all its lists or
 * nothing with an error that names the line. Inputs are mostly written in UTF-8, while expected
 * letters and names go through cp(), because the parsed lists hold Windows-1251. Merging is tested
 * apart from parsing, on lists built by hand.
 */
#include "settings/class_lists_csv.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

TEST(ClassListsCsv, GroupsPupilsByClassLetterAndSubgroupInEitherEncodingAndSeparator) {
    // A UTF-8 export with its mark, headings, semicolons, CR LF and a quoted name holding the separator.
    const std::string utf8 = "\xEF\xBB\xBF"
                             "Клас;Літера;Підгрупа;Прізвище, ім'я\r\n"
                             "5;А;1;Коваль Іван\r\n"
                             "\r\n"
                             "7;;;Бойко Ганна\r\n"
                             "5; А ;1;\"Лисенко; Олег\"\r\n";
    // The same pupils exported by a Windows spreadsheet: Windows-1251, commas, no headings.
    const std::string cp1251 = cp("5,А,1,Коваль Іван\n7,,,Бойко Ганна\n5,А,1,\"Лисенко; Олег\"\n");
    // Both files must give equal lists. The second pupil of class 5 joins the first one's list
    // although class 7 stands between them, the spaces around the letter are dropped, and an empty
    // letter is stored as a blank.
    for (const std::string& file : {utf8, cp1251}) {
        std::string error;
        const auto lists = parseClassListsCsv(file, &error);
        ASSERT_TRUE(lists.has_value()) << error;
        ASSERT_EQ(lists->size(), 2u);
        EXPECT_EQ((*lists)[0], (ClassList{5, cp("А"), "1", {cp("Коваль Іван"), cp("Лисенко; Олег")}}));
        EXPECT_EQ((*lists)[1], (ClassList{7, " ", "", {cp("Бойко Ганна")}}));
    }
}

TEST(ClassListsCsv, RefusesALineThatCannotBeStoredNamingIt) {
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        {"5;А;1;Коваль\n13;А;1;Бойко\n", "line 2: class number 13 is outside 1 to 12"},
        {"5;А;1;Коваль\nп'ятий;А;1;Бойко\n", "line 2: the class \"п'ятий\" is not a number"},
        {"5;Е;1;Коваль\n", "line 1: the class letter"},
        {"5;А;12;Коваль\n", "line 1: the subgroup must be one character"},
        {"5;А;1;\n", "line 1: the name is empty"},
        {"5;А;1;Коваль;Іван\n", "line 1: four fields are expected"},
        {"5;А;1;\"Коваль\n", "line 1: a quote is not closed"},
        {"5;А;1;漢字\n", "line 1: a character has no Windows-1251 letter"},
        {"5;А;1;Коваль-Ковальчук-Петренко-Бондаренко Іван\n", "line 1: the name is longer than 40 bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseClassListsCsv(c.file, &error).has_value()) << c.file;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ClassListsCsv, AnImportedListTakesThePlaceOfTheStoredOneOfItsClass) {
    const std::vector<ClassList> stored{{5, cp("А"), "1", {"old"}}, {6, " ", "", {"kept"}}};
    // Class 5 is in both lists: its new names replace the old ones instead of being added to them.
    const std::vector<ClassList> imported{{7, " ", "", {"new"}}, {5, cp("А"), "1", {"fresh"}}};
    EXPECT_EQ(mergeClassLists(stored, imported),
              (std::vector<ClassList>{
                  {5, cp("А"), "1", {"fresh"}}, {6, " ", "", {"kept"}}, {7, " ", "", {"new"}}}));
}

} // namespace
} // namespace zv
