#pragma once

#include "screen/rgb.h"

#include <QImage>
#include <QSize>
#include <filesystem>

namespace zv {

// What the announcement picture of the question box is built from.
struct AnnouncementSources {
    QSize box;                        // the question box's size
    std::filesystem::path testFolder; // the open test's folder; empty while no test is open
    std::filesystem::path setFolder;  // Base_I\<current set>; empty when there is none
    QImage screenPiece;               // the screen background at the question box's place
    Rgb frameColour;
};

// The picture shown in the question box before a test starts, with its counter. A test's own Anons.bmp
// is shown at every build and resets the counter; otherwise the set's Anons.bmp (or, without one, a
// hatched panel on the screen background) is shown once, at the build that makes the counter 1, and a
// white picture after that. The session and the menu reset the counter when the set's picture is to be
// offered again.
class Announcement {
public:
    const QImage& build(const AnnouncementSources& sources);
    const QImage& picture() const { return picture_; }
    int counter() const { return counter_; }
    void resetCounter() { counter_ = 0; }

private:
    int counter_ = 0;
    QImage picture_;
};

} // namespace zv
