#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace zv {

// What the text engine draws, as a list of operations in drawing order. The layout fills it; a separate
// painter (text_painter.h) turns it into pixels, and tests and `zevirud-tool render --ops` read it as it
// stands. Coordinates are pixels of the text box, y pointing down.

struct TextPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TextPoint&) const = default;
};

// The two faces the markup knows. Symbol bytes follow the classic Symbol encoding (Latin letters are Greek
// letters); the painter maps them to Unicode.
enum class TextFace { CourierNew, Symbol };

// One character: `byte` is a Windows-1251 byte for Courier New, a Symbol-encoding byte for Symbol.
// (x, y) is the top-left of its character cell; size is in points.
struct GlyphOp {
    TextFace face = TextFace::CourierNew;
    unsigned char byte = ' ';
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int x = 0;
    int y = 0;
    bool operator==(const GlyphOp&) const = default;
};

struct LineOp {
    TextPoint from;
    TextPoint to;
    int pen = 1;
    bool operator==(const LineOp&) const = default;
};

// The part of the ellipse inscribed in the box (left, top)–(right, bottom) that runs anticlockwise (as
// seen on the screen) from the ray through `start` to the ray through `end`, both rays from the box's
// centre.
struct ArcOp {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    TextPoint start;
    TextPoint end;
    int pen = 1;
    bool operator==(const ArcOp&) const = default;
};

// Points plotted one by one (the quarter circles of the two-line brace); each is a pen × pen square, and
// consecutive points lie next to each other so that they read as a curve.
struct PolylineOp {
    std::vector<TextPoint> points;
    int pen = 1;
    bool operator==(const PolylineOp&) const = default;
};

// A picture file stretched over the box (a text that names a picture in the test folder).
struct PictureOp {
    std::string file; // UTF-8 path of the file as found on disk
    int width = 0;
    int height = 0;
    bool operator==(const PictureOp&) const = default;
};

using TextOp = std::variant<GlyphOp, LineOp, ArcOp, PolylineOp, PictureOp>;
using TextDisplayList = std::vector<TextOp>;

// Where the gaps of a completion text were drawn: the top-left of each gap's marker cell, and the cell
// size at which they were drawn. The completion format puts its drop-down lists there.
struct GapPositions {
    static constexpr int maxGaps = 10;
    std::array<TextPoint, maxGaps> at{};
    int count = 0;
    int cellSize = 0;
    bool operator==(const GapPositions&) const = default;
};

} // namespace zv
