/*
 * Turns markup bytes into the token list that the layout walks. prepareText cuts an overlong text
 * and sends it through five passes, each building a new list from the one before: gap fillers,
 * brackets and roots, back-quoted symbols, comparisons, and last the stacked constructs. The order
 * matters, because a token that one pass has given another kind no longer counts as markup when a
 * later pass tests it with isByte. The finished list then decides the line height and spacing of
 * the whole text.
 */
#include "text/text_markup.h"

#include <algorithm>

namespace zv {

namespace {

using Tokens = std::vector<TextToken>;

bool isByte(const TextToken& t, unsigned char b) {
    return t.kind == TokenKind::Byte && t.byte == b;
}

TextToken byteToken(unsigned char b) {
    return TextToken{TokenKind::Byte, b, 0, 0};
}

// Each of the first ten gap markers is followed by as many no-wrap blanks as its list's text is long, so
// that the list fits over them.
Tokens withGapFillers(std::string_view text, const std::vector<std::string>& gapTexts, int& gapsInUse) {
    Tokens out;
    out.reserve(text.size());
    gapsInUse = 0;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(byteToken(b));
        if (b == markup::gapMark && gapsInUse < maxGaps) {
            const std::size_t k = static_cast<std::size_t>(gapsInUse++);
            // A list text of 5 bytes gives 5 fillers and one of 300 gives 100; a gap without an
            // entry in gapTexts gets none but still counts in gapsInUse.
            const std::size_t n =
                k < gapTexts.size() ? std::min<std::size_t>(gapTexts[k].size(), maxGapFiller) : 0;
            out.insert(out.end(), n, byteToken('_'));
        }
    }
    return out;
}

Tokens withMarks(const Tokens& in) {
    Tokens out;
    out.reserve(in.size() + 4);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const TextToken& t = in[i];
        // Pairs are taken from the left: `[[[` gives one LiteralOpen and then a plain `[`.
        const bool pairedBracket = (isByte(t, '[') || isByte(t, ']')) && i + 1 < in.size() && in[i + 1] == t;
        if (pairedBracket) {
            out.push_back(
                TextToken{t.byte == '[' ? TokenKind::LiteralOpen : TokenKind::LiteralClose, t.byte, 0, 0});
            ++i;
            continue;
        }
        // A root that opens a construct part gets an invisible unit before it, so that the part's length
        // and the room it takes when measured allow for the radical's hook.
        if (isByte(t, '#') && !out.empty() && (isByte(out.back(), '{') || isByte(out.back(), '\\')))
            out.push_back(TextToken{TokenKind::ZeroWidth, 0, 0, 0});
        out.push_back(t);
    }
    if (!out.empty() && (isByte(out.back(), '}') || isByte(out.back(), '#')))
        out.push_back(byteToken(' '));
    // Inside a root the text runs on without a break or a construct.
    Tokens kept;
    kept.reserve(out.size());
    bool inRoot = false;
    // `#a b#` becomes `#ab#`. A root that is not closed runs to the end of the text, so blanks and
    // braces are dropped all the way.
    for (const TextToken& t : out) {
        if (isByte(t, '#'))
            inRoot = !inRoot;
        else if (inRoot && (isByte(t, ' ') || isByte(t, '{') || isByte(t, '}')))
            continue;
        kept.push_back(t);
    }
    return kept;
}

// Runs before the comparisons and constructs, so that a back-quoted `{` opens no group and a
// back-quoted `>` is not joined with a following `=`.
Tokens withSymbols(const Tokens& in) {
    Tokens out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const TextToken& t = in[i];
        if (!isByte(t, markup::backQuote)) {
            out.push_back(t);
            continue;
        }
        std::size_t j = i + 1;
        // Inside a root the pass before may have dropped a `{` but kept the unit placed between it
        // and a `#`; the symbol is then the `#`, not the unit.
        if (j < in.size() && in[j].kind == TokenKind::ZeroWidth)
            ++j;
        if (j >= in.size()) { // a back-quote that ends the text is shown as it is
            out.push_back(t);
            break;
        }
        out.push_back(TextToken{TokenKind::Symbol, markup::backQuote, in[j].byte, 0});
        i = j;
    }
    return out;
}

// The two bytes become one token, so `>=` counts as one character when construct parts are
// compared.
Tokens withComparisons(const Tokens& in) {
    Tokens out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const TextToken& t = in[i];
        if ((isByte(t, '>') || isByte(t, '<')) && i + 1 < in.size() && isByte(in[i + 1], '=')) {
            out.push_back(
                TextToken{t.byte == '>' ? TokenKind::GreaterEqual : TokenKind::LessEqual, t.byte, 0, 0});
            ++i;
            continue;
        }
        out.push_back(t);
    }
    return out;
}

bool isConstructStop(const TextToken& t) {
    return isByte(t, '\\') || isByte(t, '^') || isByte(t, '}') || isByte(t, '{');
}

