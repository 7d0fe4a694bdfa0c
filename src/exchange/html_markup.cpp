/*
 * Brings question text from HTML or plain text into the task-text markup, and that markup into
 * Windows-1251 bytes. htmlToMarkup walks the HTML once and feeds a MarkupBuilder, which takes
 * content through text() and markup signs through raw(); that split decides which brackets are
 * doubled. plainToMarkup uses the same builder but looks at neither tags nor entities. The builder
 * carries its state from call to call, the output so far and a blank still owed, so finish() has
 * to come last. markupToCp1251 is a separate, later step that works on the finished UTF-8 text.
 */
#include "exchange/html_markup.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace zv {

namespace {

// In UTF-8 this sign takes two bytes, so the builder measures, compares and cuts it by
// kLineBreak.size() and not as one char.
constexpr std::string_view kLineBreak = "\u00B6"; // "¶"

// Characters that the markup writes as a back-quote and a byte. The markup's own readings come first
// (back-quote + Cyrillic и..р); the rest are bytes of the Symbol font, whose Latin letters are Greek.
struct SymbolChar {
    char32_t ch;
    unsigned char byte;
};
// Searched from front to back by `ch`. markupToCp1251 uses an entry only when the character has no
// Windows-1251 byte of its own, and it writes U+2212 as a bare "-" without the back-quote.
constexpr SymbolChar kSymbols[] = {
    {U'\u00B1', 0xE8}, {U'\u2248', 0xE9}, {U'\u2190', 0xEA}, {U'\u2191', 0xEB}, {U'\u2192', 0xEC},
    {U'\u2193', 0xED}, {U'\u2194', 0xEE}, {U'\u2665', 0xEF}, {U'\u221E', 0xF0}, {U'\u0391', 'A'},
    {U'\u0392', 'B'},  {U'\u03A7', 'C'},  {U'\u0394', 'D'},  {U'\u0395', 'E'},  {U'\u03A6', 'F'},
    {U'\u0393', 'G'},  {U'\u0397', 'H'},  {U'\u0399', 'I'},  {U'\u039A', 'K'},  {U'\u039B', 'L'},
    {U'\u039C', 'M'},  {U'\u039D', 'N'},  {U'\u039F', 'O'},  {U'\u03A0', 'P'},  {U'\u0398', 'Q'},
    {U'\u03A1', 'R'},  {U'\u03A3', 'S'},  {U'\u03A4', 'T'},  {U'\u03A5', 'U'},  {U'\u03C2', 'V'},
    {U'\u03A9', 'W'},  {U'\u039E', 'X'},  {U'\u03A8', 'Y'},  {U'\u0396', 'Z'},  {U'\u03B1', 'a'},
    {U'\u03B2', 'b'},  {U'\u03C7', 'c'},  {U'\u03B4', 'd'},  {U'\u03B5', 'e'},  {U'\u03C6', 'f'},
    {U'\u03B3', 'g'},  {U'\u03B7', 'h'},  {U'\u03B9', 'i'},  {U'\u03D5', 'j'},  {U'\u03BA', 'k'},
    {U'\u03BB', 'l'},  {U'\u03BC', 'm'},  {U'\u03BD', 'n'},  {U'\u03BF', 'o'},  {U'\u03C0', 'p'},
    {U'\u03B8', 'q'},  {U'\u03C1', 'r'},  {U'\u03C3', 's'},  {U'\u03C4', 't'},  {U'\u03C5', 'u'},
    {U'\u03D6', 'v'},  {U'\u03C9', 'w'},  {U'\u03BE', 'x'},  {U'\u03C8', 'y'},  {U'\u03B6', 'z'},
    {U'\u00D7', 0xB4}, {U'\u00F7', 0xB8}, {U'\u221A', 0xD6}, {U'\u2260', 0xB9}, {U'\u2261', 0xBA},
    {U'\u2202', 0xB6}, {U'\u2207', 0xD1}, {U'\u2208', 0xCE}, {U'\u2209', 0xCF}, {U'\u2229', 0xC7},
    {U'\u222A', 0xC8}, {U'\u2211', 0xE5}, {U'\u220F', 0xD5}, {U'\u222B', 0xF2}, {U'\u2032', 0xA2},
    {U'\u2033', 0xB2}, {U'\u2220', 0xD0}, {U'\u2200', 0x22}, {U'\u2203', 0x24}, {U'\u22A5', 0x5E},
    {U'\u21D2', 0xDE}, {U'\u21D0', 0xDC}, {U'\u21D4', 0xDB}, {U'\u2227', 0xD9}, {U'\u2228', 0xDA},
    {U'\u2205', 0xC6}, {U'\u2282', 0xCC}, {U'\u2283', 0xC9}, {U'\u221D', 0xB5}, {U'\u2245', 0x40},
    {U'\u2212', '-'},
};

struct Entity {
    // Without the "&" and ";". The comparison is exact, so "Delta" and "delta" are two different
    // letters.
    std::string_view name;
    char32_t ch;
};
// A name that is not listed here stays in the text as it was written. "le" and "ge" decode to
// single characters, which markupToCp1251 later spells out as "<=" and ">=".
constexpr Entity kEntities[] = {
    {"amp", U'&'},          {"lt", U'<'},          {"gt", U'>'},           {"quot", U'"'},
    {"apos", U'\''},        {"nbsp", U' '},        {"ndash", U'\u2013'},   {"mdash", U'\u2014'},
    {"laquo", U'\u00AB'},   {"raquo", U'\u00BB'},  {"hellip", U'\u2026'},  {"deg", U'\u00B0'},
    {"middot", U'\u00B7'},  {"times", U'\u00D7'},  {"divide", U'\u00F7'},  {"minus", U'\u2212'},
    {"le", U'\u2264'},      {"ge", U'\u2265'},     {"ne", U'\u2260'},      {"plusmn", U'\u00B1'},
    {"asymp", U'\u2248'},   {"infin", U'\u221E'},  {"larr", U'\u2190'},    {"rarr", U'\u2192'},
    {"uarr", U'\u2191'},    {"darr", U'\u2193'},   {"harr", U'\u2194'},    {"radic", U'\u221A'},
    {"sum", U'\u2211'},     {"prod", U'\u220F'},   {"int", U'\u222B'},     {"part", U'\u2202'},
    {"isin", U'\u2208'},    {"cap", U'\u2229'},    {"cup", U'\u222A'},     {"ang", U'\u2220'},
    {"prime", U'\u2032'},   {"copy", U'\u00A9'},   {"reg", U'\u00AE'},     {"sect", U'\u00A7'},
    {"alpha", U'\u03B1'},   {"beta", U'\u03B2'},   {"gamma", U'\u03B3'},   {"delta", U'\u03B4'},
    {"epsilon", U'\u03B5'}, {"zeta", U'\u03B6'},   {"eta", U'\u03B7'},     {"theta", U'\u03B8'},
    {"iota", U'\u03B9'},    {"kappa", U'\u03BA'},  {"lambda", U'\u03BB'},  {"mu", U'\u03BC'},
    {"nu", U'\u03BD'},      {"xi", U'\u03BE'},     {"omicron", U'\u03BF'}, {"pi", U'\u03C0'},
    {"rho", U'\u03C1'},     {"sigma", U'\u03C3'},  {"tau", U'\u03C4'},     {"upsilon", U'\u03C5'},
    {"phi", U'\u03C6'},     {"chi", U'\u03C7'},    {"psi", U'\u03C8'},     {"omega", U'\u03C9'},
    {"Alpha", U'\u0391'},   {"Beta", U'\u0392'},   {"Gamma", U'\u0393'},   {"Delta", U'\u0394'},
    {"Theta", U'\u0398'},   {"Lambda", U'\u039B'}, {"Pi", U'\u03A0'},      {"Sigma", U'\u03A3'},
    {"Phi", U'\u03A6'},     {"Psi", U'\u03A8'},    {"Omega", U'\u03A9'},
};

std::string utf8Of(char32_t c) {
    return u32ToUtf8(std::u32string(1, c));
}

// "&name;", "&#N;" or "&#xH;" at `i`; the decoded text and the length taken, or a plain "&".
std::pair<std::string, std::size_t> entityAt(std::string_view s, std::size_t i) {
    const std::size_t semi = s.find(';', i);
    // The ";" must stand within 10 bytes of the "&". That leaves room for the longest names listed
    // (7 letters) and for "&#x10FFFF;", while in "A & B are equal;" the distance is 13 and the "&"
    // is taken as plain text.
    if (semi == std::string_view::npos || semi - i > 10)
        return {"&", 1};
    const std::string_view name = s.substr(i + 1, semi - i - 1);
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        // strtoul would also accept blanks or a sign and would stop silently at a wrong character,
        // so every digit is checked first. The distance limit above leaves at most 8 digits, which
        // cannot overflow.
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty() ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return {"&", 1};
        const unsigned long cp = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        // Zero, the surrogate range and values past the end of Unicode are not characters that can
        // be encoded, so such a reference stays literal text.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return {"&", 1};
        // The length counts both "&" and ";": "&#x3B1;" gives cp 945, the letter alpha, and 7
        // bytes taken.
        return {utf8Of(char32_t(cp)), semi - i + 1};
    }
    for (const Entity& e : kEntities)
        if (e.name == name)
            return {utf8Of(e.ch), semi - i + 1};
    // Only the "&" is consumed; the caller then reads the name and the ";" as ordinary text, so
    // "&foo;" comes out unchanged.
    return {"&", 1};
}

