/*
 * Tests the class list file from its bytes up to the page that edits it and the card that uses it.
 * The first tests compare serialized records with ones built by hand and feed damaged bytes to the
 * parser. The page tests run on a temporary program folder: a class, letter and subgroup are
 * chosen, the memo is edited, and saving or deleting rewrites the file, which is then read back.
 * The last test picks the names offered for the saved class settings, without touching any file.
 */
#include "settings/class_lists.h"

#include "platform/file_access.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zv {
namespace {

using testing::TempFolder;

// Windows-1251 bytes of the texts used below.
const std::string kA = "\xC0";                                                // А
const std::string kB = "\xC1";                                                // Б
const std::string kKoval = "\xCA\xEE\xE2\xE0\xEB\xFC \xB2\xE2\xE0\xED";       // Коваль Іван
const std::string kBoyko = "\xC1\xEE\xE9\xEA\xEE \xC3\xE0\xED\xED\xE0";       // Бойко Ганна
const std::string kLysenko = "\xCB\xE8\xF1\xE5\xED\xEA\xEE \xCE\xEB\xE5\xE3"; // Лисенко Олег

// Builds one 56-byte record independently of the serializer, so that a layout mistake there is not
// repeated here. The count is at byte 0 and the class number at 4, four bytes each. The letter,
// subgroup and name follow at 8, 10 and 12, each as a length byte and its text. A nameLength of 0
// or more overrides the real length, to imitate damage.
std::string record(int count, int classNumber, std::string letter, std::string subgroup, std::string name,
                   int nameLength = -1) {
    std::string r(kClassListRecordSize, '\0');
    // Both numbers are stored lowest byte first: a count of 3 becomes 03 00 00 00. The cast to
    // unsigned lets -1 be written as four FF bytes.
    for (int i = 0; i < 4; ++i) {
        r[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<unsigned>(count) >> (8 * i)) & 0xFF);
        r[static_cast<std::size_t>(4 + i)] =
            static_cast<char>((static_cast<unsigned>(classNumber) >> (8 * i)) & 0xFF);
    }
    // The full size is stored though only one character is written, so a two-byte letter gives the
    // length 2 that the damage tests need.
    r[8] = static_cast<char>(letter.size());
    if (!letter.empty())
        r[9] = letter[0];
    r[10] = static_cast<char>(subgroup.size());
    if (!subgroup.empty())
        r[11] = subgroup[0];
    r[12] = static_cast<char>(nameLength >= 0 ? nameLength : static_cast<int>(name.size()));
    // The name has to fit the 43 bytes that remain after offset 13, since the copy does not check
    // the size.
    std::copy(name.begin(), name.end(), r.begin() + 13);
    return r;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClassListsFile, WritesRecordsExactlyAsLaidOutAndReadsThemBack) {
    const std::vector<ClassList> lists = {{5, kA, "1", {kKoval, kBoyko, kLysenko}}, {11, " ", "", {}}};
    const std::string bytes = serializeClassLists(lists);
    // One list of 3 names is 4 records, the empty list one more.
    ASSERT_EQ(bytes.size(), 5 * kClassListRecordSize);
    EXPECT_EQ(bytes.substr(0, 56), record(3, 5, kA, "1", ""));
    EXPECT_EQ(bytes.substr(56, 56), record(0, 0, "", "", kKoval));
    // Records 0 to 3 belong to the first list, a header and three names, so the empty list's
    // header is the fifth, at byte 224.
    EXPECT_EQ(bytes.substr(4 * 56, 56), record(0, 11, " ", "", ""));
    std::string error;
    const auto back = parseClassLists(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, lists);
}

TEST(ClassListsFile, CutsLongNamesLettersAndSubgroupsWhenWriting) {
    const std::string longName(45, 'x');
    // Each field is too long by design: two letters, two subgroup characters and 45 name bytes.
    // What comes back shows that the writer cuts them, as the parser would refuse such lengths.
    const auto back = parseClassLists(serializeClassLists({{7, kA + kB, "12", {longName}}}), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0].letter, kA);
    EXPECT_EQ((*back)[0].subgroup, "1");
    EXPECT_EQ((*back)[0].names[0], std::string(40, 'x'));
}

