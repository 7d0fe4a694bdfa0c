#include "formats/rtf_text.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zv {

namespace {

// Destinations whose content is never shown.
constexpr std::array<std::string_view, 38> kSkippedGroups = {"fonttbl",
                                                             "colortbl",
                                                             "stylesheet",
                                                             "info",
                                                             "pict",
                                                             "object",
                                                             "header",
                                                             "headerl",
                                                             "headerr",
                                                             "headerf",
                                                             "footer",
                                                             "footerl",
                                                             "footerr",
                                                             "footerf",
                                                             "footnote",
                                                             "fldinst",
                                                             "listtable",
                                                             "listoverridetable",
                                                             "rsidtbl",
                                                             "generator",
                                                             "xmlnstbl",
                                                             "themedata",
                                                             "colorschememapping",
                                                             "latentstyles",
                                                             "datastore",
                                                             "filetbl",
                                                             "revtbl",
                                                             "pgdsctbl",
                                                             "bkmkstart",
                                                             "bkmkend",
                                                             "nonshppict",
                                                             "shppict",
                                                             "objdata",
                                                             "private",
                                                             "userprops",
                                                             "mmathPr",
                                                             "passwordhash",
                                                             "xe"};

// The byte is a Windows-1251 code, written to the output as it is.
struct Special {
    std::string_view word;
    unsigned char byte;
};

// Control words that stand for one character.
constexpr std::array<Special, 9> kSpecials = {{{"emdash", 0x97},
                                               {"endash", 0x96},
                                               {"bullet", 0x95},
                                               {"lquote", 0x91},
                                               {"rquote", 0x92},
                                               {"ldblquote", 0x93},
                                               {"rdblquote", 0x94},
                                               {"emspace", ' '},
                                               {"enspace", ' '}}};

// Each opening brace copies the state of the enclosing group, so nested groups inherit both
// values, and the closing brace restores the old ones.
struct GroupState {
    bool skip = false;
    int fallbackChars = 1; // \ucN: characters that stand in for each \uN
};

// ASCII only and independent of the locale, so a Cyrillic byte ends a control word instead of
// joining it.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for a character that is not a hexadecimal digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Serves for one run, since run() moves the result out. It holds only a view, so the input must
// stay alive until then.
class Converter {
public:
    // The first state belongs to no brace and is never popped, so group() has an element even when
    // the input has a stray closing brace.
    explicit Converter(std::string_view in) : in_(in) { groups_.push_back({}); }

    std::string run() {
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                // A hostile file may open groups without end: past a depth no document reaches, the
                // groups are only counted.
                if (groups_.size() < kMaxDepth)
                    groups_.push_back(groups_.back());
                else
                    ++uncounted_;
                break;
            case '}':
                // Groups that were only counted are the innermost ones, so their braces must be
                // used up before a real state is popped.
                if (uncounted_ > 0)
                    --uncounted_;
                else if (groups_.size() > 1)
                    groups_.pop_back();
                break;
            case '\\':
                controlSymbolOrWord();
                break;
            case '\r':
            case '\n':
                break; // line ends in the source carry no meaning
            default:
                text(static_cast<unsigned char>(c));
                break;
            }
        }
        return std::move(out_);
    }

private:
    GroupState& group() { return groups_.back(); }

    // A character of the text; the fallback characters after a \uN are skipped instead.
    void text(unsigned char byte) {
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        if (!group().skip)
            out_.push_back(static_cast<char>(byte));
    }

    // Reads what follows a backslash: a single non-letter, or a word of up to 32 letters with an
    // optional number. A backslash at the very end of the input is dropped.
    void controlSymbolOrWord() {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            symbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]) && pos_ - start < 32)
            ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        // A minus sign belongs to the word only when a digit follows; otherwise it stays in the
        // input as text.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        // Digits after the tenth are consumed but not added, so the value stays below 10^10 and
        // cannot overflow.
        for (int digits = 0; pos_ < in_.size() && isDigit(in_[pos_]); ++pos_, ++digits) {
            hasParameter = true;
            if (digits < 10)
                parameter = parameter * 10 + (in_[pos_] - '0');
        }
        if (negative)
            parameter = -parameter;
        // One space ends a control word and belongs to it.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        controlWord(word, hasParameter, parameter);
    }

    void symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            text(static_cast<unsigned char>(c));
            break;
        case '\'': {
            const int hi = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
            const int lo = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0)
                break;
            pos_ += 2;
            text(static_cast<unsigned char>(hi * 16 + lo));
            break;
        }
        case '~':
            text(' ');
            break;
        case '_':
            text('-');
            break;
        // Applies to the whole enclosing group and whatever is nested in it, up to its closing
        // brace.
        case '*':
            group().skip = true; // a destination this converter need not know
            break;
        // A backslash before a line end means a paragraph break, unlike a bare line end in the
        // source.
        case '\r':
        case '\n':
            lineEnd();
            break;
        default:
            break; // \- (optional hyphen), \| and the like show nothing
        }
    }

    void lineEnd() {
        // A fallback shorter than announced must not swallow characters of the next line.
        pendingFallback_ = 0;
        if (!group().skip)
            out_.push_back('\n');
    }

    // Names are compared exactly, including case. A word that needs a number and has none falls
    // through to the lists below and normally shows nothing.
    void controlWord(std::string_view word, bool hasParameter, long long parameter) {
        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            lineEnd();
        } else if (word == "tab") {
            text('\t');
        } else if (word == "u" && hasParameter) {
            // RTF writes the number as a signed 16-bit value, so codes above 32767 arrive
            // negative: -3 becomes 65533. A character with no Windows-1251 byte is shown as a
            // question mark.
            long long cp = parameter < 0 ? parameter + 65536 : parameter;
            const int byte = cp > 0 && cp <= 0x10FFFF ? unicodeToCp1251(static_cast<char32_t>(cp)) : -1;
            pendingFallback_ = 0;
            text(byte < 0 ? static_cast<unsigned char>('?') : static_cast<unsigned char>(byte));
            pendingFallback_ = group().fallbackChars;
        } else if (word == "uc" && hasParameter) {
            group().fallbackChars = static_cast<int>(std::clamp<long long>(parameter, 0, 16));
        } else if (word == "bin" && hasParameter) {
            // Binary data of a picture or object: never text.
            const auto n = static_cast<std::size_t>(std::max<long long>(parameter, 0));
            // The raw bytes may contain braces and backslashes, so they are jumped over unread.
            // The space after the number is already consumed, and a length beyond the input stops
            // at its end.
            pos_ += std::min(n, in_.size() - pos_);
        } else if (std::find(kSkippedGroups.begin(), kSkippedGroups.end(), word) != kSkippedGroups.end()) {
            group().skip = true;
        } else {
            for (const Special& s : kSpecials)
                if (s.word == word) {
                    text(s.byte);
                    return;
                }
        }
    }

    static constexpr std::size_t kMaxDepth = 256;

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> groups_;
    std::size_t uncounted_ = 0;
    int pendingFallback_ = 0;
    std::string out_;
};

} // namespace

// Looks at the first five bytes only; shorter or empty input gives false, and so does anything
// placed before the brace.
bool isRtfDocument(std::string_view bytes) {
    return bytes.substr(0, 5) == "{\\rtf";
}

// Does not check the signature itself: other input is converted too and would lose its line ends,
// braces and backslash sequences.
std::string rtfToPlainText(std::string_view bytes) {
    return Converter(bytes).run();
}

} // namespace zv
