#pragma once

#include "screen/rgb.h"

#include <array>
#include <string>
#include <string_view>

namespace zv {

// The colour of every frame of the test window, in every theme.
inline constexpr Rgb kFrameColour{96, 96, 96};

// A procedural pattern: one of the seven styles, two colours and plain (gradient) or textured mode.
struct PatternRecipe {
    int style = 0;
    Rgb a;
    Rgb b;
    bool textured = false;
    bool operator==(const PatternRecipe&) const = default;
};

// A colour theme of the clock and the diagram, with the window's colours that go with it.
struct ColourTheme {
    const char* name; // UTF-8; colourThemeName gives the Windows-1251 bytes
    Rgb control;      // the window's own colour, its drop-down lists and the password field
    bool active;      // false for "Прозорий": no clock or diagram pattern, no diagram frame
    PatternRecipe clockAndDiagram;
    PatternRecipe gradient; // the screen background "Градієнт"
    PatternRecipe strip;    // under the decoration of the top and bottom strips
};

// The eight themes in the order the design dialog lists them; the last is "Прозорий".
const std::array<ColourTheme, 8>& colourThemes();

// The theme of a Windows-1251 name; any unknown name gives "Прозорий".
const ColourTheme& colourTheme(std::string_view name);
std::string colourThemeName(const ColourTheme& theme);

// The text palette of the question and answer colours; an index outside 0 to 7 gives black.
Rgb textColour(int index);

// Built-in background names (Windows-1251).
std::string backgroundRolled();      // "Накат"
std::string backgroundGradient();    // "Градієнт"
std::string backgroundTransparent(); // "Прозорий"
std::string backgroundParchment();   // "Пергамент"

// The transition effects in the dialog's order, "Нема" among them (Windows-1251).
const std::array<std::string, 8>& transitionEffects();
// The effect name kept, or "Нема" for any name that is not an effect.
std::string normaliseEffect(std::string_view name);

} // namespace zv
