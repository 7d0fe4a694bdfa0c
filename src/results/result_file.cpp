/*
 * Turns a finished attempt into the bytes of a result file and back. Recording formats a header
 * and, in modes that keep them, one record per task, then creates the file under a free name in
 * the test's folder. Reading goes from bytes to a parsed ResultFile and only then into the test
 * and session, so a damaged file changes neither. The format has no field names: the writer and
 * the reader must agree on order, counts and line kinds, and a change to one side needs the same
 * change on the other.
 */
#include "results/result_file.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <set>
#include <system_error>

namespace zv {

namespace {

constexpr std::string_view kEndOfLine = "\r\n";
// The largest number a header or record field may hold; anything beyond it is a damaged file.
constexpr int kLargestField = 10'000'000;
// The byte of a matching partner mark that stands for "no partner chosen".
constexpr char kNoPartner = 13;
// How often a recording takes the next free name when another recorder took its name meanwhile.
constexpr int kNameRaces = 20;

// The writer, the parser and applyResultFile() all ask this one question, so they agree on whether
// records follow the header. A Hint or Credit file ends with the recording time.
bool hasTaskRecords(int workMode) {
    return workMode != static_cast<int>(WorkMode::Hint) && workMode != static_cast<int>(WorkMode::Credit);
}

// How many places of a 13-place list a record writes for a count read from a test: never more than the
// list holds, never fewer than none.
int listPlaces(int count) {
    return std::clamp(count, 0, kPlaces);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string twoDigits(int value) {
    // The double remainder keeps the result within 0 to 99 for a negative value too: 2024 gives
    // "24", 7 gives "07" and -1 gives "99".
    value = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string systemMessage(std::errc code) {
    return std::make_error_code(code).message();
}

// The lines of a file being written. Texts of the test never hold a line break; a typed record that did
// would shift every line after it, so line breaks inside a text are written as blanks.
class LineWriter {
public:
    void text(std::string_view value) {
        for (char c : value)
            out_ += (c == '\r' || c == '\n') ? ' ' : c;
        out_ += kEndOfLine;
    }
    void number(int value) { text(std::to_string(value)); }
    // Unlike text(), this leaves CR and LF bytes as they are, since here a byte such as 13 can be
    // a value. The reader therefore cannot search for the line's end and must know its length
    // beforehand.
    void raw(std::string_view bytes) {
        out_ += bytes;
        out_ += kEndOfLine;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

std::string marksLine(const TaskOutcome& outcome, int places) {
    std::string marks;
    // Marks are counted from 1, and whatever is not the character '1', a zero byte included, is
    // written as '0'. The line thus has exactly `places` characters, as the reader expects.
    for (int i = 1; i <= places; ++i)
        marks += outcome.marks[i] == '1' ? '1' : '0';
    return marks;
}

void writeFormatPart(LineWriter& out, const Task& task, const TaskOutcome& outcome) {
    const int n = listPlaces(task.count);
    auto texts = [&](const TextList& list, int places) {
        for (int i = 1; i <= places; ++i)
            out.text(list[i]);
    };
    switch (task.taskFormat()) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        // The count comes before the marks because the reader needs it as the length of the raw
        // marks line.
        out.number(n);
        // Only the multiple choice with a free number of choices keeps how many elements it judged.
        if (task.taskFormat() == TaskFormat::MultipleChoice)
            out.number(outcome.elements);
        out.raw(marksLine(outcome, n));
        texts(task.options, n);
        break;
    case TaskFormat::DirectInput:
        out.number(n);
        texts(task.options, n);
        texts(task.rightItems, n);
        break;
    case TaskFormat::Sequence:
        out.number(n);
        texts(task.rightItems, n);
        break;
    case TaskFormat::Matching: {
        // The count of a matching task is that of its right column, which has one item more than
        // the left. A count of 5 writes 4 as the number, 4 left texts, 4 partner bytes and then
        // right items 5 down to 1.
        const int left = std::clamp(task.count - 1, 0, kPlaces - 1);
        out.number(left);
        texts(task.options, left);
        std::string partners;
        for (int i = 1; i <= left; ++i)
            partners += outcome.marks[i] == 0 ? kNoPartner : outcome.marks[i];
        out.raw(partners);
        for (int i = left + 1; i >= 1; --i)
            out.text(task.rightItems[i]);
        break;
    }
    case TaskFormat::Restoration:
        // This count is not the length of a list, so it is written without clamping, and the
        // reader accepts negative values. Option 2 stands before option 1 in the file.
        out.number(task.count);
        out.text(task.options[2]);
        out.text(task.options[1]);
        out.text(task.correct[1]);
        break;
    case TaskFormat::Completion: {
        const int gaps = listPlaces(task.gapCount);
        out.number(n);
        out.number(gaps);
        texts(task.options, n);
        // An empty gap is written as a single blank, which readFormatPart() turns back into an
        // empty text.
        for (int k = 1; k <= gaps; ++k)
            out.text(task.rightItems[k].empty() ? std::string_view(" ")
                                                : std::string_view(task.rightItems[k]));
        break;
    }
    default:
        break; // a task without content has no format part
    }
}

// Reading -----------------------------------------------------------------------------------------------

class LineReader {
public:
    // A view only: the bytes must outlive the reader. The first failure is remembered, and from
    // then on text() and raw() return empty strings and number() returns 0, so a caller may read a
    // run of fields and check failed() once at the end.
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }

    // A text line up to CR LF (a bare LF is taken too, for files that passed through other editors); the
    // last line may lack its line end.
    std::string text() {
        // Being at the end of the bytes is a failure, not an empty line: "abc" with its line end
        // holds one line, and a second call fails.
        if (failed_ || at_ >= bytes_.size()) {
            failed_ = true;
            return {};
        }
        const std::size_t end = bytes_.find('\n', at_);
        std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
        std::size_t next = end == std::string_view::npos ? bytes_.size() : end + 1;
        // For "12" with CR LF, `end` is 3, `stop` moves back from 3 to 2 and `next` is 4. The
        // check against `at_` keeps an empty line from taking a CR that belongs to the bytes
        // before it.
        if (stop > at_ && bytes_[stop - 1] == '\r')
            --stop;
        std::string line(bytes_.substr(at_, stop - at_));
        at_ = next;
        return line;
    }

    // A line of exactly `count` raw bytes (which may be 13), then its line end.
    std::string raw(int count) {
        // `at_` never passes the size of the bytes, so the subtraction cannot wrap around.
        if (failed_ || count < 0 || bytes_.size() - at_ < static_cast<std::size_t>(count)) {
            failed_ = true;
            return {};
        }
        std::string line(bytes_.substr(at_, static_cast<std::size_t>(count)));
        at_ += static_cast<std::size_t>(count);
        // The line end is looked for only after the counted bytes: two marks of 13 followed by CR
        // LF are read as two marks, not as a line end. Other bytes at this place mean that the
        // count and the content disagree. A count of 0 still takes the line end.
        if (bytes_.substr(at_, 2) == kEndOfLine)
            at_ += 2;
        else if (bytes_.substr(at_, 1) == "\n")
            at_ += 1;
        else if (at_ < bytes_.size())
            failed_ = true;
        return line;
    }

    // A decimal line within lo..hi, blanks around it allowed.
    int number(int lo, int hi) {
        const std::string line = text();
        if (failed_)
            return 0;
        std::size_t first = line.find_first_not_of(' ');
        std::size_t last = line.find_last_not_of(' ');
        int value = 0;
        if (first == std::string::npos) {
            failed_ = true;
            return 0;
        }
        const char* begin = line.data() + first;
        const char* end = line.data() + last + 1;
        // The number must reach up to `end`, so " 12 " is 12 while "12 3" and "12a" fail. A
        // leading minus is accepted, a leading plus is not.
        auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec != std::errc() || ptr != end || value < lo || value > hi) {
            failed_ = true;
            return 0;
        }
        return value;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

void readMarks(LineReader& in, TaskOutcome& outcome, int places) {
    const std::string marks = in.raw(places);
    // After a failed read `marks` is empty, and the check of its size keeps the loop from reading
    // beyond it. Marks are stored as the bytes read, so a partner mark of 13 stays 13.
    for (int i = 1; i <= places && i <= static_cast<int>(marks.size()); ++i)
        outcome.marks[i] = marks[static_cast<std::size_t>(i - 1)];
}

void readTexts(LineReader& in, TextList& list, int places) {
    for (int i = 1; i <= places; ++i)
        list[i] = in.text();
}

void readFormatPart(LineReader& in, Task& task, TaskOutcome& outcome) {
    // The order of reads in each case mirrors writeFormatPart(). The counts are bounded before
    // they are used as list lengths, and a failed number is 0, so a damaged count cannot lead the
    // loops outside the lists.
    switch (task.taskFormat()) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        task.count = in.number(0, kPlaces);
        if (task.taskFormat() == TaskFormat::MultipleChoice)
            outcome.elements = in.number(0, kLargestField);
        readMarks(in, outcome, task.count);
        readTexts(in, task.options, task.count);
        break;
    case TaskFormat::DirectInput:
        task.count = in.number(0, kPlaces);
        readTexts(in, task.options, task.count);
        readTexts(in, task.rightItems, task.count);
        break;
    case TaskFormat::Sequence:
        task.count = in.number(0, kPlaces);
        readTexts(in, task.rightItems, task.count);
        // The review draws the windows from the options: they show the order the pupil left.
        for (int i = 1; i <= task.count; ++i)
            task.options[i] = task.rightItems[i];
        break;
    case TaskFormat::Matching: {
        const int left = in.number(0, kPlaces - 1);
        readTexts(in, task.options, left);
        readMarks(in, outcome, left);
        // The right column is stored from its last item to its first. With 4 on the left, items 5
        // to 1 are read and the count becomes 5 again; a "--" among them sets `noExtraRight`.
        for (int i = left + 1; i >= 1; --i) {
            task.rightItems[i] = in.text();
            if (task.rightItems[i] == "--")
                task.noExtraRight = true;
        }
        task.count = left + 1;
        break;
    }
    case TaskFormat::Restoration:
        task.count = in.number(-kLargestField, kLargestField);
        task.options[2] = in.text();
        task.options[1] = in.text();
        task.correct[1] = in.text();
        break;
    case TaskFormat::Completion: {
        task.count = in.number(0, kPlaces);
        task.gapCount = in.number(0, kPlaces);
        readTexts(in, task.options, task.count);
        for (int k = 1; k <= task.gapCount; ++k) {
            task.rightItems[k] = in.text();
            if (task.rightItems[k] == " ")
                task.rightItems[k].clear();
        }
        break;
    }
    default:
        break;
    }
}

std::string folderOf(const Test& test) {
    // An empty result stands for "no test open"; both writeResultFile() and readResultFile()
    // report an error on it.
    return test.isOpen() ? test.folder : std::string();
}

} // namespace

LocalTime currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    LocalTime result;
    // std::localtime returns a pointer to storage that later calls may overwrite, so the fields
    // are copied at once. Its years count from 1900 and its months from 0. On a null result the
    // default LocalTime is returned.
    if (const std::tm* local = std::localtime(&now)) {
        result.year = local->tm_year + 1900;
        result.month = local->tm_mon + 1;
        result.day = local->tm_mday;
        result.hour = local->tm_hour;
        result.minute = local->tm_min;
        result.second = local->tm_sec;
    }
    return result;
}

std::string resultDate(const LocalTime& time) {
    return twoDigits(time.day) + "." + twoDigits(time.month) + "." + twoDigits(time.year);
}

std::string resultTime(const LocalTime& time) {
    return twoDigits(time.hour) + ":" + twoDigits(time.minute) + ":" + twoDigits(time.second);
}

std::string classText(const PupilCard& card) {
    // Class 10 with the letter A gives "10-A", without a letter "10". A number of 0 or less means
    // that no class was given and yields an empty text.
    if (card.classNumber <= 0)
        return {};
    std::string text = std::to_string(card.classNumber);
    if (!card.classLetter.empty())
        text += "-" + card.classLetter;
    return text;
}

std::string formatResultFile(const Test& test, const SessionState& session, const PupilCard& card,
                             std::string_view resultName, const LocalTime& time) {
    LineWriter out;
    std::string nameBytes;
    // The name's first character is kept and the next three are written as byte values, not as
    // digit characters: "K042" becomes 'K', 0, 4, 2. A short name is filled up with zeros, and a
    // character that is not a digit becomes 0.
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = i < resultName.size() ? resultName[i] : '0';
        nameBytes += i == 0 ? c : static_cast<char>(isDigit(c) ? c - '0' : 0);
    }
    out.raw(nameBytes);
    const int mode = test.settings.workMode;
    out.raw(std::string(1, static_cast<char>(mode)));
    const int tasks = std::clamp(test.taskCount, 0, kTaskSlots);
    out.number(tasks);
    out.number(session.answeredCount);
    std::string answered;
    // The flags are bytes of value 0 or 1, not characters, in the order of the positions, which is
    // also the order of the records below.
    for (int p = 1; p <= tasks; ++p)
        answered += static_cast<char>(session.outcomes[p].answered ? 1 : 0);
    out.raw(answered);
    out.number(session.elementsTotal);
    out.number(session.attempt);
    out.number(session.bestCorrect);
    out.number(session.errorsTotal);
    out.number(session.elapsedSeconds);
    out.text(test.settings.sorting ? "1" : "0");
    out.text(card.name);
    out.text(classText(card));
    out.text(resultDate(time));
    out.text(resultTime(time));
    if (hasTaskRecords(mode)) {
        for (int p = 1; p <= tasks; ++p) {
            const Task& task = test.tasks[p];
            const TaskOutcome& outcome = session.outcomes[p];
            // The number in test.txt opens the record, because position `p` alone does not tell
            // which task stood there once the tasks were shuffled.
            out.number(test.fileNumber[p]);
            out.number(task.format);
            out.text(task.text);
            out.number(outcome.answerErrors);
            out.number(outcome.errors);
            out.text(outcome.answerText);
            writeFormatPart(out, task, outcome);
        }
    }
    return out.take();
}

bool writeResultFile(const Test& test, const SessionState& session, const PupilCard& card, Random& random,
                     const LocalTime& time, std::string* writtenName, std::string* error) {
    const std::string folder = folderOf(test);
    if (folder.empty()) {
        if (error)
            *error = systemMessage(std::errc::no_such_file_or_directory);
        return false;
    }
    // Two pupils recording on one shared test folder can choose the same free name at the same moment;
    // the file is only ever created, never replaced, and the one who loses the race takes the next free
    // name.
    std::string wanted = session.resultName;
    for (int attempt = 0; attempt < kNameRaces; ++attempt) {
        const std::optional<std::string> name = freeResultName(folder, wanted, random);
        if (!name) {
            if (error)
                *error = systemMessage(std::errc::file_exists);
            return false;
        }
        const auto path = resolvePath(folder, {*name + std::string(kResultExtension)});
        if (!path) {
            if (error)
                *error = systemMessage(std::errc::invalid_argument);
            return false;
        }
        // The contents are formatted anew in every round, since the header holds the name just
        // chosen.
        switch (writeNewFileAtomically(*path, formatResultFile(test, session, card, *name, time), error)) {
        case NewFileStatus::Written:
            if (writtenName)
                *writtenName = *name;
            return true;
        case NewFileStatus::Failed:
            return false;
        case NewFileStatus::NameTaken:
            // The next search starts from the name that was just lost. `writtenName` is set only
            // on success, and it can differ from the session's name.
            wanted = *name;
            break;
        }
    }
    if (error)
        *error = systemMessage(std::errc::file_exists);
    return false;
}

std::optional<ResultFile> parseResultFile(std::string_view bytes, std::string* error) {
    LineReader in(bytes);
    ResultFile file;
    const std::string name = in.raw(4);
    if (!in.failed()) {
        file.name += name[0];
        for (std::size_t i = 1; i < 4; ++i) {
            const auto digit = static_cast<unsigned char>(name[i]);
            // The three digits are stored as values 0 to 9; 4 becomes the character '4' again, and
            // a larger byte marks the file as damaged.
            if (digit > 9) {
                if (error)
                    *error = damagedFileMessage();
                return std::nullopt;
            }
            file.name += static_cast<char>('0' + digit);
        }
    }
    const std::string mode = in.raw(1);
    if (!in.failed())
        file.workMode = static_cast<unsigned char>(mode[0]);
    // The bound matters here: this count is next used as the length of the raw line of flags and
    // later limits the record numbers.
    file.taskCount = in.number(0, kMaxTasks);
    file.answeredCount = in.number(-1, kLargestField);
    const std::string answered = in.raw(file.taskCount);
    for (char c : answered)
        file.answered.push_back(c == 1);
    file.elementsTotal = in.number(-1, kLargestField);
    file.attempt = in.number(-1, kLargestField);
    file.bestCorrect = in.number(-kLargestField, kLargestField);
    file.errorsTotal = in.number(-1, kLargestField);
    file.elapsedSeconds = in.number(-1, kLargestField);
    file.sorting = in.text() == "1";
    file.pupilName = in.text();
    file.classText = in.text();
    file.date = in.text();
    file.time = in.text();
    // One check covers the header fields read so far, since a failure in the reader is kept. It
    // must come before the records, whose presence depends on the mode.
    if (in.failed() || file.workMode > static_cast<int>(WorkMode::Monitoring)) {
        if (error)
            *error = damagedFileMessage();
        return std::nullopt;
    }
    if (hasTaskRecords(file.workMode)) {
        std::set<int> seen;
        for (int p = 1; p <= file.taskCount && !in.failed(); ++p) {
            ResultFileRecord record;
            // Numbers within 1 to the task count, none twice, and as many records as tasks:
            // together these make the numbers a rearrangement of 1 to the count. applyResultFile()
            // relies on this when it uses them as slots. For 3 tasks, the numbers 2, 3, 2 stop the
            // loop with two records, and the check after it rejects the file.
            record.fileNumber = in.number(1, file.taskCount);
            if (!in.failed() && !seen.insert(record.fileNumber).second)
                break; // two records for one task
            record.task.format = static_cast<unsigned char>(in.number(0, 255));
            record.task.text = in.text();
            record.outcome.answerErrors = in.number(0, kLargestField);
            record.outcome.errors = in.number(0, kLargestField);
            record.outcome.answerText = in.text();
            readFormatPart(in, record.task, record.outcome);
            file.records.push_back(std::move(record));
        }
        if (in.failed() || static_cast<int>(file.records.size()) != file.taskCount) {
            if (error)
                *error = damagedFileMessage();
            return std::nullopt;
        }
    }
    return file;
}

void applyResultFile(const ResultFile& file, Test& test, SessionState& session) {
    // What the file does not hold comes from the test as loaded: the points and key size of each task,
    // by its number in test.txt.
    OneBased<int, kTaskSlots> elementCount;
    OneBased<int, kTaskSlots> keyCount;
    // Expects slot `s` to hold the task with number `s` in test.txt. The values must be saved
    // before clearTasks() and before the records replace the tasks.
    for (int s = 1; s <= kTaskSlots; ++s) {
        elementCount[s] = test.tasks[s].elementCount;
        keyCount[s] = test.tasks[s].keyCount;
    }
    clearTasks(test);
    for (int s = 1; s <= kTaskSlots; ++s) {
        test.tasks[s].elementCount = elementCount[s];
        test.tasks[s].keyCount = keyCount[s];
    }
    test.taskCount = file.taskCount;
    test.settings.workMode = file.workMode;
    // Outcomes of an earlier attempt must not show through in slots that this file does not fill.
    for (TaskOutcome& outcome : session.outcomes)
        outcome = TaskOutcome{};

    session.resultName = file.name;
    session.answeredCount = file.answeredCount;
    session.elementsTotal = file.elementsTotal;
    session.attempt = file.attempt;
    session.bestCorrect = file.bestCorrect;
    session.errorsTotal = file.errorsTotal;
    session.elapsedSeconds = file.elapsedSeconds;
    session.position = 0;
    session.inProgress = false;

    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const ResultFileRecord& record = file.records[i];
        const int slot = record.fileNumber;
        Task& task = test.tasks[slot];
        // The assignment replaces the whole task, so the saved sizes are put back after it.
        task = record.task;
        task.elementCount = elementCount[slot];
        task.keyCount = keyCount[slot];
        session.outcomes[slot] = record.outcome;
        // Tasks lie in the slots of their file numbers, while `fileNumber` keeps the order of the
        // attempt: records 3, 1, 2 set positions 1, 2, 3 to slots 3, 1, 2.
        test.fileNumber[static_cast<int>(i) + 1] = slot;
    }
    if (hasTaskRecords(file.workMode))
        session.answeredCount = file.taskCount;

