// Question banks made into tests: every kind lands in its task format with its right answers, as the
// program reads the written test.txt back; what the file cannot hold is noted, never dropped silently.
#include "content/test_loader.h"
#include "content/test_writer.h"
#include "exchange/bank_import.h"
#include "exchange/html_markup.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/random.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace zv {
namespace {

std::string fixture(const char* name) {
    return readWholeFile(testing::utf8Path(std::string(ZV_EXCHANGE_DATA) + "/" + name), FileKind::TestText)
        .value();
}

// The bank imported and written into a folder, then opened as the program opens a test.
struct Loaded {
    // The folder belongs to the struct because checks still read picture files from it after
    // loading.
    testing::TempFolder folder{"import"};
    ImportResult result;
    Test test;
};

// gtest's ASSERT macros need a void function, so the outcome goes into l. A failed ASSERT leaves
// only this helper, not the test that called it, which is why the callers assert taskCount before
// they index tasks.
void importAndLoad(Loaded& l, const std::string& content, BankFormat format) {
    const BankReadResult bank = readBank(content, format);
    ASSERT_TRUE(bank.ok()) << bank.error;
    l.result = importBank(bank.questions, {});
    ASSERT_EQ(l.result.tests.size(), 1u) << l.result.error;
    for (const ImportedPicture& p : l.result.tests[0].pictures)
        l.folder.write(p.fileName, p.bytes);
    std::string error;
    ASSERT_TRUE(writeTestFile(l.folder / "test.txt", l.result.tests[0].file, &error)) << error;
    // The fixed seed makes each run load alike.
    Random random(7);
    ASSERT_TRUE(loadTest(l.folder, l.test, random).loaded());
}

// Task arrays count from 1. The set makes the check independent of the order of the options, and a
// repeated option shows as a set that is too small.
std::set<std::string> options(const Task& t, int n) {
    std::set<std::string> out;
    for (int p = 1; p <= n; ++p)
        out.insert(cp1251ToUtf8(t.options[p]));
    return out;
}

// In a choice task an option is right when correct at the same index is not empty.
std::set<std::string> rightOptions(const Task& t, int n) {
    std::set<std::string> out;
    for (int p = 1; p <= n; ++p)
        if (!t.correct[p].empty())
            out.insert(cp1251ToUtf8(t.options[p]));
    return out;
}

// question must match in full, part anywhere in the note. An empty part is found in every string,
// so it asks whether the question has any note at all.
bool noted(const ImportResult& r, const std::string& question, const std::string& part) {
    for (const ImportNote& n : r.notes)
        if (n.question == question && n.what.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(MoodleImport, EveryKindBecomesItsTaskFormat) {
    Loaded l;
    importAndLoad(l, fixture("bank.xml"), BankFormat::Moodle);
    ASSERT_EQ(l.test.taskCount, 9); // the essay has no task format
    const Task* t = &l.test.tasks[1];
    EXPECT_EQ(t->taskFormat(), TaskFormat::SingleChoice);
    EXPECT_EQ(cp1251ToUtf8(t->text), "Одиниця сили в СІ — це");
    EXPECT_EQ(options(*t, 3), (std::set<std::string>{"ньютон", "джоуль", "ват"}));
    EXPECT_EQ(rightOptions(*t, 3), std::set<std::string>{"ньютон"});

    t = &l.test.tasks[2];
    EXPECT_EQ(t->taskFormat(), TaskFormat::MultipleChoice);
    EXPECT_EQ(rightOptions(*t, 3), (std::set<std::string>{"мідь", "графіт"}));

    t = &l.test.tasks[3];
    // A true/false question has no format of its own here: it becomes a single choice of two
    // options.
    EXPECT_EQ(t->taskFormat(), TaskFormat::SingleChoice);
    EXPECT_EQ(cp1251ToUtf8(t->text), "Формула води H[2]O");
    EXPECT_EQ(rightOptions(*t, 2), std::set<std::string>{"Правильно"});

    t = &l.test.tasks[4];
    EXPECT_EQ(t->taskFormat(), TaskFormat::DirectInput);
    EXPECT_EQ(cp1251ToUtf8(t->variants[1][1]), "Київ");
    EXPECT_EQ(cp1251ToUtf8(t->variants[1][2]), "м. Київ");

    t = &l.test.tasks[5];
    EXPECT_EQ(t->taskFormat(), TaskFormat::DirectInput);
    EXPECT_EQ(cp1251ToUtf8(t->text), "Число `p з двома знаками:"); // π through the Symbol font
    // The number is accepted with a decimal point and with a decimal comma, as two variants.
    EXPECT_EQ(t->variants[1][1], "3.14");
    EXPECT_EQ(t->variants[1][2], "3,14");

    t = &l.test.tasks[6];
    EXPECT_EQ(t->taskFormat(), TaskFormat::Matching);
    // Each left side is joined to its right side from correct at the same index, so the check
    // holds the pairing and not the order.
    std::set<std::string> pairs;
    for (int p = 1; p <= 2; ++p)
        pairs.insert(cp1251ToUtf8(t->options[p]) + "=" + cp1251ToUtf8(t->correct[p]));
    EXPECT_EQ(pairs, (std::set<std::string>{"сила струму=ампер", "напруга=вольт"}));

    t = &l.test.tasks[7];
    EXPECT_EQ(t->taskFormat(), TaskFormat::Sequence);
    // For a sequence, correct[p] is the item that belongs at place p.
    EXPECT_EQ(t->correct[1], "-3");
    EXPECT_EQ(t->correct[3], "7");

    t = &l.test.tasks[8];
    EXPECT_EQ(t->taskFormat(), TaskFormat::Completion);
    EXPECT_EQ(cp1251ToUtf8(t->correct[1]), "амперметр");
    EXPECT_EQ(cp1251ToUtf8(t->correct[2]), "вольтметр");

    // A question that is only a picture shows the picture, written into the test folder.
    t = &l.test.tasks[9];
    EXPECT_EQ(t->text, "Q9-1.png");
    // The \r\n among these eight bytes would expose a newline conversion on the way from the bank
    // to the folder.
    EXPECT_EQ(readWholeFile(l.folder / "Q9-1.png", FileKind::Picture), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(MoodleImport, NotesWhatTheTestCannotHold) {
    Loaded l;
    importAndLoad(l, fixture("bank.xml"), BankFormat::Moodle);
    EXPECT_TRUE(noted(l.result, "Твір", "not imported"));
    EXPECT_TRUE(noted(l.result, "Одиниця сили", "feedback"));
    EXPECT_TRUE(noted(l.result, "Провідники", "partial credit"));
    EXPECT_FALSE(noted(l.result, "Столиця", ""));
    EXPECT_TRUE(l.result.anythingLeftOut());
}

TEST(GiftImport, EveryKindBecomesItsTaskFormat) {
    Loaded l;
    importAndLoad(l, fixture("bank.gift"), BankFormat::Gift);
    ASSERT_EQ(l.test.taskCount, 7);
    EXPECT_EQ(l.test.tasks[1].taskFormat(), TaskFormat::SingleChoice);
    EXPECT_EQ(rightOptions(l.test.tasks[2], 3), (std::set<std::string>{"мідь", "графіт"}));
    EXPECT_EQ(rightOptions(l.test.tasks[3], 2), std::set<std::string>{"Правильно"});
    EXPECT_EQ(l.test.tasks[4].taskFormat(), TaskFormat::DirectInput);
    EXPECT_EQ(l.test.tasks[5].taskFormat(), TaskFormat::Matching);
    EXPECT_EQ(l.test.tasks[6].taskFormat(), TaskFormat::DirectInput);
    EXPECT_TRUE(noted(l.result, "Пі", "tolerance"));
    const Task& word = l.test.tasks[7];
    EXPECT_EQ(word.taskFormat(), TaskFormat::Completion);
    EXPECT_EQ(cp1251ToUtf8(word.correct[1]), "амперметром");
}

TEST(AikenImport, ChoiceQuestionsWithTheirAnswer) {
    Loaded l;
    importAndLoad(l, fixture("bank.aiken.txt"), BankFormat::Aiken);
    ASSERT_EQ(l.test.taskCount, 2);
    EXPECT_EQ(rightOptions(l.test.tasks[2], 2), std::set<std::string>{"Юпітер"});
    EXPECT_FALSE(l.result.anythingLeftOut());
}

// aikenQuestions(1, 3) gives Q1? with A. o0, B. o1, C. o2 and ANSWER: A. Numbering starts again at
// Q1 in each call, and the letters limit options to 26.
std::string aikenQuestions(int n, int options = 2) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += "Q" + std::to_string(i) + "?\n";
        for (int o = 0; o < options; ++o)
            s += std::string(1, char('A' + o)) + ". o" + std::to_string(o) + "\n";
        s += "ANSWER: A\n\n";
    }
    return s;
}

TEST(BankImport, MoreThanFiftyQuestionsAreRefusedOrSplit) {
    const BankReadResult bank = readAiken(aikenQuestions(51));
    ASSERT_TRUE(bank.ok());
    // Without the split option, 51 is one over the limit of 50: no test is made and the error
    // gives the count.
    const ImportResult refused = importBank(bank.questions, {});
    EXPECT_TRUE(refused.tests.empty());
    EXPECT_NE(refused.error.find("51 questions"), std::string::npos);
    // The second option turns splitting on, and 51 becomes 50 and 1.
    const ImportResult split = importBank(bank.questions, {"", true});
    ASSERT_EQ(split.tests.size(), 2u);
    EXPECT_EQ(split.tests[0].file.tasks.size(), 50u);
    EXPECT_EQ(split.tests[1].file.tasks.size(), 1u);
    EXPECT_FALSE(split.anythingLeftOut()); // a split loses nothing
}

TEST(BankImport, MoreThanSevenOptionsRefusesThatQuestionOnly) {
    // Both calls make a question called Q1?: the first has options A to H, one over 7, and the
    // second has three. The reader accepts both, so the refusal comes from importBank.
    const BankReadResult bank = readAiken(aikenQuestions(1, 8) + aikenQuestions(1, 3));
    ASSERT_TRUE(bank.ok()) << bank.error;
    const ImportResult r = importBank(bank.questions, {});
    ASSERT_EQ(r.tests.size(), 1u);
    EXPECT_EQ(r.tests[0].file.tasks.size(), 1u);
    EXPECT_TRUE(noted(r, "Q1?", "more than 7 options"));
}

TEST(HtmlMarkup, TagsEntitiesAndSymbols) {
    struct Case {
        const char* html;
        const char* markup; // UTF-8 before the Windows-1251 step
    };
    // In the markup ] opens a superscript and [ closes it, [ opens a subscript and ] closes it, so
    // brackets in the text are doubled. A paragraph break becomes ¶, except at the end, and runs
    // of white space shrink to one space.
    const Case cases[] = {
        {"<p>x<sup>2</sup> + a<sub>1</sub></p>", "x]2[ + a[1]"},
        {"<p>one</p><p>two</p><br><br>", "one\u00B6two"},
        {"a &lt; b &amp;&amp; c&nbsp;&gt; d", "a < b && c > d"},
        {"[1]  \n  x", "[[1]] x"},
        {"<span style=\"color:red\">red</span> <!-- hidden --> <b>bold</b>", "red bold"},
        {"&#945;&#x3B2;", "\u03B1\u03B2"},
        {"<script>alert(1)</script>ok", "ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(htmlToMarkup(c.html).text, c.markup) << c.html;
    // The placeholder before the slash is removed and %20 is decoded, leaving the bare file name.
    EXPECT_EQ(htmlToMarkup("<img src=\"@@PLUGINFILE@@/a%20b.png\">").pictures,
              std::vector<std::string>{"a b.png"});
}

TEST(HtmlMarkup, CharactersWithoutWindows1251FormGoThroughTheSymbolFontOrAreReported) {
    std::vector<std::string> missing;
    // A backtick puts the next character into the Symbol font, so α is written `a; ≤ is spelled
    // out as <= instead.
    EXPECT_EQ(markupToCp1251("α ≤ β ≥ γ × ∞", &missing), "`a <= `b >= `g `\xB4 `\xF0");
    EXPECT_TRUE(missing.empty());
    // Each character with no form at all becomes one question mark and is added to missing in
    // order, while і, ї and ґ exist in Windows-1251.
    EXPECT_EQ(markupToCp1251("漢字 і ї ґ", &missing), utf8ToCp1251("?? і ї ґ"));
    EXPECT_EQ(missing, (std::vector<std::string>{"漢", "字"}));
}

} // namespace
} // namespace zv
