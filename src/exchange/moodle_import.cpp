// Moodle's XML question format, read with pugixml. Each <question> becomes one BankQuestion; categories
// are only folders of the bank and become nothing.
#include "exchange/question_bank.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace zv {

namespace {

int lineAt(std::string_view content, std::ptrdiff_t offset) {
    if (offset < 0)
        return 0;
    const auto end = content.begin() + std::min<std::ptrdiff_t>(offset, std::ptrdiff_t(content.size()));
    return 1 + int(std::count(content.begin(), end, '\n'));
}

// The text of a <text> element. Moodle writes HTML inside it escaped or as CDATA; a bank that left its
// tags unescaped has them parsed as elements, which are printed back so that nothing is lost.
std::string textOf(const pugi::xml_node& text) {
    // A missing element arrives as a null node, which has no children, so the result is then
    // empty.
    std::string out;
    for (const pugi::xml_node& part : text.children()) {
        // pugixml has already decoded the escapes here, so "&lt;b&gt;" and a CDATA "<b>" both
        // arrive as "<b>".
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
            out += part.value();
            continue;
        }
        struct Writer : pugi::xml_writer {
            std::string* to;
            // pugixml may hand over one element in several chunks, so each is appended.
            void write(const void* data, std::size_t size) override {
                to->append(static_cast<const char*>(data), size);
            }
        } writer;
        writer.to = &out;
        // The raw format adds no indentation or line ends, which would otherwise turn up as blanks
        // in the text.
        part.print(writer, "", pugi::format_raw);
    }
    return out;
}

// Either level may be absent; pugixml passes the null node along and the result is an empty
// string.
std::string childText(const pugi::xml_node& node, const char* child) {
    return textOf(node.child(child).child("text"));
}

bool isHtml(const pugi::xml_node& node) {
    // Without a format attribute the text counts as HTML; a format not named below counts as
    // plain.
    const std::string format = node.attribute("format").as_string("html");
    return format == "html" || format == "moodle_auto_format";
}

// The credit in percent, such as 100 or 33.33333. A missing or unreadable value gives 0.
double fraction(const pugi::xml_node& answer) {
    return std::strtod(answer.attribute("fraction").as_string("0"), nullptr);
}

// Blanks alone count as no text, but tags do count, so "<p></p>" is taken as text.
bool hasText(const pugi::xml_node& node, const char* child) {
    const std::string text = childText(node, child);
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// Each character adds 6 bits, and a byte is taken off the top as soon as 8 are there. "TQ==" gives
// 19 and 16, together 12 bits: the upper 8 are "M", and the 4 left over are dropped.
std::string decodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0)
            continue; // line breaks, padding
        // Bits already used are shifted out at the top; that is harmless because the value is
        // unsigned and at most the low 12 bits are still needed.
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// Adds to the list, so pictures from the question text, the answers and the subquestions can
// gather in one place. Files in another encoding than base64 are passed over.
void readPictures(const pugi::xml_node& node, std::vector<BankPicture>& pictures) {
    for (const pugi::xml_node& file : node.children("file")) {
        if (std::string(file.attribute("encoding").as_string()) != "base64")
            continue;
        pictures.push_back({file.attribute("name").as_string(), decodeBase64(file.child_value())});
    }
}

// One answer of an embedded (cloze) gap: "=right", "%50%half", "wrong", each with an optional
// "#feedback"; a backslash takes the next character as it is.
std::vector<BankAnswer> clozeAnswers(std::string_view body) {
    // "=Paris#Yes~%50%Lyon" gives Paris with 100 and the feedback flag, then Lyon with 50. The
    // feedback's words are not kept, only the fact that there are some.
    std::vector<BankAnswer> answers;
    BankAnswer current;
    std::string text;
    bool inFeedback = false;
    // True only before the first character of an answer: "=" and "%" are marks there and ordinary
    // text later on, as in "a=b".
    bool start = true;
    auto finish = [&] {
        current.text = text;
        answers.push_back(current);
        current = {};
        text.clear();
        inFeedback = false;
        start = true;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // Escapes are honoured inside feedback too, or an escaped "~" there would split the
        // answer. A backslash at the very end is ordinary text.
        if (c == '\\' && i + 1 < body.size()) {
            if (!inFeedback)
                text.push_back(body[++i]);
            else
                ++i;
            start = false;
            continue;
        }
        if (c == '~') {
            finish();
            continue;
        }
        if (start && c == '=') {
            current.fraction = 100;
            start = false;
            continue;
        }
        if (start && c == '%') {
            const std::size_t close = body.find('%', i + 1);
            // Without a second "%" this one is not a weight and falls through to be kept as text.
            if (close != std::string_view::npos) {
                current.fraction =
                    std::strtod(std::string(body.substr(i + 1, close - i - 1)).c_str(), nullptr);
                i = close;
                start = false;
                continue;
            }
        }
        start = false;
        if (c == '#') {
            inFeedback = true;
            current.hasFeedback = true;
            continue;
        }
        if (!inFeedback)
            text.push_back(c);
    }
    // The last answer has no "~" after it, so it is closed here; an empty body therefore yields
    // one empty answer.
    finish();
    return answers;
}

