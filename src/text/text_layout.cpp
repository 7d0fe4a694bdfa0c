#include "text/text_layout.h"

#include "platform/rounding.h"
#include "text/text_markup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 reports a false "may be used uninitialized" inside std::variant's move constructor when the
// list of operations grows.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace zv {

namespace {

using Tokens = std::vector<TextToken>;

bool isByte(const TextToken& t, unsigned char b) {
    return t.kind == TokenKind::Byte && t.byte == b;
}
bool isBracket(const TextToken& t) {
    return isByte(t, '[') || isByte(t, ']');
}
bool isSpace(const TextToken& t) {
    return isByte(t, ' ');
}

bool isStyleMarker(const TextToken& t) {
    if (t.kind != TokenKind::Byte)
        return false;
    switch (t.byte) {
    case markup::boldMark:
    case markup::underlineMark:
    case markup::italicMark:
    case markup::overlineMark:
    case markup::arcMark:
    case markup::stressMark:
        return true;
    default:
        return false;
    }
}

// Characters that take no room when the layout asks whether a word still fits its line.
bool countsZeroInWordTest(const TextToken& t) {
    if (t.kind != TokenKind::Byte)
        return false;
    switch (t.byte) {
    case '[':
    case ']':
    case '~':
    case markup::overlineMark:
    case markup::underlineMark:
    case markup::boldMark:
        return true;
    default:
        return false;
    }
}

// What a back-quote symbol draws instead of the letter written after it.
unsigned char symbolRemap(unsigned char c) {
    switch (c) {
    case 0xE7:       // з
        return 0xA3; // ≤
    case 0xE8:       // и
        return 0xB1; // ±
    case 0xE9:       // й
        return 0xBB; // ≈
    case 0xEA:       // к
        return 0xAC; // ←
    case 0xEB:       // л
        return 0xAD; // ↑
    case 0xEC:       // м
        return 0xAE; // →
    case 0xED:       // н
        return 0xAF; // ↓
    case 0xEE:       // о
        return 0xAB; // ↔
    case 0xEF:       // п
        return 0xA9;
    case 0xF0:       // р
        return 0xA5; // ∞
    default:
        return c;
    }
}

// The vertical nudges of Symbol glyphs, by cell size, which sit the Symbol face on the Courier New line.
int tallSymbolNudge(int g) { // lower-case Greek and ≈, drawn at g + 3 points
    if (g <= 8)
        return 2;
    if (g == 9)
        return 0;
    if (g == 10)
        return 1;
    if (g == 11)
        return 2;
    if (g <= 14)
        return 1;
    if (g <= 17)
        return 0;
    if (g == 18)
        return -2;
    if (g <= 21)
        return 0;
    if (g == 22)
        return -1;
    if (g == 23)
        return 1;
    if (g == 24)
        return -2;
    if (g <= 27)
        return -1;
    if (g <= 64)
        return -4;
    return 0;
}

int otherSymbolNudge(int g) { // every other Symbol glyph, drawn at g − 1 points (only for g ≤ 64)
    if (g <= 12)
        return -4;
    switch (g) {
    case 13:
        return -6;
    case 14:
        return -5;
    case 15:
    case 16:
        return -6;
    case 17:
        return -5;
    case 18:
        return -7;
    case 19:
        return -9;
    case 20:
        return -8;
    case 21:
    case 22:
        return -6;
    case 23:
        return -4;
    case 24:
        return -6;
    case 25:
        return -12;
    default:
        return -6;
    }
}

enum class Script { None, Sub, Super };

struct PassSettings {
    int width = 0;
    int height = 0;
    int size = 0; // s
    int g = 0;
    int lineFactor = 1;
    double lineGap = 0;
    int top = 0;        // y of the first line
    bool steps = false; // the drawing steps run (drawing pass with draw set)
    bool bold = false;
    int offset = 0;
    bool stopOnMisfit = true;
};

enum class Cell { Advance, Stay };

// One walk along the text at one size: the measuring pass (steps off) or the drawing pass.
class LineWalk {
public:
    LineWalk(const PreparedText& text, const PassSettings& set) : text_(text), set_(set), t_(text.tokens) {
        indexWords();
    }

