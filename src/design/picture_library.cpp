/*
 * Keeps the decoration pictures and cuts the named pieces out of them. pictureList() holds the
 * shared list, whose pictures are drawn on first access; pieceSpec or titleElement gives a place,
 * pieceOfPicture fetches the picture and cutPiece copies the rectangle. Theme, emblem and key
 * pictures are then stretched or tiled from such pieces. A missing picture or an area outside one
 * comes out black instead of failing.
 */
#include "design/picture_library.h"

#include "design/design_theme.h"
#include "design/picture_art.h"
#include "platform/cp1251.h"
#include "screen/threefold.h"

#include <QPainter>
#include <algorithm>

namespace zv {

// The rectangles repeat the positions used in picture_art.cpp, so a shape moved there has to be
// moved here as well.
PieceSpec pieceSpec(Piece piece) {
    switch (piece) {
    case Piece::RolledTile:
        return {0, {218, 95, 80, 65}};
    case Piece::ParchmentTile:
        return {0, {131, 95, 85, 65}};
    case Piece::OkInactive:
        return {2, {160, 0, 100, 78}};
    case Piece::OkActive:
        return {0, {0, 0, 100, 78}};
    case Piece::OkPressed:
        return {0, {0, 80, 100, 78}};
    case Piece::SkipShown:
        return {1, {90, 0, 55, 33}};
    case Piece::SkipSecond:
        return {1, {90, 34, 55, 33}};
    case Piece::SkipThird:
        return {1, {90, 68, 55, 33}};
    case Piece::KeyFace:
        // The rectangle ends one row below the picture (86 + 75 = 161), so cutPiece takes its
        // painting path and the last row is black. keyFacePicture uses only the first 40 rows.
        return {2, {160, 86, 75, 75}};
    case Piece::Emblem:
        return {2, {0, 0, 159, 150}};
    case Piece::ThemeFir:
        return {5, {161, 0, 159, 160}};
    case Piece::ThemePumpkin:
        return {6, {0, 0, 318, 160}};
    case Piece::ThemeSeaSlate:
        return {4, {0, 0, 157, 160}};
    case Piece::ThemePink:
        return {4, {181, 0, 139, 140}};
    case Piece::ThemeSpring:
        return {1, {147, 1, 173, 130}};
    case Piece::ThemeRain:
        return {5, {0, 0, 160, 160}};
    }
    return {0, {}};
}

// Marking every picture as drawn means that the empty draw_ is not called. Members are initialised
// in the order of their declaration, so pictures_ is already filled when its size is read.
PictureList::PictureList(std::vector<QImage> pictures)
    : pictures_(std::move(pictures)), drawn_(pictures_.size(), true) {}

// A negative count is raised to 0, since converting it to size_t would ask for an enormous vector.
PictureList::PictureList(int count, std::function<QImage(int)> draw)
    : draw_(std::move(draw)), pictures_(static_cast<std::size_t>(std::max(0, count))),
      drawn_(pictures_.size(), false) {}

const QImage& PictureList::operator[](std::size_t n) const {
    // at() checks the range and throws std::out_of_range for a number not in the list, so the
    // plain indexing after it is within bounds. The flag is set only after draw_ has returned; if
    // that throws, the next access tries again.
    if (!drawn_.at(n)) {
        pictures_[n] = draw_(static_cast<int>(n));
        drawn_[n] = true;
    }
    return pictures_[n];
}

int PictureList::drawnCount() const {
    return static_cast<int>(std::count(drawn_.begin(), drawn_.end(), true));
}

const PictureList& pictureList() {
    // Building the list draws nothing; it only stores the function and empty images.
    static const PictureList pictures(kLibraryPictureCount, drawLibraryPicture);
    return pictures;
}

QImage getPicture(const PictureList& list, int n) {
    QImage copy(kLibraryPictureWidth + 1, kLibraryPictureHeight + 1, QImage::Format_RGB32);
    copy.fill(Qt::black);
    if (n >= 0 && n < static_cast<int>(list.size())) {
        QPainter p(&copy);
        p.drawImage(0, 0, list[static_cast<std::size_t>(n)]);
    }
    return copy;
}

QImage cutPiece(int left, int top, int width, int height, const QImage& source) {
    if (width < 1 || height < 1)
        return QImage();
    // The common case, a rectangle inside a picture of the program's own format, is a plain copy.
    if (source.format() == QImage::Format_RGB32 && source.rect().contains(QRect(left, top, width, height)))
        return source.copy(left, top, width, height);
    QImage piece(width, height, QImage::Format_RGB32);
    piece.fill(Qt::black);
    if (!source.isNull()) {
        QPainter p(&piece);
        p.drawImage(0, 0, source, left, top, width, height);
    }
    return piece;
}

QImage sharedPiece(int left, int top, int width, int height, const QImage& source) {
    if (source.format() != QImage::Format_RGB32 || !source.rect().contains(QRect(left, top, width, height)) ||
        width < 1 || height < 1)
        return cutPiece(left, top, width, height, source);
    // A shared handle on the source keeps its pixels alive for as long as the piece lives.
    auto* owner = new QImage(source);
    // constBits() is used because bits() would detach and copy the pixels. The offset is rows
    // times bytes per line plus 4 bytes per pixel: left 10 and top 2 in a 320 wide picture give 2
    // * 1280 + 40 = 2600.
    const uchar* first = owner->constBits() + static_cast<qsizetype>(top) * owner->bytesPerLine() +
                         static_cast<qsizetype>(left) * 4;
    // The piece keeps the source's bytes per line, because its rows lie that far apart in memory.
    // Qt calls the cleanup function when the last image using the buffer goes, and that deletes
    // the handle.
    return QImage(
        first, width, height, owner->bytesPerLine(), QImage::Format_RGB32,
        [](void* handle) { delete static_cast<QImage*>(handle); }, owner);
}

// A piece of picture n as getPicture's 321 × 161 copy would give it, cut from the picture itself.
QImage pieceOfPicture(const PictureList& list, int n, const PixelRect& r) {
    // An unknown number refers to this null image, which cutPiece turns into a black piece.
    static const QImage none;
    const QImage& picture =
        n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : none;
    return cutPiece(r.left, r.top, r.width, r.height, picture);
}

QImage namedPiece(const PictureList& list, Piece piece) {
    const PieceSpec where = pieceSpec(piece);
    return pieceOfPicture(list, where.picture, where.rect);
}

QImage titleElement(const PictureList& list, int row, int j) {
    // Elements are 32 wide and 41 apart; row 1 with j = 2 gives left 82 and top 68. Any row other
    // than 0 counts as the second.
    return pieceOfPicture(list, 3, {41 * j, row == 0 ? 10 : 68, 32, 48});
}

QImage themePicture(const PictureList& list, std::string_view themeName) {
    static constexpr struct {
        const char* theme;
        Piece piece;
    } kThemePieces[] = {{"Ялиця", Piece::ThemeFir},        {"Гарбуз", Piece::ThemePumpkin},
                        {"Морська", Piece::ThemeSeaSlate}, {"Сланець", Piece::ThemeSeaSlate},
                        {"Рожева", Piece::ThemePink},      {"Весна", Piece::ThemeSpring},
                        {"Дощ", Piece::ThemeRain}};
    for (const auto& t : kThemePieces) {
        // The table's names are converted for the comparison because themeName arrives in
        // Windows-1251.
        if (utf8ToCp1251(t.theme) == themeName) {
            const QImage piece = namedPiece(list, t.piece);
            // Sizes differ by theme: the fir's 159 × 160 becomes 477 × 480, the same as the blank
            // picture, but the pumpkins become 954 × 480.
            return stretchPlain(piece, 3 * piece.width(), 3 * piece.height());
        }
    }
    QImage blank(477, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

QSize emblemPictureSize(const ScreenScale& scale) {
    return QSize(scale.uniform(110) * 3, scale.uniform(90) * 3);
}

QImage emblemPicture(const PictureList& list, const ScreenScale& scale) {
    // Taking the size from emblemPictureSize keeps the picture equal to what callers of that
    // function are told.
    const QSize size = emblemPictureSize(scale);
    return stretchPlain(namedPiece(list, Piece::Emblem), size.width(), size.height());
}

QImage keyFacePicture(const PictureList& list, const ScreenScale& scale) {
    const QImage face = namedPiece(list, Piece::KeyFace);
    // 40 pixels is the repeat length of the key surface, so these tiles join without seams; the
    // full 75 would not.
    return tilePicture(face.copy(0, 0, 40, 40), scale.uniform(60), scale.uniform(40));
}

QImage tilePicture(const QImage& tile, int w, int h) {
    // A null tile has width and height 0, so the loops below would not advance and would run
    // forever.
    if (tile.isNull() || w < 1 || h < 1)
        return QImage();
    QImage out(w, h, QImage::Format_RGB32);
    QPainter p(&out);
    // Tiles that stick out at the right and bottom are cut off by the painter, so w and h need not
    // be multiples of the tile size.
    for (int y = 0; y < h; y += tile.height())
        for (int x = 0; x < w; x += tile.width())
            p.drawImage(x, y, tile);
    return out;
}

} // namespace zv
