/*
 * Drives the real main window with mouse and keys and checks its menu, its geometry, the drop-down
 * and about windows and the ways out of the program. A case first prepares a temporary program
 * folder and then builds a Gui, which saves a design file there before the program starts, so the
 * tests on offer must be on disk by then. Opening a test or the about window from the menu happens
 * on a later turn of the event loop, so the cases wait for it, while leaving is counted during the
 * click itself. The counters of the screen services show whether the screen saver was held off and
 * handed back.
 */
#include "shell/main_window.h"

#include "content/test_folders.h"
#include "platform/screen_services.h"
#include "program_folder.h"
#include "shell/about_window.h"
#include "shell/drop_down_window.h"
#include "shell/image_panel.h"
#include "window_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using testing::ProgramFolder;

using testing::u;

// The labels are found by their object name and come in the order of the window's children, so
// comparing the list also checks the order of the titles.
QStringList menuCaptions(const MainWindow& w) {
    QStringList captions;
    for (auto* l : w.findChildren<QLabel*>(QStringLiteral("menuTitle")))
        captions << l->text();
    return captions;
}

struct Gui : testing::TestProgram {
    MainWindow* window = nullptr;

    // The call to options() is an argument of the base class, so the design file is written before
    // the program is built. The window pointer can be taken just after that, from the finished
    // program.
    Gui(const fs::path& folder, QSize screen = QSize(1280, 1024), bool fullScreen = false)
        : TestProgram(folder, options(folder, screen, fullScreen)), window(&program->window()) {}

    // Static because it runs before any part of the Gui exists.
    static Program::Options options(const fs::path& folder, QSize screen, bool fullScreen) {
        DesignSettings d;
        d.fullScreen = fullScreen;
        std::string error;
        // The fatal ASSERT macros need a function that returns void, so a failed save is reported
        // here and the run goes on.
        EXPECT_TRUE(saveDesign(folder, d, &error)) << error;
        Program::Options options;
        options.screenSize = screen;
        options.seed = 5;
        return options;
    }

    // The member hides the free function of the same name, so the call has to be qualified.
    void clickTitle(MenuTitle t) { testing::clickTitle(*window, t); }
    bool clickItem(const QString& caption) { return testing::clickItem(*window, caption); }
};

TEST(MainWindow, ShowsTheMenuStripAndTheCurrentTestSet) {
    ProgramFolder folder("zv_main_window_sets");
    folder.test("Алгебра", "Дроби");
    folder.test("Фізика", "Сила");
    Gui gui(folder.path());
    MainWindow& w = *gui.window;
    EXPECT_EQ(menuCaptions(w), (QStringList{u("Тест"), u("Установки"), u("Результат"), u("Оформлення"),
                                            u("Вихід"), QStringLiteral("?")}));
    // With no set chosen yet, the last set of the listing is the current one.
    EXPECT_EQ(w.currentSetCaption(), u("Фізика"));
    // Without full screen the window keeps the base size, centred on the screen.
    EXPECT_EQ(w.size(), QSize(800, 600));
    // Half of what the window leaves free: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
    EXPECT_EQ(w.pos(), QPoint(240, 212));
    // The screen saver is held off while the program runs, full screen or not.
    EXPECT_EQ(gui.services.takeOvers, 1);
    EXPECT_EQ(gui.services.giveBacks, 0);
}

TEST(MainWindow, WithoutBaseFolderThereAreNoTests) {
    ProgramFolder folder("zv_main_window_empty");
    Gui gui(folder.path());
    EXPECT_EQ(gui.window->currentSetCaption(), u("Нема тестів"));
    // Without tests the title "Тест" stays inert.
    gui.clickTitle(MenuTitle::Test);
    // The drop-down opens within the click, as the menu cases below show, so it can be checked at
    // once that it stayed shut.
    EXPECT_FALSE(gui.window->dropDownWindow()->isVisible());
}