TEST(ClassListsFile, RefusesDamagedFilesNamingTheFault) {
    // The header promises two names but no case supplies them. With one name the count is wrong,
    // and with 30 bytes of a name the file has 86 bytes, which is not a multiple of 56.
    const std::string header = record(2, 5, kA, "1", "");
    const std::string name = record(0, 0, "", "", kKoval);
    struct Case {
        const char* what;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"cut short", header + name.substr(0, 30), "not a whole number"},
        {"count past the end", header + name, "only 1 records follow"},
        {"huge count", record(0x7FFFFFFF, 5, kA, "", ""), "only 0 records follow"},
        {"negative count", record(-1, 5, kA, "", ""), "negative"},
        {"name over 40", record(1, 5, kA, "", "") + record(0, 0, "", "", "", 41), "longer than 40"},
        {"letter over 1", record(0, 5, kA + kB, "", ""), "letter"},
        {"subgroup over 1", record(0, 5, kA, "12", ""), "subgroup"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseClassLists(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    }
    // An empty file is valid and means no lists. Deleting the last list relies on this, because it
    // leaves a file of zero bytes.
    EXPECT_TRUE(parseClassLists("", nullptr)->empty());
}

TEST(ClassListsFile, LoadsFromTheProgramFolderWhateverTheCaseAndReportsDamage) {
    TempFolder folder("program");
    std::vector<ClassList> lists;
    std::string error;
    EXPECT_EQ(loadClassLists(folder, lists, &error), ClassListsLoad::Missing);

    folder.write("SCHOOL.DBS", serializeClassLists({{5, kA, "", {kKoval}}}));
    ASSERT_EQ(loadClassLists(folder, lists, &error), ClassListsLoad::Loaded) << error;
    EXPECT_EQ(lists.size(), 1u);
    // Writing replaces that same file rather than making a second one beside it.
    ASSERT_TRUE(writeClassLists(folder, {}, &error)) << error;
    EXPECT_EQ(readAll(folder / "SCHOOL.DBS"), "");

    // One byte more than a record is enough to count as damage.
    folder.write("SCHOOL.DBS", std::string(57, '\0'));
    EXPECT_EQ(loadClassLists(folder, lists, &error), ClassListsLoad::Failed);
    EXPECT_NE(error.find("SCHOOL.DBS is damaged"), std::string::npos) << error;
    // The list loaded earlier must be gone too: a failed load empties the result instead of
    // leaving old data in it.
    EXPECT_TRUE(lists.empty());
}

// A blank letter and an empty subgroup can be stored, but an empty letter cannot. The name limit
// is tested from both sides, 40 bytes passing and 41 failing, and names are counted from 1 in the
// message.
TEST(ClassListFault, NamesWhatCannotBeStored) {
    struct Case {
        ClassList list;
        const char* fault; // empty when it can be stored
    } cases[] = {
        {{1, " ", "", {"a"}}, ""},
        {{12, "\xC4", "2", {std::string(40, 'x')}}, ""},
        {{0, kA, "", {}}, "outside 1 to 12"},
        {{13, kA, "", {}}, "outside 1 to 12"},
        {{5, "\xC5", "", {}}, "letter"}, // Е
        {{5, "", "", {}}, "letter"},
        {{5, kA, "12", {}}, "subgroup"},
        {{5, kA, "", {"a", std::string(41, 'x')}}, "name 2 is longer than 40"},
    };
    for (const Case& c : cases) {
        const std::string fault = classListFault(c.list);
        // The case without a fault needs an exact comparison, because searching for an empty text
        // succeeds in any message.
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

class ClassListsPageTest : public ::testing::Test {
protected:
    // The hook is set outside the fixture and would outlive a test that ends early, so it is
    // cleared after each one.
    void TearDown() override { setFileFaultHook(nullptr); }
    // The folder must be declared before the page, since members are built in order and the page
    // takes its path.
    TempFolder folder{"program"};
    ClassListsPage page{folder.path()};
    std::filesystem::path file() const { return folder / "School.dbs"; }
};

TEST_F(ClassListsPageTest, SavesTheMemoUpToItsFirstEmptyLineWithoutTrailingBlanks) {
    page.chooseClass("5");
    page.chooseLetter(kA);
    page.chooseSubgroup("1");
    page.editMemo(kKoval + "  \n" + kBoyko + "\n\n" + kLysenko);
    EXPECT_TRUE(page.saveEnabled());
    std::string error;
    ASSERT_TRUE(page.saveList(&error)) << error;
    // The blanks after the first name are cut and the empty line ends the list, so the third name
    // is dropped from the memo as well.
    EXPECT_EQ(page.memo(), kKoval + "\n" + kBoyko);
    EXPECT_FALSE(page.saveEnabled());
    // Three records are the header and the two names that were kept.
    EXPECT_EQ(readAll(file()).size(), 3 * kClassListRecordSize);

    // A second page reads the file afresh, so the checks below see what was stored and not what
    // the first page still holds.
    ClassListsPage again(folder.path());
    ASSERT_TRUE(again.load(&error)) << error;
    ASSERT_EQ(again.lists().size(), 1u);
    EXPECT_EQ(again.lists()[0], (ClassList{5, kA, "1", {kKoval, kBoyko}}));
    EXPECT_EQ(again.findListExact("5", kA, "1"), 0u);
    EXPECT_EQ(again.findListExact("5", kA, "2"), again.trailingRow());
    EXPECT_EQ(again.subgroupChoices(), std::vector<std::string>{"5" + kA});
}

TEST_F(ClassListsPageTest, FindsTheLaterOfTwoListsOfOneClassAndShowsIt) {
    page.setLists({{5, kA, "1", {kKoval}}, {6, kA, "", {kBoyko}}, {5, kA, "2", {kLysenko}}});
    // findList ignores the subgroup, so rows 0 and 2 both match and the later one wins.
    EXPECT_EQ(page.findList("5", kA), 2u);
    EXPECT_EQ(page.findList("5", kB), page.trailingRow());
    page.chooseClass("5");
    page.chooseLetter(kA);
    EXPECT_EQ(page.currentRow(), 2u);
    EXPECT_EQ(page.memo(), kLysenko);
    // A letter with no stored list must clear the memo, or the names of the class shown before
    // would seem to belong to this one.
    page.chooseLetter(kB);
    EXPECT_EQ(page.memo(), "");
    EXPECT_EQ(page.currentRow(), page.trailingRow());
}

TEST_F(ClassListsPageTest, FindsAListWithoutALetterWhetherStoredEmptyOrBlankAsTheCardDoes) {
    // A file that stored no letter and one that stored the blank hold the same class.
    page.setLists({{10, "", "", {kBoyko}}, {7, " ", "", {kKoval}}, {7, kA, "", {kLysenko}}});
    struct Case {
        const char* classText;
        const char* letter;
        std::size_t row;
    };
    // Each class is looked up with both spellings of no letter. Class 7 also has a list with a
    // letter in row 2, which must not be taken although it comes later.
    for (const Case& c : {Case{"10", " ", 0}, Case{"10", "", 0}, Case{"7", "", 1}, Case{"7", " ", 1}}) {
        EXPECT_EQ(page.findList(c.classText, c.letter), c.row) << c.classText << "/" << c.letter << "/";
        EXPECT_EQ(page.findListExact(c.classText, c.letter, ""), c.row)
            << c.classText << "/" << c.letter << "/";
    }
    // The match does not work the other way: a real letter does not find a list stored without
    // one.
    EXPECT_EQ(page.findList("10", kA), page.trailingRow());
    // The page starts on the blank letter, so choosing the class shows the list stored without one.
    page.chooseClass("10");
    EXPECT_EQ(page.currentRow(), 0u);
    EXPECT_EQ(page.memo(), kBoyko);
}

TEST_F(ClassListsPageTest, SaveAndDeleteAreOfferedOnlyForAChosenClassWithNames) {
    page.editMemo(kKoval);
    EXPECT_FALSE(page.saveEnabled()); // no class yet
    page.chooseClass("7");
    // The names are entered again because choosing a class can replace the memo with that of its
    // list.
    page.editMemo(kKoval);
    EXPECT_TRUE(page.saveEnabled());
    EXPECT_TRUE(page.deleteEnabled());
    page.editMemo("");
    EXPECT_FALSE(page.saveEnabled());
    EXPECT_FALSE(page.deleteEnabled());
}

TEST_F(ClassListsPageTest, DeletesTheChosenListAndSwitchesListModeOff) {
    std::string error;
    ASSERT_TRUE(writeClassLists(folder, {{5, kA, "", {kKoval}}, {6, kB, "", {kBoyko}}}, &error));
    ASSERT_TRUE(page.load(&error)) << error;
    // Switched on first, so that finding it off below shows that the deletion did it.
    page.setClassFromList(true);
    page.chooseClass("5");
    page.chooseLetter(kA);
    ASSERT_TRUE(page.deleteList(&error)) << error;
    EXPECT_FALSE(page.classFromList());
    EXPECT_EQ(page.lists(), (std::vector<ClassList>{{6, kB, "", {kBoyko}}}));
    EXPECT_EQ(page.memo(), "");
    EXPECT_EQ(page.classText(), "");
    EXPECT_EQ(page.letter(), " ");
    // What is left is the header of class 6 and its one name.
    EXPECT_EQ(readAll(file()).size(), 2 * kClassListRecordSize);

    // Deleting the last list empties the file, so the list does not come back at the next start.
    page.chooseClass("6");
    page.chooseLetter(kB);
    ASSERT_TRUE(page.deleteList(&error));
    EXPECT_EQ(readAll(file()), "");
}

// Deleting a list that does not exist counts as success, but nothing else may change: list mode
// stays on and the table keeps its row.
TEST_F(ClassListsPageTest, DeletingAListThatIsNotStoredLeavesTheFileAlone) {
    std::string error;
    ASSERT_TRUE(writeClassLists(folder, {{5, kA, "", {kKoval}}}, &error));
    ASSERT_TRUE(page.load(&error));
    // The time is compared because rewriting the same lists would leave the contents equal and go
    // unnoticed.
    const auto before = std::filesystem::last_write_time(file());
    page.setClassFromList(true);
    page.chooseClass("9");
    ASSERT_TRUE(page.deleteList(&error));
    EXPECT_TRUE(page.classFromList());
    EXPECT_EQ(page.lists().size(), 1u);
    EXPECT_EQ(std::filesystem::last_write_time(file()), before);
}

TEST_F(ClassListsPageTest, AFailedSaveKeepsTheTeachersListsOnDiskAndInTheTable) {
    std::string error;
    const std::vector<ClassList> stored = {{5, kA, "", {kKoval}}};
    ASSERT_TRUE(writeClassLists(folder, stored, &error));
    ASSERT_TRUE(page.load(&error));
    const std::string before = readAll(file());
    // Fails each write step until the hook is cleared, so both the save and the deletion below run
    // into it.
    setFileFaultHook([](FileStep step, const std::filesystem::path&) { return step == FileStep::Write; });
    page.chooseClass("5");
    page.chooseLetter(kA);
    page.editMemo(kBoyko);
    EXPECT_FALSE(page.saveList(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(page.deleteList(&error));
    setFileFaultHook(nullptr);
    EXPECT_EQ(readAll(file()), before);
    // The table must still match the file. If it kept the new names after a failed write, the page
    // would show lists that are not on disk.
    EXPECT_EQ(page.lists(), stored);
}

TEST_F(ClassListsPageTest, ADamagedFileIsReportedAndLeavesTheTableEmpty) {
    // The header announces three names and none follow.
    folder.write("School.dbs", record(3, 5, kA, "", ""));
    std::string error;
    EXPECT_FALSE(page.load(&error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_TRUE(page.lists().empty());
}

TEST(CardListFor, OffersTheLastListOfTheSavedClassLetterAndSubgroup) {
    const std::vector<ClassList> lists{
        {5, kA, "1", {kKoval}},
        {5, kA, "2", {kBoyko}},
        {5, kA, "1", {kLysenko, "", kBoyko}}, // the later list of the same class wins
        {7, " ", "", {kKoval}},
        {8, kB, "", {"", ""}},
        {10, "", "", {kBoyko}}, // a file that stored no letter
    };
    // The settings hold the class number as text, while the list found has it as a number.
    DesignSettings design;
    design.classFromList = true;
    design.classNumber = "5";
    design.classLetter = kA;
    design.subgroup = "1";
    const auto list = cardListFor(design, lists);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->classNumber, 5);
    EXPECT_EQ(list->letter, kA);
    EXPECT_EQ(list->names, (std::vector<std::string>{kLysenko, kBoyko})); // empty lines left out

    // A saved class without a letter finds the list stored with the blank, which the card shows as none.
    design.classNumber = "7";
    design.classLetter = "";
    design.subgroup = "";
    ASSERT_TRUE(cardListFor(design, lists).has_value());
    // The stored blank is turned into an empty letter in the result.
    EXPECT_EQ(cardListFor(design, lists)->letter, "");
    design.classNumber = "10";
    design.classLetter = " ";
    ASSERT_TRUE(cardListFor(design, lists).has_value());
    EXPECT_EQ(cardListFor(design, lists)->names, std::vector<std::string>{kBoyko});

    // No list, a list of empty names, or list mode off: the card takes a typed name.
    design.classNumber = "8";
    // Class 8 has a list, but both its names are empty, so nothing is left to offer.
    design.classLetter = kB;
    EXPECT_FALSE(cardListFor(design, lists).has_value());
    design.classNumber = "9";
    EXPECT_FALSE(cardListFor(design, lists).has_value());
    // These are the values that found a list at the start, so only list mode can be the reason for
    // the refusal.
    design.classNumber = "5";
    design.classLetter = kA;
    design.subgroup = "1";
    design.classFromList = false;
    EXPECT_FALSE(cardListFor(design, lists).has_value());
}

} // namespace
} // namespace zv
