#include "results/result_names.h"

#include "content/test_model.h"
#include "platform/file_lookup.h"

#include <set>

namespace zv {

namespace {

constexpr int kFirstNumber = 100;
constexpr int kLastNumber = 998;
// Random draws before the free numbers are looked for one by one, so that a folder full of results can
// never keep the draw going for ever.
constexpr int kRandomDraws = 2000;

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool wellFormedName(std::string_view name) {
    return name.size() == 4 && isAsciiLetter(name[0]) && isDigit(name[1]) && isDigit(name[2]) &&
           isDigit(name[3]);
}

std::string nameWithNumber(char letter, int number) {
    return letter + std::to_string(number);
}

char modeLetter(int workMode, Random& random, char monitoringLetter) {
    switch (static_cast<WorkMode>(workMode)) {
    case WorkMode::Hint:
        return 'X';
    case WorkMode::Credit:
        return 'Z';
    case WorkMode::ControlWork:
        return static_cast<char>('a' + random.uniform(0, 'w' - 'a'));
    case WorkMode::Monitoring:
        return monitoringLetter;
    default:
        return 'Y';
    }
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The names in use in a folder, each without any extension ("a123" for "A123.rez", "a123.txt", "a123" and
// the temporary "a123.rez.tmp1" alike), folded to lower case. Result names are ASCII, so folding ASCII is
// enough to compare them as the file system does.
std::set<std::string> takenNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (EntryKind kind : {EntryKind::File, EntryKind::Folder})
        for (const std::string& entry : listEntries(folder, kind))
            names.insert(lowerAscii(std::string_view(entry).substr(0, entry.find('.'))));
    return names;
}

} // namespace

bool resultNameTaken(const std::filesystem::path& folder, std::string_view name) {
    return takenNames(folder).count(lowerAscii(name)) != 0;
}

char drawMonitoringLetter(Random& random, bool afterInterruption) {
    return static_cast<char>('A' + random.uniform(0, afterInterruption ? 'X' - 'A' : 'V' - 'A'));
}

std::string chooseResultName(const std::filesystem::path& testFolder, int workMode, Random& random,
                             char monitoringLetter) {
    const std::set<std::string> taken = takenNames(testFolder);
    auto free = [&](const std::string& candidate) { return taken.count(lowerAscii(candidate)) == 0; };
    std::string name;
    for (int draw = 0; draw < kRandomDraws; ++draw) {
        const char letter = modeLetter(workMode, random, monitoringLetter); // the letter is drawn first
        name = nameWithNumber(letter, random.uniform(kFirstNumber, kLastNumber));
        if (free(name))
            return name;
    }
    // Nearly every name is taken: look for a free one in order, over every letter the mode may use.
    const bool control = workMode == static_cast<int>(WorkMode::ControlWork);
    const char firstLetter = control ? 'a' : name[0];
    const char lastLetter = control ? 'w' : name[0];
    for (char letter = firstLetter; letter <= lastLetter; ++letter) {
        for (int number = kFirstNumber; number <= kLastNumber; ++number) {
            std::string candidate = nameWithNumber(letter, number);
            if (free(candidate))
                return candidate;
        }
    }
    return name; // none is free: writing will report it
}

std::optional<std::string> freeResultName(const std::filesystem::path& folder, std::string_view name,
                                          Random& random) {
    const std::set<std::string> taken = takenNames(folder);
    auto free = [&](std::string_view candidate) { return taken.count(lowerAscii(candidate)) == 0; };
    if (wellFormedName(name) && free(name))
        return std::string(name);
    const char letter = !name.empty() && isAsciiLetter(name[0]) ? name[0] : 'Y';
    for (int draw = 0; draw < kRandomDraws; ++draw) {
        std::string candidate = nameWithNumber(letter, random.uniform(kFirstNumber, kLastNumber));
        if (free(candidate))
            return candidate;
    }
    for (int number = kFirstNumber; number <= kLastNumber; ++number) {
        std::string candidate = nameWithNumber(letter, number);
        if (free(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace zv
