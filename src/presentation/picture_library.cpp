/*
 * Supplies the program's decorations by cutting rectangles out of a few shared pictures. The
 * picture list is drawn once and handed by the caller to the functions that make theme pictures,
 * title elements, the emblem and the key face. These take a padded copy through getPicture(), cut
 * it with cutPiece() and then stretch or tile the piece where a larger size is needed. A wrong
 * picture number or a rectangle past the edge gives black pixels, not a failure.
 */
#include "presentation/picture_library.h"

#include "platform/cp1251.h"
#include "presentation/design_theme.h"
#include "presentation/picture_art.h"
#include "presentation/threefold.h"

#include <QPainter>

namespace zv {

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
    // Its rows run from 86 to 160, one past the last row of a 160-high picture, so the bottom row
    // comes from the black border that getPicture() adds.
    case Piece::KeyFace:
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

const std::vector<QImage>& pictureList() {
    // Drawn on the first call only; the returned reference stays valid until the program ends.
    static const std::vector<QImage> pictures = drawLibraryPictures();
    return pictures;
}

// The canvas is one pixel wider and higher than a library picture, which leaves a black last
// column and row. A number outside the list gives the whole canvas in black.
QImage getPicture(const std::vector<QImage>& list, int n) {
    QImage copy(kLibraryPictureWidth + 1, kLibraryPictureHeight + 1, QImage::Format_RGB32);
    copy.fill(Qt::black);
    if (n >= 0 && n < static_cast<int>(list.size())) {
        QPainter p(&copy);
        p.drawImage(0, 0, list[static_cast<std::size_t>(n)]);
    }
    return copy;
}

// A size below 1 gives a null image. Otherwise the result has exactly the requested size, and what
// the source does not cover stays black.
QImage cutPiece(int left, int top, int width, int height, const QImage& source) {
    if (width < 1 || height < 1)
        return QImage();
    QImage piece(width, height, QImage::Format_RGB32);
    piece.fill(Qt::black);
    if (!source.isNull()) {
        QPainter p(&piece);
        p.drawImage(0, 0, source, left, top, width, height);
    }
    return piece;
}

QImage namedPiece(const std::vector<QImage>& list, Piece piece) {
    const PieceSpec spec = pieceSpec(piece);
    return cutPiece(spec.rect.left, spec.rect.top, spec.rect.width, spec.rect.height,
                    getPicture(list, spec.picture));
}

QImage titleElement(const std::vector<QImage>& list, int row, int j) {
    // Elements stand 41 pixels apart and are 32 wide, so j = 7 takes columns 287 to 318.
    return cutPiece(41 * j, row == 0 ? 10 : 68, 32, 48, getPicture(list, 3));
}

QImage themePicture(const std::vector<QImage>& list, std::string_view themeName) {
    static constexpr struct {
        const char* theme;
        Piece piece;
    } kThemePieces[] = {{"Ялиця", Piece::ThemeFir},        {"Гарбуз", Piece::ThemePumpkin},
                        {"Морська", Piece::ThemeSeaSlate}, {"Сланець", Piece::ThemeSeaSlate},
                        {"Рожева", Piece::ThemePink},      {"Весна", Piece::ThemeSpring},
                        {"Дощ", Piece::ThemeRain}};
    for (const auto& t : kThemePieces) {
        // The table is UTF-8 while themeName is compared as Windows-1251 bytes, so the conversion
        // must come before the comparison.
        if (utf8ToCp1251(t.theme) == themeName) {
            const QImage piece = namedPiece(list, t.piece);
            return stretchPlain(piece, 3 * piece.width(), 3 * piece.height());
        }
    }
    // An unknown theme gets a white picture of the size the fir has after tripling: 3 × 159 by 3 ×
    // 160.
    QImage blank(477, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

QImage emblemPicture(const std::vector<QImage>& list, const ScreenScale& scale) {
    return stretchPlain(namedPiece(list, Piece::Emblem), scale.uniform(110) * 3, scale.uniform(90) * 3);
}

QImage keyFacePicture(const std::vector<QImage>& list, const ScreenScale& scale) {
    const QImage face = namedPiece(list, Piece::KeyFace);
    return tilePicture(face.copy(0, 0, 40, 40), scale.uniform(60), scale.uniform(40));
}

QImage tilePicture(const QImage& tile, int w, int h) {
    // The null check also keeps the loops finite: a tile of zero width or height would never
    // advance them.
    if (tile.isNull() || w < 1 || h < 1)
        return QImage();
    QImage out(w, h, QImage::Format_RGB32);
    QPainter p(&out);
    for (int y = 0; y < h; y += tile.height())
        for (int x = 0; x < w; x += tile.width())
            p.drawImage(x, y, tile);
    return out;
}

} // namespace zv
