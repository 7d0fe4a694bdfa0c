/*
 * Pins down how typed answers are compared, tidied and filtered, first with tables of inputs for
 * the free functions and then through a whole session. The session tests put text into an answer
 * line key by key, confirm with OK, and then read the outcome, the counters and the recorded
 * screen. Text reaches the functions and the task as Windows-1251 bytes, so literals with Cyrillic
 * letters are converted before use. The work mode chosen at the start decides what the screen
 * gives away after judging.
 */
#include "typing_fixture.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv::testing {
namespace {

// Source literals are UTF-8, where a Cyrillic letter takes two bytes. Converting first gives one
// byte for each letter, so lengths and Backspace count letters.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

TEST(SameAnswer, LatinAndCyrillicLookAlikesMatchInEitherOrderAndNothingElseIsFolded) {
    struct Case {
        const char* typed;
        const char* accepted;
        bool same;
    };
    for (const Case& c : {Case{"Ом", "Ом", true}, Case{"Oм", "Ом", true},  // Latin O for Cyrillic О
                          Case{"Ом", "Oм", true}, Case{"ом", "Ом", false}, // case matters
                          Case{"Ом", "ом", false}, Case{"t", "т", false},  // no pair
                          Case{"Bxi", "Вхі", true}, Case{"ABCEHIKMOPTX", "АВСЕНІКМОРТХ", true},
                          Case{"acekopxyi", "асекорхуі", true}, Case{"b", "ь", false},
                          Case{"Ом ", "Ом", false}, // lengths differ
                          Case{"", "", true}}) {
        EXPECT_EQ(sameAnswer(cp(c.typed), cp(c.accepted)), c.same) << c.typed << " / " << c.accepted;
    }
}

// Trimming and collapsing are one rule: "a   b  c " loses two blanks after a, one after b and the
// last one, and a lone blank ends as an empty string.
TEST(NormalizeSpaces, RunsBecomeOneBlankAndTheEndsLoseTheirBlank) {
    for (auto [in, out] : {std::pair{"16 см", "16 см"},
                           {"16  см", "16 см"},
                           {"16 ", "16"},
                           {" 16", "16"},
                           {"a   b  c ", "a b c"},
                           {" ", ""},
                           {"", ""}}) {
        EXPECT_EQ(normalizeSpaces(in), out) << "'" << in << "'";
    }
}

TEST(LineKeyFilter, RefusesLeadingDoubleAndLateBlanksAndAFullLine) {
    struct Case {
        const char* text;
        char key;
        bool accepted;
    };
    // The key is judged against the text already in the line. "a.b" still takes a blank at three
    // characters, while "a..b" refuses one at four although it holds none yet; a letter after "a.
    // b" is accepted.
    for (const Case& c : {Case{"", ' ', false}, Case{"a ", ' ', false}, Case{"a", ' ', true},
                          Case{"a.", ' ', true}, Case{"a. b", ' ', false}, Case{"a..b", ' ', false},
                          Case{"a .b", ' ', false}, Case{"a.b", ' ', true}, Case{"a. b", 'c', true}}) {
        // Going through unsigned char keeps a Windows-1251 letter above 127 from widening to a
        // negative number where plain char is signed.
        EXPECT_EQ(acceptLineKey(c.text, static_cast<unsigned char>(c.key)), c.accepted)
            << "'" << c.text << "' + '" << c.key << "'";
    }
    // The limit is 26 characters: a text of 25 takes one more, a text of 26 takes none. Code 8
    // must still pass on a full line, or the pupil could not correct it.
    const std::string full(26, 'x');
    EXPECT_TRUE(acceptLineKey(full.substr(0, 25), 'x'));
    EXPECT_FALSE(acceptLineKey(full, 'x')) << "a 27th character";
    EXPECT_TRUE(acceptLineKey(full, 8)) << "Backspace";
}

// Task 1 has three lines, of which the first accepts either "16 см" or "16". Task 2 exists so that
// a finished first task can be seen as position 2.
class DirectInput : public TypingFixture {
protected:
    void start(WorkMode mode, bool delay = false) {
        makeTest(mode, {directInputTask({{cp("16 см"), "16"}, {"x"}, {cp("Ом")}}), directInputTask({{"1"}})});
        // The delay is written between building the test and opening it, so it is in place before
        // the first task is presented.
        test.settings.delay = delay;
        openAndStart();
    }
    void typeInto(int line, const std::string& text) {
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // with the failure recorded.
        ASSERT_TRUE(session.focusLine(line));
        type(text);
    }
};

TEST_F(DirectInput, PresentationShowsTheLinesArmsOkAndOffersNoSkip) {
    start(WorkMode::Training);
    EXPECT_EQ(screen.linesShown, 3);
    EXPECT_EQ(screen.focused, 1);
    EXPECT_EQ(screen.ok, OkLook::Active);
    EXPECT_EQ(screen.skip, SkipLook::Neutral);
    EXPECT_FALSE(session.pressSkip());
}

TEST_F(DirectInput, TypingGoesThroughTheKeyFilterIntoTheFocusedLine) {
    start(WorkMode::Training);
    EXPECT_FALSE(session.typeKey(' '));
    // The second blank is refused while the remaining keys go through, so six typed characters
    // leave five in the task.
    type(cp("16  см"));
    EXPECT_EQ(test.tasks[1].rightItems[1], cp("16 см"));
    // Two Backspaces remove the two Cyrillic letters and leave the blank before them: spaces are
    // tidied at judging, not while typing.
    type("\b\b");
    EXPECT_EQ(screen.lineTexts[1], "16 ");
    typeInto(3, "O");
    EXPECT_EQ(test.tasks[1].rightItems[3], "O");
    EXPECT_FALSE(session.focusLine(4));
}

TEST_F(DirectInput, EvaluationJudgesEachLineRecordsTheNormalizedTextsAndColoursThem) {
    start(WorkMode::Training, true);
    // The trailing blank would make the lengths differ; it is gone before the comparison, so the
    // line counts as right.
    typeInto(1, cp("16 см "));
    typeInto(3, cp("Oм"));
    ASSERT_TRUE(ok());
    // Lines are joined with "|" and an empty one is recorded as "_". The Latin O stays as typed
    // even though it was accepted for the Cyrillic letter.
    EXPECT_EQ(outcome().answerText, cp("16 см|_|Oм"));
    EXPECT_EQ(session.elementsTotal, 3);
    EXPECT_EQ(session.errorsTotal, 1);
    EXPECT_EQ(outcome().errors, 1);
    EXPECT_EQ(outcome().answerErrors, 0);
    EXPECT_EQ(screen.lineColours[1], kLineRight);
    EXPECT_EQ(screen.lineColours[2], kLineWrong);
    EXPECT_EQ(screen.lineColours[3], kLineRight);
    EXPECT_EQ(screen.lineTexts[2], "_");
    EXPECT_TRUE(screen.readOnly);
    EXPECT_FALSE(session.typeKey('a')) << "read-only after judging";
    EXPECT_EQ(session.position, 1) << "the delay keeps the colours until OK";
    ASSERT_TRUE(ok());
    EXPECT_EQ(session.position, 2);
}

TEST_F(DirectInput, HintModeShowsTheFirstAcceptedAnswerOfAWrongLine) {
    start(WorkMode::Hint);
    // "17" matches neither accepted form, so the screen replaces it with the first of them, "16
    // см", not with "16".
    typeInto(1, "17");
    typeInto(2, "x");
    typeInto(3, cp("Ом"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(screen.lineTexts[1], cp("16 см"));
    EXPECT_EQ(screen.lineColours[1], kLineHint);
    EXPECT_EQ(screen.lineColours[2], kLineRight);
    EXPECT_EQ(test.tasks[1].rightItems[1], "17") << "the typed text stays for the result file";
    EXPECT_TRUE(session.feedbackPending);
    EXPECT_EQ(session.position, 1);
}

TEST_F(DirectInput, ControlWorkColoursNothing) {
    start(WorkMode::ControlWork);
    // OK is accepted with nothing typed: the three empty lines count as three errors, and the
    // session moves on without a second OK.
    ASSERT_TRUE(ok());
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(screen.lineColours[static_cast<std::size_t>(f)], kLineBackground);
    EXPECT_EQ(session.errorsTotal, 3);
    EXPECT_EQ(session.position, 2);
}

TEST_F(DirectInput, AFreeHintShowsEveryFirstAnswerAfterOkWasArmed) {
    start(WorkMode::Hint);
    ASSERT_TRUE(session.clickPetal(kModeIcon));
    EXPECT_EQ(screen.lineTexts[2], "x");
    EXPECT_EQ(screen.lineColours[3], kLineHint);
    // The hint shows the answers without judging them, so no element is counted, and typing is
    // closed afterwards.
    EXPECT_EQ(session.elementsTotal, 0);
    EXPECT_FALSE(session.typeKey('a'));
}

} // namespace
} // namespace zv::testing
