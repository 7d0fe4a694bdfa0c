// GIFT, Moodle's plain-text question format: questions separated by blank lines, answers in braces,
// "=" right, "~" wrong, "%n%" a share of the credit, "#" feedback, "->" a matching pair, "{#...}" a
// number, "{T}"/"{F}" true or false; a backslash escapes ~ = # { } : and "\n" is a line break.
#include "exchange/question_bank.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace zv {

namespace {

// The lines of one question, each ended by "\n". lineStarts and lineNumbers run in parallel, with
// one entry for each line kept; lineOf needs both to turn an offset into a line of the file.
struct Chunk {
    std::string text;
    int line = 0;                 // first line of the chunk
    std::vector<int> lineStarts;  // offset of each line in `text`, for error positions
    std::vector<int> lineNumbers; // its line in the file (comment lines are not in `text`)
};

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// An indented "//" counts too, but one further along a line, after other text, does not make it a
// comment.
bool isComment(std::string_view line) {
    const std::size_t p = line.find_first_not_of(" \t");
    return p != std::string_view::npos && line.substr(p, 2) == "//";
}

// Line ends are stripped as well as blanks and tabs, since the texts here may span several lines.
// A text of nothing else gives an empty string.
std::string trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t\n");
    if (b == std::string_view::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t\n");
    return std::string(s.substr(b, e - b + 1));
}

// The position of the first unescaped `c` from `from`, or npos.
std::size_t findUnescaped(std::string_view s, char c, std::size_t from = 0) {
    // A backslash takes the next character with it: in "a\=b=c" the search for "=" passes over
    // index 2 and finds index 4.
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
            continue;
        }
        if (s[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// The same search for a longer mark such as "::" or "->". The loop bound keeps the comparison
// inside the text, and a text shorter than the mark gives npos.
std::size_t findUnescaped(std::string_view s, std::string_view what, std::size_t from = 0) {
    for (std::size_t i = from; i + what.size() <= s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
            continue;
        }
        if (s.substr(i, what.size()) == what)
            return i;
    }
    return std::string_view::npos;
}

// Trims last, so a line break written as "\n" at either end goes too. A backslash before a
// character not listed, or at the very end, stays: "\~5" gives "~5", but "\d" remains "\d". It
// must run after the marks have been searched for, because the searches rely on the backslashes.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == 'n') {
                out.push_back('\n');
                ++i;
                continue;
            }
            if (n == '~' || n == '=' || n == '#' || n == '{' || n == '}' || n == ':' || n == '\\') {
                out.push_back(n);
                ++i;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return trim(out);
}

// Cuts the content at blank lines. A comment line neither ends a question nor enters its text, but
// lineNo still counts it, so the numbers remain those of the file. Line ends must already be plain
// "\n", which readGift sees to.
std::vector<Chunk> chunks(std::string_view content) {
    std::vector<Chunk> out;
    Chunk current;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string_view::npos)
            end = content.size();
        const std::string_view line = content.substr(pos, end - pos);
        ++lineNo;
        if (isBlank(line)) {
            if (!current.text.empty())
                out.push_back(std::move(current));
            // The chunk was moved from and must be made empty before the next question; after
            // several blank lines in a row this merely resets an empty one.
            current = {};
        } else if (!isComment(line)) {
            if (current.text.empty())
                current.line = lineNo;
            current.lineStarts.push_back(int(current.text.size()));
            current.lineNumbers.push_back(lineNo);
            current.text.append(line);
            current.text.push_back('\n');
        }
        if (end == content.size())
            break;
        pos = end + 1;
    }
    // The last question need not be followed by a blank line.
    if (!current.text.empty())
        out.push_back(std::move(current));
    return out;
}

int lineOf(const Chunk& chunk, std::size_t offset) {
    int line = chunk.line;
    for (std::size_t i = 1; i < chunk.lineStarts.size(); ++i)
        if (std::size_t(chunk.lineStarts[i]) <= offset)
            line = chunk.lineNumbers[i];
    return line;
}

// Splits an answer block into its answers, each starting with "=" or "~".
struct RawAnswer {
    // "=" stands for full credit and "~" for none, unless a weight in the body says otherwise.
    char mark = '=';
    std::string body; // still escaped
};

