#pragma once

#include <QImage>
#include <vector>

namespace zv {

// Draws the seven decoration pictures of the picture library (320 × 160 each, numbers 0 to 6). Only the
// picture library calls this; everything else takes the pictures from pictureList().
std::vector<QImage> drawLibraryPictures();

} // namespace zv
