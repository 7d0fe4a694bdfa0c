// zevirud-tool simulate plays whole attempts at the demo tests, one per work mode, and the result file it
// writes reads back with zevirud-tool result to the same counters, score and grade.
#include "design/design_settings.h"
#include "platform/cp1251.h"
#include "settings/class_lists.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class SimulateTool : public ::testing::Test {
protected:
    // A copy of a demo test, so that the result files land in a scratch folder.
    fs::path copyDemo(const std::string& set, const std::string& name) {
        const fs::path to = root / "test";
        fs::copy(fs::path(ZV_DEMO) / "Base_I" / zv::testing::utf8Path(set) / zv::testing::utf8Path(name), to,
                 fs::copy_options::recursive);
        return to;
    }

    json simulate(const fs::path& testDir, const std::string& script, bool typing = false) {
        const fs::path file = root / "script.txt";
        std::ofstream(file, std::ios::binary) << script;
        std::vector<zv::testing::ToolArg> args{"simulate", testDir, "--script", file, "--seed", "5"};
        if (typing)
            args.emplace_back("--typing");
        const zv::testing::ToolRun r = zv::testing::runTool(args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return json::parse(r.out, nullptr, false);
    }

    json result(const fs::path& testDir, const std::string& name, int* status) {
        const zv::testing::ToolRun r = zv::testing::runTool({"result", testDir, name});
        *status = r.exitCode;
        return *status == 0 ? json::parse(r.out, nullptr, false) : json();
    }

    // The file that simulate wrote holds the attempt it reports.
    void expectReadsBack(const fs::path& testDir, const json& sim, bool taskRecords) {
        ASSERT_TRUE(sim.is_object());
        ASSERT_FALSE(sim["score"].is_null()) << sim.dump(1);
        const std::string name = sim["resultName"];
        int status = -1;
        const json rez = result(testDir, name, &status);
        ASSERT_EQ(status, 0) << "no result file " << name;
        const json& s = sim["session"];
        for (const char* field : {"answeredCount", "elementsTotal", "attempt", "bestCorrect", "errorsTotal",
                                  "elapsedSeconds", "answered"})
            EXPECT_EQ(rez[field], s[field]) << field;
        EXPECT_EQ(rez["score"], sim["score"]);
        EXPECT_EQ(rez["grade"], sim["grade"]);
        if (!taskRecords) {
            EXPECT_TRUE(rez["tasks"].empty());
            return;
        }
        const json& outcomes = sim["outcomes"];
        ASSERT_EQ(rez["tasks"].size(), outcomes.size());
        for (std::size_t p = 0; p < outcomes.size(); ++p) {
            const json& task = rez["tasks"][p];
            for (const char* field : {"fileNumber", "errors", "answerErrors", "answerText"})
                EXPECT_EQ(task[field], outcomes[p][field]) << field << " at position " << p + 1;
        }
    }

    zv::testing::TempFolder root{"simulate"};
};

// Answers every task by window numbers: a single choice takes window 1 (the others are refused), the
// multiple formats up to three windows; the second OK goes on after feedback where there is some.
std::string answerAll(int tasks, bool feedback) {
    std::string s;
    for (int i = 0; i < tasks; ++i)
        s += std::string("select #1\nselect #2\nselect #3\nok\n") + (feedback ? "ok\n" : "");
    return s;
}

const std::string kCard = "ok\nname Іван Петренко\nclass 7 А\nok\nwait 1\n";

