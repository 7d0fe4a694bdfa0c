/*
 * Converts the pupils' class lists between fixed-size file records and vectors in memory, and
 * holds the editing state of the page that changes them. Loading finds the file, reads its bytes
 * and parses them; saving serializes the whole table and replaces the file. The page edits a copy
 * of its table and adopts the copy only after the write has succeeded, so that a failed write
 * leaves table and file as they were. Searches run from the last list to the first, so a later
 * list hides an earlier one with the same key. The registration card draws its names from such
 * lists too.
 */
#include "settings/class_lists.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace zv {

const char* const kClassListsFileName = "School.dbs";

namespace {

// Field offsets of one record.
constexpr std::size_t kCountAt = 0;
constexpr std::size_t kClassAt = 4;
// A length byte at 8 and the letter itself at 9; the subgroup takes 10 and 11 in the same way.
constexpr std::size_t kLetterAt = 8;
constexpr std::size_t kSubgroupAt = 10;
// The length byte is at 12 and the text starts at 13. The longest name, 40 bytes, ends at 52,
// still inside the 56-byte record.
constexpr std::size_t kNameAt = 12;

// Joins four bytes, lowest first, whatever the byte order of the machine: 2C 01 00 00 gives 44 +
// 256 = 300. The record must hold four bytes from `at`.
std::int32_t readInt32(std::string_view record, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(record[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// Goes through the unsigned type so that the shifts are well defined for a negative value as well.
void writeInt32(std::string& record, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        record[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The length-prefixed text at `at` whose field holds at most `max` bytes; false when it claims more.
bool readText(std::string_view record, std::size_t at, std::size_t max, std::string& text) {
    // Read as unsigned, so a byte such as 0xC8 counts as 200 and is refused, instead of turning
    // negative.
    const auto length = static_cast<unsigned char>(record[at]);
    if (length > max)
        return false;
    text.assign(record.substr(at + 1, length));
    return true;
}

// Bytes behind the text are left alone, so the caller passes a zero-filled record to get zero
// padding. `max` must fit the single length byte.
void writeText(std::string& record, std::size_t at, std::size_t max, std::string_view text) {
    const std::size_t length = std::min(text.size(), max);
    record[at] = static_cast<char>(length);
    std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// Messages count records from 1, while the parser's index starts at 0.
std::string recordNumber(std::size_t index) {
    return "record " + std::to_string(index + 1);
}

} // namespace

std::optional<std::vector<ClassList>> parseClassLists(std::string_view bytes, std::string* error) {
    // Lets each check leave with one statement; `error` may be null.
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ClassList>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // An empty file passes this check, since 0 is a multiple of 56, and yields no lists.
    if (bytes.size() % kClassListRecordSize != 0)
        return fail("length " + std::to_string(bytes.size()) + " is not a whole number of " +
                    std::to_string(kClassListRecordSize) + "-byte records");
    const std::size_t records = bytes.size() / kClassListRecordSize;
    auto recordAt = [&](std::size_t i) {
        return bytes.substr(i * kClassListRecordSize, kClassListRecordSize);
    };

    std::vector<ClassList> lists;
    std::size_t i = 0;
    // At the top of each round `i` stands on a header. A header at 0 with a count of 2 takes
    // records 1 and 2 as names, and the next header is record 3.
    while (i < records) {
        const std::string_view header = recordAt(i);
        ClassList list;
        const std::int32_t count = readInt32(header, kCountAt);
        list.classNumber = readInt32(header, kClassAt);
        if (!readText(header, kLetterAt, 1, list.letter))
            return fail(recordNumber(i) + ": the class letter is longer than one character");
        if (!readText(header, kSubgroupAt, 1, list.subgroup))
            return fail(recordNumber(i) + ": the subgroup is longer than one character");
        // Tested before the cast below, where a negative count would become a huge one and be
        // reported as too many names.
        if (count < 0)
            return fail(recordNumber(i) + ": negative name count " + std::to_string(count));
        // With 5 records and a header at index 1, 3 records follow: a count of 3 passes, 4 is
        // refused. This keeps the name loop inside the data and bounds the reservation. The
        // subtraction cannot wrap because `i` is below `records`.
        if (static_cast<std::size_t>(count) > records - i - 1)
            return fail(recordNumber(i) + ": the list claims " + std::to_string(count) + " names but only " +
                        std::to_string(records - i - 1) + " records follow");
        ++i;
        list.names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t n = 0; n < count; ++n, ++i) {
            std::string name;
            if (!readText(recordAt(i), kNameAt, kClassListNameMax, name))
                return fail(recordNumber(i) + ": a name longer than " + std::to_string(kClassListNameMax) +
                            " characters");
            list.names.push_back(std::move(name));
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

// The count in a header comes from the names themselves, so it matches the records that follow. A
// list with two names takes 3 records, 168 bytes.
std::string serializeClassLists(const std::vector<ClassList>& lists) {
    std::string out;
    for (const ClassList& list : lists) {
        std::string header(kClassListRecordSize, '\0');
        writeInt32(header, kCountAt, static_cast<std::int32_t>(list.names.size()));
        writeInt32(header, kClassAt, list.classNumber);
        writeText(header, kLetterAt, 1, list.letter);
        writeText(header, kSubgroupAt, 1, list.subgroup);
        out += header;
        for (const std::string& name : list.names) {
            std::string record(kClassListRecordSize, '\0');
            writeText(record, kNameAt, kClassListNameMax, name);
            out += record;
        }
    }
    return out;
}

// An existing file keeps the spelling of its name. Without the search, a save on a case-sensitive
// system could create a second file beside it.
std::filesystem::path classListsPath(const std::filesystem::path& programFolder) {
    if (auto found = findEntry(programFolder, kClassListsFileName))
        return *found;
    return programFolder / kClassListsFileName;
}

ClassListsLoad loadClassLists(const std::filesystem::path& programFolder, std::vector<ClassList>& lists,
                              std::string* error) {
    lists.clear();
    const auto found = findEntry(programFolder, kClassListsFileName);
    if (!found)
        return ClassListsLoad::Missing;
    std::string why;
    const auto bytes = readFileInFolder(programFolder, *found, FileKind::SmallText, &why);
    if (!bytes) {
        if (error)
            *error = why;
        return ClassListsLoad::Failed;
    }
    // Parsed into a separate value, so `lists` receives either the complete result or nothing.
    auto parsed = parseClassLists(*bytes, &why);
    if (!parsed) {
        if (error)
            *error = fileNameOf(*found) + " is damaged: " + why;
        return ClassListsLoad::Failed;
    }
    lists = std::move(*parsed);
    return ClassListsLoad::Loaded;
}

bool writeClassLists(const std::filesystem::path& programFolder, const std::vector<ClassList>& lists,
                     std::string* error) {
    std::string why;
    if (!writeFileAtomically(classListsPath(programFolder), serializeClassLists(lists), &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

std::vector<std::string> ClassListsPage::classChoices() {
    std::vector<std::string> out;
    for (int c = 1; c <= 12; ++c)
        out.push_back(std::to_string(c));
    return out;
}

std::vector<std::string> ClassListsPage::letterChoices() {
    // " ", then "А" to "Д" in Windows-1251.
    return {" ", "\xC0", "\xC1", "\xC2", "\xC3", "\xC4"};
}

// Returns the first fault met. An empty letter is refused here, although sameClassLetter treats it
// as the blank.
std::string classListFault(const ClassList& list) {
    if (list.classNumber < 1 || list.classNumber > 12)
        return "class number " + std::to_string(list.classNumber) + " is outside 1 to 12";
    const auto letters = ClassListsPage::letterChoices();
    if (std::find(letters.begin(), letters.end(), list.letter) == letters.end())
        return "the class letter must be a blank or one of А, Б, В, Г, Д";
    if (list.subgroup.size() > 1)
        return "the subgroup must be one character";
    for (std::size_t n = 0; n < list.names.size(); ++n)
        if (list.names[n].size() > kClassListNameMax)
            return "name " + std::to_string(n + 1) + " is longer than " + std::to_string(kClassListNameMax) +
                   " bytes";
    return {};
}

ClassListsPage::ClassListsPage(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {}

bool ClassListsPage::load(std::string* error) {
    // A missing file counts as success and gives an empty table; only Failed makes the result
    // false.
    const bool ok = loadClassLists(programFolder_, lists_, error) != ClassListsLoad::Failed;
    resetChoices();
    // Must follow resetChoices, which empties the class text; a delete leaves it empty.
    class_ = " ";
    return ok;
}

void ClassListsPage::setLists(std::vector<ClassList> lists) {
    lists_ = std::move(lists);
    resetChoices();
    class_ = " ";
}

// Call it after `lists_` has been replaced, because the trailing row is computed from the new
// size.
void ClassListsPage::resetChoices() {
    class_.clear();
    letter_ = " ";
    subgroup_.clear();
    memo_.clear();
    saveEnabled_ = false;
    deleteEnabled_ = false;
    currentRow_ = trailingRow();
}

std::size_t ClassListsPage::findList(std::string_view classText, std::string_view letter) const {
    // The decrement inside the condition lets an unsigned index run down to 0 without wrapping:
    // three lists are visited as 2, 1, 0, an empty table not at all.
    for (std::size_t r = lists_.size(); r-- > 0;)
        if (std::to_string(lists_[r].classNumber) == classText && sameClassLetter(lists_[r].letter, letter))
            return r;
    return trailingRow();
}

std::size_t ClassListsPage::findListExact(std::string_view classText, std::string_view letter,
                                          std::string_view subgroup) const {
    return findClassList(lists_, classText, letter, subgroup);
}

void ClassListsPage::showList(std::size_t row) {
    memo_.clear();
    if (row >= lists_.size())
        return;
    for (std::size_t n = 0; n < lists_[row].names.size(); ++n) {
        if (n > 0)
            memo_ += '\n';
        memo_ += lists_[row].names[n];
    }
}

// One item per list in table order, so lists that differ only in subgroup give equal items.
std::vector<std::string> ClassListsPage::subgroupChoices() const {
    std::vector<std::string> out;
    for (const ClassList& list : lists_)
        out.push_back(std::to_string(list.classNumber) + list.letter);
    return out;
}

// Neither the blank set by a load nor the empty text left by a delete is among the choices, so
// both count as no class.
bool ClassListsPage::classChosen() const {
    const auto choices = classChoices();
    return std::find(choices.begin(), choices.end(), class_) != choices.end();
}

void ClassListsPage::chooseClass(std::string classText) {
    class_ = std::move(classText);
    saveEnabled_ = !memo_.empty();
    currentRow_ = findList(class_, letter_);
    if (currentRow_ != trailingRow()) {
        showList(currentRow_);
        saveEnabled_ = deleteEnabled_ = true;
    } else {
        memo_.clear();
        saveEnabled_ = deleteEnabled_ = false;
    }
}

// The class stays as it was. If no list has this class and letter, the current row becomes the
// trailing one and the next save appends.
void ClassListsPage::chooseLetter(std::string letter) {
    letter_ = std::move(letter);
    currentRow_ = findList(class_, letter_);
    if (currentRow_ != trailingRow())
        showList(currentRow_);
    else
        memo_.clear();
}

// The current row does not move, so a later save overwrites the list that was being shown.
void ClassListsPage::editMemo(std::string memo) {
    memo_ = std::move(memo);
    saveEnabled_ = deleteEnabled_ = !memo_.empty() && classChosen();
}

bool ClassListsPage::saveList(std::string* error) {
    if (!classChosen()) {
        // Only a class 1 to 12 can be written; the button is disabled otherwise.
        if (error)
            *error = "no class is chosen";
        return false;
    }
    ClassList list;
    // Cannot throw: classChosen has already limited the text to "1" to "12".
    list.classNumber = std::stoi(class_);
    list.letter = letter_.substr(0, 1);
    list.subgroup = subgroup_.substr(0, 1);
    // The memo's lines up to the first empty one, each without its trailing blanks.
    std::size_t start = 0;
    // For "A \n\nB" the first line is trimmed to "A", the second is empty and ends the loop, so
    // "B" is not stored. After a last line without a line break, `start` is one past the size,
    // which ends the loop too.
    while (start <= memo_.size()) {
        std::size_t end = memo_.find('\n', start);
        if (end == std::string::npos)
            end = memo_.size();
        std::string line = memo_.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        if (line.empty())
            break;
        list.names.push_back(std::move(line));
        start = end + 1;
    }

    std::vector<ClassList> next = lists_;
    // With three lists, row 3 is the trailing row and appends, while row 1 replaces the second
    // list.
    const bool appended = currentRow_ >= next.size();
    if (appended)
        next.push_back(list);
    else
        next[currentRow_] = list;
    if (!writeClassLists(programFolder_, next, error))
        return false;
    lists_ = std::move(next);
    // Refills the memo from the stored names, so it shows them trimmed and without anything after
    // the first empty line.
    showList(appended ? lists_.size() - 1 : currentRow_);
    saveEnabled_ = false;
    // A new list was typed into the trailing row; the next new one goes into the new trailing row.
    if (appended)
        currentRow_ = trailingRow();
    return true;
}

bool ClassListsPage::deleteList(std::string* error) {
    // Searched afresh, because after a save that appended a list `currentRow_` stands on the
    // trailing row, not on that list. When nothing matches, no file is written and only the
    // choices are reset.
    const std::size_t row = findList(class_, letter_);
    if (row != trailingRow()) {
        std::vector<ClassList> next = lists_;
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(row));
        // Written even when no list remains, so that the deleted list does not come back.
        if (!writeClassLists(programFolder_, next, error))
            return false;
        lists_ = std::move(next);
        classFromList_ = false;
    }
    resetChoices();
    return true;
}

bool sameClassLetter(std::string_view a, std::string_view b) {
    const auto blankOf = [](std::string_view letter) {
        return letter.empty() ? std::string_view(" ") : letter;
    };
    return blankOf(a) == blankOf(b);
}

// Unlike the letter, the subgroup is compared byte for byte, so an empty one does not match a
// blank.
std::size_t findClassList(const std::vector<ClassList>& lists, std::string_view classText,
                          std::string_view letter, std::string_view subgroup) {
    for (std::size_t r = lists.size(); r-- > 0;)
        if (std::to_string(lists[r].classNumber) == classText && sameClassLetter(lists[r].letter, letter) &&
            lists[r].subgroup == subgroup)
            return r;
    return lists.size();
}

std::optional<CardList> cardListFor(const DesignSettings& design, const std::vector<ClassList>& lists) {
    if (!design.classFromList)
        return std::nullopt;
    const std::size_t row = findClassList(lists, design.classNumber, design.classLetter, design.subgroup);
    if (row == lists.size())
        return std::nullopt;
    const ClassList& found = lists[row];
    CardList list;
    list.classNumber = found.classNumber;
    // The card gets an empty letter for a class without one, whether the file stored a blank or
    // nothing.
    list.letter = sameClassLetter(found.letter, " ") ? std::string() : found.letter;
    for (const std::string& name : found.names)
        if (!name.empty())
            list.names.push_back(name);
    // Tested after the filtering, so a list holding only empty names also falls back to the typed
    // name.
    if (list.names.empty())
        return std::nullopt;
    return list;
}

} // namespace zv
