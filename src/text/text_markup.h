#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The task-text markup after preparation: the text as a list of cells and marks, the stacked constructs
// taken out of it, and the choices that hold for the whole text. The layout (text_layout.h) walks this.

// Bytes of the markup (Windows-1251).
namespace markup {
inline constexpr unsigned char lineBreak = 0xB6;     // ¶
inline constexpr unsigned char boldMark = 0xA4;      // ¤
inline constexpr unsigned char underlineMark = 0xA2; // ў
inline constexpr unsigned char italicMark = 0x9F;    // џ
inline constexpr unsigned char overlineMark = 0xA1;  // Ў
inline constexpr unsigned char arcMark = 0x99;       // ™
inline constexpr unsigned char stressMark = 0x9D;    // ќ
inline constexpr unsigned char gapMark = 0x8B;       // ‹
inline constexpr unsigned char backQuote = 0x60;
} // namespace markup

enum class TokenKind : std::uint8_t {
    Byte,         // a byte of the text as written; the layout gives the markup bytes their meaning
    Blank,        // a blank cell put before a construct part that starts with a bracket
    ZeroWidth,    // counts as a character when lengths are compared, takes no room when drawn
    LiteralOpen,  // `[[`: a plain `[`
    LiteralClose, // `]]`: a plain `]`
    GreaterEqual, // `>=`
    LessEqual,    // `<=`
    Symbol,       // a back-quote with the character written after it
};

struct TextToken {
    TokenKind kind = TokenKind::Byte;
    unsigned char byte = 0;     // the byte for Byte; the back-quote for Symbol
    unsigned char symbol = 0;   // the character after the back-quote
    std::uint8_t construct = 0; // 1..20 on the `{` and `}` of a stacked construct, else 0
    bool operator==(const TextToken&) const = default;
};

enum class ConstructShape { Fraction, Arrow, DoubleArrow, Brace };

// One stacked construct (`{A\B}`, `{A\ }`, `{A\=}`, `{A^B}`): the inline text stays between its `{` and
// `}` in the token list; the other part waits here until the layout reaches the `}`.
struct StackedConstruct {
    std::vector<TextToken> movedOut;
    bool firstMovedOut = false; // the first part was the shorter one and is drawn second
    ConstructShape shape = ConstructShape::Fraction;
};

struct PreparedText {
    std::vector<TextToken> tokens;
    std::vector<StackedConstruct> constructs; // construct k is constructs[k - 1]
    int lineFactor = 1;                       // 2 when the text holds something two lines high
    double lineGap = 0.0;                     // extra room between the lines of a gapped text
    int gapsInUse = 0;                        // how many gaps got their filler cells (at most 10)
};

// Limits that keep every input bounded (see docs/text-markup.md).
inline constexpr int maxConstructs = 20;
inline constexpr int maxGaps = 10;
inline constexpr int maxGapFiller = 100;           // filler cells of one gap
inline constexpr std::size_t maxTextBytes = 65536; // bytes of a text beyond this are not drawn

// Prepares `text` (Windows-1251 markup) for layout. gapTexts[k] is the current text of the list that
// belongs to gap k + 1; each gap gets that many blank cells after its marker.
PreparedText prepareText(std::string_view text, const std::vector<std::string>& gapTexts);

// The number of characters of a construct part when lengths are compared: brackets and `#` do not count.
int constructPartLength(const std::vector<TextToken>& part);

} // namespace zv
