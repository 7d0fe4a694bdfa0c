/*
 * Makes the picture for the question box in one call: it whitens a canvas of the box's size, then
 * takes the first source that applies, the test folder's picture, the set folder's, or a hatched
 * panel. Bitmaps are stretched to the canvas and get the outline on top. The counter carried from
 * call to call decides whether the second and third sources are considered at all.
 */
#include "show/announcement.h"

#include "platform/file_lookup.h"
#include "platform/picture_file.h"
#include "screen/threefold.h"

#include <QPainter>

namespace zv {

namespace {

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The announcement file of a folder, read only from inside it.
QImage anonsPicture(const std::filesystem::path& folder) {
    if (folder.empty())
        return QImage();
    const auto file = findEntry(folder, "Anons.bmp");
    return file ? loadPictureInFolder(folder, *file) : QImage();
}

// The rounded outline (2, 2)–(w − 2, h − 2) with `corner` × `corner` corners, in a 2-pixel pen.
void outline(QImage& picture, int corner, Rgb colour, const QBrush& brush) {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(qcolor(colour), 2));
    p.setBrush(brush);
    // Qt takes radii, so the corner size is halved: 30 gives a radius of 15.
    p.drawRoundedRect(QRect(QPoint(2, 2), QPoint(picture.width() - 2, picture.height() - 2)), corner / 2.0,
                      corner / 2.0);
}

} // namespace

const QImage& Announcement::build(const AnnouncementSources& s) {
    ++counter_;
    // At least 1 × 1, because QPainter cannot paint on a null image.
    picture_ = QImage(s.box.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    const QImage own = anonsPicture(s.testFolder);
    if (!own.isNull()) {
        // The next build without a test picture counts to 1 and so offers the set's picture again.
        counter_ = 0;
        picture_ = stretchPlain(own, picture_.width(), picture_.height());
        outline(picture_, 30, s.frameColour, Qt::NoBrush);
    } else if (counter_ == 1) {
        const QImage set = anonsPicture(s.setFolder);
        if (!set.isNull()) {
            picture_ = stretchPlain(set, picture_.width(), picture_.height());
            outline(picture_, 29, s.frameColour, Qt::NoBrush);
        } else {
            if (!s.screenPiece.isNull())
                picture_ = s.screenPiece.convertToFormat(QImage::Format_RGB32)
                               .copy(0, 0, picture_.width(), picture_.height());
            outline(picture_, 30, s.frameColour, QBrush(qcolor(s.frameColour), Qt::DiagCrossPattern));
        }
    }
    return picture_;
}

} // namespace zv