    // Walks the whole text; false when it does not fit.
    bool run() {
        const int g = set_.g;
        const int lineStep = 2 * set_.lineFactor * g;
        x_ = g;
        y_ = set_.top;
        std::size_t i = 0;
        while (i < t_.size()) {
            const int h = script_ != Script::None ? 3 * g / 5 : 0;
            const int cw = g - 2 * h / 3;
            // Does the rest of the word still fit this line?
            const WordTest w = wordTest(i, cw);
            if (w.sum + 2 * g >= set_.width)
                return false; // a word wider than any line: a smaller size is needed
            const bool place = !w.stopped || (constructActive_ && !isBracket(t_[w.stop]));
            if (!place) {
                x_ = g;
                y_ += lineStep + roundHalfEven(g * set_.lineGap);
                if (y_ > set_.height - lineStep && misfit())
                    return false;
                continue;
            }
            const TextToken& c = t_[i];
            if (degreePending_) { // the degree of a root keeps its cell blank
                degreePending_ = false;
                x_ += cw;
                ++i;
                continue;
            }
            if (isByte(c, markup::lineBreak)) {
                if (x_ != g) {
                    x_ = g;
                    y_ += lineStep;
                    if (y_ >= set_.height - lineStep && misfit())
                        return false;
                }
                ++i;
                continue;
            }
            if (isBracket(c)) {
                bracket(c.byte);
                ++i;
                continue;
            }
            Cell cell = isByte(c, '~') ? Cell::Stay : Cell::Advance;
            if (set_.steps)
                cell = drawSteps(i, h, cw);
            if (cell == Cell::Advance)
                x_ += cw;
            ++i;
        }
        return fits_;
    }

    TextDisplayList takeOps() { return std::move(ops_); }
    const GapPositions& gaps() const { return gaps_; }

private:
    struct WordTest {
        int sum = 0;
        bool stopped = false;
        std::size_t stop = 0;
    };

    bool misfit() {
        fits_ = false;
        return set_.stopOnMisfit;
    }

    // Prefix counts of the characters that take room in the word test, and where each word ends, so that
    // the test costs a search instead of a scan of the word (no text can make the layout quadratic).
    void indexWords() {
        const std::size_t n = t_.size();
        counted_.assign(n + 1, 0);
        for (std::size_t k = 0; k < n; ++k)
            counted_[k + 1] = counted_[k] + (countsZeroInWordTest(t_[k]) ? 0 : 1);
        wordEnd_.assign(n + 1, n);
        for (std::size_t k = n; k-- > 0;)
            wordEnd_[k] = isSpace(t_[k]) ? k : wordEnd_[k + 1];
    }

    // Sums the cells of the word from position i, stopping at the character that takes the sum to the
    // right margin width − g.
    WordTest wordTest(std::size_t i, int cw) const {
        WordTest w;
        const std::size_t end = wordEnd_[i];
        if (end == i)
            return w;
        const int limit = set_.width - set_.g;
        if (x_ >= limit) {
            w.stopped = true;
            w.stop = i;
            w.sum = countsZeroInWordTest(t_[i]) ? 0 : cw;
            return w;
        }
        const int total = counted_[end] - counted_[i];
        const long long needed = (static_cast<long long>(limit) - x_ + cw - 1) / cw; // cells that reach it
        if (total < needed) {
            w.sum = total * cw;
            return w;
        }
        const auto first = counted_.begin() + static_cast<std::ptrdiff_t>(i + 1);
        const auto last = counted_.begin() + static_cast<std::ptrdiff_t>(end + 1);
        const auto at = std::lower_bound(first, last, counted_[i] + static_cast<int>(needed));
        w.stopped = true;
        w.stop = static_cast<std::size_t>(at - counted_.begin()) - 1;
        w.sum = static_cast<int>(needed) * cw;
        return w;
    }

