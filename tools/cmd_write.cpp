// zevirud-tool write TESTDIR < test.json: writes test.txt (and config.ini when the JSON gives settings)
// from a description of the test in file order. The schema is in docs/test-json.md. Nothing is written
// unless the whole description is valid.
#include "tool_command.h"

#include "content/config_file.h"
#include "content/test_writer.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

namespace zv::tool {

namespace {

using nlohmann::json;

// A mistake in the description, with the JSON pointer of the place where it is.
struct SchemaError {
    // JSON pointer as built by at(), for example "/tasks/2/options/0"; empty for the document
    // itself, which write prints as "/".
    std::string where;
    std::string what;
};

// Adds one step to a pointer. The root is the empty string, so at("", "title") gives "/title" and
// at("/tasks", 2) gives "/tasks/2"; array positions in a pointer count from 0, while task and
// option numbers in the description count from 1.
std::string at(const std::string& base, const std::string& key) {
    return base + "/" + key;
}
std::string at(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

// Leaves the whole parse by an exception that write catches and prints. The callers rely on it not
// returning: required dereferences its pointer right after it, and formatCode ends with it instead
// of a return.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SchemaError{where, what};
}

// An object whose keys are all known: a misspelt key is an error, not a silently ignored field.
void onlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
    // Must come before the loop: items() also walks arrays and plain values, so without it another
    // kind of value would be reported as having an unknown field, or pass.
    if (!object.is_object())
        fail(where, "an object is expected");
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; }))
            fail(at(where, key), "unknown field");
    }
}

