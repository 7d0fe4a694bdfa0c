#pragma once

#include <QImage>
#include <functional>

namespace zv {

// Smooth pictures (the diagram, the dials, the title pictures, the theme patterns) are drawn without
// antialiasing at three times their size and then reduced by averaging every 3 × 3 block, which gives
// soft edges that look the same on every machine. Every such picture goes through the helpers below, so
// the reduction is written once.
//
// All pictures here are QImage::Format_RGB32 (the 24-bit pictures of the program; the alpha byte is
// always 0xff and never read).

// The picture reduced to a third of its size: each channel of pixel (x, y) is the sum of that channel over
// the block (3x..3x+2, 3y..3y+2) divided by 9, truncated. Rows and columns beyond the last whole block are
// dropped; a picture smaller than 3 × 3 gives a null image.
QImage reduceThreefold(const QImage& big);
// The same reduction for the part `area` of the reduced picture only, written into `out` (of the reduced
// size, RGB32): for a picture of which only that part changed.
void reduceThreefoldArea(const QImage& big, const QRect& area, QImage& out);

// A picture stretched to w × h taking the nearest source pixel (no smoothing), as a plain stretch copy
// does. A null source or a size below 1 gives a null image.
QImage stretchPlain(const QImage& source, int w, int h);
// The rows fromRow to toRow − 1 of that stretch of `source` over all of `out` (RGB32), the rows above
// already made: a large stretch made a band of rows at a time.
void stretchPlainRows(const QImage& source, QImage& out, int fromRow, int toRow);
// Rows top to top + band.height() − 1 of the stretch of `source` to w × h, written to the rows of `band`
// (w wide, RGB32): a large stretch of which only a band of rows is held at a time.
void stretchPlainBand(const QImage& source, int w, int h, int top, QImage& band);

// A working picture of 3w × 3h: `background` stretched over it (stretchPlain), or white when the
// background is null.
QImage threefoldCanvas(int w, int h, const QImage& background = QImage());

// Draws a w × h picture at three times its size: `draw` paints on the threefold canvas (prepared as
// threefoldCanvas does) and the result is reduced. `draw` may paint with QPainter; antialiasing stays off
// unless it turns it on.
QImage drawThreefold(int w, int h, const std::function<void(QImage& big)>& draw,
                     const QImage& background = QImage());

} // namespace zv