    void bracket(unsigned char b) {
        const int g = set_.g;
        prevBracketX_ = lastBracketX_;
        lastBracketX_ = x_;
        ++bracketsSeen_;
        if (integralPending_)
            ++integralBrackets_;
        const int sub = integralPending_ ? g + 5 * g / 4 : g;
        const int sup = integralPending_ ? g / 5 + 5 * g / 4 : g / 5;
        if (script_ == Script::None) {
            script_ = b == '[' ? Script::Sub : Script::Super;
            scriptShift_ = b == '[' ? sub : -sup;
            y_ += scriptShift_;
        } else if ((script_ == Script::Sub && b == ']') || (script_ == Script::Super && b == '[')) {
            // The run ends where it began, whatever offsets came in between.
            y_ -= scriptShift_;
            script_ = Script::None;
        }
    }

    struct Style {
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    Style glyphStyle() const {
        if (set_.bold) {
            const bool boldAlone = bold_ && !italic_ && !underline_;
            return Style{true, boldAlone, false};
        }
        return Style{bold_, italic_, underline_};
    }

    void glyph(TextFace face, unsigned char byte, int size, int x, int y) {
        const Style st = glyphStyle();
        ops_.push_back(GlyphOp{face, byte, std::max(size, 1), st.bold, st.italic, st.underline,
                               x + set_.offset, y + set_.offset});
    }

    void line(int x1, int y1, int x2, int y2, int pen) { ops_.push_back(LineOp{{x1, y1}, {x2, y2}, pen}); }

    // The top of a glyph drawn at the pen with nudge o.
    int glyphTop(int o) const { return y_ - (script_ == Script::Sub ? set_.g / 4 : 0) - o; }

    // The drawing steps for the character at position i; may consume the marks before it (i moves on) or
    // take the character out of the text (no cell).
    Cell drawSteps(std::size_t& i, int h, int cw) {
        const int g = set_.g;
        if (integralPending_ && integralBrackets_ >= 4)
            integralPending_ = false;
        const TextToken c = t_[i];

        if (isStyleMarker(c))
            return markedCharacter(i, h);

        if (isByte(c, '$') && i + 1 < t_.size() && isByte(t_[i + 1], ']')) {
            integral();
            integralPending_ = true;
            integralBrackets_ = 0;
            return Cell::Advance;
        }
        if (isByte(c, '#')) {
            if (!rootOpen_) {
                rootOpen_ = true;
                rootStart_ = x_;
                if (i + 1 < t_.size()) {
                    const TextToken& degree = t_[i + 1];
                    if (!isByte(degree, '2'))
                        glyph(TextFace::CourierNew, plainByte(degree), 4 * g / 5, x_ + g / 2,
                              y_ - (g <= 16 ? g / 3 : g / 5));
                    degreePending_ = true;
                }
                return Cell::Advance;
            }
            rootOpen_ = false;
            radical(rootStart_, x_);
            return Cell::Stay;
        }
        if (c.construct != 0 && isByte(c, '{') && !constructActive_) {
            openConstruct(c.construct);
            return Cell::Stay;
        }
        if (c.construct != 0 && isByte(c, '}') && constructActive_ && c.construct == construct_) {
            if (!movedOutDrawn_) {
                bringInMovedOut(i);
                --i; // the first character of the moved-out part (or this `}` again) comes next
            } else {
                closeConstruct();
            }
            return Cell::Stay;
        }

        switch (c.kind) {
        case TokenKind::LiteralOpen:
        case TokenKind::LiteralClose:
            glyph(TextFace::CourierNew, c.byte, set_.size - h, x_, glyphTop(0));
            return Cell::Advance;
        case TokenKind::Blank:
            return Cell::Advance;
        case TokenKind::ZeroWidth:
            x_ -= g + 2 * h / 3;
            return Cell::Advance;
        case TokenKind::GreaterEqual:
        case TokenKind::LessEqual: {
            glyph(TextFace::CourierNew, c.byte, set_.size - h, x_, glyphTop(0));
            // The bar under the sign, under the cell the sign takes.
            const int after = x_ + cw;
            line(after - 9 * g / 10, y_ + 3 * g / 2, after - g / 10, y_ + 3 * g / 2, 1);
            if (g > 20)
                line(after - 9 * g / 10, y_ + 3 * g / 2 - 1, after - g / 10, y_ + 3 * g / 2 - 1, 1);
            return Cell::Advance;
        }
        case TokenKind::Symbol:
            symbol(c.symbol, h);
            return Cell::Advance;
        case TokenKind::Byte:
            break;
        }

        if (isSpace(c) || isByte(c, '_')) {
            bold_ = italic_ = underline_ = false;
            return Cell::Advance;
        }
        if (isByte(c, markup::gapMark) && gapsMet_ < text_.gapsInUse) {
            gaps_.at[static_cast<std::size_t>(gaps_.count++)] = TextPoint{x_, y_};
            gaps_.cellSize = g;
            ++gapsMet_;
        }
        if (isByte(c, '~')) {
            // Back to where the script run just closed began, so that the next run stands over or
            // under it. Without two brackets before it there is no such run and the pen stays.
            if (bracketsSeen_ >= 2)
                x_ = prevBracketX_;
            return Cell::Stay;
        }
        glyph(TextFace::CourierNew, c.byte, set_.size - h, x_, glyphTop(0));
        return Cell::Advance;
    }