    // The flags follow the order of the file, so they are handed out before `fileNumber` may be
    // sorted below. If position 1 holds slot 3, the first flag belongs to outcome 3.
    for (int p = 1; p <= file.taskCount; ++p)
        session.outcomes[test.fileNumber[p]].answered = file.answered[static_cast<std::size_t>(p - 1)];

    if (test.settings.reviewByFileOrder) {
        // With task records the count was just set to all tasks, so the whole order is sorted. In
        // the other modes only as many positions as the header's answered count are, and a count
        // of -1 sorts none.
        const int sorted = std::clamp(session.answeredCount, 0, file.taskCount);
        std::sort(test.fileNumber.begin(), test.fileNumber.begin() + sorted);
    }
    for (int p = 1; p <= file.taskCount; ++p) {
        const int slot = test.fileNumber[p];
        // An unanswered task counts as wrong in all its elements: with 4 elements and none judged,
        // taskPercentCorrect() gives (4 - 4) * 100 / 4, which is 0.
        if (!session.outcomes[slot].answered)
            session.outcomes[slot].errors = test.tasks[slot].elementCount;
    }
}

bool readResultFile(Test& test, SessionState& session, std::string_view name, ResultFile* file,
                    std::string* error) {
    const std::string folder = folderOf(test);
    const std::string fileName = std::string(name) + std::string(kResultExtension);
    std::optional<std::string> bytes;
    // A closed test, a refused name, an unresolved path and an unreadable file all leave `bytes`
    // empty and end in the same access error.
    if (!folder.empty() && isSafeComponent(fileName))
        if (const auto path = resolvePath(folder, {fileName}))
            bytes = readFileInFolder(folder, *path, FileKind::Result);
    if (!bytes) {
        if (error)
            *error = accessErrorMessage();
        return false;
    }
    std::optional<ResultFile> read = parseResultFile(*bytes, error);
    if (!read)
        return false;
    applyResultFile(*read, test, session);
    // Moved out only now, because applyResultFile() still needed the contents.
    if (file)
        *file = std::move(*read);
    return true;
}

std::string accessErrorMessage() {
    return utf8ToCp1251("Ошибка доступа ");
}

// The one text for every rejection in parseResultFile(), so a caller cannot tell from it which
// field was at fault.
std::string damagedFileMessage() {
    return utf8ToCp1251("Файл результатів пошкоджено");
}

} // namespace zv
