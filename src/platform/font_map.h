#pragma once

#include <QFont>
#include <QString>
#include <string_view>

namespace zv {

// The look of the program is described with Windows fonts ("Courier New", "Symbol", "Arial", ...). This
// is the one place that says which installed font stands in for each of them, and how the bytes of a
// text in that font become Unicode characters.

// The installed family that stands in for a Windows font name (case-insensitive); an unknown name is
// returned as it stands, so that the system's own matching still gets a chance.
QString installedFamily(std::string_view windowsName);

// True for the fonts whose bytes follow the classic Symbol encoding rather than Windows-1251.
bool usesSymbolEncoding(std::string_view windowsName);

// The Unicode character that a byte of the classic Symbol encoding stands for (Latin letters are Greek
// letters, 0xA3 is ≤, 0xAE is →, ...); a space for the bytes the encoding leaves empty.
char32_t symbolToUnicode(unsigned char byte);

// Windows sizes fonts in points on a 96 dpi screen; pictures here are drawn in pixels, so sizes become
// pixel sizes the same way (size × 96 / 72, rounded).
int pointsToPixels(int points);

// A font for drawing without antialiasing: the stand-in family at `points` points on a 96 dpi screen.
QFont mappedFont(std::string_view windowsName, int points, bool bold = false, bool italic = false,
                 bool underline = false);

} // namespace zv
