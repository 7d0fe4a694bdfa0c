#pragma once

#include "design/design_theme.h"

#include <QImage>
#include <string_view>

namespace zv {

class Random;

// The background of the drop-down window for a colour theme (Windows-1251 name): a plain gradient or one
// of three patterns, computed per pixel, then a 2-pixel frame. Themes without a fill of their own
// ("Прозорий" and unknown names) keep `underneath` (or the theme's window colour when it is null) and get
// only the frame.
QImage dropDownBackground(std::string_view theme, int width, int height, Rgb frame, Random& random,
                          const QImage& underneath = QImage());

} // namespace zv
