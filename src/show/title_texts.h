#pragma once

#include "screen/rgb.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// The texts of the title page and the card (all Windows-1251): the ten header lines at the top of the
// start panel, the subject's title and the subtitle under it.
struct TitleTexts {
    std::array<std::string, 10> headerLines;
    std::string titleText;
    std::string subtitleText;
};

// The texts before Base_I\user.txt is read: "У К Р А Ї Н А", the bracketed placeholders of the region and
// the institution, "ІСТОРІЯ УКРАЇНИ" and its subtitle.
TitleTexts defaultTitleTexts();

// The texts of an installation: user.txt in Base_I gives the title (line 1) and the subtitle (line 2);
// lines 3 to 6, where present, give the region (header line 4) and the three parts of the institution's
// name (header lines 6 to 8). Without the file the defaults stand; a file that exists but cannot be read
// makes the title and subtitle empty; one line leaves the subtitle empty.
TitleTexts readTitleTexts(const std::filesystem::path& programFolder);

// The local date as the title pages show it, taken once when the program starts.
struct CalendarDate {
    int year = 2000;
    int month = 1; // 1 to 12
    int day = 1;
};

// The day without a leading zero, a space and the month in the genitive ("5 березня").
std::string dateText(const CalendarDate& date);
// "2026 рік" on the title page, "5 березня 2026 р." on the card.
std::string titlePageDateLine(const CalendarDate& date);
std::string cardDateLine(const CalendarDate& date);

// The light colour of the start panel's frame and texts and of the title caption: RGB(240, 240, 255)
// for the cool themes "Ялиця", "Морська", "Дощ" and "Сланець", RGB(255, 255, 160) for the others
// (Windows-1251 theme name).
Rgb titleLightColour(std::string_view theme);

// The start panel's frame style: 1 (curled corners) for "Ялиця" and "Гарбуз", 2 (hollowed corners) for
// "Дощ" and "Морська", 3 (two rounded corners) for every other theme.
int startPanelStyle(std::string_view theme);

} // namespace zv
