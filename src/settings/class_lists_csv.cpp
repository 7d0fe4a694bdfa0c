/*
 * Turns the bytes of a separated text into class lists and merges such lists into stored ones. The
 * encoding and the separator are settled once for the whole text, before the first row is parsed.
 * Each row is then split, trimmed, converted to Windows-1251 and checked by classListFault, and it
 * joins the list with the same class, letter and subgroup. The first fault ends the parse, so the
 * caller gets the complete result or nothing.
 */
#include "settings/class_lists_csv.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <cctype>

namespace zv {

namespace {

// Whether `bytes` is well-formed UTF-8 (shortest forms, no surrogates): a Windows-1251 text with any
// letter beyond ASCII practically never is.
bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only begin overlong two-byte forms and F5 upward would pass U+10FFFF, so
        // none of them is a lead byte here. n counts the continuation bytes that must follow.
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= bytes.size())
                return false;
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        // The decoded value shows what the byte ranges let through: E0 80 80 decodes to 0, below
        // 0x800, and is refused as overlong, while ED A0 80 gives 0xD800, a surrogate.
        if ((n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// The fields of one line; false when a quote is left open.
bool splitLine(std::string_view line, char separator, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote yields one character and both are consumed, so "a""b"
            // gives a"b. This test must precede the one for a single quote, which ends the quoted
            // part.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
        any = true;
    }
    // The last field has no separator after it and is added here: with a semicolon as separator,
    // "a;" yields "a" and an empty field. An empty line yields no fields.
    if (any || !fields.empty())
        fields.push_back(field);
    return !quoted;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// A field as Windows-1251 bytes; false when a character has no byte there.
bool toCp1251(const std::string& text, bool utf8, std::string& bytes) {
    if (!utf8) {
        bytes = text;
        return true;
    }
    bytes.clear();
    for (char32_t c : utf8ToU32(text)) {
        const int b = unicodeToCp1251(c);
        // U+FFFD marks input that could not be decoded, so it is refused whatever unicodeToCp1251
        // returns for it.
        if (b < 0 || c == U'\uFFFD')
            return false;
        bytes += static_cast<char>(b);
    }
    return true;
}

bool wholeNumber(const std::string& s, int& n) {
    // At most four digits keep std::stoi within int. The range is not checked here: 13 passes and
    // is left to classListFault.
    if (s.empty() || s.size() > 4 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    n = std::stoi(s);
    return true;
}

} // namespace

std::optional<std::vector<ClassList>> parseClassListsCsv(std::string_view bytes, std::string* error) {
    const auto fail = [error](std::size_t line, const std::string& why) {
        if (error)
            *error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const bool utf8 = isUtf8(bytes);

    std::vector<std::string_view> lines;
    // The bound is <=, so a text ending in a newline gives one more, empty line, which is skipped
    // later as blank. std::min turns npos into size(), so the last line moves start past the end
    // and stops the loop.
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    // Semicolons when they give the first line its four fields (a spreadsheet where the comma is the
    // decimal sign), commas otherwise.
    char separator = ',';
    std::vector<std::string> fields;
    for (std::string_view line : lines)
        if (!trimmed(line).empty()) {
            if (splitLine(line, ';', fields) && fields.size() >= 4)
                separator = ';';
            break;
        }

    std::vector<ClassList> lists;
    bool first = true;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Blank lines are counted too, so the number in an error matches the line in the file.
        const std::size_t number = l + 1;
        if (trimmed(lines[l]).empty())
            continue;
        if (!splitLine(lines[l], separator, fields))
            return fail(number, "a quote is not closed");
        // Only the first line with content may lack a class number; the same thing further down is
        // an error.
        const bool heading = first;
        first = false;
        for (std::string& f : fields)
            f = trimmed(f);
        int classNumber = 0;
        if (fields.empty() || !wholeNumber(fields[0], classNumber)) {
            if (heading)
                continue; // the column headings
            return fail(number, "the class \"" + (fields.empty() ? std::string() : fields[0]) +
                                    "\" is not a number from 1 to 12");
        }
        if (fields.size() != 4)
            return fail(number, "four fields are expected (class, letter, subgroup, name), not " +
                                    std::to_string(fields.size()));
        ClassList pupil;
        pupil.classNumber = classNumber;
        std::string name;
        if (!toCp1251(fields[1], utf8, pupil.letter) || !toCp1251(fields[2], utf8, pupil.subgroup) ||
            !toCp1251(fields[3], utf8, name))
            return fail(number, "a character has no Windows-1251 letter");
        if (pupil.letter.empty())
            pupil.letter = " ";
        if (name.empty())
            return fail(number, "the name is empty");
        pupil.names.push_back(name);
        // The row is checked as a list of one name, so a message may begin with "name 1 ".
        // substr(6) keeps the blank after the digit: "name 1 x" becomes "the name x".
        if (std::string why = classListFault(pupil); !why.empty()) {
            if (why.rfind("name 1 ", 0) == 0)
                why = "the name" + why.substr(6);
            return fail(number, why);
        }
        const auto same = std::find_if(lists.begin(), lists.end(), [&](const ClassList& list) {
            return list.classNumber == pupil.classNumber && list.letter == pupil.letter &&
                   list.subgroup == pupil.subgroup;
        });
        if (same == lists.end())
            lists.push_back(std::move(pupil));
        else
            same->names.push_back(std::move(name));
    }
    // A text without pupils gives an empty vector, which callers must tell apart from the nullopt
    // of a failure.
    return lists;
}

// Names are not combined: a stored list with A and B and an imported one with C under the same key
// leave just C. When `imported` holds a key twice, the later list wins.
std::vector<ClassList> mergeClassLists(std::vector<ClassList> stored,
                                       const std::vector<ClassList>& imported) {
    for (const ClassList& list : imported) {
        const auto same = std::find_if(stored.begin(), stored.end(), [&](const ClassList& s) {
            return s.classNumber == list.classNumber && s.letter == list.letter &&
                   s.subgroup == list.subgroup;
        });
        if (same == stored.end())
            stored.push_back(list);
        else
            *same = list;
    }
    return stored;
}

} // namespace zv
