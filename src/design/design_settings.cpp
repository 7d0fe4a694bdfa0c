#include "design/design_settings.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "screen/screen_layout.h"

#include <cstddef>
#include <system_error>
#include <utility>
#include <vector>

namespace zv {

namespace {

namespace fs = std::filesystem;

// The tests' root folder; the design file takes its name from the letters after "Base_".
constexpr std::string_view kTestsRoot = "Base_I";
constexpr std::string_view kDecorFolder = "Decor";

// A design file is a few hundred bytes; anything far larger is not one and is left unread.

enum class Kind { Text, Flag, Integer };

struct Entry {
    const char* section; // UTF-8 here, Windows-1251 in the file
    const char* key;
    Kind kind;
    std::string DesignSettings::*text = nullptr;
    bool DesignSettings::*flag = nullptr;
    int DesignSettings::*integer = nullptr;
    int minValue = 0, maxValue = 0; // for integers with a fixed range (max < min: any value)
};

Entry text(const char* s, const char* k, std::string DesignSettings::*m) {
    return {s, k, Kind::Text, m};
}
Entry flag(const char* s, const char* k, bool DesignSettings::*m) {
    return {s, k, Kind::Flag, nullptr, m};
}
Entry integer(const char* s, const char* k, int DesignSettings::*m, int lo, int hi) {
    return {s, k, Kind::Integer, nullptr, nullptr, m, lo, hi};
}

// The file's sections in the order they are written. "Kлас" begins with the Latin K: existing files
// spell it so, and a Cyrillic К would be another section.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        text("набор тестів", "ComboBox7", &DesignSettings::testSet),
        text("фон програми", "ComboBox1", &DesignSettings::screenBackground),
        text("фон питання", "ComboBox2", &DesignSettings::questionBackground),
        text("фон відповідей", "ComboBox8", &DesignSettings::answersBackground),
        text("фон діаграми", "ComboBox10", &DesignSettings::theme),
        flag("Фон годинника", "CheckBox8", &DesignSettings::clockBackground),
        flag("Колір годинника", "CheckBox9", &DesignSettings::clockColour),
        text("ефект", "ComboBox5", &DesignSettings::effect),
        flag("звук", "CheckBox1", &DesignSettings::sound),
        integer("вказівник", "TrackBar1", &DesignSettings::pointerSpeed, 0, 3),
        flag("клавіатура", "CheckBox4", &DesignSettings::keyboard),
        // Any palette index is kept; those outside the palette draw black.
        integer("колір питання", "Label1", &DesignSettings::questionColour, 0, -1),
        integer("колір відповідей", "Label2", &DesignSettings::answerColour, 0, -1),
        text("результати", "ComboBox3", &DesignSettings::resultsFile),
        flag("На весь екран", "CheckBox3", &DesignSettings::fullScreen),
        flag("Пропорційно", "CheckBox5", &DesignSettings::proportional),
        flag("Стиль питання", "Button1", &DesignSettings::questionBold),
        flag("Стиль відповідей", "Button2", &DesignSettings::answersBold),
        {"Адрес1", "Edit3.Text", Kind::Text},
        {"Адрес2", "Edit4.Text", Kind::Text},
        {"Адрес3", "Edit5.Text", Kind::Text},
        {"Адрес4", "Edit6.Text", Kind::Text},
        flag("сервер", "CheckBox6", &DesignSettings::sendToServer),
        flag("За списком", "CheckBox7", &DesignSettings::classFromList),
        text("Kлас", "ComboBox4", &DesignSettings::classNumber),
        text("буква", "ComboBox11", &DesignSettings::classLetter),
        text("підгрупа", "ComboBox12", &DesignSettings::subgroup),
        text("код закладу", "Edit7.Text", &DesignSettings::siteCode),
    };
    return table;
}

// The server address entries are the four elements of one array member.
std::string* textField(const Entry& e, std::size_t index, DesignSettings& s) {
    if (e.text)
        return &(s.*e.text);
    return &s.serverAddress[index];
}

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

struct IniValue {
    std::string section, key, value;
};

// The key=value lines with their sections, in file order. Lines that are neither are skipped; a NUL
// byte ends a line's value, as it ends a string read from an INI file.
std::vector<IniValue> parseIni(std::string_view bytes) {
    std::vector<IniValue> values;
    std::string section;
    bool inSection = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
            line = line.substr(0, nul);
        line = trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            inSection = close != std::string_view::npos;
            if (inSection)
                section = std::string(trim(line.substr(1, close - 1)));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos)
            continue;
        std::string_view value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // A CR that does not end the line is read as the space that writing puts in its place, so
        // that what is read is what will be saved.
        std::string text(value);
        for (char& c : text)
            if (c == '\r')
                c = ' ';
        values.push_back({section, std::string(trim(line.substr(0, eq))), std::move(text)});
    }
    return values;
}

