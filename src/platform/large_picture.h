#pragma once

#include <QImage>

namespace zv {

// A picture of the given size whose pixels, when it is as large as a good part of a screen, lie in memory
// the system may map in large pages. Touching a fresh screen-sized picture page by small page costs more
// than drawing it; in large pages the background of a full-HD screen is ready in half the time. Below
// that size, and where the system offers no such memory, it is an ordinary picture. Either way it
// behaves as any QImage (copies, painting, detaching).
QImage newLargePicture(int width, int height, QImage::Format format);

} // namespace zv
