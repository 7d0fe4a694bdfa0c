/*
 * Checks the fixed data behind the help guide without opening a window: scroll targets, size
 * steps, theme colours and the formatting table. The size step, 0 to 2, picks the scroll line
 * within a section. Formatting entries are tied to the guide by line number, so headings, scroll
 * lines and table have to move together when the text changes.
 */
#include "shell/help_guide.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(HelpGuide, SectionLinksScrollToTheirLineForEachSizeStep) {
    struct Case {
        HelpSection section;
        int lines[3];
    };
    // One column per size step. The lines are not evenly spaced: Formats goes from 78 to 84 and
    // then to 89, so adding 6 per step would miss the last one.
    const Case cases[] = {{HelpSection::Menu, {20, 26, 32}},
                          {HelpSection::Formats, {78, 84, 89}},
                          {HelpSection::Working, {130, 136, 142}},
                          {HelpSection::HotKeys, {238, 244, 250}},
                          {HelpSection::Results, {266, 272, 278}}};
    for (const Case& c : cases)
        for (int size = 0; size <= 2; ++size) {
            EXPECT_EQ(helpSectionLine(c.section, size), c.lines[size]);
            // Each scroll line lies below its heading, within the section.
            EXPECT_GT(helpSectionLine(c.section, size), helpHeadingLine(c.section));
        }
    EXPECT_EQ(helpSectionCaption(HelpSection::HotKeys), "\"Гарячі клавіши\"");
}

// Both functions change the size in place and return whether it moved; at a limit they return
// false and leave it alone.
TEST(HelpGuide, SizeStepsStayBetweenZeroAndTwo) {
    int size = 0;
    EXPECT_FALSE(shrinkHelp(size));
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(growHelp(size));
    EXPECT_TRUE(growHelp(size));
    EXPECT_EQ(size, 2);
    EXPECT_FALSE(growHelp(size));
    EXPECT_EQ(size, 2);
    EXPECT_TRUE(shrinkHelp(size));
    EXPECT_EQ(size, 1);
}

// An unknown name gets the default colours instead of an error, so a name in the wrong encoding
// shows up only as wrong colours.
TEST(HelpGuide, ColoursFollowTheTheme) {
    EXPECT_EQ(helpColours(utf8ToCp1251("Весна")).window, (Rgb{248, 240, 220}));
    EXPECT_EQ(helpColours(utf8ToCp1251("Гарбуз")).text, (Rgb{255, 255, 192}));
    EXPECT_EQ(helpColours(utf8ToCp1251("Ялиця")).window, (Rgb{176, 255, 160}));
    // "Дощ" and every other name, "Прозорий" included.
    EXPECT_EQ(helpColours(utf8ToCp1251("Дощ")).window, (Rgb{225, 192, 160}));
    EXPECT_EQ(helpColours(utf8ToCp1251("Прозорий")).text, (Rgb{240, 210, 210}));
    // A UTF-8 spelling is not the design's own.
    EXPECT_EQ(helpColours("Весна").window, (Rgb{225, 192, 160}));
}

TEST(HelpGuide, FormattingSpansAndLines) {
    EXPECT_EQ(helpFormatSpan(6), 2);
    EXPECT_EQ(helpFormatSpan(8), 14);
    EXPECT_EQ(helpFormatSpan(9), 4);
    // Span 0 does not mean unformatted: style 4 has it, and the headings below carry that style.
    EXPECT_EQ(helpFormatSpan(4), 0);
    const auto& table = helpFormatting();
    ASSERT_EQ(table.size(), 89u);
    // Every heading is bold and underlined navy.
    for (HelpSection s : {HelpSection::Menu, HelpSection::Formats, HelpSection::Working, HelpSection::HotKeys,
                          HelpSection::Results}) {
        const int line = helpHeadingLine(s);
        const auto it =
            std::find_if(table.begin(), table.end(), [&](const HelpFormat& f) { return f.line == line; });
        // Stops here if a heading has no entry, because the lines below dereference the iterator.
        ASSERT_NE(it, table.end()) << line;
        EXPECT_EQ(it->style, 4);
        EXPECT_EQ(it->colour, (Rgb{0, 0, 128}));
    }
}

} // namespace
} // namespace zv