    static unsigned char plainByte(const TextToken& t) {
        switch (t.kind) {
        case TokenKind::Blank:
        case TokenKind::ZeroWidth:
            return ' ';
        default:
            return t.byte;
        }
    }

    // Style and accent markers take no cell: they act on the character after them, which is drawn as a
    // plain glyph whatever it is.
    Cell markedCharacter(std::size_t& i, int h) {
        const int g = set_.g;
        bool overline = false;
        bool arc = false;
        bool stress = false;
        std::size_t k = i;
        auto take = [&](unsigned char mark) {
            if (k < t_.size() && isByte(t_[k], mark)) {
                ++k;
                return true;
            }
            return false;
        };
        if (take(markup::boldMark))
            bold_ = !bold_;
        if (take(markup::underlineMark))
            underline_ = !underline_;
        if (take(markup::italicMark))
            italic_ = !italic_;
        overline = take(markup::overlineMark);
        arc = take(markup::arcMark);
        stress = take(markup::stressMark);
        if (k >= t_.size()) { // markers at the very end mark nothing
            i = t_.size() - 1;
            return Cell::Stay;
        }
        i = k;
        const TextToken& c = t_[k];
        if (isSpace(c) || isByte(c, '_'))
            bold_ = italic_ = underline_ = false;
        const unsigned char b = plainByte(c);
        if (b != ' ' && c.kind != TokenKind::ZeroWidth)
            glyph(TextFace::CourierNew, b, set_.size - h, x_, glyphTop(0));
        const int accentPen = g > 16 ? 2 : 1;
        if (overline)
            line(x_, y_ + g / 6, x_ + g, y_ + g / 6, 1);
        if (stress)
            line(x_ + g / 2, y_ + g / 4, x_ + g - g / 6, y_ - g / 6, accentPen);
        if (arc) {
            const int yd = y_ + g - 2 * (g / 3);
            ops_.push_back(ArcOp{x_ + g / 4,
                                 y_,
                                 x_ + 7 * g / 4,
                                 y_ + g,
                                 {x_ + 7 * g / 4, yd},
                                 {x_ - 9 * g / 4, yd},
                                 accentPen});
        }
        return Cell::Advance;
    }