// "=Kyiv ~Lviv" gives the bodies "Kyiv " and "Lviv". Escaped pairs are copied with their
// backslash, since "#", ":" and "->" are still to be searched for in the bodies. Text before the
// first mark belongs to no answer, and a block without marks gives an empty list.
std::vector<RawAnswer> splitAnswers(std::string_view block) {
    std::vector<RawAnswer> out;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        if (c == '\\' && i + 1 < block.size()) {
            if (!out.empty())
                out.back().body.append(block.substr(i, 2));
            ++i;
            continue;
        }
        if (c == '=' || c == '~') {
            // "->" inside a matching pair is not a new answer; neither is "=" right after "#" (feedback).
            out.push_back({c, {}});
            continue;
        }
        if (!out.empty())
            out.back().body.push_back(c);
    }
    return out;
}

// Weight "%n%" and feedback "#..." of one answer body.
BankAnswer answerOf(const RawAnswer& raw) {
    // The mark sets the credit and a weight then replaces it: "~%50%Oder" gives fraction 50 and
    // the text "Oder". Unescaping comes last, so that an escaped "\#" is not taken for the start
    // of feedback.
    BankAnswer a;
    std::string body = raw.body;
    a.fraction = raw.mark == '=' ? 100 : 0;
    const std::size_t lead = body.find_first_not_of(" \t\n");
    // A "%" is a weight when it opens the body and a second one closes it; in "50% of it" it stays
    // part of the text. strtod also takes negative and decimal shares, and gives 0 where there is
    // no number.
    if (lead != std::string::npos && body[lead] == '%') {
        const std::size_t close = body.find('%', lead + 1);
        if (close != std::string::npos) {
            a.fraction = std::strtod(body.substr(lead + 1, close - lead - 1).c_str(), nullptr);
            body = body.substr(close + 1);
        }
    }
    const std::size_t hash = findUnescaped(body, '#');
    if (hash != std::string::npos) {
        a.hasFeedback = !trim(body.substr(hash + 1)).empty();
        body = body.substr(0, hash);
    }
    a.text = unescape(body);
    return a;
}

// "value:tolerance" or "min..max".
BankAnswer numberOf(std::string_view body, double fraction) {
    // Feedback is cut off first, so that ".." or ":" inside it is not read as part of the number.
    // "3.14:0.01 #good" gives the text "3.14" and tolerance 0.01; "1 .. 5" gives the text "1..5"
    // with `range` set.
    BankAnswer a;
    a.fraction = fraction;
    std::string text(body);
    const std::size_t hash = findUnescaped(text, '#');
    if (hash != std::string::npos) {
        a.hasFeedback = !trim(text.substr(hash + 1)).empty();
        text = text.substr(0, hash);
    }
    text = trim(text);
    const std::size_t range = text.find("..");
    if (range != std::string::npos) {
        a.range = true;
        a.text = trim(text.substr(0, range)) + ".." + trim(text.substr(range + 2));
        return a;
    }
    const std::size_t colon = findUnescaped(text, ':');
    if (colon != std::string::npos) {
        a.tolerance = std::strtod(text.substr(colon + 1).c_str(), nullptr);
        text = text.substr(0, colon);
    }
    a.text = unescape(text);
    return a;
}

// Expects a block starting with "#". Without an unescaped "=" the rest is one number with full
// credit, as in "#3.14:0.01"; otherwise it is a list of answers, so "#=3.14 =%50%3:1" gives
// fractions 100 and 50.
void readNumeric(BankQuestion& q, std::string_view block) {
    q.kind = BankKind::Numerical;
    q.kindName = "numerical";
    const std::string_view body = block.substr(block.find('#') + 1);
    if (findUnescaped(body, '=') == std::string_view::npos) {
        q.answers.push_back(numberOf(body, 100));
        return;
    }
    for (const RawAnswer& raw : splitAnswers(body)) {
        std::string text = raw.body;
        double fraction = raw.mark == '=' ? 100 : 0;
        const std::size_t lead = text.find_first_not_of(" \t\n");
        // The weight is taken off here because numberOf reads the value from the start of what it
        // is given.
        if (lead != std::string::npos && text[lead] == '%') {
            const std::size_t close = text.find('%', lead + 1);
            if (close != std::string::npos) {
                fraction = std::strtod(text.substr(lead + 1, close - lead - 1).c_str(), nullptr);
                text = text.substr(close + 1);
            }
        }
        q.answers.push_back(numberOf(text, fraction));
    }
}

