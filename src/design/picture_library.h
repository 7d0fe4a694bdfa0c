#pragma once

#include "screen/screen_layout.h"

#include <QImage>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace zv {

// The program's built-in decoration pictures: seven pictures of 320 × 160, numbers 0 to 6, drawn by
// this program itself. The pieces cut from them (button faces, tiles, theme pictures, the emblem, the
// title elements) lie where the piece table below places them; the rest of each picture is filler.
inline constexpr int kLibraryPictureWidth = 320;
inline constexpr int kLibraryPictureHeight = 160;
inline constexpr int kLibraryPictureCount = 7;

// A list of decoration pictures. The program's own list draws each picture the first time it is asked
// for, so that a start which shows two of the pictures does not wait for all seven; a list made from given
// pictures simply holds them. The program draws on one thread only, and so does every user of a list.
class PictureList {
public:
    PictureList() = default; // no pictures
    PictureList(std::vector<QImage> pictures);
    // `count` pictures, picture n made by draw(n) when it is first asked for.
    PictureList(int count, std::function<QImage(int)> draw);

    std::size_t size() const { return pictures_.size(); }
    const QImage& operator[](std::size_t n) const;
    // How many pictures have been made so far.
    int drawnCount() const;

    class const_iterator {
    public:
        const_iterator(const PictureList* list, std::size_t n) : list_(list), n_(n) {}
        const QImage& operator*() const { return (*list_)[n_]; }
        const_iterator& operator++() {
            ++n_;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const PictureList* list_;
        std::size_t n_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::function<QImage(int)> draw_;
    mutable std::vector<QImage> pictures_;
    mutable std::vector<bool> drawn_;
};

// The seven pictures (each drawn on first use, then shared; they never change).
const PictureList& pictureList();

// Picture n of the list copied into a 321 × 161 picture (the extra column and row black); a number not
// in the list gives a black picture of that size, so every piece cut from it is black.
QImage getPicture(const PictureList& list, int n);

// The rectangle (left, top, width, height) of `source` as a new picture; parts outside the source are
// black. A size below 1 gives a null image.
QImage cutPiece(int left, int top, int width, int height, const QImage& source);
// The same rectangle sharing the source's pixels, and keeping them alive, instead of a copy of them,
// where it lies inside a source of the program's own format (RGB32); cutPiece's copy otherwise. Writing
// to either picture later gives it pixels of its own first, as with any shared QImage.
QImage sharedPiece(int left, int top, int width, int height, const QImage& source);

enum class Piece {
    RolledTile,    // "Накат", tiled over the screen
    ParchmentTile, // "Пергамент", tiled under questions and answers
    OkInactive,
    OkActive,
    OkPressed,
    SkipShown,
    SkipSecond,
    SkipThird,
    KeyFace,       // restoration keyboard key
    Emblem,        // transparent: the colour of its bottom-left pixel is left out
    ThemeFir,      // "Ялиця"
    ThemePumpkin,  // "Гарбуз"
    ThemeSeaSlate, // "Морська" and "Сланець" share one picture
    ThemePink,     // "Рожева"
    ThemeSpring,   // "Весна"
    ThemeRain,     // "Дощ"
};

struct PieceSpec {
    int picture;
    PixelRect rect;
};

PieceSpec pieceSpec(Piece piece);

// A named piece cut from the list.
QImage namedPiece(const PictureList& list, Piece piece);

// Title element j (0 to 5) of the first or second row: 32 × 48 pieces of picture 3, drawn with the
// colour of their bottom-left pixel left out.
QImage titleElement(const PictureList& list, int row, int j);

// The theme picture of a colour theme (Windows-1251 name), stretched to three times its size; a blank
// white 477 × 480 picture for "Прозорий" and unknown names.
QImage themePicture(const PictureList& list, std::string_view themeName);

// The small emblem stretched to round(110u) × 3 by round(90u) × 3 (emblemPictureSize).
QSize emblemPictureSize(const ScreenScale& scale);
QImage emblemPicture(const PictureList& list, const ScreenScale& scale);

// The key face tile of the restoration keyboard: the top-left 40 × 40 of the key piece tiled over
// round(60u) × round(40u).
QImage keyFacePicture(const PictureList& list, const ScreenScale& scale);

// `tile` repeated from (0, 0) over w × h.
QImage tilePicture(const QImage& tile, int w, int h);

} // namespace zv