// Works byte by byte and keeps the length, so a position found in the lowered copy is also valid
// in the original. attribute() and the script skipping in htmlToMarkup depend on this.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The value of attribute `name` in the inside of a tag, or empty.
std::string attribute(std::string_view tag, std::string_view name) {
    // The name is searched in the lowered copy, but the value is cut from `tag` itself so that its
    // letter case survives. `name` must therefore be given in lower case.
    const std::string low = lower(tag);
    std::size_t at = 0;
    while ((at = low.find(name, at)) != std::string::npos) {
        std::size_t p = at + name.size();
        // A blank has to precede the name, or "src" would also be found inside "data-src".
        const bool boundary = at > 0 && std::isspace(static_cast<unsigned char>(low[at - 1]));
        while (p < low.size() && std::isspace(static_cast<unsigned char>(low[p])))
            ++p;
        // Not this attribute, or one without a value: go on behind the match and look for a later
        // one.
        if (!boundary || p >= low.size() || low[p] != '=') {
            at += name.size();
            continue;
        }
        ++p;
        while (p < low.size() && std::isspace(static_cast<unsigned char>(low[p])))
            ++p;
        // A quoted value runs to the next quote of the same kind, so it may hold blanks and the
        // other quote. Without a closing quote the rest of the tag is the value.
        if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
            const std::size_t close = tag.find(tag[p], p + 1);
            return std::string(
                tag.substr(p + 1, close == std::string_view::npos ? std::string_view::npos : close - p - 1));
        }
        std::size_t e = p;
        while (e < tag.size() && !std::isspace(static_cast<unsigned char>(tag[e])) && tag[e] != '>')
            ++e;
        return std::string(tag.substr(p, e - p));
    }
    return {};
}

