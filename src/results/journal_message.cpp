/*
 * Writes an attempt as a text message of CRLF lines and reads such a message from a byte stream
 * that may still be arriving. Fourteen header lines come first, the last of them giving the task
 * count, then one percent line per task, then one letter line per task. The reader first collects
 * as many lines as that count demands, then checks the numeric ones, and only then fills the
 * attempt. Until enough has come it returns without a verdict, and the caller tries again with the
 * longer stream.
 */
#include "results/journal_message.h"

#include <charconv>
#include <vector>

namespace zv {

namespace {

constexpr int kHeaderLines = 14;

// Texts never hold a line break; one in a typed answer would shift every line after it.
std::string line(std::string_view text) {
    // Each CR or LF becomes one space, so a text always takes exactly one line: "a", CR, LF, "b"
    // is sent as "a", two spaces, "b".
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    out += "\r\n";
    return out;
}

std::string line(int value) {
    return line(std::to_string(value));
}

// Spaces around the number are allowed, but nothing else may follow it; "12 3", an empty line and
// a value too large for int all give nullopt.
std::optional<int> number(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string formatJournalMessage(const RecordedAttempt& a, bool atRecording) {
    std::string site = a.siteCode.substr(0, 3);
    // Padding keeps the "-" at index 3, where the reader looks for it: code "7" with password "12"
    // gives "7  -12". The password goes out as it is, without the byte offset of the general
    // result file.
    site.resize(3, ' ');
    if (!a.password.empty())
        site += "-" + a.password;
    std::string out;
    out += line(a.resultName);
    out += line(site);
    out += line(a.elapsedSeconds);
    out += line(a.time);
    out += line(a.workMode);
    out += line(a.sorted ? "1" : "0");
    out += line(atRecording ? "1" : "0");
    out += line(a.name);
    out += line(a.className);
    out += line(a.date);
    out += line(a.testName);
    out += line(a.percentCorrect);
    out += line(a.score);
    out += line(static_cast<int>(a.tasks.size()));
    for (const RecordedTask& t : a.tasks)
        out += line(t.percent);
    for (const RecordedTask& t : a.tasks)
        out += line(t.letters);
    return out;
}

// `stream` must begin at the start of a message, since each call parses from the beginning.
// `ended` says that no more bytes will come, which turns an unfinished message into a malformed
// one.
MessageRead readJournalMessage(std::string_view stream, bool ended) {
    MessageRead read;
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    std::size_t expected = kHeaderLines;
    const auto malformed = [&read](std::string why) {
        read.status = MessageRead::Status::Malformed;
        read.error = std::move(why);
        return read;
    };
    while (lines.size() < expected) {
        const std::size_t end = stream.find('\n', at);
        // A line counts only once its line feed has arrived, so a last line without one is still
        // incomplete.
        if (end == std::string_view::npos) {
            if (ended)
                return malformed(at == stream.size() && lines.empty() ? "no message"
                                                                      : "the message is cut short");
            return read;
        }
        std::string_view text = stream.substr(at, end - at);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        // The lines are views into `stream`; the attempt's texts are copied out of them later.
        lines.push_back(text);
        at = end + 1;
        if (lines.size() == kHeaderLines) {
            const auto count = number(lines[13]);
            // The range check comes before the count is used, so a bad line cannot make the loop
            // wait for an absurd number of lines.
            if (!count || *count < 0 || *count > kMaxTasks)
                return malformed("line 14 is not a task count from 0 to 50");
            // Happens once, at the fourteenth line, and raises the target: 2 tasks make it 14 + 4
            // = 18.
            expected += 2 * static_cast<std::size_t>(*count);
        }
    }
    RecordedAttempt& a = read.message.attempt;
    const auto field = [&lines](std::size_t lineNumber) { return lines[lineNumber - 1]; };
    // All numeric lines are checked here and in the next loop, so the unchecked dereferences
    // further down always find a value.
    for (std::size_t n : {3u, 5u, 6u, 7u, 12u, 13u})
        if (!number(field(n)))
            return malformed("line " + std::to_string(n) + " is not a number");
    for (std::size_t n = kHeaderLines + 1; n <= kHeaderLines + (expected - kHeaderLines) / 2; ++n)
        if (!number(field(n)))
            return malformed("line " + std::to_string(n) + " is not a number");
    a.resultName = std::string(field(1));
    const std::string_view site = field(2);
    a.siteCode = std::string(site.substr(0, 3));
    a.elapsedSeconds = *number(field(3));
    a.time = std::string(field(4));
    a.workMode = *number(field(5));
    // In modes other than Monitoring anything after the three code characters is ignored.
    if (a.workMode == static_cast<int>(WorkMode::Monitoring) && site.size() > 3 && site[3] == '-')
        a.password = std::string(site.substr(4));
    a.sorted = *number(field(6)) != 0;
    read.message.atRecording = *number(field(7)) != 0;
    a.name = std::string(field(8));
    a.className = std::string(field(9));
    a.date = std::string(field(10));
    a.testName = std::string(field(11));
    a.percentCorrect = *number(field(12));
    a.score = *number(field(13));
    const std::size_t count = (expected - kHeaderLines) / 2;
    for (std::size_t t = 0; t < count; ++t)
        a.tasks.push_back(
            {*number(field(kHeaderLines + 1 + t)), std::string(field(kHeaderLines + 1 + count + t))});
    read.status = MessageRead::Status::Complete;
    // The position just after the last line, so bytes beyond this message are left to the caller.
    read.used = at;
    return read;
}

} // namespace zv