TEST_F(SimulateTool, HintModeWithTwoFreeHints) {
    const fs::path dir = copyDemo("Математика", "Таблиця множення");
    const json sim = simulate(dir, "ok\nwait 1\nselect 56\nok\n"
                                   "hint\nok\n"                                      // task 2 goes last
                                   "select 4 · 6\nselect 3 · 8\nselect 12 · 2\nok\n" // counted, three right
                                   "select 9 · 6\nselect 7 · 8\nok\n"
                                   "select 81\nok\n"
                                   "select 65\nok\nok\n" // wrong: the right answer is shown, OK goes on
                                   "hint\nhint\nok\n"    // the second free hint; a third is refused
                                   "select 54\nok\nrecord\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_EQ(sim["session"]["freeHintsUsed"], 2);
    EXPECT_EQ(sim["session"]["errorsTotal"], 1);
    EXPECT_EQ(sim["session"]["elementsTotal"], 9);
    EXPECT_EQ(sim["refused"], json::array({20}));
    EXPECT_EQ(sim["messages"], json::array({" Тест завершено"}));
    EXPECT_EQ(sim["outcomes"][5]["fileNumber"], 2);
    EXPECT_EQ(sim["outcomes"][4]["answerErrors"], 1);
    expectReadsBack(dir, sim, false);
}

TEST_F(SimulateTool, TrainingWithDelayAndASkip) {
    const fs::path dir = copyDemo("Математика", "Дроби");
    const json sim = simulate(dir, kCard + "skip\nok\n" + answerAll(5, true) + "record\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_EQ(sim["messages"][0], "____Заповніть¶ _реєстраційну¶ ____картку:");
    EXPECT_EQ(sim["outcomes"][0]["errors"], 1);
    EXPECT_EQ(sim["outcomes"][0]["answerErrors"], 0);
    EXPECT_EQ(sim["session"]["answeredCount"], 6);
    expectReadsBack(dir, sim, true);
    int status = -1;
    const json rez = result(dir, sim["resultName"], &status);
    EXPECT_EQ(rez["name"], "Іван Петренко");
    EXPECT_EQ(rez["class"], "7-А");
}

TEST_F(SimulateTool, TheCardTakesTypedKeysWithTheEntrysRulesAndTheClassFromItsDropDowns) {
    const fs::path dir = copyDemo("Математика", "Дроби");
    const json sim = simulate(dir, "name Оля\nok\n"                          // no card yet: refused
                                   "name   іван  петренко-довгопрізвищний\n" // leading and doubled blanks
                                   "class 13 А\nclass 7 Е\nclass 7 -\nok\nwait 1\nskip\nok\n" +
                                       answerAll(5, true) + "record\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_EQ(sim["refused"][0], 1);
    EXPECT_EQ(sim["refused"][1], 4); // no class 13
    EXPECT_EQ(sim["refused"][2], 5); // no letter "Е" (the class 7 is chosen all the same)
    int status = -1;
    const json rez = result(dir, sim["resultName"], &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(rez["name"], "Іван Петренко-довгопріз"); // 23 characters at most
    EXPECT_EQ(rez["class"], "7");                      // the letter list's blank: the number alone
}

TEST_F(SimulateTool, ListModePicksANameOfTheClassListAndKeepsItsClass) {
    // A program folder whose design asks for the list of class 5-А, subgroup 1.
    const fs::path program = root / "program";
    const fs::path dir = program / "Base_I" / zv::testing::utf8Path("Математика") / "test";
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(ZV_DEMO) / "Base_I" / zv::testing::utf8Path("Математика") /
                 zv::testing::utf8Path("Дроби"),
             dir, fs::copy_options::recursive);
    const std::string a = zv::utf8ToCp1251("А");
    std::string error;
    ASSERT_TRUE(
        zv::writeClassLists(program,
                            {{5, a, "1", {zv::utf8ToCp1251("Бой"), zv::utf8ToCp1251("Коваль Іван Петрович")}},
                             {5, zv::utf8ToCp1251("Б"), "1", {zv::utf8ToCp1251("Інший Учень")}}},
                            &error))
        << error;
    zv::DesignSettings design;
    design.classFromList = true;
    design.classNumber = "5";
    design.classLetter = a;
    design.subgroup = "1";
    ASSERT_TRUE(zv::saveDesign(program, design, &error)) << error;

    const json sim = simulate(dir, "ok\nname Іван\nclass 7 Б\npick 3\npick 1\nok\npick 2\nok\nwait 1\n"
                                   "skip\nok\n" +
                                       answerAll(5, true) + "record\n");
    ASSERT_TRUE(sim.is_object());
    // Typing and the class belong to free mode; there is no third name; three characters do not start.
    EXPECT_EQ(sim["refused"][0], 2);
    EXPECT_EQ(sim["refused"][1], 3);
    EXPECT_EQ(sim["refused"][2], 4);
    EXPECT_EQ(sim["refused"][3], 6);
    int status = -1;
    const json rez = result(dir, sim["resultName"], &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(rez["name"], "Коваль І.П.");
    EXPECT_EQ(rez["class"], "5-А");
}

TEST_F(SimulateTool, ControlWorkWithSortingRefusesPetalsWithoutFreeNavigation) {
    const fs::path dir = copyDemo("Математика", "Рівняння");
    const json sim = simulate(dir, kCard + "petal 3\n" + answerAll(5, false) + "record\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_EQ(sim["refused"][0], 6); // the other refusals are extra windows of single-choice tasks
    expectReadsBack(dir, sim, true);
}

TEST_F(SimulateTool, MonitoringWithAMoveByPetal) {
    const fs::path dir = copyDemo("Фізика", "Механіка");
    const json sim = simulate(dir, kCard + "petal 4\n" + answerAll(6, false) + "record\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_NE(sim["refused"][0], 6) << sim["refused"].dump();
    EXPECT_EQ(sim["session"]["lastMoveSecond"], 1);
    EXPECT_EQ(sim["session"]["answeredCount"], 6);
    expectReadsBack(dir, sim, true);
}

TEST_F(SimulateTool, CreditFailsOnceAndPassesOnTheSecondAttempt) {
    const fs::path dir = copyDemo("Математика", "Геометрія");
    const json sim = simulate(dir, kCard + "select 360°\nok\n"        // wrong: the attempt fails
                                           "ok\nwait 2\nok\nwait 1\n" // OK opens a second later
                                           "select 180°\nok\n"
                                           "select 3, 4, 5\nselect 5, 5, 8\nok\n"
                                           "select прямокутним\nok\n"
                                           "select дві сторони рівні\nselect кути при основі рівні\nok\n"
                                           "select 10 см\nok\nrecord\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_EQ(sim["messages"][1], "Спроба невдала");
    EXPECT_EQ(sim["refused"], json::array({8}));
    EXPECT_EQ(sim["session"]["attempt"], 2);
    EXPECT_EQ(sim["session"]["errorsTotal"], 0);
    EXPECT_EQ(sim["session"]["bestCorrect"], 7);
    expectReadsBack(dir, sim, false);
}

TEST_F(SimulateTool, TimeOutEndsTheAttemptWithoutAClick) {
    const fs::path dir = copyDemo("Математика", "Таблиця множення");
    const json sim = simulate(dir, "ok\nwait 1\nselect 56\nok\nwait 700\nrecord\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_EQ(sim["messages"], json::array({"Час закінчено"}));
    EXPECT_TRUE(sim["session"]["timedOut"]);
    EXPECT_EQ(sim["session"]["elementsTotal"], 9);
    EXPECT_EQ(sim["session"]["errorsTotal"], 8);
    EXPECT_EQ(sim["session"]["answeredCount"], 1);
    expectReadsBack(dir, sim, false);
}

TEST_F(SimulateTool, ExitRecordsNothingAndUnknownLinesAreReported) {
    const fs::path dir = copyDemo("Фізика", "Механіка");
    const json sim = simulate(dir, kCard + "# a comment\nfly away\nselect nothing like it\nexit\nrecord\n");
    ASSERT_TRUE(sim.is_object());
    EXPECT_EQ(sim["refused"], json::array({7, 8, 10}));
    EXPECT_EQ(sim["session"]["errorsTotal"], -1);
    EXPECT_TRUE(sim["score"].is_null());
    EXPECT_EQ(sim["messages"].back(), " Тест перервано");
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".rez");
}

// A result file that cannot be written makes the run fail, with the system's reason, and leaves no file.
// A file size limit of zero (its signal ignored), which the tool inherits, fails every write whoever
// runs the test.
TEST_F(SimulateTool, ARecordingThatCannotBeWrittenFailsTheRun) {
    const fs::path dir = copyDemo("Математика", "Дроби");
    const fs::path file = root / "script.txt";
    std::ofstream(file, std::ios::binary) << kCard + "skip\nok\n" + answerAll(5, true) + "record\n";
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    const zv::testing::ToolRun r = zv::testing::runTool({"simulate", dir, "--script", file, "--seed", "5"});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("zevirud-tool simulate: File too large"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"errors\""), std::string::npos);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".rez") << e.path();
}

// A control work of one matching, one sequence and one completion task, written by zevirud-tool write.
TEST_F(SimulateTool, MatchingSequenceAndCompletionByTheirOwnLines) {
    const fs::path dir = root / "test";
    const zv::testing::ToolRun written =
        zv::testing::runTool({"write", dir}, R"({"title": "Три формати", "tasks": [
        {"format": "Matching", "text": "Пари", "left": ["a", "b", "c"], "right": ["x", "y", "z"],
         "extra": "w"},
        {"format": "Sequence", "text": "Порядок", "items": ["1", "2", "3"]},
        {"format": "Completion", "text": "Слова", "secondText": "Вода ‹ при 100 і ‹ при 0.",
         "gaps": [{"choices": ["кипить", "замерзає"], "correct": 1},
                  {"choices": ["замерзає", "кипить"], "correct": 1}]}],
        "settings": {"workMode": "ControlWork", "timeLimit": 10, "personification": false}})");
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const json sim = simulate(dir, "ok\nwait 1\n"
                                   "letter 1 А\nletter 2 А\nletter 2 Б\nletter 3 Ж\nletter 3 В\nok\n"
                                   "select #1\nselect #2\nok\n"
                                   "gap 1 кипить\ngap 2 горить\ngap 3 кипить\ngap 2 замерзає\nok\n"
                                   "record\n");
    ASSERT_TRUE(sim.is_object());
    // Line 4 gives concept 2 the letter of concept 1, line 6 a letter the task does not offer; lines 13
    // and 14 name a text that field 2 does not offer and a field the text does not have.
    EXPECT_EQ(sim["refused"], json::array({4, 6, 13, 14}));
    const json& matching = sim["outcomes"][0];
    const std::string letters = matching["answerText"];
    ASSERT_EQ(letters.size(), 3u);
    int wrong = 0;
    for (int c = 0; c < 3; ++c)
        wrong += letters[static_cast<std::size_t>(c)] != 'A' + c;
    EXPECT_EQ(matching["errors"], wrong);
    EXPECT_EQ(matching["marks"][0], 14);
    EXPECT_EQ(matching["marks"][1], 15);
    EXPECT_EQ(matching["marks"][2], 16);
    const json& sequence = sim["outcomes"][1];
    EXPECT_EQ(sequence["answerText"].get<std::string>().size(), 3u);
    EXPECT_TRUE(sequence["answered"]);
    const json& completion = sim["outcomes"][2];
    EXPECT_EQ(completion["answerText"], "AA");
    EXPECT_EQ(completion["errors"], 0);
    EXPECT_EQ(sim["session"]["elementsTotal"], 8);
    expectReadsBack(dir, sim, true);
}

// A training of one restoration and one direct-input task: keys clicked and typed, lines typed.
TEST_F(SimulateTool, RestorationAndDirectInputByKeysAndTyping) {
    const fs::path dir = root / "test";
    const zv::testing::ToolRun written =
        zv::testing::runTool({"write", dir}, R"({"title": "Введення", "tasks": [
        {"format": "Restoration", "text": "Формула", "count": 0,
         "grid": {"text": "a+b=c", "points": [{"cell": 1, "symbol": "a"}, {"cell": 3, "symbol": "b"},
                                                {"cell": 5, "symbol": "c"}]},
         "keyboard": "abc"},
        {"format": "DirectInput", "text": "Одиниця опору", "fields": [{"prompt": "R:", "answers": ["Ом"]},
                                                                      {"prompt": "I:", "answers": ["А"]}]}],
        "settings": {"workMode": "Training", "timeLimit": 10, "personification": false}})");
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const json sim = simulate(dir,
                              "ok\nwait 1\n"
                              "key 1\nkey 4\npress c\npress bx\nlayout EN\nok\n"
                              "type 1  Om{BS}м\ntype 4 x\ntype 2 A\nok\nrecord\n",
                              true);
    ASSERT_TRUE(sim.is_object());
    // Line 4 names a key the keyboard lacks; line 10 a line the task does not have.
    EXPECT_EQ(sim["refused"], json::array({4, 10}));
    EXPECT_EQ(sim["layout"], "EN");
    const json& restoration = sim["outcomes"][0];
    // Key a, then c typed for b and b for c; the x came after the last gap.
    EXPECT_EQ(restoration["typed"], "acb");
    EXPECT_EQ(restoration["answerText"], "a") << "typing adds nothing to the answer text";
    EXPECT_EQ(restoration["errors"], 2);
    const json& direct = sim["outcomes"][1];
    EXPECT_EQ(direct["typed"], json::array({"Oм", "A"}));
    EXPECT_EQ(direct["answerText"], "Oм|A");
    EXPECT_EQ(direct["errors"], 0) << "Latin O and A stand for Cyrillic О and А";
    EXPECT_EQ(sim["session"]["elementsTotal"], 5);
    expectReadsBack(dir, sim, true);
}

} // namespace
