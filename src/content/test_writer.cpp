#include "content/test_writer.h"

#include "content/config_file.h"
#include "content/test_reader.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

namespace zv {

namespace {

constexpr const char* kLineEnd = "\r\n";

bool lineBreaking(unsigned char b) {
    return b == 10 || b == 13 || b == 26;
}

class Writer {
public:
    std::string out;
    std::string error;

    bool fail(const std::string& task, const std::string& why) {
        if (error.empty())
            error = task + why;
        return false;
    }

    bool text(std::string_view s, const std::string& where) {
        if (s.find_first_of("\r\n") != std::string_view::npos)
            return fail(where, ": a line end inside a text line");
        out.append(s);
        out += kLineEnd;
        return true;
    }

    void number(int n) {
        out += std::to_string(n);
        out += kLineEnd;
    }

    bool raw(const std::string& bytes, const std::string& where) {
        for (char c : bytes)
            if (lineBreaking(static_cast<unsigned char>(c)))
                return fail(where, ": a raw byte of value 10, 13 or 26 cannot be stored");
        out += bytes;
        out += kLineEnd;
        return true;
    }
};

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// A key line for an accepted answer: no key byte and no stored byte may end a line.
std::string chooseKey(const std::string& plain, std::size_t answer) {
    std::string key;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        int k = static_cast<int>((41 + 17 * i + 29 * answer) % 200) + 33;
        for (;; k = k % 255 + 1) {
            const auto stored = static_cast<unsigned char>(static_cast<unsigned char>(plain[i]) + k);
            if (!lineBreaking(static_cast<unsigned char>(k)) && !lineBreaking(stored))
                break;
        }
        key += static_cast<char>(k);
    }
    return key;
}

bool writeTask(Writer& w, const FileTask& t, int n) {
    const std::string at = "task " + std::to_string(n);
    const unsigned char f = t.format;
    if ((f >= '1' && f <= '8') || lineBreaking(f))
        return w.fail(at, ": format code " + std::to_string(f) + " cannot be stored");
    std::string header(1, static_cast<char>(f));
    const std::size_t questionLength = f <= 7 ? t.text.size() : 0;
    for (char d : std::to_string(checkValue(questionLength)))
        header += static_cast<char>(d - '0');
    w.out += header;
    w.out += kLineEnd;

    const auto n1 = static_cast<int>(t.options.size());
    switch (f) {
    case 0: {
        if (!inRange(n1, 1, 13))
            return w.fail(at, ": a single-choice task has 1 to 13 options");
        if (!inRange(t.correctOption, 1, n1))
            return w.fail(at, ": the correct option must be one of the options");
        w.number(n1);
        if (!w.text(t.text, at) || !w.raw(std::string(1, static_cast<char>(t.correctOption)), at))
            return false;
        for (const auto& o : t.options)
            if (!w.text(o, at))
                return false;
        return true;
    }
    case 1:
    case 6:
    case 3: {
        const bool sequence = f == 3;
        if (!inRange(n1, 1, 7))
            return w.fail(at, sequence ? ": a sequence task has 1 to 7 items"
                                       : ": a multiple-choice task has 1 to 7 options");
        if (static_cast<int>(t.key.size()) != n1)
            return w.fail(at,
                          sequence ? ": one position per item is needed" : ": one rank per option is needed");
        if (!sequence && !inRange(t.keyCount, 1, 7))
            return w.fail(at, ": the number of correct options must be 1 to 7");
        if (sequence && !inRange(t.keyCount, 0, 255))
            return w.fail(at, ": the first byte of the key line must be 0 to 255");
        std::string key(1, static_cast<char>(t.keyCount));
        for (int r : t.key) {
            if (!inRange(r, 1, 7))
                return w.fail(at, sequence ? ": positions must be 1 to 7" : ": ranks must be 1 to 7");
            key += static_cast<char>(r);
        }
        w.number(n1);
        if (!w.text(t.text, at) || !w.raw(key, at))
            return false;
        for (const auto& o : t.options)
            if (!w.text(o, at))
                return false;
        return true;
    }
    case 2: {
        const auto fields = static_cast<int>(t.fields.size());
        if (!inRange(fields, 1, 3))
            return w.fail(at, ": a direct-input task has 1 to 3 fields");
        w.number(fields);
        if (!w.text(t.text, at))
            return false;
        for (const auto& field : t.fields) {
            if (field.answers.size() > 13)
                return w.fail(at, ": a field has at most 13 accepted answers");
            if (!w.text(field.prompt, at))
                return false;
            w.number(static_cast<int>(field.answers.size()));
            for (std::size_t j = 0; j < field.answers.size(); ++j) {
                const auto& a = field.answers[j];
                const std::string key = a.key.empty() ? chooseKey(a.plain, j) : a.key;
                if (key.size() < a.plain.size())
                    return w.fail(at, ": a key line is shorter than its answer");
                std::string stored = a.plain;
                for (std::size_t i = 0; i < stored.size(); ++i)
                    stored[i] = static_cast<char>(static_cast<unsigned char>(a.plain[i]) +
                                                  static_cast<unsigned char>(key[i]));
                if (!w.raw(key, at) || !w.raw(stored, at))
                    return false;
            }
        }
        return true;
    }
    case 4: {
        if (!inRange(n1, 1, 12))
            return w.fail(at, ": a matching task has 1 to 12 left entries");
        if (static_cast<int>(t.rightLines.size()) != n1 + 1 || static_cast<int>(t.key.size()) != n1 + 1)
            return w.fail(at, ": a matching task has one right line and one place more than left entries");
        std::string key;
        for (int p : t.key) {
            if (!inRange(p, 1, n1 + 1))
                return w.fail(at, ": places must be 1 to the number of left entries plus 1");
            key += static_cast<char>(p);
        }
        w.number(n1);
        if (!w.text(t.text, at))
            return false;
        for (const auto& o : t.options)
            if (!w.text(o, at))
                return false;
        if (!w.raw(key, at))
            return false;
        for (const auto& r : t.rightLines)
            if (!w.text(r, at))
                return false;
        return true;
    }
    case 5:
        if (!inRange(t.count, -999, 999))
            return w.fail(at, ": the count must be -999 to 999");
        w.number(t.count);
        return w.text(t.text, at) && w.text(t.grid, at) && w.text(t.keyboard, at);
    case 7: {
        const auto gaps = static_cast<int>(t.gaps.size());
        if (!inRange(t.count, -999, 999))
            return w.fail(at, ": the count must be -999 to 999");
        if (!inRange(gaps, 0, 13) || !inRange(t.choicesPerGap, 0, 13) || (gaps > 0 && t.choicesPerGap < 1))
            return w.fail(at, ": a completion task has 0 to 13 gaps of 1 to 13 choices");
        w.number(t.count);
        if (!w.text(t.text, at) || !w.text(t.secondText, at))
            return false;
        w.number(gaps + 1);
        w.number(t.choicesPerGap + 1);
        for (const auto& g : t.gaps) {
            if (static_cast<int>(g.choices.size()) != t.choicesPerGap)
                return w.fail(at, ": every gap has the same number of choices");
            if (!inRange(g.correct, 1, t.choicesPerGap))
                return w.fail(at, ": the correct choice must be one of the gap's choices");
            if (!w.raw(std::string(1, static_cast<char>(g.correct)), at))
                return false;
            for (const auto& c : g.choices)
                if (!w.text(c, at))
                    return false;
        }
        return true;
    }
    default:
        return true; // a task without body
    }
}

} // namespace