// Null means that the key is absent. A key given with the JSON value null is present, so it fails
// the type check of its reader instead of taking the default.
const json* field(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The reference points into the parsed document and holds only as long as that document lives; the
// pointer in the error names the missing key, not just the object around it.
const json& required(const json& object, const std::string& where, const char* key) {
    const json* v = field(object, key);
    if (!v)
        fail(at(where, key), "this field is required");
    return *v;
}

// A text in UTF-8 stored as Windows-1251: every character must have a byte there, and no text holds a
// line end, which would split its line.
std::string text(const json& v, const std::string& where) {
    if (!v.is_string())
        fail(where, "a string is expected");
    const std::string utf8 = v.get<std::string>();
    // The check is a round trip: a character lost in the conversion to bytes does not come back as
    // it was, so the two strings differ.
    const std::string bytes = utf8ToCp1251(utf8);
    if (cp1251ToUtf8(bytes) != utf8)
        fail(where, "a character that Windows-1251 cannot hold");
    if (bytes.find_first_of("\r\n") != std::string::npos)
        fail(where, "a line end inside a text");
    // The result has one byte per character, so the size checks of the callers (90 cells, 18 key
    // symbols, one symbol) count characters and not UTF-8 bytes.
    return bytes;
}

// The default is returned as it is, without the checks of text(), so it must already be valid in
// Windows-1251; the callers pass plain ASCII such as "--" or an empty string.
std::string textField(const json& object, const std::string& where, const char* key,
                      const std::string& byDefault) {
    const json* v = field(object, key);
    return v ? text(*v, at(where, key)) : byDefault;
}

// Both bounds are allowed values. A number written as 3.0 is a floating-point value in JSON and is
// refused, even though it is whole.
int integer(const json& v, const std::string& where, int lo, int hi) {
    if (!v.is_number_integer())
        fail(where, "a whole number is expected");
    // Read wide and narrowed only after the range check, so that a number too big for int is
    // refused and not cut down to one that happens to fit.
    const auto n = v.get<long long>();
    if (n < lo || n > hi)
        fail(where, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(n);
}

// Only a value given in the JSON is checked against lo and hi; the default goes through unchecked.
int integerField(const json& object, const std::string& where, const char* key, int lo, int hi,
                 int byDefault) {
    const json* v = field(object, key);
    return v ? integer(*v, at(where, key), lo, hi) : byDefault;
}

bool boolean(const json& v, const std::string& where) {
    if (!v.is_boolean())
        fail(where, "true or false is expected");
    return v.get<bool>();
}

// Both limits on the number of entries are inclusive, so equal limits demand an exact count, as
// Matching does for its right column. A bad entry is reported with its own index.
std::vector<std::string> textList(const json& v, const std::string& where, std::size_t lo, std::size_t hi) {
    if (!v.is_array())
        fail(where, "an array is expected");
    if (v.size() < lo || v.size() > hi)
        fail(where, "must hold " + std::to_string(lo) + " to " + std::to_string(hi) + " entries");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v.size(); ++i)
        out.push_back(text(v[i], at(where, i)));
    return out;
}

// Blanks in accepted answers and completion choices are stored as "_", which the reader turns back.
std::string underscores(std::string s) {
    // Every character is a single byte here, so the replacement cannot hit the middle of one: "New
    // York" becomes "New_York".
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

// The position of a name is its format code: formatCode returns the index and task() switches on
// it, so the order must not change.
const char* const kFormatNames[] = {"SingleChoice", "MultipleChoice", "DirectInput",           "Sequence",
                                    "Matching",     "Restoration",    "MultipleChoiceCounted", "Completion"};

// Takes the code itself or a name, which must match exactly, including its capitals. An unknown
// name and a value of another type both fall through to the final fail.
unsigned char formatCode(const json& v, const std::string& where) {
    if (v.is_number_integer())
        return static_cast<unsigned char>(integer(v, where, 0, 7));
    if (v.is_string())
        for (int i = 0; i < 8; ++i)
            if (v.get<std::string>() == kFormatNames[i])
                return static_cast<unsigned char>(i);
    fail(where, "one of SingleChoice, MultipleChoice, DirectInput, Sequence, Matching, Restoration, "
                "MultipleChoiceCounted, Completion (or the code 0 to 7)");
}

// A string is taken as the finished line, with only the checks of text(). An object is put
// together from fixed-width parts: 90 cells, 90 sizes and the flag make 181 bytes, then each point
// adds 3 more.
std::string gridLine(const json& g, const std::string& where) {
    if (g.is_string())
        return text(g, where);
    onlyKeys(g, where, {"text", "sizes", "flag", "points"});
    std::string cells = textField(g, where, "text", "");
    if (cells.size() > 90)
        fail(at(where, "text"), "the grid has 90 cells");
    // Short input is padded with blanks, so the sizes begin at byte 90 and the flag stands at byte
    // 180 whatever the length of the text.
    cells.resize(90, ' ');
    std::string sizes = textField(g, where, "sizes", "");
    if (sizes.size() > 90 || sizes.find_first_not_of("012") != std::string::npos)
        fail(at(where, "sizes"), "up to 90 digits 0, 1 or 2");
    // Cells without a digit of their own get size 0.
    sizes.resize(90, '0');
    const std::string flag = textField(g, where, "flag", "-");
    if (flag.size() != 1)
        fail(at(where, "flag"), "one character");
    std::string line = cells + sizes + flag;
    const json* points = field(g, "points");
    if (points) {
        const std::string pw = at(where, "points");
        if (!points->is_array())
            fail(pw, "an array is expected");
        for (std::size_t i = 0; i < points->size(); ++i) {
            const std::string p = at(pw, i);
            onlyKeys((*points)[i], p, {"cell", "symbol", "digit"});
            const int cell = integer(required((*points)[i], p, "cell"), at(p, "cell"), 1, 90);
            const std::string symbol = text(required((*points)[i], p, "symbol"), at(p, "symbol"));
            if (symbol.size() != 1)
                fail(at(p, "symbol"), "one character");
            const int digit = integerField((*points)[i], p, "digit", 0, 2, 0);
            // A point is three bytes: the cell number shifted by 40, the symbol and the digit.
            // Cell 5 with symbol A and digit 2 gives 45, which is "-", and so "-A2". Cells 88 to
            // 90 give bytes 128 to 130, outside ASCII, so the line must be handled as raw bytes
            // from here on.
            line += static_cast<char>(cell + 40);
            line += symbol;
            line += static_cast<char>('0' + digit);
        }
    }
    return line;
}

// Reads the format first, because it decides which other keys are allowed and which members are
// filled; members that a format does not use keep their FileTask defaults. Each case has its own
// onlyKeys list, so a new field must be added there as well as read.
FileTask task(const json& j, const std::string& where) {
    FileTask t;
    t.format = formatCode(required(j, where, "format"), at(where, "format"));
    t.text = text(required(j, where, "text"), at(where, "text"));
    switch (t.format) {
    case 0: {
        onlyKeys(j, where, {"format", "text", "options", "correct"});
        t.options = textList(required(j, where, "options"), at(where, "options"), 1, 13);
        // The options are read first because their number is the upper limit here: with 4 options
        // the answer must be 1 to 4.
        t.correctOption = integer(required(j, where, "correct"), at(where, "correct"), 1,
                                  static_cast<int>(t.options.size()));
        break;
    }
    case 1:
    case 6: {
        onlyKeys(j, where, {"format", "text", "options", "correct"});
        t.options = textList(required(j, where, "options"), at(where, "options"), 1, 7);
        const auto n = static_cast<int>(t.options.size());
        const json& correct = required(j, where, "correct");
        const std::string cw = at(where, "correct");
        if (!correct.is_array() || correct.empty())
            fail(cw, "an array of the numbers of the correct options is expected");
        // Turns the list of correct options into a rank for every option. With 4 options and
        // correct [3, 1] the loop gives ranks 2, 0, 1, 0 and a keyCount of 2; the zeros are then
        // filled in file order, so the key is 2, 3, 1, 4. Options ranked up to keyCount are the
        // correct ones.
        std::vector<int> ranks(static_cast<std::size_t>(n), 0);
        int rank = 0;
        for (std::size_t i = 0; i < correct.size(); ++i) {
            const int o = integer(correct[i], at(cw, i), 1, n);
            // A repeated number would overwrite its earlier rank, leaving a hole in the ranks and
            // making keyCount too high.
            if (ranks[static_cast<std::size_t>(o - 1)] != 0)
                fail(at(cw, i), "named twice");
            ranks[static_cast<std::size_t>(o - 1)] = ++rank;
        }
        // Must be taken before the fill below, which goes on raising rank for the wrong options.
        t.keyCount = rank;
        for (auto& r : ranks)
            if (r == 0)
                r = ++rank;
        t.key = ranks;
        break;
    }
    case 2: {
        onlyKeys(j, where, {"format", "text", "fields"});
        const json& fields = required(j, where, "fields");
        const std::string fw = at(where, "fields");
        if (!fields.is_array() || fields.empty() || fields.size() > 3)
            fail(fw, "1 to 3 input fields are expected");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string f = at(fw, i);
            onlyKeys(fields[i], f, {"prompt", "answers"});
            FileField field;
            // The prompt keeps its blanks; only the answers get underscores.
            field.prompt = textField(fields[i], f, "prompt", "");
            for (const auto& a : textList(required(fields[i], f, "answers"), at(f, "answers"), 1, 13))
                field.answers.push_back({underscores(a), ""});
            t.fields.push_back(field);
        }
        break;
    }
    case 3: {
        onlyKeys(j, where, {"format", "text", "items", "keyCount"});
        t.options = textList(required(j, where, "items"), at(where, "items"), 1, 7);
        const auto n = static_cast<int>(t.options.size());
        // Without keyCount all the items count. The allowed range is fixed and does not depend on
        // the number of items.
        t.keyCount = integerField(j, where, "keyCount", 0, 255, n);
        // The description has no key of its own: the order in which the items are given is the
        // key, written as 1 to n.
        for (int i = 1; i <= n; ++i)
            t.key.push_back(i);
        break;
    }
    case 4: {
        onlyKeys(j, where, {"format", "text", "left", "right", "extra"});
        t.options = textList(required(j, where, "left"), at(where, "left"), 1, 8);
        // The right column must have exactly as many lines as the left, in matching order. The
        // extra line then goes after them, so the key is one longer than the options: 3 pairs give
        // the key 1, 2, 3, 4.
        t.rightLines =
            textList(required(j, where, "right"), at(where, "right"), t.options.size(), t.options.size());
        t.rightLines.push_back(textField(j, where, "extra", "--"));
        for (std::size_t i = 1; i <= t.rightLines.size(); ++i)
            t.key.push_back(static_cast<int>(i));
        break;
    }
    case 5: {
        onlyKeys(j, where, {"format", "text", "count", "grid", "keyboard"});
        t.count = integerField(j, where, "count", -999, 999, 0);
        t.grid = gridLine(required(j, where, "grid"), at(where, "grid"));
        t.keyboard = text(required(j, where, "keyboard"), at(where, "keyboard"));
        if (t.keyboard.size() > 18)
            fail(at(where, "keyboard"), "at most 18 key symbols");
        // Padded to a fixed width of 18, with "_" in the unused places.
        t.keyboard.resize(18, '_');
        break;
    }
    case 7: {
        onlyKeys(j, where, {"format", "text", "count", "secondText", "gaps"});
        t.count = integerField(j, where, "count", -999, 999, 0);
        t.secondText = textField(j, where, "secondText", "");
        const json& gaps = required(j, where, "gaps");
        const std::string gw = at(where, "gaps");
        // Unlike the input fields of DirectInput, the gaps may be an empty array; choicesPerGap is
        // then 0.
        if (!gaps.is_array() || gaps.size() > 10)
            fail(gw, "up to 10 gaps are expected");
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            const std::string g = at(gw, i);
            onlyKeys(gaps[i], g, {"choices", "correct"});
            FileGap gap;
            for (const auto& c : textList(required(gaps[i], g, "choices"), at(g, "choices"), 1, 12))
                gap.choices.push_back(underscores(c));
            // The task holds one choicesPerGap for all gaps, so their counts must agree. The first
            // gap has nothing to be compared with: t.gaps is still empty then, as a gap is added
            // only at the end of its round.
            if (i > 0 && gap.choices.size() != t.gaps[0].choices.size())
                fail(at(g, "choices"), "every gap offers as many choices as the first");
            gap.correct = integer(required(gaps[i], g, "correct"), at(g, "correct"), 1,
                                  static_cast<int>(gap.choices.size()));
            t.gaps.push_back(gap);
        }
        t.choicesPerGap = t.gaps.empty() ? 0 : static_cast<int>(t.gaps[0].choices.size());
        break;
    }
    }
    return t;
}

