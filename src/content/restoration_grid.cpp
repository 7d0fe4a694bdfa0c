/*
 * Splits one fixed-layout line into cells, kinds, arrow flag and gaps, and gives up the whole grid
 * at the first gap that lies outside it.
 */
#include "content/restoration_grid.h"

namespace zv {

namespace {

constexpr std::size_t kFixedPart = 2 * kGridCells + 1; // cells, kinds and the arrow flag
constexpr int kCellOffset = 40;

CellKind kindOfDigit(char digit) {
    if (digit == '1')
        return CellKind::Lowered;
    if (digit == '2')
        return CellKind::Raised;
    return CellKind::Normal;
}

} // namespace

std::optional<RestorationGrid> parseRestorationGrid(std::string_view line) {
    // With 181 fixed bytes, a line of 184 holds one gap, while 181 or 185 is refused; this keeps
    // the indexing below inside the line.
    if (line.size() <= kFixedPart || (line.size() - kFixedPart) % 3 != 0)
        return std::nullopt;
    RestorationGrid grid;
    grid.cells.assign(line.substr(0, kGridCells));
    grid.kinds.reserve(kGridCells);
    for (std::size_t i = 0; i < kGridCells; ++i)
        grid.kinds.push_back(kindOfDigit(line[kGridCells + i]));
    grid.arrowClosesGaps = line[2 * kGridCells] != '+';
    for (std::size_t at = kFixedPart; at + 3 <= line.size(); at += 3) {
        // Where char is signed, bytes from 128 up would turn negative without the cast: byte 130
        // is cell 90, byte 41 cell 1.
        const int cell = static_cast<unsigned char>(line[at]) - kCellOffset;
        if (cell < 1 || cell > kGridCells)
            return std::nullopt;
        grid.gaps.push_back({cell, line[at + 1], kindOfDigit(line[at + 2])});
    }
    return grid;
}

} // namespace zv
