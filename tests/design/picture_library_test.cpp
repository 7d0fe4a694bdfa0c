/*
 * Holds the contract of a list of seven 320 × 160 pictures and of what is cut from it. pieceSpec
 * says which picture a piece lies in and where, and namedPiece returns that piece from a given
 * list; the theme, emblem and key face functions build stretched or tiled pictures from the same
 * list. Most checks read the shared pictureList(), while those that need known pixels make a small
 * list or image of their own. Looks are judged by average colour with wide margins, so a redrawn
 * picture passes while its general tone holds.
 */
#include "design/picture_library.h"

#include "platform/cp1251.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zv {
namespace {

// The loop over sizes and bounds sees only what is listed here, so a new Piece has to be added by
// hand to be covered.
const Piece kAllPieces[] = {
    Piece::RolledTile,    Piece::ParchmentTile, Piece::OkInactive,  Piece::OkActive,
    Piece::OkPressed,     Piece::SkipShown,     Piece::SkipSecond,  Piece::SkipThird,
    Piece::KeyFace,       Piece::Emblem,        Piece::ThemeFir,    Piece::ThemePumpkin,
    Piece::ThemeSeaSlate, Piece::ThemePink,     Piece::ThemeSpring, Piece::ThemeRain};

// The average colour of a picture's inner part (a margin of a quarter left out).
QColor innerAverage(const QImage& image) {
    // For a 100 × 78 piece this reads columns 25 to 74 and rows 19 to 57, 1950 pixels, so frames
    // and corners do not count. n grows with x in the inner loop header.
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x, ++n) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    // The image must be at least 2 pixels each way: a side of 1 gives an empty range and n stays
    // 0. The means are rounded down.
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

TEST(PictureLibrary, SevenPicturesOf320By160) {
    const auto& list = pictureList();
    ASSERT_EQ(list.size(), 7u);
    for (const QImage& p : list)
        EXPECT_EQ(p.size(), QSize(320, 160));
}

TEST(PictureLibrary, APictureIsDrawnWhenFirstAskedForAndOnlyOnce) {
    std::vector<int> drawn;
    // The painter puts the picture's number into the red channel, so a pixel tells which picture a
    // piece came from. It holds drawn by reference, which is why drawn is declared before the
    // list.
    const PictureList list(7, [&drawn](int n) {
        drawn.push_back(n);
        QImage picture(320, 160, QImage::Format_RGB32);
        picture.fill(qRgb(n, 0, 0));
        return picture;
    });
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(list.drawnCount(), 0);
    EXPECT_EQ(namedPiece(list, Piece::OkInactive).pixel(0, 0), qRgb(2, 0, 0));
    EXPECT_EQ(namedPiece(list, Piece::KeyFace).pixel(0, 0), qRgb(2, 0, 0)); // the same picture
    // Two pieces from picture 2 made one call.
    EXPECT_EQ(drawn, std::vector<int>{2});
    EXPECT_EQ(list[5].pixel(0, 0), qRgb(5, 0, 0));
    EXPECT_EQ(drawn, (std::vector<int>{2, 5}));
    EXPECT_EQ(list.drawnCount(), 2);
}

TEST(PictureLibrary, PiecesCutFromAGivenListMatchTheProgramsList) {
    std::vector<QImage> copies;
    for (const QImage& picture : pictureList())
        copies.push_back(picture.copy());
    const PictureList given(copies);
    for (Piece piece : {Piece::RolledTile, Piece::OkActive, Piece::Emblem, Piece::ThemePumpkin})
        EXPECT_EQ(namedPiece(given, piece), namedPiece(pictureList(), piece));
    // An ARGB picture is laid over black, as a copy onto the 321 × 161 picture would.
    QImage see(320, 160, QImage::Format_ARGB32);
    // Blue is 200 but alpha is 0: laid over black it gives 0, while code that just dropped the
    // alpha would give 200.
    see.fill(qRgba(0, 0, 200, 0));
    const PictureList clear(std::vector<QImage>{see});
    EXPECT_EQ(namedPiece(clear, Piece::RolledTile).pixel(5, 5), qRgb(0, 0, 0));
}

TEST(PictureLibrary, GetPictureCopiesIntoA321By161Picture) {
    const auto& list = pictureList();
    const QImage p = getPicture(list, 2);
    ASSERT_EQ(p.size(), QSize(321, 161));
    EXPECT_EQ(p.pixel(100, 50), list[2].pixel(100, 50));
    EXPECT_EQ(p.pixel(320, 10), qRgb(0, 0, 0));
    EXPECT_EQ(p.pixel(10, 160), qRgb(0, 0, 0));
    // A short list gives black pieces.
    const QImage missing = getPicture({}, 6);
    EXPECT_EQ(missing.size(), QSize(321, 161));
    EXPECT_EQ(namedPiece({}, Piece::ThemePumpkin).pixel(100, 80), qRgb(0, 0, 0));
}

TEST(PictureLibrary, CutPieceTakesTheRectangle) {
    QImage source(10, 10, QImage::Format_RGB32);
    source.fill(qRgb(9, 9, 9));
    source.setPixel(4, 3, qRgb(1, 2, 3));
    // The arguments are left, top, width and height. Columns 4 to 11 are asked for and the source
    // ends at 9, so piece columns 0 to 5 are copied and 6 and 7 are black.
    const QImage piece = cutPiece(4, 3, 8, 2, source);
    ASSERT_EQ(piece.size(), QSize(8, 2));
    EXPECT_EQ(piece.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(piece.pixel(7, 1), qRgb(0, 0, 0)); // beyond the source
    EXPECT_TRUE(cutPiece(0, 0, 0, 5, source).isNull());
}

TEST(PictureLibrary, PiecesHaveTheirSizesAndLieInTheirPictures) {
    for (Piece piece : kAllPieces) {
        const PieceSpec where = pieceSpec(piece);
        EXPECT_GE(where.picture, 0);
        EXPECT_LT(where.picture, 7);
        // The limits are those of the 321 × 161 picture, so a piece may reach into the added black
        // column or row.
        EXPECT_LE(where.rect.right(), 321);
        EXPECT_LE(where.rect.bottom(), 161);
        EXPECT_EQ(namedPiece(pictureList(), piece).size(), QSize(where.rect.width, where.rect.height));
    }
    EXPECT_EQ(pieceSpec(Piece::OkInactive).rect, (PixelRect{160, 0, 100, 78}));
    EXPECT_EQ(pieceSpec(Piece::SkipThird).rect, (PixelRect{90, 68, 55, 33}));
    EXPECT_EQ(pieceSpec(Piece::ThemeSpring).picture, 1);
}

TEST(PictureLibrary, ButtonFacesLookLikeWhatTheyAre) {
    const auto& list = pictureList();
    const QColor active = innerAverage(namedPiece(list, Piece::OkActive));
    const QColor pressed = innerAverage(namedPiece(list, Piece::OkPressed));
    const QColor inactive = innerAverage(namedPiece(list, Piece::OkInactive));
    EXPECT_GT(active.green(), active.red() + 40); // green "go"
    EXPECT_GT(pressed.green(), pressed.red() + 40);
    EXPECT_LT(pressed.lightness(), active.lightness()); // pressed is darker
    // The two channel gaps are added: (150, 146, 143) gives 4 + 3 = 7 and counts as grey.
    EXPECT_LT(std::abs(inactive.red() - inactive.green()) + std::abs(inactive.green() - inactive.blue()), 12);
    const QColor shown = innerAverage(namedPiece(list, Piece::SkipShown));
    const QColor second = innerAverage(namedPiece(list, Piece::SkipSecond));
    const QColor third = innerAverage(namedPiece(list, Piece::SkipThird));
    EXPECT_GT(shown.blue(), shown.red() + 60);
    EXPECT_GT(second.red(), second.blue() + 60);
    EXPECT_LT(std::abs(third.red() - third.blue()), 12);
}

// A tile repeats without a seam: its last column runs on into its first, its last row into its first.
TEST(PictureLibrary, TilesRepeatWithoutSeams) {
    for (Piece piece : {Piece::RolledTile, Piece::ParchmentTile}) {
        const QImage tile = namedPiece(pictureList(), piece);
        const auto step = [&](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        };
        // across adds up the colour steps over the join of the last and first columns, inside
        // those between two neighbouring columns in the middle, as a measure of the tile's own
        // grain.
        long across = 0, inside = 0;
        for (int y = 0; y < tile.height(); ++y) {
            across += step(tile.pixel(tile.width() - 1, y), tile.pixel(0, y));
            inside += step(tile.pixel(tile.width() / 2, y), tile.pixel(tile.width() / 2 + 1, y));
        }
        // The 6 per row leaves room for a nearly flat tile, where inside is close to 0. With 100
        // rows and inside at 500 the limit is 1500 + 600 = 2100.
        EXPECT_LE(across, inside * 3 + 6 * tile.height()) << static_cast<int>(piece);
    }
    const QColor parchment = innerAverage(namedPiece(pictureList(), Piece::ParchmentTile));
    EXPECT_GT(parchment.red(), parchment.blue() + 30); // warm paper
    const QColor rolled = innerAverage(namedPiece(pictureList(), Piece::RolledTile));
    EXPECT_GT(rolled.lightness(), 170); // a light wall under everything
}

TEST(PictureLibrary, TransparentPiecesKeepTheirGroundInTheBottomLeftCorner) {
    const QImage emblem = namedPiece(pictureList(), Piece::Emblem);
    EXPECT_EQ(emblem.pixel(0, emblem.height() - 1), qRgb(255, 255, 255));
    EXPECT_NE(emblem.pixel(emblem.width() / 2, emblem.height() / 2), qRgb(255, 255, 255));
    for (int row = 0; row < 2; ++row)
        for (int j = 0; j < 6; ++j) {
            const QImage element = titleElement(pictureList(), row, j);
            ASSERT_EQ(element.size(), QSize(32, 48));
            EXPECT_EQ(element.pixel(0, 47), qRgb(255, 255, 255)) << row << j;
            // The mean is rounded down, so a single pixel in the inner 16 × 24 that is not white
            // is enough to pass.
            EXPECT_NE(innerAverage(element), QColor(255, 255, 255)) << row << j;
        }
}

TEST(PictureLibrary, ThemePicturesAreStretchedThreefold) {
    const auto& list = pictureList();
    // A third of each size is 318 × 160 and 173 × 130. Theme names are passed in Windows-1251, so
    // the literals are converted first.
    EXPECT_EQ(themePicture(list, utf8ToCp1251("Гарбуз")).size(), QSize(954, 480));
    EXPECT_EQ(themePicture(list, utf8ToCp1251("Весна")).size(), QSize(519, 390));
    EXPECT_EQ(themePicture(list, utf8ToCp1251("Морська")), themePicture(list, utf8ToCp1251("Сланець")));
    const QImage blank = themePicture(list, utf8ToCp1251("Прозорий"));
    EXPECT_EQ(blank.size(), QSize(477, 480));
    EXPECT_EQ(blank.pixel(200, 300), qRgb(255, 255, 255));
    const QColor pumpkin = innerAverage(themePicture(list, utf8ToCp1251("Гарбуз")));
    EXPECT_GT(pumpkin.red(), pumpkin.blue() + 80);
    const QColor fir = innerAverage(namedPiece(list, Piece::ThemeFir));
    EXPECT_GT(fir.green(), fir.red());
}

TEST(PictureLibrary, EmblemAndKeyFaceFollowTheScale) {
    const ScreenScale s{1.28, 1.28, 1.28};
    EXPECT_EQ(emblemPicture(pictureList(), s).size(), QSize(141 * 3, 115 * 3));
    const QImage keys = keyFacePicture(pictureList(), s);
    ASSERT_EQ(keys.size(), QSize(77, 51));
    // The top-left 40 × 40 of the key piece repeats every 40 pixels.
    EXPECT_EQ(keys.pixel(45, 7), keys.pixel(5, 7));
    EXPECT_EQ(keys.pixel(3, 47), keys.pixel(3, 7));
    // The key pixels are copied at their own size; the scale changes only how much area they
    // cover.
    EXPECT_EQ(keys.pixel(39, 39), namedPiece(pictureList(), Piece::KeyFace).pixel(39, 39));
}

} // namespace
} // namespace zv
