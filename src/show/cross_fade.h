#pragma once

#include <QImage>

namespace zv {

// One frame of a fade: every channel round(((100 - i) * from + i * to) / 100), i in 1..99; `out` has the
// size and format of `from` and `to` (all three the same size, Format_RGB32).
void crossFade(const QImage& from, const QImage& to, int i, QImage& out);

} // namespace zv