// Decodes "%XX" only when two hex digits follow, so "a%20b" becomes "a b" while "50%" and "%zz"
// stay as they are. A "+" is not turned into a blank.
std::string urlDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(char(std::strtol(std::string(s.substr(i + 1, 2)).c_str(), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Builds the markup: blanks collapse as HTML collapses them, line breaks never stand at the start or
// end nor twice in a row, literal brackets are doubled.
class MarkupBuilder {
public:
    // Blanks are only noted here and written when a further character arrives, which is how a run
    // shrinks to one. With `collapse` false "\n" breaks the line, but the other blanks still
    // collapse.
    void text(std::string_view s, bool collapse) {
        for (char c : s) {
            // In "a\r\nb" the "\r" is noted as a blank, and lineBreak() then discards it, so
            // Windows line ends leave no stray space.
            if (c == '\n' && !collapse) {
                lineBreak();
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                pendingSpace_ = true;
                continue;
            }
            flushSpace();
            if (c == '[' || c == ']')
                out_.push_back(c);
            out_.push_back(c);
        }
    }
    // For the markup's own signs, which must not be doubled. The owed blank goes out first, so "a
    // <sub>" gives "a [".
    void raw(std::string_view s) {
        flushSpace();
        out_ += s;
    }
    // Drops a blank owed before the break. Callers may ask for a break at both the start and the
    // end of a block, since repeated requests have no effect.
    void lineBreak() {
        pendingSpace_ = false;
        if (out_.empty() || endsWithBreak())
            return;
        out_ += kLineBreak;
    }
    // A blank still owed is never written, so trailing blanks vanish. The loop is needed because a
    // "¶" standing in the text itself looks like a break, and several may end the text.
    std::string finish() {
        while (endsWithBreak())
            out_.resize(out_.size() - kLineBreak.size());
        return out_;
    }

private:
    bool endsWithBreak() const {
        return out_.size() >= kLineBreak.size() &&
               out_.compare(out_.size() - kLineBreak.size(), kLineBreak.size(), kLineBreak) == 0;
    }
    // The blank is swallowed at the start of the text and right after a break; everywhere else it
    // becomes a single space.
    void flushSpace() {
        if (pendingSpace_ && !out_.empty() && !endsWithBreak())
            out_.push_back(' ');
        pendingSpace_ = false;
    }
    std::string out_;
    bool pendingSpace_ = false;
};

} // namespace

// Every branch moves `i` forward, so the walk ends even on broken input. For example,
// "<p>H<sub>2</sub>O</p>\n<p>x</p>" gives "H[2]O¶x": the blank between the paragraphs is dropped
// by the second break, and the last break by finish().
MarkupText htmlToMarkup(std::string_view html) {
    MarkupText result;
    MarkupBuilder b;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            // Comments are tested before tags because they may contain ">" or quotes. One that is
            // never closed takes the rest of the text with it.
            if (html.substr(i, 4) == "<!--") {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            // The end of the tag, quotes in attributes included.
            std::size_t e = i + 1;
            // Holds the quote character while inside an attribute value, so the ">" in alt="a > b"
            // does not end the tag.
            char quote = 0;
            while (e < html.size() && (quote || html[e] != '>')) {
                if (quote && html[e] == quote)
                    quote = 0;
                else if (!quote && (html[e] == '"' || html[e] == '\''))
                    quote = html[e];
                ++e;
            }
            const std::string_view inside = html.substr(i + 1, e - i - 1);
            i = e < html.size() ? e + 1 : html.size();
            const bool closing = !inside.empty() && inside[0] == '/';
            // The name ends at the first character that is neither letter nor digit: "br/" gives
            // "br", and "h1" keeps its digit.
            std::size_t n = closing ? 1 : 0;
            while (n < inside.size() && std::isalnum(static_cast<unsigned char>(inside[n])))
                ++n;
            const std::string name = lower(inside.substr(closing ? 1 : 0, n - (closing ? 1 : 0)));
            // The contents of these elements are code, not text. `i` stops at the closing tag,
            // which the next round reads and drops; if there is none, the rest is skipped.
            if (name == "script" || name == "style") {
                if (!closing) {
                    const std::size_t end = lower(html.substr(i)).find("</" + name);
                    i = end == std::string::npos ? html.size() : i + end;
                }
                continue;
            }
            // A subscript is opened by "[" and closed by "]", a superscript the other way round,
            // so "x<sup>2</sup>" becomes "x]2[".
            if (name == "sub")
                b.raw(closing ? "]" : "[");
            else if (name == "sup")
                b.raw(closing ? "[" : "]");
            else if (name == "br" || name == "p" || name == "div" || name == "li" || name == "tr" ||
                     name == "h1" || name == "h2" || name == "h3" || name == "h4" || name == "ul" ||
                     name == "ol" || name == "table")
                b.lineBreak();
            else if (name == "img" && !closing) {
                // Only the name is recorded, in order of appearance; the text gets no sign where
                // the picture stood. "@@PLUGINFILE@@/my%20pic.png" is stored as "my pic.png", and
                // any other non-empty source is stored whole.
                std::string src = attribute(inside, "src");
                const std::string prefix = "@@PLUGINFILE@@/";
                if (src.rfind(prefix, 0) == 0)
                    result.pictures.push_back(urlDecode(src.substr(prefix.size())));
                else if (!src.empty())
                    result.pictures.push_back(urlDecode(src));
            }
            continue;
        }
        if (c == '&') {
            const auto [decoded, length] = entityAt(html, i);
            // Decoded characters go through text(), so they are never read as tags: "&lt;sub&gt;"
            // shows as "<sub>", and a "[" given as "&#91;" is doubled.
            b.text(decoded, true);
            i += length;
            continue;
        }
        // The character at `i` is neither "<" nor "&" here, so the piece holds at least one byte.
        const std::size_t next = html.find_first_of("<&", i);
        const std::size_t end = next == std::string_view::npos ? html.size() : next;
        b.text(html.substr(i, end - i), true);
        i = end;
    }
    result.text = b.finish();
    return result;
}

MarkupText plainToMarkup(std::string_view plain) {
    MarkupBuilder b;
    b.text(plain, false);
    return {b.finish(), {}};
}

std::string markupToCp1251(std::string_view utf8, std::vector<std::string>* missing) {
    std::string out;
    for (char32_t c : utf8ToU32(utf8)) {
        if (c == U'\u2265') { // the markup's own sign
            out += ">=";
            continue;
        }
        // The symbol is looked up first but used only if Windows-1251 has no byte for the
        // character; a listed sign such as ±, which Windows-1251 has, is written as that byte.
        const auto sym = std::find_if(std::begin(kSymbols), std::end(kSymbols),
                                      [c](const SymbolChar& s) { return s.ch == c; });
        if (c == U'\u2264') {
            out += "<=";
            continue;
        }
        if (sym != std::end(kSymbols) && unicodeToCp1251(c) < 0) {
            if (c == U'\u2212') {
                out.push_back('-');
                continue;
            }
            out.push_back('`');
            out.push_back(char(sym->byte));
            continue;
        }
        const int byte = unicodeToCp1251(c);
        if (byte >= 0) {
            out.push_back(char(byte));
            continue;
        }
        // Each occurrence writes a "?", but the character is listed once. `missing` may be null,
        // and it is added to without being cleared, so one list can serve several texts.
        out.push_back('?');
        if (missing) {
            const std::string ch = utf8Of(c);
            if (std::find(missing->begin(), missing->end(), ch) == missing->end())
                missing->push_back(ch);
        }
    }
    return out;
}

} // namespace zv
