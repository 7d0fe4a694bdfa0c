/*
 * Supplies the words, dates and theme-dependent looks of the title page and the card. Literals
 * here are UTF-8 and pass through one conversion helper, while the bytes of user.txt are used
 * unconverted, so both end up side by side as Windows-1251. Installation texts start from the
 * defaults and are overwritten piece by piece. The functions keep no state between calls and can
 * be called in any order.
 */
#include "show/title_texts.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <vector>

namespace zv {

namespace {

std::string cp(std::string_view utf8) {
    return utf8ToCp1251(utf8);
}

// The file's lines without their line ends (CR LF, LF or a lone CR).
std::vector<std::string> lines(const std::string& bytes) {
    // Blank lines are kept as empty strings, because the caller finds each text by its line
    // number: "a\r\n\r\nb" gives "a", "" and "b".
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A last line without a line end still counts; a final line end adds no extra empty line.
    if (!line.empty())
        out.push_back(line);
    return out;
}

bool themeIs(std::string_view theme, std::initializer_list<const char*> names) {
    // The theme name arrives in Windows-1251, so each UTF-8 literal is converted before the bytes
    // are compared.
    for (const char* n : names)
        if (theme == cp(n))
            return true;
    return false;
}

} // namespace

TitleTexts defaultTitleTexts() {
    TitleTexts t;
    const char* header[10] = {
        "", "У К Р А Ї Н А", "", "[..................]", "", "[назва]", "[навчального]", "[закладу]", "", ""};
    for (std::size_t i = 0; i < 10; ++i)
        t.headerLines[i] = cp(header[i]);
    t.titleText = cp("ІСТОРІЯ УКРАЇНИ");
    t.subtitleText = cp("г о т у є м о с ь   д о   З Н О");
    return t;
}

TitleTexts readTitleTexts(const std::filesystem::path& programFolder) {
    TitleTexts t = defaultTitleTexts();
    const auto file = resolvePath(programFolder, {"Base_I", "user.txt"});
    std::error_code ec;
    // With `ec` passed, a failed check does not throw but counts as no file, which leaves the
    // defaults.
    if (!file || !std::filesystem::exists(*file, ec))
        return t;
    const auto bytes = readWholeFile(*file, FileKind::SmallText);
    if (!bytes) {
        t.titleText.clear();
        t.subtitleText.clear();
        return t;
    }
    const std::vector<std::string> l = lines(*bytes);
    t.titleText = l.size() > 0 ? l[0] : std::string();
    t.subtitleText = l.size() > 1 ? l[1] : std::string();
    // The region and the institution's name, when the installation names them.
    constexpr std::size_t kHeaderOfLine[] = {3, 5, 6, 7};
    // Indexes count from 0: i = 1 puts l[3], the fourth line, into headerLines[5]. A blank line
    // keeps the placeholder, whereas a blank title or subtitle line replaces its default.
    for (std::size_t i = 0; i < 4; ++i)
        if (l.size() > i + 2 && !l[i + 2].empty())
            t.headerLines[kHeaderOfLine[i]] = l[i + 2];
    return t;
}

std::string dateText(const CalendarDate& date) {
    static const char* const kMonths[12] = {"січня", "лютого", "березня", "квітня", "травня",    "червня",
                                            "липня", "серпня", "вересня", "жовтня", "листопада", "грудня"};
    // A month outside 1 to 12 is shown as January, which keeps the index within kMonths.
    const int m = date.month >= 1 && date.month <= 12 ? date.month : 1;
    return std::to_string(date.day) + " " + cp(kMonths[m - 1]);
}

std::string titlePageDateLine(const CalendarDate& date) {
    return std::to_string(date.year) + cp(" рік");
}

std::string cardDateLine(const CalendarDate& date) {
    return dateText(date) + " " + std::to_string(date.year) + cp(" р.");
}

Rgb titleLightColour(std::string_view theme) {
    if (themeIs(theme, {"Ялиця", "Морська", "Дощ", "Сланець"}))
        return {240, 240, 255};
    return {255, 255, 160};
}

int startPanelStyle(std::string_view theme) {
    // This grouping is separate from the colour's: "Сланець" has the cool colour but style 3, and
    // "Гарбуз" the warm one with style 1.
    if (themeIs(theme, {"Ялиця", "Гарбуз"}))
        return 1;
    if (themeIs(theme, {"Дощ", "Морська"}))
        return 2;
    return 3;
}

} // namespace zv
