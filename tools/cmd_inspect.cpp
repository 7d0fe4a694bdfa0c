// zevirud-tool inspect TESTDIR [--seed N]: loads a test folder as the program does and prints the test,
// its tasks and its settings as one JSON object.
#include "tool_command.h"

#include "content/test_loader.h"
#include "platform/cp1251.h"
#include "platform/random.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace zv::tool {

namespace {

using json = nlohmann::ordered_json;

// JSON strings have to be UTF-8, while the test's texts are held in cp1251 bytes.
json text(const std::string& bytes) {
    return cp1251ToUtf8(bytes);
}

// A one-byte field as a one-character string; "" for the byte 0.
json byteText(char b) {
    return b == 0 ? std::string() : cp1251ToUtf8(std::string(1, b));
}

// Empty entries are kept, so an entry's position in the JSON array still tells its place in the
// list.
template <int N> json texts(const OneBased<std::string, N>& list) {
    json a = json::array();
    for (const auto& s : list)
        a.push_back(text(s));
    return a;
}

template <int N> json bytes(const OneBased<char, N>& list) {
    json a = json::array();
    for (char b : list)
        a.push_back(byteText(b));
    return a;
}

// Places count from 1, while the JSON array starts at 0: list[1] becomes element 0. The number of
// places must not exceed N; passing the task count cuts off the unused tail.
template <int N> json numbers(const OneBased<int, N>& list, int places = N) {
    json a = json::array();
    for (int i = 1; i <= places; ++i)
        a.push_back(list[i]);
    return a;
}

// The slot is one-based and indexes both the tasks and the file numbers, so the two always
// describe the same task.
json taskJson(const Test& test, int slot) {
    const Task& t = test.tasks[slot];
    // Two parallel arrays: row i of the letters belongs to row i of the variants. All kPlaces rows
    // are written, including those a task does not use.
    json variants = json::array();
    json variantLetters = json::array();
    for (int i = 1; i <= kPlaces; ++i) {
        variants.push_back(texts(t.variants[i]));
        variantLetters.push_back(bytes(t.variantLetters[i]));
    }
    return {
        {"format", t.format},
        {"text", text(t.text)},
        {"count", t.count},
        {"elementCount", t.elementCount},
        {"keyCount", t.keyCount},
        {"options", texts(t.options)},
        {"correct", texts(t.correct)},
        {"letters", bytes(t.letters)},
        {"rightItems", texts(t.rightItems)},
        {"rightLetters", bytes(t.rightLetters)},
        {"noExtraRight", t.noExtraRight},
        {"fieldVariantCounts", numbers(t.fieldVariantCounts)},
        {"variants", variants},
        {"variantLetters", variantLetters},
        {"gapCount", t.gapCount},
        {"choicesPerGap", t.choicesPerGap},
        {"fileNumber", test.fileNumber[slot]},
        {"caption", text(formatCaption(t))},
    };
}

// Weights and links are printed for the first taskCount places only, one per loaded task. Each
// interval becomes a two-element array of its start and end.
json settingsJson(const TestSettings& s, int taskCount) {
    json intervals = json::array();
    for (const auto& [from, to] : s.intervals)
        intervals.push_back({from, to});
    return {
        {"workMode", s.workMode},
        {"timeLimit", s.timeLimit},
        {"personification", s.personification},
        {"sorting", s.sorting},
        {"delay", s.delay},
        {"noFreeNavigation", s.noFreeNavigation},
        {"reviewByFileOrder", s.reviewByFileOrder},
        {"showGrade", s.showGrade},
        {"gradingScale", s.gradingScale},
        {"showPercent", s.showPercent},
        {"guessingCode", s.guessingCode},
        {"weights", numbers(s.weights, taskCount)},
        {"intervals", intervals},
        {"links", numbers(s.links, taskCount)},
        {"password", s.password},
        {"weightsGiven", s.weightsGiven},
        {"fromFile", s.fromFile},
    };
}

// Returns 2 for a bad seed or wrong arguments, 1 when the folder gives no usable test and 0 after
// printing. The seed is checked first, so a bad one is reported even if the folder is missing too.
int inspect(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string seedText = "1";
    takeOption(args, "--seed", seedText);
    std::uint32_t seed = 0;
    // stoull throws for text without a leading number and for values too large for its type; both
    // land in the handler below. It stops quietly at the first other character, so "12a" is caught
    // by comparing the used length, 2, with the full length, 3. "-1" wraps round to a huge value
    // and fails the upper bound.
    try {
        std::size_t used = 0;
        const unsigned long long value = std::stoull(seedText, &used);
        if (used != seedText.size() || value > 0xFFFFFFFFull)
            throw std::out_of_range("seed");
        seed = static_cast<std::uint32_t>(value);
    } catch (const std::exception&) {
        err << "zevirud-tool inspect: --seed takes a whole number from 0 to 4294967295\n";
        return 2;
    }
    if (args.size() != 1) {
        err << "usage: zevirud-tool inspect TESTDIR [--seed N]\n";
        return 2;
    }
    const std::filesystem::path folder(std::u8string(args[0].begin(), args[0].end()));
    Test test;
    // The loader is given this generator, so repeating a seed repeats the random choices made
    // while loading.
    Random random(seed);
    const TestReadResult result = loadTest(folder, test, random);
    // Two failures are told apart here: a message from the loader is printed as it stands after
    // conversion, and an empty message means the file was read but held no task.
    if (!result.loaded()) {
        if (!result.message.empty())
            err << cp1251ToUtf8(result.message) << "\n";
        else
            err << "zevirud-tool inspect: test.txt holds no task\n";
        return 1;
    }
    json tasks = json::array();
    for (int slot = 1; slot <= test.taskCount; ++slot)
        tasks.push_back(taskJson(test, slot));
    // The title is converted from cp1251 but the folder name goes in as it is held.
    const json doc = {
        {"title", text(test.title)},
        {"folder", test.folder},
        {"taskCount", test.taskCount},
        {"tasks", tasks},
        {"settings", settingsJson(test.settings, test.taskCount)},
    };
    // Bytes that are not valid UTF-8 are printed as U+FFFD; the default handler would throw and
    // lose the whole output.
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

const CommandRegistration registration{
    {"inspect", "inspect TESTDIR [--seed N]   print the loaded test as JSON", inspect}};

} // namespace

} // namespace zv::tool