    void symbol(unsigned char written, int h) {
        const int g = set_.g;
        if (written == 0xE3 || written == 0xC3) { // г, Г: the Ukrainian ґ, Ґ of the text face
            glyph(TextFace::CourierNew, written == 0xE3 ? 0xB4 : 0xA5, set_.size - h, x_, glyphTop(0));
            return;
        }
        const unsigned char b = symbolRemap(written);
        int o = g / 6;
        int size = 0;
        if ((b >= 0x5E && b <= 0x81) || b == 0xBB) {
            size = g + 3;
            o += tallSymbolNudge(g);
        } else {
            size = g - 1;
            if (b < 0x41)
                o += 5;
            if (b == ',')
                o += g;
            if (g <= 64)
                o += otherSymbolNudge(g);
        }
        if (b == 0xAB || b == 0xAE) // ↔ and →
            size = g > 16 ? g - 5 : g - 3;
        glyph(TextFace::Symbol, b, size, x_, glyphTop(o));
    }

    int shapePen() const { return set_.g > 18 ? 2 : 1; }

    void integral() {
        const int g = set_.g;
        const int x = x_;
        const int y = y_;
        const int pen = shapePen();
        line(x + g / 2, y - g / 4, x + g / 2, y + 2 * g + g / 4 + 1, pen);
        // The hooks: the upper half of one small ellipse, the lower half of another.
        const int tl = x + g / 2, tt = y - g / 2, tr = x + g, tb = y;
        ops_.push_back(ArcOp{tl, tt, tr, tb, {tr, (tt + tb) / 2}, {tl, (tt + tb) / 2}, pen});
        const int bl = x, bt = y + 2 * g, br = x + g / 2, bb = y + 2 * g + g / 2;
        ops_.push_back(ArcOp{bl, bt, br, bb, {bl, (bt + bb) / 2}, {br, (bt + bb) / 2}, pen});
    }

    void radical(int a, int b) {
        const int g = set_.g;
        const int y = y_;
        const int pen = set_.bold && g > 20 ? 2 : 1;
        const int hook = g > 16 ? 2 * pen : pen;
        line(a + 2 * g / 3, y + 27 * g / 28, a + g, y + 4 * g / 5, hook);
        line(a + g, y + 4 * g / 5, a + 4 * g / 3, y + 3 * g / 2, hook);
        line(a + 4 * g / 3, y + 3 * g / 2, a + 7 * g / 4, y - g / 15, pen);
        line(a + 7 * g / 4, y - g / 15, b - g / 10, y - g / 15, pen);
    }

    const StackedConstruct& current() const { return text_.constructs[construct_ - 1u]; }

    void openConstruct(int k) {
        const int g = set_.g;
        construct_ = k;
        constructActive_ = true;
        movedOutDrawn_ = false;
        x_ += g / 2;
        m_ = x_;
        y_ += current().firstMovedOut ? g : -g;
    }

    void bringInMovedOut(std::size_t i) {
        const int g = set_.g;
        const StackedConstruct& c = current();
        t_.insert(t_.begin() + static_cast<std::ptrdiff_t>(i), c.movedOut.begin(), c.movedOut.end());
        indexWords();
        movedOutDrawn_ = true;
        n_ = x_;
        x_ = m_;
        if (c.shape != ConstructShape::Brace)
            x_ += ((n_ - m_) - constructPartLength(c.movedOut) * g) / 2;
        y_ += c.firstMovedOut ? -2 * g : 2 * g;
    }

