// Reading question banks: each format's kinds, and a damaged file refused with the line it breaks at.
#include "exchange/question_bank.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The import tests read the same fixtures, so a changed bank file can break both suites. Questions
// are counted from 0 here, tasks there from 1.
std::string fixture(const char* name) {
    return readWholeFile(testing::utf8Path(std::string(ZV_EXCHANGE_DATA) + "/" + name), FileKind::TestText)
        .value();
}

TEST(BankFormatDetection, TellsTheFormatFromTheContent) {
    EXPECT_EQ(detectBankFormat(fixture("bank.xml")), BankFormat::Moodle);
    EXPECT_EQ(detectBankFormat(fixture("bank.gift")), BankFormat::Gift);
    EXPECT_EQ(detectBankFormat(fixture("bank.aiken.txt")), BankFormat::Aiken);
    // Content that fits no format gives no value, not a default format.
    EXPECT_EQ(detectBankFormat(""), std::nullopt);
    EXPECT_EQ(detectBankFormat("just words\nand more"), std::nullopt);
}

TEST(MoodleXml, ReadsEveryKindAndSkipsCategories) {
    const BankReadResult r = readMoodleXml(fixture("bank.xml"));
    ASSERT_TRUE(r.ok()) << r.error;
    // Comparing the whole list catches a category that slipped in as a question and a wrong order
    // at once. The essay stays in as Unsupported, which lets the import name it in its notes.
    std::vector<BankKind> kinds;
    for (const BankQuestion& q : r.questions)
        kinds.push_back(q.kind);
    EXPECT_EQ(kinds, (std::vector<BankKind>{BankKind::Choice, BankKind::Choice, BankKind::TrueFalse,
                                            BankKind::ShortAnswer, BankKind::Numerical, BankKind::Matching,
                                            BankKind::Ordering, BankKind::Cloze, BankKind::Choice,
                                            BankKind::Unsupported}));
    EXPECT_TRUE(r.questions[0].single);
    EXPECT_FALSE(r.questions[1].single);
    EXPECT_EQ(r.questions[0].line, 6);
    const BankQuestion& cloze = r.questions[7];
    ASSERT_EQ(cloze.gaps.size(), 2u);
    // The second choice of the second gap is the right one: a fraction of 100 is full credit.
    EXPECT_EQ(cloze.gaps[1].choices[1].text, "вольтметр");
    EXPECT_EQ(cloze.gaps[1].choices[1].fraction, 100);
    EXPECT_NE(cloze.text.find("\u2039"), std::string::npos);
    ASSERT_EQ(r.questions[8].pictures.size(), 1u);
    // Moodle XML carries files as base64 text; the reader hands over the decoded bytes.
    EXPECT_EQ(r.questions[8].pictures[0].bytes, std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(Gift, ReadsEveryKind) {
    const BankReadResult r = readGift(fixture("bank.gift"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.questions.size(), 7u);
    EXPECT_EQ(r.questions[0].name, "Сила");
    EXPECT_EQ(r.questions[0].kind, BankKind::Choice);
    EXPECT_TRUE(r.questions[0].answers[2].hasFeedback);
    EXPECT_EQ(r.questions[0].answers[2].text, "ват");
    EXPECT_EQ(r.questions[1].kind, BankKind::Choice);
    // More than one option earns credit, so single is off, and a wrong option may take credit away
    // with a negative fraction.
    EXPECT_FALSE(r.questions[1].single);
    EXPECT_EQ(r.questions[1].answers[1].fraction, -100);
    EXPECT_EQ(r.questions[2].kind, BankKind::TrueFalse);
    // Braces can belong to the text itself and must not be taken for an answer block.
    EXPECT_EQ(r.questions[2].text, "Вода кипить при 100 {°C} за нормального тиску.");
    EXPECT_EQ(r.questions[3].kind, BankKind::ShortAnswer);
    EXPECT_EQ(r.questions[4].kind, BankKind::Matching);
    EXPECT_EQ(r.questions[4].pairs[1].right, "вольт");
    EXPECT_EQ(r.questions[5].kind, BankKind::Numerical);
    EXPECT_EQ(r.questions[5].answers[0].text, "3.14");
    EXPECT_DOUBLE_EQ(r.questions[5].answers[0].tolerance, 0.005);
    EXPECT_EQ(r.questions[6].kind, BankKind::Cloze); // the missing-word form
    EXPECT_EQ(r.questions[6].gaps[0].choices[0].text, "амперметром");
}

TEST(Aiken, ReadsOptionsAndTheAnswer) {
    const BankReadResult r = readAiken(fixture("bank.aiken.txt"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.questions.size(), 2u);
    EXPECT_EQ(r.questions[1].text, "Яка планета найбільша?");
    EXPECT_EQ(r.questions[1].answers[1].text, "Юпітер");
    EXPECT_EQ(r.questions[1].answers[1].fraction, 100);
    EXPECT_EQ(r.questions[1].answers[0].fraction, 0);
}

struct BadBank {
    const char* label;
    BankFormat format;
    const char* content;
    const char* where; // the start of the message
};

TEST(DamagedBanks, AreRefusedNamingTheLine) {
    const BadBank cases[] = {
        {"malformed XML", BankFormat::Moodle,
         "<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"x\">\n</quiz>\n", "line 4"},
        {"XML without quiz", BankFormat::Moodle, "<?xml version=\"1.0\"?>\n<test/>\n", "line 1"},
        {"empty XML", BankFormat::Moodle, "", "line 1"},
        {"unclosed brace", BankFormat::Gift, "Q1 {=a ~b}\n\nQ2\nsecond line {=a ~b\n", "line 4"},
        {"unclosed brace after a comment", BankFormat::Gift, "Q2\n// note\nline {=a ~b\n", "line 3"},
        {"brace without opening", BankFormat::Gift, "Q1 =a ~b}\n", "line 1"},
        {"Aiken without ANSWER", BankFormat::Aiken, "Q1?\nA. a\nB. b\nANSWER: A\n\nQ2?\nA. x\nB. y\n",
         "line 6"},
        {"Aiken answer naming no option", BankFormat::Aiken, "Q1?\nA. a\nB. b\nANSWER: C\n", "line 4"},
    };
    for (const BadBank& c : cases) {
        const BankReadResult r = readBank(c.content, c.format);
        EXPECT_FALSE(r.ok()) << c.label;
        // rfind from position 0 can match only at the start, so the message has to begin with the
        // line.
        EXPECT_EQ(r.error.rfind(c.where, 0), 0u) << c.label << ": " << r.error;
    }
}

TEST(Gift, EscapesCommentsAndCategories) {
    // \= and \~ lose their backslash, but ? is no special sign in GIFT, so \? keeps it. The braces
    // in the comment line must not open an answer block.
    const BankReadResult r = readGift("// comment {not a question}\n$CATEGORY: x\n\n"
                                      "Скільки буде 1\\=1\\? \\{ \\} {=так ~ні\\~так}\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.questions.size(), 1u);
    EXPECT_EQ(r.questions[0].text, "Скільки буде 1=1\\? { }");
    EXPECT_EQ(r.questions[0].answers[1].text, "ні~так");
}

} // namespace
} // namespace zv
