/*
 * Checks that RTF text is reduced to plain Windows-1251 text, with layout commands, hidden groups
 * and binary data left out. A table of small documents covers one rule each, and separate tests
 * cover recognition and very deep nesting. Broken input, such as unclosed groups or surplus
 * braces, must still give the text that can be read.
 */
#include "formats/rtf_text.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct RtfCase {
    const char* what;
    const char* rtf;
    const char* text; // UTF-8
};

class RtfToText : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfToText, GivesThePlainText) {
    const RtfCase& c = GetParam();
    // The result is turned back into UTF-8 so that it can be compared with the literals of the
    // table.
    EXPECT_EQ(cp1251ToUtf8(rtfToPlainText(c.rtf)), c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfToText,
    ::testing::Values(
        RtfCase{"paragraphs and line breaks", R"({\rtf1 One\par Two\line Three})", "One\nTwo\nThree"},
        RtfCase{"\\pard is no paragraph", R"({\rtf1\pard First\par\pard Second})", "First\nSecond"},
        RtfCase{"Windows-1251 bytes", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'b3\'f2})", "Привіт"},
        RtfCase{"Unicode with its fallback skipped", R"({\rtf1\uc1 a\u8212\'97b\u1111?c})", "a—bїc"},
        RtfCase{"two fallback characters", R"({\rtf1\uc2\u1111xyz})", "їz"},
        RtfCase{"negative \\u", R"({\rtf1\u-3904?x})", "?x"},
        RtfCase{"font and colour tables, info and starred groups",
                R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}{\info{\title T}})"
                R"({\*\generator Writer;}Text})",
                "Text"},
        RtfCase{"a field shows its result only", R"({\rtf1{\field{\*\fldinst HYPERLINK x}{\fldrslt Link}}})",
                "Link"},
        RtfCase{"escaped braces and backslash, tab", R"({\rtf1 a\{b\}c\\d\tab e})", "a{b}c\\d\te"},
        RtfCase{"special characters", R"({\rtf1 \ldblquote x\rdblquote\~\endash\bullet})", "“x” –•"},
        RtfCase{"a space ends a control word, the next is text", R"({\rtf1\b  bold\b0 })", " bold"},
        RtfCase{"line ends of the source are no text", "{\\rtf1 ab\r\ncd}", "abcd"},
        RtfCase{"a backslash before a line end is a paragraph", "{\\rtf1 ab\\\ncd}", "ab\ncd"},
        RtfCase{"binary data is skipped", R"({\rtf1 a{\pict\bin3 {}x}b})", "ab"},
        RtfCase{"unclosed groups and a cut-off escape", R"({\rtf1{{{ text\')", " text"},
        RtfCase{"extra closing braces", R"({\rtf1 a}}}b)", "ab"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RtfDocument, IsRecognisedByItsOpening) {
    EXPECT_TRUE(isRtfDocument("{\\rtf1\\ansi x}"));
    // The signature counts only at the very start of the text, and it must be complete, as the
    // next case shows.
    EXPECT_FALSE(isRtfDocument("plain {\\rtf1"));
    EXPECT_FALSE(isRtfDocument("{\\rt"));
}

TEST(RtfDocument, DeepNestingIsReadWithoutEnd) {
    std::string deep = "{\\rtf1 ";
    // With 100000 open groups a reader that calls itself for each group could exhaust the stack.
    // The "y" after the closing braces shows that the levels are also counted back correctly.
    deep += std::string(100000, '{') + "x" + std::string(100000, '}') + "y";
    EXPECT_EQ(rtfToPlainText(deep), "xy");
    // A skipped group deep below the depth where groups are only counted stays skipped.
    std::string skipped =
        "{\\rtf1 " + std::string(300, '{') + "{\\*\\x hidden}" + std::string(300, '}') + "z}";
    // Only "z" may remain: the hidden text stays out, and the skipping ends with its group and
    // does not swallow what follows.
    EXPECT_EQ(rtfToPlainText(skipped), "z");
}

} // namespace
} // namespace zv
