/*
 * Supplies the fixed data of the help guide: line formats, section captions, the lines that
 * sections and headings stand at, and colours by theme. The functions keep no state of their own;
 * the text size is a step held by the caller, which shrinkHelp and growHelp change and
 * helpSectionLine uses to pick a column. Line numbers appear in several tables here, so a change
 * to the guide's text has to be carried through them together.
 */
#include "shell/help_guide.h"

#include "platform/cp1251.h"

#include <array>

namespace zv {

namespace {

constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kPurple{128, 0, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kSky{0, 96, 255};
constexpr Rgb kLeaf{0, 192, 0};
constexpr Rgb kCrimson{192, 0, 0};
constexpr Rgb kTeal{0, 96, 96};
constexpr Rgb kRose{255, 0, 64};
constexpr Rgb kGrey{64, 64, 64};

} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Rows are in ascending order of their first number, but that number is no unique key: 3
// occurs with style 1 at size 10 and again with style 6 at size 16. The headings from
// helpHeadingLine (7, 65, 117, 225, 253) each have a row here with size 11, style 4 and navy.
const std::vector<HelpFormat>& helpFormatting() {
    static const std::vector<HelpFormat> table = {
        {1, 11, 1, kNavy},
        {2, 12, 7, kMaroon},
        {3, 10, 1, kSky},
        {3, 16, 6, kLeaf},
        {4, 10, 1, kSky},
        {4, 16, 6, kLeaf},
        {5, 10, 1, kSky},
        {7, 11, 4, kNavy},
        {8, 10, 1, kBlue},
        {12, 10, 1, kBlue},
        {20, 10, 1, kBlue},
        {26, 10, 1, kBlue},
        {32, 11, 2, kBlue},
        {36, 11, 2, kBlue},
        {40, 11, 2, kBlue},
        {44, 11, 2, kBlue},
        {45, 11, 2, kBlue},
        {48, 11, 2, kBlue},
        {51, 11, 2, kBlue},
        {55, 11, 2, kBlue},
        {59, 10, 1, kBlue},
        {65, 11, 4, kNavy},
        {66, 10, 1, kBlue},
        {66, 10, 6, kBlue},
        {71, 10, 2, kCrimson},
        {72, 10, 2, kCrimson},
        {73, 10, 1, kBlue},
        {73, 10, 6, kBlue},
        {76, 10, 1, kBlue},
        {76, 10, 6, kBlue},
        {80, 10, 1, kBlue},
        {80, 10, 6, kBlue},
        {86, 10, 2, kCrimson},
        {87, 10, 2, kCrimson},
        {88, 10, 1, kBlue},
        {88, 10, 6, kBlue},
        {93, 10, 1, kBlue},
        {93, 10, 6, kBlue},
        {94, 10, 8, kGreen},
        {97, 10, 8, kGreen},
        {102, 10, 1, kBlue},
        {102, 10, 6, kBlue},
        {107, 10, 1, kBlue},
        {107, 10, 6, kBlue},
        {112, 10, 8, kRose},
        {117, 11, 4, kNavy},
        {122, 10, 1, kBlue},
        {123, 10, 6, kBlue},
        {124, 10, 6, kBlue},
        {130, 10, 1, kPurple},
        {138, 11, 1, kMaroon},
        {139, 10, 1, kGreen},
        {157, 10, 1, kTeal},
        {162, 10, 1, kBlue},
        {166, 10, 1, {192, 0, 128}},
        {175, 10, 1, {240, 120, 60}},
        {176, 18, 6, {240, 120, 60}},
        {184, 10, 8, kGrey},
        {184, 11, 6, kRed},
        {185, 10, 8, kGrey},
        {185, 11, 6, {0, 208, 32}},
        {186, 10, 8, kGrey},
        {186, 11, 6, {0, 128, 255}},
        {196, 10, 8, kTeal},
        {197, 10, 8, kTeal},
        {207, 10, 8, kSky},
        {211, 10, 8, kMaroon},
        {218, 10, 8, kRose},
        {222, 10, 8, {144, 0, 96}},
        {225, 11, 4, kNavy},
        {229, 12, 2, kBlue},
        {234, 12, 2, kBlue},
        {237, 12, 2, kBlue},
        {243, 10, 8, kBlue},
        {246, 10, 8, kBlue},
        {249, 9, 2, kCrimson},
        {250, 9, 2, kCrimson},
        {253, 11, 4, kNavy},
        {258, 10, 1, kMaroon},
        {259, 12, 6, kBlue},
        {260, 12, 6, kBlue},
        {261, 12, 6, kBlue},
        {262, 10, 8, kBlue},
        {267, 9, 2, kCrimson},
        {268, 9, 2, kCrimson},
        {269, 9, 2, kCrimson},
        {277, 10, 8, kBlue},
        {285, 22, 6, kMaroon},
        {287, 10, 8, kBlue},
    };
    return table;
}

// Styles without a span of their own give 0, among them 1, 2, 4 and 7 from the table above.
int helpFormatSpan(int style) {
    switch (style) {
    case 6:
        return 2;
    case 8:
        return 14;
    case 9:
        return 4;
    default:
        return 0;
    }
}

// The captions are UTF-8, and the quotation marks around the hot keys caption are part of the
// text. A value outside the enumeration gives an empty string.
std::string helpSectionCaption(HelpSection section) {
    switch (section) {
    case HelpSection::Menu:
        return "Головне МЕНЮ";
    case HelpSection::Formats:
        return "Види завдань";
    case HelpSection::Working:
        return "Робота з тестом";
    case HelpSection::HotKeys:
        return "\"Гарячі клавіши\"";
    case HelpSection::Results:
        return "Результати";
    }
    return {};
}

int helpSectionLine(HelpSection section, int helpSize) {
    static constexpr std::array<std::array<int, 3>, kHelpSections> kLines = {{
        {20, 26, 32},    // Menu
        {78, 84, 89},    // Formats
        {130, 136, 142}, // Working
        {238, 244, 250}, // HotKeys
        {266, 272, 278}, // Results
    }};
    // Sizes out of range are clamped, so -1 reads the first column. kHelpLargestSize must not
    // exceed 2, the last column of the table.
    const int step = helpSize < 0 ? 0 : helpSize > kHelpLargestSize ? kHelpLargestSize : helpSize;
    return kLines[static_cast<std::size_t>(section)][static_cast<std::size_t>(step)];
}

// Unlike helpSectionLine, the result does not depend on the text size.
int helpHeadingLine(HelpSection section) {
    static constexpr std::array<int, kHelpSections> kHeadings = {7, 65, 117, 225, 253};
    return kHeadings[static_cast<std::size_t>(section)];
}

// Returns whether the size changed, so a caller can skip a redraw: 1 becomes 0 and gives true, 0
// stays and gives false.
bool shrinkHelp(int& helpSize) {
    if (helpSize <= 0)
        return false;
    --helpSize;
    return true;
}

bool growHelp(int& helpSize) {
    // The largest step reached is 2, matching the three columns in helpSectionLine.
    if (helpSize > 1)
        return false;
    ++helpSize;
    return true;
}

HelpColours helpColours(const std::string& cp1251Theme) {
    // The literals below are UTF-8 while the theme name arrives in Windows-1251, so without the
    // conversion no Cyrillic name would match and each theme would get the last pair.
    const std::string theme = cp1251ToUtf8(cp1251Theme);
    if (theme == "Весна")
        return {{248, 240, 220}, {244, 240, 240}};
    if (theme == "Рожева")
        return {{255, 160, 192}, {255, 220, 220}};
    if (theme == "Сланець")
        return {{128, 240, 255}, {220, 250, 255}};
    if (theme == "Морська")
        return {{160, 200, 255}, {240, 228, 255}};
    if (theme == "Ялиця")
        return {{176, 255, 160}, {200, 255, 200}};
    if (theme == "Гарбуз")
        return {{255, 208, 144}, {255, 255, 192}};
    return {{225, 192, 160}, {240, 210, 210}}; // "Дощ" and any other
}

} // namespace zv
