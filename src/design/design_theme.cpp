/*
 * Holds the fixed tables behind the design choices (colour themes, text colours, built-in
 * background names and transition effects) and turns stored names and indexes into their entries.
 * The literals are UTF-8 while callers pass Windows-1251 bytes, so names are converted before they
 * are compared or returned. The theme and effect tables are built on first use and then stay
 * constant, so references to them can be kept. A lookup that finds nothing returns a fallback
 * instead of reporting failure.
 */
#include "design/design_theme.h"

#include "platform/cp1251.h"

namespace zv {

namespace {

constexpr bool kPlain = false;
constexpr bool kTextured = true;

} // namespace

// Rows are filled by position, so they must follow the member order of ColourTheme: the three
// recipes are clockAndDiagram, gradient and strip. "Прозорий" must stay last, because colourTheme
// falls back to the last row.
const std::array<ColourTheme, 8>& colourThemes() {
    static const std::array<ColourTheme, 8> themes = {{
        {"Ялиця",
         {192, 220, 200},
         true,
         {3, {128, 255, 255}, {160, 160, 255}, kTextured},
         {3, {200, 255, 128}, {0, 255, 128}, kPlain},
         {3, {200, 220, 200}, {64, 240, 128}, kPlain}},
        {"Гарбуз",
         {240, 216, 96},
         true,
         {2, {255, 128, 0}, {255, 255, 128}, kTextured},
         {2, {200, 200, 128}, {220, 220, 32}, kPlain},
         {2, {200, 200, 128}, {240, 200, 32}, kPlain}},
        {"Морська",
         {160, 192, 255},
         true,
         {1, {64, 160, 255}, {192, 220, 240}, kTextured},
         {1, {64, 128, 255}, {192, 220, 240}, kPlain},
         {1, {64, 128, 255}, {192, 220, 240}, kPlain}},
        {"Рожева",
         {240, 192, 240},
         true,
         {7, {128, 255, 255}, {160, 160, 255}, kTextured},
         {7, {255, 128, 192}, {255, 255, 0}, kPlain},
         {7, {220, 160, 192}, {220, 200, 255}, kTextured}},
        {"Дощ",
         {200, 200, 160},
         true,
         {6, {128, 168, 160}, {192, 192, 96}, kPlain},
         {6, {128, 168, 160}, {192, 192, 96}, kPlain},
         {6, {128, 168, 160}, {192, 192, 96}, kPlain}},
        {"Сланець",
         {176, 240, 255},
         true,
         {4, {128, 255, 255}, {160, 160, 255}, kTextured},
         {4, {128, 255, 255}, {255, 255, 255}, kPlain},
         {4, {128, 192, 255}, {255, 255, 255}, kPlain}},
        {"Весна",
         {248, 240, 220},
         true,
         {5, {255, 160, 200}, {200, 255, 160}, kTextured},
         {5, {255, 160, 200}, {200, 255, 160}, kPlain},
         {5, {255, 255, 144}, {255, 128, 128}, kTextured}},
        {"Прозорий",
         {200, 192, 176},
         false,
         {},
         {5, {220, 220, 128}, {200, 255, 160}, kPlain},
         {5, {220, 220, 128}, {200, 255, 160}, kPlain}},
    }};
    return themes;
}

// The match is byte for byte, so a name in another letter case, or an empty one, also ends at the
// fallback.
const ColourTheme& colourTheme(std::string_view name) {
    for (const ColourTheme& t : colourThemes())
        if (utf8ToCp1251(t.name) == name)
            return t;
    return colourThemes().back();
}

std::string colourThemeName(const ColourTheme& theme) {
    return utf8ToCp1251(theme.name);
}

Rgb textColour(int index) {
    static constexpr Rgb palette[8] = {{8, 8, 8},   {0, 32, 96},  {32, 96, 32},    {160, 200, 255},
                                       {128, 0, 0}, {128, 0, 64}, {255, 255, 128}, {244, 244, 244}};
    // readDesign accepts any number for the colour settings, so this check keeps an index such as
    // 12 from reading past the palette. The black it gives is not entry 0, which is 8, 8, 8.
    if (index < 0 || index > 7)
        return {0, 0, 0};
    return palette[index];
}

std::string backgroundRolled() {
    return utf8ToCp1251("Накат");
}
std::string backgroundGradient() {
    return utf8ToCp1251("Градієнт");
}
// The last theme has the same name but its own literal, so changing one leaves the other as it
// was.
std::string backgroundTransparent() {
    return utf8ToCp1251("Прозорий");
}
std::string backgroundParchment() {
    return utf8ToCp1251("Пергамент");
}

// The backtick in "В`їзд" is part of the name: spelt with an apostrophe, it would not match in
// normaliseEffect.
const std::array<std::string, 8>& transitionEffects() {
    static const std::array<std::string, 8> effects = {utf8ToCp1251("Відрив"), utf8ToCp1251("Розчинення"),
                                                       utf8ToCp1251("Жалюзі"), utf8ToCp1251("Нема"),
                                                       utf8ToCp1251("В`їзд"),  utf8ToCp1251("Падіння"),
                                                       utf8ToCp1251("Поява"),  utf8ToCp1251("Проявлення")};
    return effects;
}

std::string normaliseEffect(std::string_view name) {
    for (const std::string& e : transitionEffects())
        if (e == name)
            return e;
    // This spelling is also in the table, so normalising a result again changes nothing.
    return utf8ToCp1251("Нема");
}

} // namespace zv
