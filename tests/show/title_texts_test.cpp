/*
 * Checks the title page's texts, its date lines and the look each theme gives it. The text tests
 * write a Windows-1251 user file into Base_I of a fresh temporary folder, let readTitleTexts read
 * it, and turn the results back into UTF-8 for comparison. The date and theme tests need no files
 * and call their functions directly.
 */
#include "show/title_texts.h"

#include "platform/cp1251.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::TempFolder;

std::string u8(const std::string& cp1251) {
    return cp1251ToUtf8(cp1251);
}

TEST(TitleTexts, UserTxtGivesTitleSubtitleAndTheInstitution) {
    struct Case {
        const char* name;
        const char* file; // UTF-8, null: no file
        const char* title;
        const char* subtitle;
        const char* region;
    } cases[] = {
        {"absent", nullptr, "ІСТОРІЯ УКРАЇНИ", "г о т у є м о с ь   д о   З Н О", "[..................]"},
        {"two lines", "Фізика\r\nдля 9 класу\r\n", "Фізика", "для 9 класу", "[..................]"},
        {"one line", "Хімія", "Хімія", "", "[..................]"},
        {"institution", "А\nБ\nКиївська обл.\nЛіцей\n№ 2\n", "А", "Б", "Київська обл."},
    };
    for (const Case& c : cases) {
        TempFolder folder("title");
        // Made for the "absent" case too, so that case covers a missing file in an existing
        // folder.
        std::filesystem::create_directories(folder / "Base_I");
        // Spelled User.TXT here and user.txt below; both must be found, so the lookup may not
        // depend on letter case.
        if (c.file)
            folder.write("Base_I/User.TXT", utf8ToCp1251(c.file));
        const TitleTexts t = readTitleTexts(folder);
        EXPECT_EQ(u8(t.titleText), c.title) << c.name;
        EXPECT_EQ(u8(t.subtitleText), c.subtitle) << c.name;
        // The file's third line lands here; with fewer lines the bracketed placeholder stays.
        EXPECT_EQ(u8(t.headerLines[3]), c.region) << c.name;
        EXPECT_EQ(u8(t.headerLines[1]), "У К Р А Ї Н А") << c.name;
    }
    TempFolder folder("title");
    // Lines four to six go to headerLines[5] to [7], so "Ліцей", the fourth line, is expected at
    // index 5.
    folder.write("Base_I/user.txt", utf8ToCp1251("А\nБ\nобл.\nЛіцей\n№ 2\nм. Львова\n"));
    const TitleTexts t = readTitleTexts(folder);
    EXPECT_EQ(u8(t.headerLines[5]), "Ліцей");
    EXPECT_EQ(u8(t.headerLines[6]), "№ 2");
    EXPECT_EQ(u8(t.headerLines[7]), "м. Львова");
}

// An unreadable file differs from a missing one, which gives the default title and subtitle.
TEST(TitleTexts, AUserTxtThatCannotBeReadEmptiesTitleAndSubtitle) {
    TempFolder folder("title");
    // A folder in the file's place exists but cannot be read as the file.
    std::filesystem::create_directories(folder / "Base_I" / "user.txt");
    const TitleTexts t = readTitleTexts(folder);
    EXPECT_EQ(t.titleText, "");
    EXPECT_EQ(t.subtitleText, "");
}

TEST(TitleTexts, DateLinesOfTheTitlePageAndTheCard) {
    const CalendarDate fifthOfMarch{2026, 3, 5};
    EXPECT_EQ(u8(dateText(fifthOfMarch)), "5 березня");
    EXPECT_EQ(u8(titlePageDateLine(fifthOfMarch)), "2026 рік");
    EXPECT_EQ(u8(cardDateLine(fifthOfMarch)), "5 березня 2026 р.");
    EXPECT_EQ(u8(dateText({2025, 1, 31})), "31 січня");
    EXPECT_EQ(u8(dateText({2025, 11, 1})), "1 листопада");
    EXPECT_EQ(u8(dateText({2025, 12, 25})), "25 грудня");
}

// Colour and style vary independently: style 3 occurs with both light colours, so neither can be
// derived from the other.
TEST(TitleTexts, ThemesChooseTheLightColourAndTheFrameStyle) {
    struct Case {
        const char* theme;
        Rgb light;
        int style;
    } cases[] = {{"Морська", {240, 240, 255}, 2}, {"Гарбуз", {255, 255, 160}, 1},
                 {"Ялиця", {240, 240, 255}, 1},   {"Дощ", {240, 240, 255}, 2},
                 {"Сланець", {240, 240, 255}, 3}, {"Рожева", {255, 255, 160}, 3},
                 {"Прозорий", {255, 255, 160}, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(titleLightColour(utf8ToCp1251(c.theme)), c.light) << c.theme;
        EXPECT_EQ(startPanelStyle(utf8ToCp1251(c.theme)), c.style) << c.theme;
    }
}

} // namespace
} // namespace zv