// As with the formats, the position of a name in the list is its code.
int workModeCode(const json& v, const std::string& where) {
    static const char* const names[] = {"Hint", "Training", "ControlWork", "Credit", "Monitoring"};
    if (v.is_string())
        for (int i = 0; i < 5; ++i)
            if (v.get<std::string>() == names[i])
                return i;
    // Without this second test a misspelt name would reach integer() and be reported as not being
    // a whole number, which hides the list of valid names.
    if (v.is_string())
        fail(where, "one of Hint, Training, ControlWork, Credit, Monitoring (or the code 0 to 4)");
    return integer(v, where, 0, 4);
}

// Demands exactly one number for each task. The result counts from 0, while the callers store it
// from index 1.
std::vector<int> perTask(const json& v, const std::string& where, int taskCount, int lo, int hi) {
    if (!v.is_array() || static_cast<int>(v.size()) != taskCount)
        fail(where, "one number per task (" + std::to_string(taskCount) + ") is expected");
    std::vector<int> out;
    for (std::size_t i = 0; i < v.size(); ++i)
        out.push_back(integer(v[i], at(where, i), lo, hi));
    return out;
}

// Starts from the defaults for this number of tasks and replaces only what the JSON gives. The
// task count also bounds the per-task lists and the intervals, so the tasks must be read before
// the settings.
TestSettings settings(const json& j, const std::string& where, int taskCount) {
    onlyKeys(j, where,
             {"workMode", "timeLimit", "personification", "sorting", "delay", "noFreeNavigation",
              "reviewByFileOrder", "showGrade", "gradingScale", "showPercent", "guessingCode", "weights",
              "intervals", "links", "password"});
    TestSettings s = defaultSettings(taskCount);
    if (const json* v = field(j, "workMode"))
        s.workMode = workModeCode(*v, at(where, "workMode"));
    s.timeLimit = integerField(j, where, "timeLimit", 1, 90, s.timeLimit);
    // The pointers lead into the local s, so one loop can set every flag. A new flag needs its key
    // both here and in the onlyKeys list above.
    const std::pair<const char*, bool*> flags[] = {
        {"personification", &s.personification},
        {"sorting", &s.sorting},
        {"delay", &s.delay},
        {"noFreeNavigation", &s.noFreeNavigation},
        {"reviewByFileOrder", &s.reviewByFileOrder},
        {"showGrade", &s.showGrade},
        {"showPercent", &s.showPercent},
    };
    for (const auto& [key, target] : flags)
        if (const json* v = field(j, key))
            *target = boolean(*v, at(where, key));
    s.gradingScale = integerField(j, where, "gradingScale", 5, 120, s.gradingScale);
    if (const json* v = field(j, "guessingCode")) {
        s.guessingCode = integer(*v, at(where, "guessingCode"), 0, 9);
        // The codes have a gap that a single range cannot express: 6, 7 and 8 lie between valid
        // ones.
        if (s.guessingCode >= 6 && s.guessingCode <= 8)
            fail(at(where, "guessingCode"), "one of 0, 1, 2, 3, 4, 5, 9");
    }
    if (const json* v = field(j, "weights")) {
        const auto w = perTask(*v, at(where, "weights"), taskCount, 0, 228);
        // Tasks are numbered from 1 in the settings, so entry 0 keeps what defaultSettings put
        // there.
        for (int i = 1; i <= taskCount; ++i)
            s.weights[i] = w[static_cast<std::size_t>(i - 1)];
    }
    if (const json* v = field(j, "links")) {
        const auto l = perTask(*v, at(where, "links"), taskCount, 0, 9);
        for (int i = 1; i <= taskCount; ++i)
            s.links[i] = l[static_cast<std::size_t>(i - 1)];
    }
    if (const json* v = field(j, "intervals")) {
        const std::string iw = at(where, "intervals");
        if (!v->is_array() || v->empty() || v->size() > 6)
            fail(iw, "1 to 6 intervals [first, last] are expected");
        // Given intervals replace the default ones instead of being added to them.
        s.intervals.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& pair = (*v)[i];
            if (!pair.is_array() || pair.size() != 2)
                fail(at(iw, i), "[first, last] is expected");
            const int from = integer(pair[0], at(at(iw, i), 0), 1, taskCount);
            // The first task is the lower limit of the last: [4, 4] is an interval of one task,
            // while [5, 3] is refused.
            const int to = integer(pair[1], at(at(iw, i), 1), from, taskCount);
            s.intervals.emplace_back(from, to);
        }
    }
    s.password = integerField(j, where, "password", 1, 99999, s.password);
    return s;
}

