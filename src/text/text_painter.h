#pragma once

#include "text/text_display_list.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace zv {

// Paints a display list of the text engine into `image`, without antialiasing, every glyph, line, arc and
// plotted point in `colour`. Picture operations are left to the caller, which holds the loaded picture.
void paintTextOps(QImage& image, const TextDisplayList& ops, const QColor& colour);

// The smallest rectangle that holds every pixel paintTextOps changes for `ops` in `colour` (a picture
// operation counts as its whole box).
QRect textOpsBounds(const TextDisplayList& ops, const QColor& colour);

// The Windows font name a glyph of the display list is written in ("Courier New" or "Symbol").
const char* faceName(TextFace face);

} // namespace zv
