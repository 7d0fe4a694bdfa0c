#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A bank's question or answer text turned into the program's task-text markup, still in UTF-8:
// <sub>/<sup> become the markup's sub- and superscripts, line breaks and paragraphs become "¶", other
// tags are dropped and entities decoded; literal "[" and "]" are doubled as the markup wants.
struct MarkupText {
    std::string text;
    std::vector<std::string>
        pictures; // names of the pictures the text shows (<img src="@@PLUGINFILE@@/...">)
};

MarkupText htmlToMarkup(std::string_view html);
// Plain text: line breaks become "¶", brackets are doubled.
MarkupText plainToMarkup(std::string_view plain);

// The Windows-1251 bytes of a markup text: characters Windows-1251 lacks but the Symbol font has (Greek
// letters, ≤ ≥ ± ≈ ∞ × ÷ √ arrows, ...) are written as the markup's back-quote symbols; what neither has
// becomes "?" and is listed in `missing` (as UTF-8, each character once).
std::string markupToCp1251(std::string_view utf8, std::vector<std::string>* missing);

} // namespace zv
