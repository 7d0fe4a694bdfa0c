// The help window in the real program: opened by F1, by "?" and by the command "Довідка", its guide with
// the headings on their lines and the formatting applied, the size steps and the section links.
#include "shell/help_window.h"

#include "platform/font_map.h"
#include "program_folder.h"
#include "pupil_driver.h"
#include "shell/main_window.h"
#include "shell/session_commands.h"
#include "window_driver.h"

#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <cstdlib>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::DemoProgram;
using testing::Pupil;
using testing::u;

struct IdleProgram : ::testing::Test {
    DemoProgram demo{"zv_help", WorkMode::Training, false};
    Pupil pupil{demo.folder.path()};

    HelpWindow* help() const { return pupil.program->sessionCommands()->helpWindow(); }
    bool helpShown() const { return help() && help()->isVisible(); }
    // The menu titles are enabled a few seconds into the title animation.
    void waitForMenu() {
        ASSERT_TRUE(pupil.waitUntil([&] { return pupil.window->state().menuEnabled; }, 20000));
    }
};

QTextCharFormat formatAt(const HelpWindow& help, int line, int column) {
    const QTextBlock block = help.text()->document()->findBlockByNumber(line - 1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column + 1); // the format of the character before the cursor
    return cursor.charFormat();
}

TEST_F(IdleProgram, F1OpensTheGuideWithItsHeadingsOnTheirLinesAndItsFormatting) {
    QTest::keyClick(pupil.window, Qt::Key_F1);
    ASSERT_TRUE(helpShown());
    HelpWindow& h = *help();
    EXPECT_TRUE(h.isModal());
    EXPECT_EQ(h.windowTitle(), u("Довідка "));
    EXPECT_TRUE(pupil.window->shell().strip().pressed(MenuTitle::Help));
    EXPECT_TRUE(h.text()->isReadOnly());
    QTextDocument* doc = h.text()->document();
    ASSERT_EQ(doc->blockCount(), kHelpLines);
    const std::pair<int, const char*> lines[] = {{1, "Система обробки  тестів"},
                                                 {2, "\"ZEVIRUD\""},
                                                 {7, "Головне   МЕНЮ:"},
                                                 {65, "Види(формати) тестових завдань:"},
                                                 {117, "Робота з тестом"},
                                                 {225, "Функціональні (\"гарячі\") клавіші:"},
                                                 {253, "Результати"}};
    for (const auto& [line, text] : lines)
        EXPECT_EQ(doc->findBlockByNumber(line - 1).text(), u(text)) << line;

    // A heading: bold and underlined navy at 11 points.
    const QTextCharFormat heading = formatAt(h, 7, 3);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_TRUE(heading.fontUnderline());
    EXPECT_EQ(heading.foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(heading.fontPointSize(), 11);
    // The program's name in the rounded font, maroon.
    const QTextCharFormat name = formatAt(h, 2, 2);
    EXPECT_EQ(name.fontFamilies().toStringList().value(0), installedFamily("Comic Sans MS"));
    EXPECT_EQ(name.foreground().color(), QColor(128, 0, 0));
    // A line whose first 14 characters are bold grey and whose marker is a red symbol.
    const QTextBlock colours = doc->findBlockByNumber(183);
    EXPECT_EQ(colours.text().at(0), QChar(0x2714));
    EXPECT_EQ(formatAt(h, 184, 0).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(h, 184, 0).fontPointSize(), 11);
    EXPECT_EQ(formatAt(h, 184, 5).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(h, 184, 5).foreground().color(), QColor(64, 64, 64));
    EXPECT_NE(formatAt(h, 184, 20).fontWeight(), QFont::Bold);
    // An italic note in dark red.
    EXPECT_TRUE(formatAt(h, 249, 4).fontItalic());
    EXPECT_EQ(formatAt(h, 249, 4).foreground().color(), QColor(192, 0, 0));

    if (const char* folder = std::getenv("ZV_SCREENSHOTS")) {
        h.showSection(HelpSection::Working);
        h.grab().toImage().save(QString::fromUtf8(folder) + QStringLiteral("/help.png"));
    }

    // Formatted afresh at the next opening: the markers are not turned twice.
    h.close();
    EXPECT_FALSE(pupil.window->shell().strip().pressed(MenuTitle::Help));
    QTest::keyClick(pupil.window, Qt::Key_F1);
    ASSERT_TRUE(helpShown());
    EXPECT_EQ(help()->text()->document()->findBlockByNumber(2).text().at(0), QChar(0x2714));
    EXPECT_EQ(help()->text()->document()->blockCount(), kHelpLines);
    help()->close();
}

TEST_F(IdleProgram, TheMenuOpensHelpByQuestionMarkAndByTheCommand) {
    waitForMenu();
    testing::clickTitle(*pupil.window, MenuTitle::Help);
    ASSERT_TRUE(pupil.waitUntil([&] { return helpShown(); }));
    // Placed over the answer area.
    const ScreenScale& s = pupil.window->state().scale;
    const QRect g = pupil.window->geometry();
    EXPECT_EQ(help()->pos(), QPoint(s.x(30) + g.left() + pupil.window->state().layout.answerArea.width / 2 -
                                        HelpWindow::kWidth / 2,
                                    g.top() + s.y(135)));
    // The window's colours follow the theme.
    const HelpColours colours = helpColours(pupil.window->state().design.theme);
    EXPECT_EQ(help()->palette().color(QPalette::Window),
              QColor(colours.window.r, colours.window.g, colours.window.b));
    help()->close();
    ASSERT_FALSE(helpShown());

    testing::clickTitle(*pupil.window, MenuTitle::Test);
    ASSERT_TRUE(testing::clickItem(*pupil.window, u("Довідка")));
    EXPECT_TRUE(pupil.waitUntil([&] { return helpShown(); }));
    help()->close();
}

TEST_F(IdleProgram, SizeStepsAndSectionLinks) {
    QTest::keyClick(pupil.window, Qt::Key_F1);
    ASSERT_TRUE(helpShown());
    HelpWindow& h = *help();
    EXPECT_EQ(h.size(), QSize(HelpWindow::kWidth, HelpWindow::kHeight));
    EXPECT_FALSE(h.resizeStep(false)); // already the smallest
    // The maximise button grows the window one step; it is never maximised.
    h.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.helpSize() == 1; }));
    EXPECT_FALSE(h.isMaximized());
    EXPECT_EQ(h.height(), HelpWindow::kHeight + 95);
    EXPECT_TRUE(h.resizeStep(true));
    EXPECT_FALSE(h.resizeStep(true));
    EXPECT_EQ(h.height(), HelpWindow::kHeight + 190);
    EXPECT_EQ(h.text()->parentWidget()->height(), 244 + 190);

    // At the largest step the hot-key link shows the hot-key section: its heading near the top.
    QLabel* hotKeys = h.link(HelpSection::HotKeys);
    EXPECT_EQ(hotKeys->text(), u("\"Гарячі клавіши\""));
    QTest::mouseMove(hotKeys);
    h.pointerOverLink(HelpSection::HotKeys);
    EXPECT_EQ(hotKeys->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(h.link(HelpSection::Menu)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QTest::mouseClick(hotKeys, Qt::LeftButton);
    EXPECT_TRUE(hotKeys->font().underline());
    EXPECT_FALSE(h.link(HelpSection::Menu)->font().underline());
    const QTextBlock heading =
        h.text()->document()->findBlockByNumber(helpHeadingLine(HelpSection::HotKeys) - 1);
    const QRect at = h.text()->cursorRect(QTextCursor(heading));
    const int viewport = h.text()->viewport()->height();
    EXPECT_GE(at.top(), 0);
    EXPECT_LT(at.top(), viewport / 3) << "heading at " << at.top() << " of " << viewport;

    // Every link at every size step brings its heading into the upper half of the text.
    for (int size = 2; size >= 0; --size) {
        ASSERT_EQ(h.helpSize(), size);
        for (int i = 0; i < kHelpSections; ++i) {
            const auto section = static_cast<HelpSection>(i);
            QTest::mouseClick(h.link(section), Qt::LeftButton);
            const QTextBlock b = h.text()->document()->findBlockByNumber(helpHeadingLine(section) - 1);
            const int top = h.text()->cursorRect(QTextCursor(b)).top();
            EXPECT_GE(top, 0) << "section " << i << " size " << size;
            EXPECT_LT(top, h.text()->viewport()->height() / 2) << "section " << i << " size " << size;
        }
        if (size > 0) {
            ASSERT_TRUE(h.resizeStep(false));
        }
    }
    h.resizeStep(true);
    h.resizeStep(true);

    // The size step is kept for the next opening; the minimise button goes back one step.
    h.close();
    QTest::keyClick(pupil.window, Qt::Key_F1);
    ASSERT_TRUE(helpShown());
    EXPECT_EQ(help()->helpSize(), 2);
    EXPECT_TRUE(help()->resizeStep(false));
    EXPECT_EQ(help()->height(), HelpWindow::kHeight + 95);
    help()->close();
}

TEST(HelpDuringATest, F1DoesNothingWhileATestRuns) {
    DemoProgram demo("zv_help_test", WorkMode::Training, false);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    ASSERT_TRUE(pupil.start());
    QTest::keyClick(pupil.window->answerArea(), Qt::Key_F1);
    HelpWindow* help = pupil.program->sessionCommands()->helpWindow();
    EXPECT_TRUE(!help || !help->isVisible());
}

} // namespace
} // namespace zv