TEST(MainWindow, FullScreenPutsEveryAreaAtItsScaledPlace) {
    ProgramFolder folder("zv_main_window_full");
    folder.test("Фізика", "Сила");
    // This screen gives the same factor both ways: 1024 / 800 = 768 / 600 = 1.28.
    Gui gui(folder.path(), QSize(1024, 768), true);
    MainWindow& w = *gui.window;
    EXPECT_EQ(w.size(), QSize(1024, 768));
    EXPECT_EQ(gui.services.takeOvers, 1);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // The base rectangles times 1.28, each length rounded by itself.
    EXPECT_EQ(w.answerArea()->geometry(), QRect(19, 32, 493, 698));
    // For example, a width of 370 gives 473.6 and becomes 474, while a height of 140 gives 179.2
    // and becomes 179.
    EXPECT_EQ(w.titlePanel()->geometry(), QRect(522, 38, 474, 179));
    EXPECT_EQ(w.diagramPanel()->geometry(), QRect(698, 248, 291, 211));
    EXPECT_EQ(w.questionBox()->geometry(), QRect(541, 479, 451, 246));
    EXPECT_EQ(w.titleLabel(MenuTitle::Test)->pos(), QPoint(9, 1));
}

struct MenuGui : ::testing::Test {
    ProgramFolder folder{"zv_main_window_menu"};
    // Built in SetUp rather than as a plain member, because the tests must be written first. The
    // folder is declared before it and so outlives the program.
    std::unique_ptr<Gui> gui;
    void SetUp() override {
        // Written out of alphabetical order on purpose of the listing check: the menu has to show
        // "Маса" before "Сила".
        folder.test("Фізика", "Сила");
        folder.test("Фізика", "Маса");
        folder.test("Фізика", "Тиск");
        gui = std::make_unique<Gui>(folder.path());
    }
};

TEST_F(MenuGui, TheTestTitleDropsDownTheTestsOfTheSet) {
    gui->clickTitle(MenuTitle::Test);
    DropDownWindow* dd = gui->window->dropDownWindow();
    ASSERT_TRUE(dd->isVisible());
    EXPECT_EQ(dd->visibleCaptions(),
              (QStringList{u("Маса"), u("Сила"), u("Тиск"), u("Довідка"), u("Про програму")}));
    // Below the strip, at the window's left + 2.
    EXPECT_EQ(dd->pos(), gui->window->geometry().topLeft() + QPoint(2, 23));
    EXPECT_TRUE(gui->window->titleLabel(MenuTitle::Test)->autoFillBackground()); // shown pressed
}

TEST_F(MenuGui, ChoosingATestOpensItOnTheNextTurnOfTheLoop) {
    gui->clickTitle(MenuTitle::Test);
    ASSERT_TRUE(gui->clickItem(u("Сила")));
    EXPECT_FALSE(gui->window->dropDownWindow()->isVisible());
    EXPECT_FALSE(gui->window->shell().testOpen()); // not inside the click
    ASSERT_TRUE(gui->waitUntil([&] { return gui->window->shell().testOpen(); }));
    // ProgramFolder::test writes a single task, so a count of 1 shows that the chosen file was
    // really loaded.
    EXPECT_EQ(gui->program->test().taskCount, 1);
    const auto& strip = gui->window->shell().strip();
    // An open test shuts the design title but leaves the settings within reach.
    EXPECT_EQ(strip.state(MenuTitle::Design), MenuTitleState::Disabled);
    EXPECT_EQ(strip.state(MenuTitle::Settings), MenuTitleState::Normal);
    EXPECT_FALSE(gui->window->titleLabel(MenuTitle::Test)->autoFillBackground());
}

TEST_F(MenuGui, AboutOpensTheAboutWindow) {
    gui->clickTitle(MenuTitle::Test);
    ASSERT_TRUE(gui->clickItem(u("Про програму")));
    ASSERT_TRUE(gui->waitUntil([&] { return gui->window->aboutWindow()->isVisible(); }));
    EXPECT_EQ(gui->window->aboutWindow()->size(), QSize(318, 216));
    EXPECT_TRUE(gui->window->aboutWindow()->isModal());
}

