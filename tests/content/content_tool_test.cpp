// zevirud-tool inspect and write, run as a teacher or a script runs them.
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "test_bytes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace zv {
namespace {

using namespace zv::testing;

// GoogleTest builds a new fixture object for each test, so dir is created anew and nothing a test
// writes there is meant to reach the next one.
class Tool : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
    // run the parse still goes ahead, and output that isn't JSON throws, which GoogleTest reports
    // as a failure of the calling test.
    json inspect(const fs::path& test, int seed = 1) {
        const ToolRun r = runTool({"inspect", test, "--seed", seed});
        EXPECT_EQ(r.exitCode, 0) << test << r.err;
        return json::parse(r.out);
    }

    static std::vector<fs::path> demoTests() {
        std::vector<fs::path> tests;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ZV_DEMO) / "Base_I"))
            if (e.path().filename() == "test.json")
                tests.push_back(e.path().parent_path());
        // Directory iteration has no defined order; sorting makes demoTests().front() the same
        // test on each run.
        std::sort(tests.begin(), tests.end());
        return tests;
    }

    TempFolder dir{"tool"};
};

TEST_F(Tool, EveryDemoTestLoadsAndKeepsTheInvariantsOfItsTasks) {
    const auto tests = demoTests();
    // Guards the other tests that loop over demoTests() as well: with an empty list their loops
    // would pass without checking anything.
    ASSERT_GE(tests.size(), 2u);
    std::set<int> formats;
    std::set<int> modes;
    for (const auto& test : tests) {
        const json doc = inspect(test);
        const int n = doc["taskCount"];
        ASSERT_EQ(doc["tasks"].size(), static_cast<std::size_t>(n)) << test;
        ASSERT_GE(n, 5) << test;
        modes.insert(doc["settings"]["workMode"].get<int>());
        for (const auto& t : doc["tasks"]) {
            const int format = t["format"];
            formats.insert(format);
            EXPECT_GE(t["elementCount"].get<int>(), 0);
            // The JSON lists count from 0 where Task counts its places from 1, so entry p here is
            // place p + 1. Unused places are printed too, which gives 13 entries whatever count
            // is.
            ASSERT_EQ(t["options"].size(), 13u);
            ASSERT_EQ(t["variants"].size(), 13u);
            ASSERT_EQ(t["variants"][0].size(), 13u);
            const int count = t["count"];
            // In these choice formats correct[p] is either empty or repeats the option shown at
            // the same place, so the filled entries are the points of the task: four options with
            // two correct ones give elementCount 2.
            if (format == 0 || format == 1 || format == 6) {
                int correct = 0;
                for (int p = 0; p < count; ++p) {
                    const std::string ref = t["correct"][p];
                    if (!ref.empty()) {
                        ++correct;
                        EXPECT_EQ(ref, t["options"][p]);
                    }
                }
                EXPECT_EQ(correct, t["elementCount"].get<int>()) << t["text"];
            }
            // options[p] is the item shown at a place and correct[p] the one that belongs there;
            // an equal pair would show an item already in its right place.
            if (format == 3) {
                for (int p = 0; p < count; ++p)
                    EXPECT_NE(t["options"][p], t["correct"][p]) << t["text"];
            }
        }
    }
    // The two sets are gathered over all demo tests together, so taking away the only demo task of
    // a format, or the only test of a work mode, fails here even when the remaining tests are
    // sound.
    EXPECT_EQ(formats, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(Tool, RegeneratingTheDemoGivesTheSameBytes) {
    for (const auto& test : demoTests()) {
        const fs::path out = dir / "out";
        // The same folder serves each demo test in turn; a Config.ini left by the previous one
        // could stand in for a file that write failed to make.
        fs::remove_all(out);
        // The dereference relies on demoTests() listing only folders in which a test.json was
        // found.
        const std::string source = *readWholeFile(test / "test.json", FileKind::TestText);
        const ToolRun r = runTool({"write", out}, source);
        ASSERT_EQ(r.exitCode, 0) << test << r.err;
        for (const char* name : {"test.txt", "Config.ini"})
            EXPECT_EQ(readWholeFile(out / name, FileKind::TestText),
                      readWholeFile(test / name, FileKind::TestText))
                << test / name;
    }
}

TEST_F(Tool, InspectPrintsEveryFieldAndTheSameSeedPrintsTheSameTest) {
    // The expected values below are the content of this demo test, so editing it means editing
    // them too: 8 tasks, for example, go with the intervals 1 to 3 and 4 to 8.
    const fs::path test = fs::path(ZV_DEMO) / "Base_I" / "Фізика" / "Електрика";
    const json a = inspect(test, 7);
    EXPECT_EQ(a, inspect(test, 7));
    // Two seeds may shuffle alike by chance. That 7 and 8 differ depends on this test's tasks and
    // on the order in which the reader draws its numbers.
    EXPECT_NE(a["tasks"], inspect(test, 8)["tasks"]);
    EXPECT_EQ(a["title"], "Електричний струм");
    EXPECT_EQ(a["taskCount"], 8);
    // Entry 1 is the second task, and its fileNumber is 2. Its caption ends in the keyCount, 3, as
    // formatCaption does for format 6.
    const json& t = a["tasks"][1];
    for (const char* key :
         {"format", "text", "count", "elementCount", "keyCount", "options", "correct", "letters",
          "rightItems", "rightLetters", "noExtraRight", "fieldVariantCounts", "variants", "variantLetters",
          "gapCount", "choicesPerGap", "fileNumber", "caption"})
        EXPECT_TRUE(t.contains(key)) << key;
    EXPECT_EQ(t["caption"], "Множинний вибір-3");
    EXPECT_EQ(t["fileNumber"], 2);
    EXPECT_EQ(t["letters"][12], "");
    const json& s = a["settings"];
    EXPECT_EQ(s["workMode"], 2);
    EXPECT_EQ(s["intervals"], json::parse("[[1, 3], [4, 8]]"));
    EXPECT_EQ(s["links"], json::parse("[0, 0, 0, 0, 0, 0, 0, 2]"));
    EXPECT_EQ(s["password"], 47305);
    EXPECT_EQ(s["reviewByFileOrder"], true);
}

TEST_F(Tool, ARefusedTestExitsOneWithItsMessage) {
    const fs::path test = dir / "refused";
    fs::create_directories(test);
    // The header is written in ASCII digits, so its first byte is 51, the character 3, and not a
    // raw format byte. The upper-case file name has to be found as well: otherwise the message
    // would be the one for missing data.
    std::ofstream(test / "TEST.TXT", std::ios::binary) << lines({"T", "3286", "2", "Q", raw({1}), "a", "b"});
    ToolRun r = runTool({"inspect", test});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Несумісний тест\n");
    EXPECT_EQ(r.out, "");
    r = runTool({"inspect", dir / "nothing"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Нема даних\n");
}

#ifndef _WIN32
// A folder, a pipe or a device where a file is expected, or a link out of the test, is refused with the
// program's message; the tool neither aborts nor hangs nor reads without end.
TEST_F(Tool, StrangeThingsNamedLikeTheTestFilesAreRefusedCalmly) {
    const std::string good = *readWholeFile(*findEntry(demoTests().front(), "test.txt"), FileKind::TestText);
    const fs::path secret = dir / "secret";
    std::ofstream(secret) << "secret";
    // Opening a test adds the owner's write permission to its files. Starting from read-only for
    // the owner makes it visible if a link was followed: the mode would no longer be owner_read
    // alone.
    fs::permissions(secret, fs::perms::owner_read, fs::perm_options::replace);
    struct Case {
        const char* what;
        // A std::function, since some of the lambdas capture good and secret, which a plain
        // function pointer can't hold.
        std::function<void(const fs::path&)> make;
        int exitCode;
        const char* err;
    };
    // Opening a pipe that has no writer blocks, and /dev/zero never reaches an end, so a reader
    // that lost its check of the file type would show up here as a hang rather than as a failed
    // comparison.
    const Case cases[] = {
        {"test.txt folder", [](const fs::path& t) { fs::create_directories(t / "test.txt"); }, 1,
         "Нема даних\n"},
        {"test.txt pipe", [](const fs::path& t) { ::mkfifo((t / "test.txt").c_str(), 0644); }, 1,
         "Нема даних\n"},
        {"test.txt device", [](const fs::path& t) { fs::create_symlink("/dev/zero", t / "test.txt"); }, 1,
         "Нема даних\n"},
        {"test.txt outside", [&](const fs::path& t) { fs::create_symlink(secret, t / "test.txt"); }, 1,
         "Нема даних\n"},
        // config.ini that cannot be read leaves the defaults, as a missing one does.
        {"config.ini folder",
         [&](const fs::path& t) {
             // With a sound test.txt in place, exit code 0 shows that only the settings were
             // passed over.
             std::ofstream(t / "test.txt", std::ios::binary) << good;
             fs::create_directories(t / "config.ini");
         },
         0, ""},
        {"link beside the test",
         [&](const fs::path& t) {
             // The test itself loads here; what matters is the permission check after the run,
             // since the link lies among the files that are made writable.
             std::ofstream(t / "test.txt", std::ios::binary) << good;
             fs::create_symlink(secret, t / "evil.txt");
         },
         0, ""},
    };
    for (const auto& c : cases) {
        const fs::path test = dir / "strange";
        // remove_all deletes a link and not its target, so secret survives from one case to the
        // next.
        fs::remove_all(test);
        fs::create_directories(test);
        c.make(test);
        const ToolRun r = runTool({"inspect", test});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err;
        EXPECT_EQ(r.err, c.err) << c.what;
        // Opening a test never changes a file outside it.
        EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read) << c.what;
    }
}
#endif

TEST_F(Tool, BadJsonNamesThePlaceAndTouchesNoFile) {
    const fs::path test = dir / "t";
    fs::create_directories(test);
    // The content "old" is a marker: it can only survive a refusal if the JSON is checked before
    // test.txt is opened for writing.
    std::ofstream(test / "test.txt", std::ios::binary) << "old";
    // Used after the refusals to show that this same folder can be written, so the files stayed
    // untouched because of the JSON and not because of the folder.
    const std::string good =
        R"({"title": "T", "tasks": [{"format": "SingleChoice", "text": "Q", "options": ["a", "b"], "correct": 1}]})";
    struct Case {
        std::string json;
        std::string where;
    };
    // A place comes in three forms. A syntax error gives line and column: the first text is 25
    // characters long, so its missing rest is reported at column 26. A wrong value gives a JSON
    // pointer, whose indexes count from 0. The last case names the task instead, counted from 1.
    // The character √ is refused because Windows-1251 has no code for it.
    const Case cases[] = {
        {R"({"title": "T", "tasks": [)", "line 1, column 26"},
        {R"({"title": "T", "tasks": [{"format": "SingleChoice", "text": "Q", "options": ["a"], "correct": 2}]})",
         "/tasks/0/correct"},
        {R"({"title": "T", "tasks": [{"format": "Sorting", "text": "Q"}]})", "/tasks/0/format"},
        {R"({"title": "T", "tasks": [{"format": 0, "text": "Q", "options": ["a", "√"], "correct": 1}]})",
         "/tasks/0/options/1"},
        {R"({"title": "T", "tasks": [{"format": 0, "text": "Q", "option": ["a"], "correct": 1}]})",
         "/tasks/0/option"},
        {R"({"title": "T", "tasks": [{"format": "Matching", "text": "Q", "left": ["a", "b"], "right": ["c"]}]})",
         "/tasks/0/right"},
        {R"({"title": "T", "tasks": [{"format": 0, "text": "Q", "options": ["a"], "correct": 1}],
            "settings": {"weights": [1, 2]}})",
         "/settings/weights"},
        {R"({"title": "T", "tasks": [{"format": 0, "text": "Q", "options": ["a"], "correct": 1}],
            "settings": {"workMode": "Exam"}})",
         "/settings/workMode"},
        {R"({"title": "T", "tasks": [{"format": "Sequence", "text": "Q", "items": ["a"], "keyCount": 13}]})",
         "task 1"},
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool({"write", test}, c.json);
        EXPECT_EQ(r.exitCode, 1) << c.json;
        // Only the place is looked for, so the wording around it may change freely.
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
        EXPECT_EQ(readWholeFile(test / "test.txt", FileKind::TestText), "old");
        EXPECT_FALSE(findEntry(test, "config.ini"));
    }
    const ToolRun r = runTool({"write", test}, good);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readWholeFile(test / "test.txt", FileKind::TestText), "old");
    EXPECT_FALSE(findEntry(test, "config.ini")); // no settings, no config.ini
}

} // namespace
} // namespace zv