// Takes the stacked constructs out of the text. Constructs do not nest: a group that holds another `{`
// is ordinary text, and so is a group without a separator or without its closing `}`.
Tokens withConstructs(const Tokens& in, std::vector<StackedConstruct>& constructs) {
    Tokens out;
    out.reserve(in.size() + 8);
    std::size_t i = 0;
    while (i < in.size()) {
        const TextToken& t = in[i];
        if (!isByte(t, '{') || constructs.size() >= static_cast<std::size_t>(maxConstructs)) {
            out.push_back(t);
            ++i;
            continue;
        }
        std::size_t sep = i + 1;
        while (sep < in.size() && !isConstructStop(in[sep]))
            ++sep;
        // Only this `{` becomes text and the scan goes on right behind it, so an inner group gets
        // its own chance: `{a{b\c}` keeps `{a` and takes out `{b\c}`.
        if (sep >= in.size() || isByte(in[sep], '}') || isByte(in[sep], '{')) {
            out.push_back(t);
            ++i;
            continue;
        }
        std::size_t end = sep + 1;
        // A further `\` or `^` does not end the second part: in `{a\b\c}` it is `b\c`.
        while (end < in.size() && !isByte(in[end], '}') && !isByte(in[end], '{'))
            ++end;
        if (end >= in.size() || isByte(in[end], '{')) {
            out.push_back(t);
            ++i;
            continue;
        }
        Tokens first(in.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     in.begin() + static_cast<std::ptrdiff_t>(sep));
        Tokens second;
        for (std::size_t k = sep + 1; k < end; ++k) {
            // The first token is kept even when it is a blank, since a lone blank is what makes an
            // arrow; `b c` becomes `bc`.
            const bool squeezed = !second.empty() && (isByte(in[k], ' ') || isByte(in[k], markup::lineBreak));
            if (!squeezed)
                second.push_back(in[k]);
        }
        for (Tokens* part : {&first, &second})
            if (!part->empty() && (isByte(part->front(), '[') || isByte(part->front(), ']')))
                part->insert(part->begin(), TextToken{TokenKind::Blank, ' ', 0, 0});

        StackedConstruct c;
        // The added 1 keeps the first part inline when the lengths are equal. `{12\34}` compares 3
        // with 2 and moves `34` out; `{12\345}` compares 3 with 3 and moves `12` out.
        const int l1 = constructPartLength(first) + 1;
        const int l2 = constructPartLength(second);
        c.firstMovedOut = !(l1 > l2);
        Tokens& inlinePart = c.firstMovedOut ? second : first;
        c.movedOut = c.firstMovedOut ? first : second;
        if (isByte(in[sep], '^')) {
            c.shape = ConstructShape::Brace;
        } else if (c.movedOut.size() == 1 && isByte(c.movedOut.front(), '=')) {
            c.shape = ConstructShape::DoubleArrow;
            c.movedOut.front() = byteToken(' ');
        } else if (c.movedOut.size() == 1 && isByte(c.movedOut.front(), ' ')) {
            c.shape = ConstructShape::Arrow;
        }
        constructs.push_back(std::move(c));
        // Taken after the push, so numbers start at 1 and 0 stays free for ordinary braces.
        // inlinePart refers to `first` or `second`, not into `c`, so moving `c` away leaves it
        // whole.
        const auto k = static_cast<std::uint8_t>(constructs.size());
        out.push_back(TextToken{TokenKind::Byte, '{', 0, k});
        out.insert(out.end(), inlinePart.begin(), inlinePart.end());
        out.push_back(TextToken{TokenKind::Byte, '}', 0, k});
        i = end + 1;
    }
    return out;
}

} // namespace

// Other kinds count, the ZeroWidth unit among them: a part written `#ab#` has length 3.
int constructPartLength(const std::vector<TextToken>& part) {
    int n = 0;
    for (const TextToken& t : part)
        if (!isByte(t, '[') && !isByte(t, ']') && !isByte(t, '#'))
            ++n;
    return n;
}

PreparedText prepareText(std::string_view text, const std::vector<std::string>& gapTexts) {
    PreparedText p;
    // The cut comes before the fillers, which can add up to 10 × 100 tokens on top.
    if (text.size() > maxTextBytes)
        text = text.substr(0, maxTextBytes);
    Tokens t = withGapFillers(text, gapTexts, p.gapsInUse);
    t = withMarks(t);
    t = withSymbols(t);
    t = withComparisons(t);
    t = withConstructs(t, p.constructs);

    bool tall = !p.constructs.empty();
    bool gapped = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A `$` at the very start or right before `_` does not make the lines double. One inside a
        // moved-out part is not seen here, but the construct has already set `tall`.
        if (i > 0 && isByte(t[i], '$') && !(i + 1 < t.size() && isByte(t[i + 1], '_')))
            tall = true;
        if (isByte(t[i], markup::gapMark))
            gapped = true;
    }
    p.lineFactor = tall ? 2 : 1;
    p.lineGap = gapped && p.lineFactor == 1 ? 0.4 : 0.0;
    p.tokens = std::move(t);
    return p;
}

} // namespace zv