// Lets readGift compare "t", "True" and "TRUE" with one spelling.
std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Takes a chunk through title, text format and answer block, and judges the kind from what the
// block holds. `rest` is always a tail of the chunk's text, shortened from the front. The first
// format error ends the reading with its line in `error`; the questions before it are already in
// the result.
BankReadResult readGift(std::string_view content) {
    BankReadResult result;
    const std::string text = normalizeLineEnds(content);
    for (const Chunk& chunk : chunks(text)) {
        std::string_view rest = chunk.text;
        const std::string head = trim(rest);
        // A chunk that opens with a category makes no question.
        if (head.rfind("$CATEGORY:", 0) == 0)
            continue;
        BankQuestion q;
        q.line = chunk.line;
        // The title "::name::".
        std::size_t start = rest.find_first_not_of(" \t\n");
        if (start != std::string_view::npos && rest.substr(start, 2) == "::") {
            // The search begins behind the opening "::", which it would otherwise find again.
            const std::size_t close = findUnescaped(rest, "::", start + 2);
            if (close == std::string_view::npos) {
                result.error =
                    "line " + std::to_string(lineOf(chunk, start)) + ": the title \"::\" is not closed";
                return result;
            }
            q.name = unescape(rest.substr(start + 2, close - start - 2));
            rest = rest.substr(close + 2);
        }
        // The text format "[html]", "[moodle]", "[plain]", "[markdown]".
        start = rest.find_first_not_of(" \t\n");
        // Brackets around another word are left in place as part of the question's text.
        if (start != std::string_view::npos && rest[start] == '[') {
            const std::size_t close = rest.find(']', start);
            if (close != std::string_view::npos) {
                const std::string format = std::string(rest.substr(start + 1, close - start - 1));
                if (format == "html" || format == "moodle" || format == "plain" || format == "markdown") {
                    q.html = format == "html" || format == "moodle";
                    rest = rest.substr(close + 1);
                }
            }
        }
        const std::size_t open = findUnescaped(rest, '{');
        // As `rest` is a tail of the chunk, the difference in size is where it starts; base plus a
        // position in `rest` is then an offset lineOf can use. With 80 of 100 characters left,
        // base is 20.
        const std::size_t base = chunk.text.size() - rest.size();
        if (open == std::string_view::npos) {
            if (findUnescaped(rest, '}') != std::string_view::npos) {
                result.error = "line " + std::to_string(lineOf(chunk, base + findUnescaped(rest, '}'))) +
                               ": \"}\" without its \"{\"";
                return result;
            }
            // Text without an answer block is passed on as unsupported instead of being skipped,
            // so that importBank can note it by its kind name.
            q.kind = BankKind::Unsupported;
            q.kindName = "description";
            q.text = unescape(rest);
            result.questions.push_back(std::move(q));
            continue;
        }
        const std::size_t close = findUnescaped(rest, '}', open + 1);
        if (close == std::string_view::npos) {
            result.error = "line " + std::to_string(lineOf(chunk, base + open)) +
                           ": the answer block \"{\" opened here is not closed";
            return result;
        }
        if (findUnescaped(rest, '{', close + 1) != std::string_view::npos) {
            result.error = "line " +
                           std::to_string(lineOf(chunk, base + findUnescaped(rest, '{', close + 1))) +
                           ": a question may hold only one answer block";
            return result;
        }
        const std::string before = unescape(rest.substr(0, open));
        const std::string after = unescape(rest.substr(close + 1));
        std::string block(rest.substr(open + 1, close - open - 1));
        // Must be cut off before the answers are split, or the last answer would take "####" as
        // its own feedback. A block holding nothing else is then empty and becomes an essay.
        const std::size_t general = findUnescaped(block, "####");
        if (general != std::string::npos) {
            q.hasFeedback = !trim(block.substr(general + 4)).empty();
            block = block.substr(0, general);
        }
        // The order of the tests below matters. A leading "#" means a number and has to be tried
        // before the words for true and false, where "#" begins the feedback; what fits none of
        // these is read as a list of answers.
        const std::string trimmed = trim(block);
        q.text = before;
        if (trimmed.empty()) {
            q.kind = BankKind::Unsupported;
            q.kindName = "essay";
        } else if (trimmed[0] == '#') {
            readNumeric(q, trimmed);
        } else if (const std::string word = upper(trim(trimmed.substr(0, findUnescaped(trimmed, '#'))));
                   word == "T" || word == "TRUE" || word == "F" || word == "FALSE") {
            q.kind = BankKind::TrueFalse;
            q.kindName = "truefalse";
            // The first letter is enough to tell the four accepted words apart. For "T#Yes" the
            // word compared is "T", and the "#" marks the question as having feedback.
            q.truth = word[0] == 'T';
            q.hasFeedback = q.hasFeedback || findUnescaped(trimmed, '#') != std::string::npos;
        } else {
            const std::vector<RawAnswer> raws = splitAnswers(trimmed);
            if (raws.empty()) {
                result.error = "line " + std::to_string(lineOf(chunk, base + open)) +
                               ": the answer block holds no answer starting with \"=\" or \"~\"";
                return result;
            }
            bool anyWrong = false;
            bool matching = false;
            // One "->" makes the whole block a matching question, in which an answer without an
            // arrow is an error. Without arrows, one "~" makes a choice question, while "=" alone,
            // as in "=Kyiv =Kiev", lists answers to be typed.
            for (const RawAnswer& raw : raws) {
                anyWrong = anyWrong || raw.mark == '~';
                matching = matching || findUnescaped(raw.body, "->") != std::string::npos;
            }
            if (matching) {
                q.kind = BankKind::Matching;
                q.kindName = "matching";
                for (const RawAnswer& raw : raws) {
                    const std::size_t arrow = findUnescaped(raw.body, "->");
                    if (arrow == std::string::npos) {
                        result.error = "line " + std::to_string(lineOf(chunk, base + open)) +
                                       ": a matching answer without \"->\"";
                        return result;
                    }
                    q.pairs.push_back(
                        {unescape(raw.body.substr(0, arrow)), unescape(raw.body.substr(arrow + 2))});
                }
            } else {
                for (const RawAnswer& raw : raws)
                    q.answers.push_back(answerOf(raw));
                if (!anyWrong) {
                    q.kind = BankKind::ShortAnswer;
                    q.kindName = "shortanswer";
                } else {
                    q.kind = BankKind::Choice;
                    q.kindName = "multichoice";
                    // Counts options with credit, whatever their mark. "=A ~B" has one, so
                    // `single` is true; "~%50%A ~%50%B ~C" has two and allows several answers.
                    int right = 0;
                    for (const BankAnswer& a : q.answers)
                        right += a.fraction > 0 ? 1 : 0;
                    q.single = right <= 1;
                }
            }
        }
        // Text after the block: the "missing word" form, the answer block standing for a gap.
        if (!after.empty()) {
            // "Two {=and ~or} three" becomes the text "Two ‹ three" with the options as the gap's
            // choices, the sign showing where the gap is. Other kinds keep their kind, and the two
            // parts of the text are joined with " ... ".
            if (q.kind == BankKind::Choice && q.single) {
                BankGap gap;
                gap.choices = q.answers;
                q.answers.clear();
                q.gaps.push_back(std::move(gap));
                q.kind = BankKind::Cloze;
                q.kindName = "missing word";
                q.text = before + " \u2039 " + after;
            } else {
                q.text = before + " ... " + after;
            }
        }
        // Comes after the text is put together, so that an untitled question is named by the start
        // of its final text; the import notes refer to questions by this name.
        if (q.name.empty())
            q.name = q.text.substr(0, 40);
        result.questions.push_back(std::move(q));
    }
    return result;
}

} // namespace zv
