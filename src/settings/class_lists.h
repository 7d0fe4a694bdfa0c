#pragma once

#include "attempt/registration_card.h"
#include "design/design_settings.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The pupils' class lists kept in School.dbs in the program folder: a run of lists, each a header
// record (name count, class number, letter, subgroup) followed by one record per pupil's name. Every
// record is 56 bytes, little-endian, texts are Windows-1251 with a leading length byte; fields a record
// does not use are zero bytes.
//
// Texts are kept as their Windows-1251 bytes.
struct ClassList {
    int classNumber = 0;  // 1 to 12
    std::string letter;   // one byte: " " or "А" to "Д" (empty in a file that stored no letter)
    std::string subgroup; // one byte (or empty)
    std::vector<std::string> names;

    bool operator==(const ClassList&) const = default;
};

inline constexpr std::size_t kClassListRecordSize = 56;
inline constexpr std::size_t kClassListNameMax = 40;

// The lists of School.dbs `bytes` in file order; nullopt with the reason in `error` when the file is
// damaged: its length is not a whole number of records, a list's count is negative or runs past the end,
// or a text is longer than its field. A damaged file is never read past its end.
std::optional<std::vector<ClassList>> parseClassLists(std::string_view bytes, std::string* error);

// The bytes of School.dbs for `lists`: names are cut to 40 bytes, letter and subgroup to their first byte.
std::string serializeClassLists(const std::vector<ClassList>& lists);

// The file's name in the program folder.
extern const char* const kClassListsFileName; // "School.dbs"

// School.dbs of `programFolder` (found whatever the case of its name), or where it is to be created.
std::filesystem::path classListsPath(const std::filesystem::path& programFolder);

enum class ClassListsLoad { Loaded, Missing, Failed };

// Reads School.dbs of `programFolder` into `lists`. Missing: there is no such file (lists empty).
// Failed: it cannot be read or is damaged; `error` names the file and the fault, `lists` is left empty.
ClassListsLoad loadClassLists(const std::filesystem::path& programFolder, std::vector<ClassList>& lists,
                              std::string* error);

// Replaces School.dbs of `programFolder` with `lists` in one step: on failure the old file stays whole.
bool writeClassLists(const std::filesystem::path& programFolder, const std::vector<ClassList>& lists,
                     std::string* error);

// Why `list` cannot be stored as it stands (class outside 1 to 12, a letter other than " " or "А" to
// "Д", a subgroup longer than one character, a name longer than 40 bytes), or empty when it can.
std::string classListFault(const ClassList& list);

// The letters name the same class letter: an empty letter (a file that stored none) and the blank both
// mean a class without a letter.
bool sameClassLetter(std::string_view a, std::string_view b);
// The last of `lists` with the class text, letter and subgroup; lists.size() when none has them.
std::size_t findClassList(const std::vector<ClassList>& lists, std::string_view classText,
                          std::string_view letter, std::string_view subgroup);

// The names the registration card offers in list mode: the last list of the design's class, letter (an
// empty letter and the blank are the same) and subgroup, its empty names left out. Nothing when list mode is
// off or that list has no names, so that the card falls back to the typed name.
std::optional<CardList> cardListFor(const DesignSettings& design, const std::vector<ClassList>& lists);

// The "Списки" page of the options dialog: the table of lists read from School.dbs (plus the trailing
// empty row where a new list is typed), the three drop-downs, the names memo and the two buttons.
class ClassListsPage {
public:
    // The class drop-down's texts "1" to "12" and the letter drop-down's " ", "А" ... "Д" (Windows-1251).
    static std::vector<std::string> classChoices();
    static std::vector<std::string> letterChoices();

    explicit ClassListsPage(std::filesystem::path programFolder);

    // Reads School.dbs afresh. False (with the message in `error`) when it exists but cannot be read or
    // is damaged; the table is then empty. Afterwards class and letter are " ", the memo empty.
    bool load(std::string* error);
    // The same table without touching the disk (lists already read).
    void setLists(std::vector<ClassList> lists);

    const std::vector<ClassList>& lists() const { return lists_; }
    // The number of rows including the trailing empty one.
    std::size_t rowCount() const { return lists_.size() + 1; }
    std::size_t trailingRow() const { return lists_.size(); }

    // The last row whose class and letter texts equal the given; the trailing row when none does.
    std::size_t findList(std::string_view classText, std::string_view letter) const;
    // The same with the subgroup compared too.
    std::size_t findListExact(std::string_view classText, std::string_view letter,
                              std::string_view subgroup) const;
    // The memo shows the row's names (nothing for the trailing row).
    void showList(std::size_t row);

    // The subgroup drop-down's items: class number and letter of every list («5А»).
    std::vector<std::string> subgroupChoices() const;

    // Events of the page.
    void chooseClass(std::string classText);
    void chooseLetter(std::string letter);
    void chooseSubgroup(std::string subgroup) { subgroup_ = std::move(subgroup); }
    void editMemo(std::string memo); // lines separated by "\n"
    // "Зберегти список". False with a message when the file could not be written; then neither the table
    // nor School.dbs changed.
    bool saveList(std::string* error);
    // "Вилучити список". False with a message when the file could not be written (the table unchanged).
    bool deleteList(std::string* error);

    const std::string& classText() const { return class_; }
    const std::string& letter() const { return letter_; }
    const std::string& subgroup() const { return subgroup_; }
    const std::string& memo() const { return memo_; }
    std::size_t currentRow() const { return currentRow_; }
    bool saveEnabled() const { return saveEnabled_; }
    bool deleteEnabled() const { return deleteEnabled_; }
    // "За списком": a delete switches it off.
    bool classFromList() const { return classFromList_; }
    void setClassFromList(bool on) { classFromList_ = on; }

private:
    bool classChosen() const;
    void resetChoices();

    std::filesystem::path programFolder_;
    std::vector<ClassList> lists_;
    std::string class_ = " ";
    std::string letter_ = " ";
    std::string subgroup_;
    std::string memo_;
    std::size_t currentRow_ = 0;
    bool saveEnabled_ = false;
    bool deleteEnabled_ = false;
    bool classFromList_ = false;
};

} // namespace zv
