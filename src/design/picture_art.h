#pragma once

#include <QImage>

namespace zv {

// Draws decoration picture n (0 to 6) of the picture library, 320 × 160; a null image for any other n.
// Only the picture library calls this; everything else takes the pictures from pictureList().
QImage drawLibraryPicture(int n);

} // namespace zv