// The embedded answers of a cloze text: every "{n:TYPE:answers}" becomes the gap marker and a gap.
void readCloze(BankQuestion& q) {
    static const std::string gapMarker = "\u2039";
    std::string text;
    // A reference to q.text, which is why the new text is built apart and assigned only after the
    // loop.
    const std::string& source = q.text;
    std::size_t i = 0;
    while (i < source.size()) {
        const std::size_t open = source.find('{', i);
        if (open == std::string::npos) {
            text += source.substr(i);
            break;
        }
        // The closing brace that is not escaped.
        std::size_t close = open + 1;
        // A backslash skips the character behind it. If it is the last one, `close` ends beyond
        // the size, and the test below catches that as well.
        while (close < source.size() && source[close] != '}') {
            if (source[close] == '\\')
                ++close;
            ++close;
        }
        const std::size_t colon1 = source.find(':', open);
        const std::size_t colon2 = colon1 == std::string::npos ? colon1 : source.find(':', colon1 + 1);
        // Without two colons before the closing brace this is no gap. Only the "{" is copied and
        // the search resumes right after it, so ordinary braces survive and a gap inside them is
        // still found.
        if (close >= source.size() || colon2 == std::string::npos || colon2 > close) {
            text += source.substr(i, open + 1 - i);
            i = open + 1;
            continue;
        }
        std::string type = source.substr(colon1 + 1, colon2 - colon1 - 1);
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        BankGap gap;
        // In "2+2={1:NUMERICAL:=4} ok" the type is "NUMERICAL" and the answers are "=4"; the text
        // becomes "2+2=‹ ok". What stands before the first colon is not kept.
        gap.choices = clozeAnswers(std::string_view(source).substr(colon2 + 1, close - colon2 - 1));
        // Compared by prefix, so variants such as "MULTICHOICE_V" and "MCH" count as choices too.
        gap.choice = type.rfind("MULTICHOICE", 0) == 0 || type.rfind("MC", 0) == 0;
        // Gaps are added in the order of their markers, so the first marker this loop writes
        // belongs to the first gap.
        q.gaps.push_back(std::move(gap));
        text += source.substr(i, open - i);
        text += gapMarker;
        i = close + 1;
    }
    q.text = text;
}

// Exact, case-sensitive names. An unknown or missing type does not stop the import; readMoodleXml
// keeps the question with its kindName.
BankKind kindOf(const std::string& type) {
    if (type == "multichoice")
        return BankKind::Choice;
    if (type == "truefalse")
        return BankKind::TrueFalse;
    if (type == "shortanswer")
        return BankKind::ShortAnswer;
    if (type == "numerical")
        return BankKind::Numerical;
    if (type == "matching")
        return BankKind::Matching;
    if (type == "ordering")
        return BankKind::Ordering;
    if (type == "multianswer")
        return BankKind::Cloze;
    return BankKind::Unsupported;
}

} // namespace

// Either `error` is set and there are no questions, or the whole quiz is read. A quiz without
// questions is not an error.
BankReadResult readMoodleXml(std::string_view content) {
    BankReadResult result;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(content.data(), content.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        result.error = "line " + std::to_string(lineAt(content, parsed.offset)) + ": " + parsed.description();
        return result;
    }
    const pugi::xml_node quiz = doc.child("quiz");
    if (!quiz) {
        result.error = "line 1: the file is XML but has no <quiz> element";
        return result;
    }
    for (const pugi::xml_node& node : quiz.children("question")) {
        const std::string type = node.attribute("type").as_string();
        if (type == "category" || type == "random")
            continue; // only folders of the bank, or a draw from one; neither is a question
        BankQuestion q;
        q.kindName = type;
        q.kind = kindOf(type);
        q.line = lineAt(content, node.offset_debug());
        q.name = childText(node, "name");
        const pugi::xml_node questionText = node.child("questiontext");
        q.html = isHtml(questionText);
        q.text = textOf(questionText.child("text"));
        readPictures(questionText, q.pictures);
        q.hasFeedback = hasText(node, "generalfeedback") || hasText(node, "correctfeedback") ||
                        hasText(node, "partiallycorrectfeedback") || hasText(node, "incorrectfeedback");
        for (const pugi::xml_node& answer : node.children("answer")) {
            BankAnswer a;
            a.text = textOf(answer.child("text"));
            a.fraction = fraction(answer);
            a.hasFeedback = hasText(answer, "feedback");
            // Without a tolerance element the value is an empty string, which reads as 0.
            a.tolerance = std::strtod(answer.child("tolerance").child_value(), nullptr);
            readPictures(answer, q.pictures);
            q.answers.push_back(std::move(a));
        }
        switch (q.kind) {
        case BankKind::Choice: {
            const std::string single = node.child("single").child_value();
            // A missing <single> counts as one right answer; only "false" and "0" allow several.
            q.single = single != "false" && single != "0";
            break;
        }
        case BankKind::TrueFalse:
            // The statement is right when the answer "true" carries the credit.
            q.truth = true;
            for (const BankAnswer& a : q.answers)
                if (a.text == "true")
                    q.truth = a.fraction > 0;
            break;
        case BankKind::Matching:
            for (const pugi::xml_node& sub : node.children("subquestion")) {
                readPictures(sub, q.pictures);
                q.pairs.push_back({textOf(sub.child("text")), textOf(sub.child("answer").child("text"))});
            }
            break;
        case BankKind::Ordering:
            // The plugin lists the items in their right order; the fraction is the item's place.
            std::stable_sort(
                q.answers.begin(), q.answers.end(),
                [](const BankAnswer& a, const BankAnswer& b) { return a.fraction < b.fraction; });
            break;
        case BankKind::Cloze:
            // Needs q.text to be filled already, since it replaces the embedded answers in it with
            // markers.
            readCloze(q);
            break;
        default:
            break;
        }
        result.questions.push_back(std::move(q));
    }
    return result;
}

} // namespace zv
