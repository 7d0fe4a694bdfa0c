/*
 * Decides what one typed byte adds to a pupil's name and shortens a full list entry to its first
 * word with initials. Both work on single-byte text, so a size in bytes is a count of characters.
 */
#include "attempt/card_name.h"

#include <vector>

namespace zv {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '.';
}

// The capital of a lower-case Cyrillic letter of Windows-1251 ("а" to "я", "і", "є", "ї"); other bytes
// stay as they are.
char cyrillicCapital(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xE0)
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0xB3: // і
        return '\xB2';
    case 0xBA: // є
        return '\xAA';
    case 0xBF: // ї
        return '\xAF';
    default:
        return c;
    }
}

bool hasTwoSeparatorsInARow(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i)
        if (isSeparator(text[i - 1]) && isSeparator(text[i]))
            return true;
    return false;
}

} // namespace

std::optional<char> cardNameKey(std::string_view text, char c) {
    if (isSeparator(c) && text.empty())
        return std::nullopt;
    // `text.back()` needs a non-empty text, which holds because a blank on an empty text has
    // already been refused above.
    if (c == ' ' && text.back() == ' ')
        return std::nullopt;
    if (text.size() >= kCardNameLongest)
        return std::nullopt;
    // The whole text is searched, not just its end: after "A. B" the pair "." and blank refuses a
    // further blank, though letters still go in.
    if (c == ' ' && hasTwoSeparatorsInARow(text))
        return std::nullopt;
    if (c == '\r' || c == '\n')
        return std::nullopt;
    if (text.empty() || isSeparator(text.back()))
        return cyrillicCapital(c);
    return c;
}

std::string shortListName(std::string_view entry) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < entry.size() && words.size() < 3) {
        while (i < entry.size() && entry[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < entry.size() && entry[i] != ' ')
            ++i;
        // Blanks at the end of the entry give an empty word, which is dropped here, so
        // `words[w][0]` below has a byte to read.
        if (i > start)
            words.push_back(entry.substr(start, i - start));
    }
    if (words.empty())
        return {};
    std::string out(words[0]);
    out += ' ';
    for (std::size_t w = 1; w < words.size(); ++w) {
        out += words[w][0];
        out += '.';
    }
    return out;
}

} // namespace zv
