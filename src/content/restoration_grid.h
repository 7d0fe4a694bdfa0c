#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

inline constexpr int kGridColumns = 15;
inline constexpr int kGridRows = 6;
inline constexpr int kGridCells = kGridColumns * kGridRows;
inline constexpr unsigned char kArrowSymbol = 187; // the left arrow: closes a gap unless made a symbol

// How a cell or a gap sits in its line.
enum class CellKind { Normal = 0, Lowered = 1, Raised = 2 };

// One place of a restoration text where the pupil restores a symbol.
struct RestorationGap {
    int cell = 1;    // 1..90, in reading order
    char symbol = 0; // the expected symbol (Windows-1251)
    CellKind kind = CellKind::Normal;

    int column() const { return (cell - 1) % kGridColumns; } // 0-based
    int row() const { return (cell - 1) / kGridColumns; }    // 0-based
    bool operator==(const RestorationGap&) const = default;
};

// The grid line of a restoration task: 90 cells, their 90 kind digits, the arrow flag and one group of
// three characters per gap.
struct RestorationGrid {
    std::string cells;                // 90 characters
    std::vector<CellKind> kinds;      // 90 kinds
    bool arrowClosesGaps = true;      // false when character 181 is "+"
    std::vector<RestorationGap> gaps; // gap 1 first

    CellKind kindOf(int cell) const { return kinds[static_cast<std::size_t>(cell - 1)]; }
    char cellAt(int cell) const { return cells[static_cast<std::size_t>(cell - 1)]; }
};

// Reads a grid line; nothing when it is damaged: shorter than its 181 fixed characters, a group cut
// short, no gap at all, or a gap whose cell byte (cell + 40) names no cell of the grid. A kind digit other
// than 1 or 2 reads as a normal cell.
std::optional<RestorationGrid> parseRestorationGrid(std::string_view line);

} // namespace zv
