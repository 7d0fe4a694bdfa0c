// The Aiken format, the choice of format by content, and what every reader shares.
#include "exchange/question_bank.h"

#include <cctype>
#include <string>

namespace zv {

namespace {

// Strips blanks and tabs only, since callers pass single lines whose line ends are already gone.
std::string_view trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    // Without this return a blank line would call `substr` with npos, which throws.
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The views point into `text`, so the caller's string must outlive them. "a\n" gives "a" and an
// empty last line, and an empty text gives one empty line.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        out.push_back(text.substr(pos, end - pos));
        if (end == text.size())
            break;
        pos = end + 1;
    }
    return out;
}

// "A." or "A)" and a blank: the letter of an Aiken option, or 0.
char optionLetter(std::string_view line) {
    if (line.size() >= 3 && line[0] >= 'A' && line[0] <= 'Z' && (line[1] == '.' || line[1] == ')') &&
        (line[2] == ' ' || line[2] == '\t'))
        return line[0];
    return 0;
}

bool isAnswerLine(std::string_view line) {
    // Searching backwards from position 0 can match only at the start of the line.
    return line.rfind("ANSWER:", 0) == 0;
}

} // namespace

std::string normalizeLineEnds(std::string_view content) {
    if (content.substr(0, 3) == "\xEF\xBB\xBF")
        content.remove_prefix(3);
    std::string out;
    out.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        // CR LF gives one LF and a lone CR gives one too, so line numbers counted later agree with
        // the source file.
        if (content[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
            continue;
        }
        out.push_back(content[i]);
    }
    return out;
}

std::optional<BankFormat> detectBankFormat(std::string_view content) {
    const std::string text = normalizeLineEnds(content);
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return std::nullopt;
    if (text.compare(first, 5, "<?xml") == 0 || text.compare(first, 5, "<quiz") == 0)
        return BankFormat::Moodle;
    // This comes before the brace test because an Aiken question may itself contain "{"; a single
    // ANSWER: line is enough to decide.
    for (std::string_view line : lines(text))
        if (isAnswerLine(trimmed(line)))
            return BankFormat::Aiken;
    if (text.find('{') != std::string::npos)
        return BankFormat::Gift;
    return std::nullopt;
}

// Walks the lines with one question under construction: `open` is set by its first line and
// cleared by its ANSWER: line, which moves it into the result. Blank lines are skipped but still
// counted. The first error ends the reading, and content without questions gives an empty result
// with no error.
BankReadResult readAiken(std::string_view content) {
    BankReadResult result;
    const std::string text = normalizeLineEnds(content);
    const std::vector<std::string_view> all = lines(text);
    BankQuestion q;
    bool open = false;
    int lineNo = 0;
    // Returns a copy of the result, so questions finished before the error stay in it.
    auto fail = [&](int line, const std::string& why) {
        result.error = "line " + std::to_string(line) + ": " + why;
        return result;
    };
    for (std::string_view raw : all) {
        ++lineNo;
        const std::string_view line = trimmed(raw);
        if (line.empty())
            continue;
        if (!open) {
            // `q` was moved from after the previous question, so it is reset before reuse.
            q = {};
            q.kind = BankKind::Choice;
            q.kindName = "multichoice";
            q.line = lineNo;
            q.text = std::string(line);
            // The name keeps the first line only; continuation lines extend `text` alone.
            q.name = q.text;
            open = true;
            continue;
        }
        if (const char letter = optionLetter(line)) {
            // The number of options read so far fixes the next letter: after two, only 'C' is
            // accepted.
            if (letter != char('A' + q.answers.size()))
                return fail(lineNo, std::string("the option ") + letter + " is out of order");
            q.answers.push_back({std::string(trimmed(line.substr(2))), 0});
            continue;
        }
        if (isAnswerLine(line)) {
            const std::string_view answer = trimmed(line.substr(7));
            if (q.answers.empty())
                return fail(lineNo, "ANSWER: before any option");
            // The test against 'A' comes first so that the subtraction cannot go negative. With
            // two options, "B" is index 1 and passes, while "C" is index 2 and fails.
            if (answer.size() != 1 || answer[0] < 'A' || std::size_t(answer[0] - 'A') >= q.answers.size())
                return fail(lineNo, "ANSWER: names no option of the question");
            q.answers[std::size_t(answer[0] - 'A')].fraction = 100;
            result.questions.push_back(std::move(q));
            open = false;
            continue;
        }
        if (q.answers.empty()) {
            // A question may run over several lines before its options.
            q.text += ' ';
            q.text += line;
            continue;
        }
        // Text after the options means the next question began too early; the error names the line
        // where the unfinished one starts.
        return fail(q.line, "the question has no ANSWER: line");
    }
    if (open)
        return fail(q.line, "the question has no ANSWER: line");
    return result;
}

BankReadResult readBank(std::string_view content, BankFormat format) {
    switch (format) {
    case BankFormat::Moodle:
        return readMoodleXml(content);
    case BankFormat::Gift:
        return readGift(content);
    case BankFormat::Aiken:
        return readAiken(content);
    }
    // Reached only by a value outside the enum.
    return {};
}

} // namespace zv