    void closeConstruct() {
        const int g = set_.g;
        const StackedConstruct& c = current();
        y_ += c.firstMovedOut ? g : -g;
        x_ = n_ + g / 2;
        constructActive_ = false;
        const int y = y_;
        int m = m_;
        const int n = n_;
        if (c.shape == ConstructShape::Brace) {
            m += g / 6;
            const int u = m - g / 3;
            const int pen = set_.bold && g > 20 ? 2 : 1;
            line(u, y - g / 3, u, y + 2 * g / 3, pen);
            line(u, y + g + g / 3, u, y + 2 * g + g / 3 + 1, pen);
            const double pi = std::numbers::pi;
            quarter(m, y - g / 3, pi, 3 * pi / 2, pen);
            quarter(m, y + 2 * g + g / 3, pi / 2, pi, pen);
            quarter(m - 2 * g / 3, y + 2 * g / 3, 0, pi / 2, pen);
            quarter(m - 2 * g / 3, y + g + g / 3, 3 * pi / 2, 2 * pi, pen);
            return;
        }
        const int pen = shapePen();
        const int yb = y + 5 * g / 6;
        line(m, yb, n, yb, pen);
        if (c.shape == ConstructShape::Arrow || c.shape == ConstructShape::DoubleArrow) {
            line(n, yb, n - g / 3, yb - g / 4, pen);
            line(n, yb, n - g / 3, yb + g / 4, pen);
        }
        if (c.shape == ConstructShape::DoubleArrow) {
            const int yb2 = y + 5 * g / 4;
            line(n, yb2, m, yb2, pen);
            line(m, yb2, m + g / 3, yb2 + g / 4, pen);
            line(m, yb2, m + g / 3, yb2 - g / 4, pen);
        }
    }

    // A quarter circle plotted point by point, one radian / r apart (angles with y pointing down).
    void quarter(int cx, int cy, double from, double to, int pen) {
        const int r = set_.g / 3;
        if (r < 1)
            return;
        std::vector<TextPoint> points;
        const int steps = static_cast<int>(std::floor((to - from) * r + 1e-9));
        for (int k = 0; k <= steps; ++k) {
            const double a = from + k / static_cast<double>(r);
            points.push_back(
                TextPoint{cx + roundHalfEven(r * std::cos(a)), cy + roundHalfEven(r * std::sin(a))});
        }
        ops_.emplace_back(std::in_place_type<PolylineOp>, PolylineOp{std::move(points), pen});
    }

    const PreparedText& text_;
    const PassSettings set_;
    Tokens t_;
    std::vector<int> counted_;
    std::vector<std::size_t> wordEnd_;
    TextDisplayList ops_;
    GapPositions gaps_;
    int gapsMet_ = 0;

    int x_ = 0;
    int y_ = 0;
    bool fits_ = true;
    Script script_ = Script::None;
    int scriptShift_ = 0;
    int lastBracketX_ = 0;
    int prevBracketX_ = 0;
    int bracketsSeen_ = 0;
    bool integralPending_ = false;
    int integralBrackets_ = 0;
    bool rootOpen_ = false;
    int rootStart_ = 0;
    bool degreePending_ = false;
    bool constructActive_ = false;
    int construct_ = 0;
    bool movedOutDrawn_ = false;
    int m_ = 0;
    int n_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
};

} // namespace

TextLayout layoutText(const TextLayoutRequest& request) {
    const PreparedText text = prepareText(request.text, request.gapTexts);
    const int lf = text.lineFactor;
    TextLayout result;
    result.gapsInUse = text.gapsInUse;
    for (int s = std::clamp(request.maxSize, minTextFontSize, maxTextFontSize);; --s) {
        const bool smallest = s <= minTextFontSize;
        PassSettings set;
        set.width = request.width;
        set.height = request.height;
        set.size = s;
        set.g = cellSizeOf(s);
        set.lineFactor = lf;
        set.lineGap = text.lineGap;
        set.top = lf == 1 ? set.g - set.g / 2 : (set.g - set.g / 3) * lf;
        set.bold = request.bold;
        set.offset = request.offset;
        set.stopOnMisfit = !smallest;
        if (!smallest && request.height - 2 * lf * set.g < set.top)
            continue;
        const bool measured = LineWalk(text, set).run();
        if (!measured && !smallest)
            continue;
        result.cellSize = set.g;
        result.fontSize = s;
        if (!request.draw) { // without the drawing steps the second pass would repeat the first
            result.fits = measured;
            return result;
        }
        set.steps = true;
        LineWalk drawing(text, set);
        const bool drawn = drawing.run();
        if (!drawn && !smallest)
            continue;
        result.fits = drawn;
        result.ops = drawing.takeOps();
        result.gaps = drawing.gaps();
        return result;
    }
}

} // namespace zv