// Checks everything and builds the bytes of test.txt in memory before it touches the disk. Returns
// 2 for wrong usage, 1 for a bad description or a failed write, and 0 on success.
int write(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: zevirud-tool write TESTDIR < test.json\n";
        return 2;
    }
    const std::filesystem::path folder(std::u8string(args[0].begin(), args[0].end()));
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    TestFile file;
    // Stays empty when the JSON has no settings, which differs from settings given as an empty
    // object: those yield the defaults.
    std::optional<TestSettings> config;
    std::string bytes;
    try {
        const json doc = json::parse(input);
        onlyKeys(doc, "", {"title", "tasks", "settings"});
        file.title = text(required(doc, "", "title"), "/title");
        const json& tasks = required(doc, "", "tasks");
        if (!tasks.is_array() || tasks.empty() || tasks.size() > 50)
            fail("/tasks", "1 to 50 tasks are expected");
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            // task() looks up the format before its own onlyKeys call, so without this check an
            // entry of another type would be reported as lacking a format.
            if (!tasks[i].is_object())
                fail(at("/tasks", i), "an object is expected");
            file.tasks.push_back(task(tasks[i], at("/tasks", i)));
        }
        if (const json* s = field(doc, "settings"))
            config = settings(*s, "/settings", static_cast<int>(file.tasks.size()));
        // The writer can still refuse a description that passed the checks above; its message has
        // no JSON pointer.
        std::string error;
        const auto written = testFileBytes(file, &error);
        if (!written) {
            // The writer names the task by its number in the file.
            err << "zevirud-tool write: " << error << "\n";
            return 1;
        }
        bytes = *written;
    } catch (const json::parse_error& e) {
        err << "zevirud-tool write: the JSON is not valid: " << e.what() << "\n";
        return 1;
    } catch (const SchemaError& e) {
        err << "zevirud-tool write: " << (e.where.empty() ? "/" : e.where) << ": " << e.what << "\n";
        return 1;
    }

    std::error_code ec;
    // This overload reports through ec instead of throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!writeTestFolder(folder, bytes, config, static_cast<int>(file.tasks.size()), &error)) {
        err << "zevirud-tool write: " << fileNameOf(folder) << ": " << error << "\n";
        return 1;
    }
    return 0;
}

const CommandRegistration registration{
    {"write", "write TESTDIR < test.json      write test.txt (and config.ini) from JSON", write}};

} // namespace

} // namespace zv::tool