std::optional<std::string> testFileBytes(const TestFile& file, std::string* error) {
    Writer w;
    bool ok = w.text(file.title, "title");
    for (std::size_t i = 0; ok && i < file.tasks.size(); ++i)
        ok = writeTask(w, file.tasks[i], static_cast<int>(i) + 1);
    if (!ok) {
        if (error)
            *error = w.error;
        return std::nullopt;
    }
    return w.out;
}

bool writeTestFile(const std::filesystem::path& path, const TestFile& file, std::string* error) {
    const auto bytes = testFileBytes(file, error);
    return bytes && writeFileAtomically(path, *bytes, error);
}

bool writeTestFolder(const std::filesystem::path& folder, const std::string& testBytes,
                     const std::optional<TestSettings>& settings, int taskCount, std::string* error) {
    auto spelling = [&folder](const char* name, const char* fresh) {
        const auto existing = findEntry(folder, name);
        return existing ? fileNameOf(*existing) : std::string(fresh);
    };
    std::vector<FolderFile> files{{spelling("test.txt", "test.txt"), testBytes}};
    if (settings)
        files.push_back({spelling("config.ini", "Config.ini"),
                         configBytes(normalizedForWriting(*settings, taskCount), taskCount)});
    return writeFilesTogether(folder, files, error);
}

} // namespace zv