TEST_F(MenuGui, ExitWithNoTestOpenEndsAtOnce) {
    gui->clickTitle(MenuTitle::Exit);
    // No waiting: with no test open there is nothing to ask, and the click itself ends the
    // program.
    EXPECT_EQ(gui->quits, 1);
    EXPECT_EQ(gui->services.giveBacks, 1);
}

TEST_F(MenuGui, ExitWithATestOpenAsksWithTheWordsUnderThePointer) {
    gui->clickTitle(MenuTitle::Test);
    ASSERT_TRUE(gui->clickItem(u("Маса")));
    ASSERT_TRUE(gui->waitUntil([&] { return gui->window->shell().testOpen(); }));
    ImagePanel* panel = gui->window->titlePanel();
    // Taken once the test is open, so that the question alone accounts for the change after the
    // click on "Вихід".
    const QImage idle = panel->image();
    gui->clickTitle(MenuTitle::Exit);
    EXPECT_EQ(gui->quits, 0);
    const QImage asked = panel->image();
    EXPECT_NE(asked, idle);

    // Over "leave": "Tak" appears there; away from it the panel is as before.
    QTest::mouseMove(panel, QPoint(10, 100));
    // The pointer is over neither word here, so this is the question with nothing shown under the
    // pointer.
    const QImage plain = panel->image();
    QTest::mouseMove(panel, QPoint(220, 50));
    // The pointer at (220, 50) lies in the first piece, x 190 to 249 and y 20 to 59, which must
    // change. The second piece, x 90 to 149, holds the other answer's place at (120, 50) and must
    // stay as it was.
    EXPECT_NE(panel->image().copy(190, 20, 60, 40), plain.copy(190, 20, 60, 40));
    EXPECT_EQ(panel->image().copy(90, 20, 60, 40), plain.copy(90, 20, 60, 40));
    QTest::mouseMove(panel, QPoint(10, 100));
    EXPECT_EQ(panel->image(), plain);

    // "Hi" returns to idle; a second "Вихід" asks again, and "Tak" ends the program.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(120, 50));
    EXPECT_EQ(panel->image(), idle);
    EXPECT_EQ(gui->quits, 0);
    gui->clickTitle(MenuTitle::Exit);
    // The flag is set while the question stands, before any answer is given.
    EXPECT_TRUE(gui->window->state().exiting);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(220, 50));
    EXPECT_EQ(gui->quits, 1);
    EXPECT_EQ(gui->services.giveBacks, 1);
}

TEST_F(MenuGui, TheSystemCloseKeysDoNotEndTheProgram) {
    QTest::keyClick(gui->window, Qt::Key_F4, Qt::AltModifier);
    // close() returns false when the window refuses the close event, so this covers a request that
    // does not come from the keyboard.
    EXPECT_FALSE(gui->window->close());
    EXPECT_TRUE(gui->window->isVisible());
    EXPECT_EQ(gui->quits, 0);
}

TEST(MainWindow, TheDemoTestsAreOffered) {
    const fs::path demo = ZV_DEMO;
    const auto sets = listTestSets(demo);
    // Leaving here also protects sets.back() below, which must not be called on an empty list.
    if (sets.empty())
        GTEST_SKIP() << "the demo folder has no test sets";
    // Work on a copy, so that the design file written for the test leaves the demo alone.
    ProgramFolder folder("zv_main_window_demo");
    fs::copy(demo / "Base_I", folder.path() / "Base_I", fs::copy_options::recursive);
    Gui gui(folder.path());
    gui.clickTitle(MenuTitle::Test);
    QStringList expected;
    // The design file names no set, so the last one listed is current and its tests are the ones
    // to expect.
    for (const auto& t : zv::listTests(folder.path(), sets.back()))
        expected << QString::fromUtf8(t.c_str());
    expected << u("Довідка") << u("Про програму");
    EXPECT_EQ(gui.window->dropDownWindow()->visibleCaptions(), expected);
}

} // namespace
} // namespace zv