// A decimal number with an optional sign, followed by anything; nothing when no digit leads or the
// number is too long to be one of ours.
bool parseInteger(std::string_view s, int& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long long v = 0;
    std::size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
        if (digits >= 9)
            return false;
        v = v * 10 + (s[i] - '0');
    }
    if (digits == 0)
        return false;
    out = static_cast<int>(negative ? -v : v);
    return true;
}

// A value as it is written: on one line (the dialog never puts line breaks into a field, and one would
// split the file), and quoted where reading would otherwise lose its outer blanks or quotes, as any INI
// reader strips one pair of quotes.
std::string fileValue(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (!value.empty() && (quoted || blank(value.front()) || blank(value.back())))
        value = '"' + value + '"';
    return value;
}

std::string designFileName() {
    return "decor" + std::string(kTestsRoot.substr(5)) + ".ini";
}

} // namespace

DesignSettings::DesignSettings()
    : screenBackground(utf8ToCp1251("Накат")), questionBackground(utf8ToCp1251("Пергамент")),
      answersBackground(utf8ToCp1251("Пергамент")), theme(utf8ToCp1251("Гарбуз")),
      effect(utf8ToCp1251("Відрив")) {}

void readDesign(std::string_view iniBytes, DesignSettings& settings, bool atStart) {
    const std::vector<IniValue> values = parseIni(iniBytes);
    std::size_t addressIndex = 0;
    for (const Entry& e : entries()) {
        const std::string section = utf8ToCp1251(e.section);
        const std::size_t thisAddress = e.text || e.kind != Kind::Text ? 0 : addressIndex++;
        if (e.text == &DesignSettings::screenBackground && !atStart)
            continue;
        // The first matching entry counts, as in any INI reader.
        const IniValue* found = nullptr;
        for (const IniValue& v : values) {
            if (equalIgnoringCase(v.section, section) && equalIgnoringCase(v.key, e.key)) {
                found = &v;
                break;
            }
        }
        if (!found)
            continue;
        int number = 0;
        switch (e.kind) {
        case Kind::Text:
            *textField(e, thisAddress, settings) = found->value;
            break;
        case Kind::Flag:
            if (parseInteger(found->value, number))
                settings.*e.flag = number != 0;
            break;
        case Kind::Integer:
            if (parseInteger(found->value, number) &&
                (e.maxValue < e.minValue || (number >= e.minValue && number <= e.maxValue)))
                settings.*e.integer = number;
            break;
        }
    }
}

std::string formatDesign(const DesignSettings& constSettings) {
    DesignSettings settings = constSettings;
    std::string out;
    std::size_t addressIndex = 0;
    for (const Entry& e : entries()) {
        out += '[' + utf8ToCp1251(e.section) + "]\r\n" + e.key + '=';
        switch (e.kind) {
        case Kind::Text: {
            const std::size_t index = e.text ? 0 : addressIndex++;
            out += fileValue(*textField(e, index, settings));
            break;
        }
        case Kind::Flag:
            out += settings.*e.flag ? "1" : "0";
            break;
        case Kind::Integer:
            out += std::to_string(settings.*e.integer);
            break;
        }
        out += "\r\n";
    }
    return out;
}

fs::path designFilePath(const fs::path& programDir) {
    if (auto p = resolvePath(programDir, {std::string(kDecorFolder), designFileName()}))
        return *p;
    return programDir / kDecorFolder / designFileName();
}

bool loadDesign(const fs::path& programDir, DesignSettings& settings, bool atStart) {
    const fs::path path = designFilePath(programDir);
    const auto bytes = readWholeFile(path, FileKind::Design);
    if (!bytes)
        return false;
    readDesign(*bytes, settings, atStart);
    return true;
}

bool saveDesign(const fs::path& programDir, const DesignSettings& settings, std::string* error) {
    const fs::path path = designFilePath(programDir);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        if (error)
            *error = ec.message();
        return false;
    }
    return writeFileAtomically(path, formatDesign(settings), error);
}

bool createDesignFolders(const fs::path& programDir, std::string* error) {
    for (const std::vector<std::string>& components : {std::vector<std::string>{std::string(kDecorFolder)},
                                                       {std::string(kDecorFolder), "Fon1"},
                                                       {std::string(kDecorFolder), "Fon2"}}) {
        const auto path = resolvePath(programDir, components);
        std::error_code ec;
        if (!path || (!fs::is_directory(*path, ec) && !fs::create_directory(*path, ec))) {
            if (error)
                *error = ec ? ec.message() : "bad folder name";
            return false;
        }
    }
    return true;
}

int classListFontSize(const DesignSettings& settings, double u) {
    return roundHalfEven((settings.classFromList ? 12 : 14) * u);
}

} // namespace zv
