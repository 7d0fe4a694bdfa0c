#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The rules of the registration card's name entry. Texts are Windows-1251 bytes.

// The longest name the entry takes and the shortest that completes the card.
inline constexpr std::size_t kCardNameLongest = 23;
inline constexpr std::size_t kCardNameShortest = 4;

// What typing the byte `c` at the end of the name `text` adds: the byte itself, a lower-case Cyrillic
// letter at a word's start as its capital, or nothing when the key is refused (a blank or "." first, a
// second blank in a row, a blank after two separators in a row, anything past 23 characters, Enter).
std::optional<char> cardNameKey(std::string_view text, char c);

// Whether a free-mode name completes the card.
inline bool cardNameComplete(std::string_view name) {
    return name.size() >= kCardNameShortest;
}

// The short form of a list entry: the first word, a blank, then the first letters of the second and
// third words each followed by "." («Коваль Іван Петрович» → «Коваль І.П.», «Коваль» → «Коваль »).
std::string shortListName(std::string_view entry);

} // namespace zv
