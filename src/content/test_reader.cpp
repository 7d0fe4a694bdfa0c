#include "content/test_reader.h"

#include "content/restoration_grid.h"
#include "content/text_lines.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/random.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

namespace zv {

namespace {

constexpr int kKeyPlaces = 7;    // a key line places options, items and ranks on 7 places
constexpr int kFields = 3;       // input fields of direct input
constexpr int kCountBound = 999; // restoration and completion counts are stored as read within ±999
constexpr int kDerangeTries = 1000;

unsigned char byteAt(std::string_view s, std::size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

std::string blanksForUnderscores(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// Exchanges entry i with an entry drawn from 1..n, for i from 1 to n, in every list at once. The partner
// may lie before i: this is the program's own shuffle, kept so that seeded loads stay reproducible.
template <class... Lists> void shuffleTogether(Random& random, int n, Lists&... lists) {
    for (int i = 1; i <= n; ++i) {
        const int r = random.uniform(1, n);
        (std::swap(lists[i], lists[r]), ...);
    }
}

// Reads one task body after another and notes every way in which the file is damaged. A damaged task
// never stops the reading (the file is read to its end, as for a wrong check value); it only refuses
// the test at the end.
class TaskReader {
public:
    TaskReader(LineReader& lines, Random& random, const std::filesystem::path& folder)
        : lines_(lines), random_(random), folder_(folder) {}

    bool damaged() const { return damaged_; }

    void read(Task& task, int n) {
        damaged_ = false;
        switch (task.format) {
        case 0:
            readSingleChoice(task);
            break;
        case 1:
        case 6:
            readMultipleChoice(task);
            break;
        case 2:
            readDirectInput(task);
            break;
        case 3:
            readSequence(task);
            break;
        case 4:
            readMatching(task);
            break;
        case 5:
            readRestoration(task, n);
            break;
        case 7:
            readCompletion(task);
            break;
        default:
            break; // a code above 7 has no body
        }
    }

private:
    std::string_view textLine() {
        auto line = lines_.next();
        if (!line) {
            damaged_ = true; // the file ends inside the task
            return {};
        }
        return *line;
    }

    int numberLine(int lo, int hi) {
        const auto value = parseNumberLine(textLine());
        if (!value || *value < lo || *value > hi) {
            damaged_ = true;
            return value ? std::clamp(*value, lo, hi) : lo;
        }
        return *value;
    }

    // A byte line: its first byte, checked against lo..hi.
    int byteLine(int lo, int hi) {
        const int b = byteAt(textLine(), 0);
        if (b < lo || b > hi) {
            damaged_ = true;
            return lo;
        }
        return b;
    }

    // A key line of `places` bytes after its first byte, each of which must lie in lo..hi.
    std::vector<int> keyLine(int& first, int places, int lo, int hi) {
        const std::string_view key = textLine();
        first = byteAt(key, 0);
        std::vector<int> values(static_cast<std::size_t>(places));
        if (key.size() < static_cast<std::size_t>(places) + 1)
            damaged_ = true;
        for (int i = 0; i < places; ++i) {
            int v = byteAt(key, static_cast<std::size_t>(i) + 1);
            if (v < lo || v > hi) {
                damaged_ = true;
                v = 0; // placed nowhere
            }
            values[static_cast<std::size_t>(i)] = v;
        }
        return values;
    }

    void readSingleChoice(Task& t) {
        const int n = numberLine(1, kPlaces);
        t.text = textLine();
        const int c = byteLine(1, n);
        for (int i = 1; i <= n; ++i)
            t.options[i] = textLine();
        t.count = n;
        std::swap(t.options[1], t.options[c]);
        t.correct[1] = t.options[1];
        for (int i = 1; i <= n; ++i)
            t.letters[i] = static_cast<char>('A' + i - 1);
        t.elementCount = 1;
        shuffleTogether(random_, n, t.options, t.letters, t.correct);
    }

    void readMultipleChoice(Task& t) {
        const int n = numberLine(1, kKeyPlaces);
        t.text = textLine();
        int k = 0;
        const auto ranks = keyLine(k, n, 1, kKeyPlaces);
        if (k < 1 || k > kKeyPlaces) {
            damaged_ = true;
            k = std::clamp(k, 1, kKeyPlaces);
        }
        for (int i = 1; i <= n; ++i) {
            const std::string option(textLine());
            if (const int r = ranks[static_cast<std::size_t>(i - 1)]; r != 0)
                t.options[r] = option;
        }
        t.count = n;
        t.keyCount = k;
        t.elementCount = k;
        for (int i = 1; i <= k; ++i)
            t.correct[i] = t.options[i];
        for (int i = 1; i <= kKeyPlaces; ++i)
            t.letters[i] = static_cast<char>('A' + i - 1);
        shuffleTogether(random_, n, t.options, t.letters, t.correct);
    }

    void readDirectInput(Task& t) {
        const int f = numberLine(1, kFields);
        t.text = textLine();
        for (int field = 1; field <= f; ++field) {
            t.options[field] = textLine();
            const int m = numberLine(0, kPlaces);
            for (int j = 1; j <= m; ++j) {
                const std::string_view key = textLine();
                const std::string_view stored = textLine();
                std::string plain(stored);
                // Bytes beyond a short key line are taken as stored (a key byte of 0).
                for (std::size_t i = 0; i < plain.size(); ++i)
                    plain[i] = static_cast<char>(byteAt(stored, i) - byteAt(key, i));
                t.variants[field][j] = blanksForUnderscores(plain);
            }
            t.fieldVariantCounts[field] = m;
        }
        t.count = f;
        t.elementCount = f;
    }

    void readSequence(Task& t) {
        const int n = numberLine(1, kKeyPlaces);
        t.text = textLine();
        int first = 0;
        const auto positions = keyLine(first, n, 1, kKeyPlaces);
        for (int i = 1; i <= n; ++i) {
            const std::string item(textLine());
            if (const int p = positions[static_cast<std::size_t>(i - 1)]; p != 0)
                t.options[p] = item;
        }
        t.count = n;
        t.keyCount = first;
        t.elementCount = n;
        for (int i = 1; i <= n; ++i)
            t.correct[i] = t.options[i];
        for (int i = 1; i <= kKeyPlaces; ++i)
            t.letters[i] = static_cast<char>('A' + i - 1);
        shuffleSequence(t, n);
    }

    // Shuffles until no item stands at its own place. When that cannot happen (one item, or more than
    // half the items of equal text) one shuffle is kept as it falls; when the tries run out, the items
    // are moved off their places by a fixed rotation.
    void shuffleSequence(Task& t, int n) {
        std::map<std::string, int> same;
        for (int p = 1; p <= n; ++p)
            ++same[t.correct[p]];
        int most = 0;
        for (const auto& [text, k] : same)
            most = std::max(most, k);
        const bool possible = n >= 2 && most * 2 <= n;
        const TextList start = t.options;
        const ByteList startLetters = t.letters;
        auto anyInPlace = [&] {
            for (int p = 1; p <= n; ++p)
                if (t.options[p] == t.correct[p])
                    return true;
            return false;
        };
        for (int tries = 0; tries < kDerangeTries; ++tries) {
            shuffleTogether(random_, n, t.options, t.letters);
            if (!possible || !anyInPlace())
                return;
        }
        // Sorted by text, the item `most` places further on never has the same text.
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return start[a] < start[b]; });
        for (int i = 0; i < n; ++i) {
            const int to = order[static_cast<std::size_t>(i)];
            const int from = order[static_cast<std::size_t>((i + most) % n)];
            t.options[to] = start[from];
            t.letters[to] = startLetters[from];
        }
    }

    void readMatching(Task& t) {
        const int l = numberLine(1, kPlaces - 1);
        t.text = textLine();
        for (int i = 1; i <= l; ++i) {
            t.options[i] = textLine();
            t.letters[i] = static_cast<char>('a' + i - 1);
        }
        int first = 0;
        auto places = keyLine(first, l, 1, l + 1);
        places.insert(places.begin(), first); // the key of a matching task starts with place 1
        if (first < 1 || first > l + 1) {
            damaged_ = true;
            places[0] = 0;
        }
        for (int i = 1; i <= l + 1; ++i)
            t.rightLetters[i] = static_cast<char>('A' + i - 1);
        for (int i = 1; i <= l + 1; ++i) {
            const std::string right(textLine());
            if (right == "--")
                t.noExtraRight = true;
            if (const int p = places[static_cast<std::size_t>(i - 1)]; p != 0) {
                t.rightItems[p] = right;
                t.correct[p] = right;
            }
        }
        t.elementCount = l;
        t.count = l + 1;
    }

    void readRestoration(Task& t, int n) {
        const int read = numberLine(-kCountBound, kCountBound);
        t.text = textLine();
        const std::string_view grid = textLine();
        // The gaps name their cells by byte values: a grid whose gaps lie outside it cannot be shown.
        if (!parseRestorationGrid(grid))
            damaged_ = true;
        std::string keyboard(textLine());
        // A short keyboard line has no keys in the places it lacks.
        if (keyboard.size() < 18)
            keyboard.resize(18, '_');
        t.options[2] = grid;
        t.rightItems[1] = keyboard;
        std::string picture = "P";
        picture += std::to_string(n);
        picture += "-1.bmp";
        if (!folder_.empty() && findEntry(folder_, picture))
            t.options[1] = picture;
        const int keys = static_cast<int>(
            std::count_if(keyboard.begin(), keyboard.begin() + 18, [](char c) { return c != '_'; }));
        t.count = read + keys;
        if (t.count == 1)
            t.count = 2;
        t.elementCount = grid.size() < 182 ? 0 : static_cast<int>((grid.size() - 182) / 3 + 1);
    }

    void readCompletion(Task& t) {
        t.count = numberLine(-kCountBound, kCountBound);
        t.text = textLine();
        t.options[1] = textLine();
        t.gapCount = numberLine(1, kPlaces + 1) - 1;
        t.choicesPerGap = numberLine(1, kPlaces + 1) - 1;
        for (int j = 1; j <= kPlaces; ++j)
            for (int g = 1; g <= kPlaces; ++g)
                t.variantLetters[j][g] = static_cast<char>('A' + j - 1);
        const int m = t.choicesPerGap;
        for (int g = 1; g <= t.gapCount; ++g) {
            // Without choices no correct number can be valid: byteLine marks the task damaged.
            const int c = byteLine(1, std::max(m, 1));
            if (m == 0)
                damaged_ = true;
            for (int j = 1; j <= m; ++j)
                t.variants[j][g] = blanksForUnderscores(textLine());
            if (m > 0)
                std::swap(t.variants[1][g], t.variants[c][g]);
            t.correct[g] = t.variants[1][g];
            ++t.elementCount;
            for (int i = 1; i <= m; ++i) {
                const int r = random_.uniform(1, m);
                std::swap(t.variants[i][g], t.variants[r][g]);
                std::swap(t.variantLetters[i][g], t.variantLetters[r][g]);
            }
        }
    }

    LineReader& lines_;
    Random& random_;
    const std::filesystem::path& folder_;
    bool damaged_ = false;
};

std::string expectedHeader(unsigned char format, std::size_t questionLength) {
    std::string header(1, static_cast<char>(format));
    for (char d : std::to_string(checkValue(questionLength)))
        header += static_cast<char>(d - '0');
    return header;
}

} // namespace

std::string noDataMessage() {
    return utf8ToCp1251("Нема даних");
}
std::string incompatibleMessage() {
    return utf8ToCp1251("Несумісний тест");
}

int checkValue(std::size_t questionLength) {
    return static_cast<int>((static_cast<std::uint64_t>(questionLength) * 37 + 101) % 100000);
}

TestReadResult readTestText(std::string_view bytes, const std::filesystem::path& folder, Test& test,
                            Random& random) {
    clearTasks(test);
    test.taskCount = 0;
    LineReader lines(bytes);
    test.title = lines.next().value_or(std::string_view{});

    TestReadResult result;
    TaskReader reader(lines, random, folder);
    bool failed = false;
    int n = 1;
    for (; n <= kMaxTasks && !lines.atEnd(); ++n) {
        if (lines.onlyEmptyLinesLeft())
            break; // blank lines after the last task
        const std::string_view header = *lines.next();
        const unsigned char first = byteAt(header, 0);
        if (first >= '1' && first <= '8') {
            // A header written as ASCII digits comes from another program's test format.
            failed = true;
            if (result.firstFailedTask == 0)
                result.firstFailedTask = n;
            break;
        }
        Task& task = test.tasks[n];
        task.format = first;
        // An empty header names no format, so no body is read for it.
        if (!header.empty())
            reader.read(task, n);
        const bool bad =
            header.empty() || reader.damaged() || header != expectedHeader(first, task.text.size());
        if (bad) {
            failed = true;
            if (result.firstFailedTask == 0)
                result.firstFailedTask = n;
        }
    }
    if (failed) {
        result.status = TestFileStatus::Incompatible;
        result.message = incompatibleMessage();
        result.greySettingsAndResults = true;
        result.okInactive = true;
        return result;
    }
    result.taskCount = n - 1;
    result.status = result.taskCount > 0 ? TestFileStatus::Read : TestFileStatus::Empty;
    test.taskCount = result.taskCount;
    return result;
}

TestReadResult readTestFile(const std::filesystem::path& file, Test& test, Random& random) {
    const auto bytes = readFileInFolder(file.parent_path(), file, FileKind::TestText);
    if (!bytes) {
        clearTasks(test);
        test.taskCount = 0;
        test.folder.clear();
        TestReadResult result;
        result.status = TestFileStatus::NoData;
        result.message = noDataMessage();
        result.closeTest = true;
        return result;
    }
    return readTestText(*bytes, file.parent_path(), test, random);
}

} // namespace zv
