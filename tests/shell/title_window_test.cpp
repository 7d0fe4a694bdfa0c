#include "design/strip_decoration.h"
#include "platform/cp1251.h"
#include "program_folder.h"
#include "shell/image_panel.h"
#include "shell/window_title_screen.h"
#include "show/backdrop_window.h"
#include "window_driver.h"

#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::ProgramFolder;

// The pixels of `panel` at `at` show `picture` there.
bool shows(const QImage& panel, QPoint at, const QImage& picture) {
    if (picture.isNull() || panel.width() < at.x() + picture.width() ||
        panel.height() < at.y() + picture.height())
        return false;
    const QImage piece = panel.copy(QRect(at, picture.size())).convertToFormat(QImage::Format_RGB32);
    return piece == picture.convertToFormat(QImage::Format_RGB32);
}

TEST(StartUpWindow, FollowsTheTitleAnimationToTheEnabledMenu) {
    ProgramFolder folder("zv_title_window");
    folder.test("Фізика", "Сила");
    {
        std::ofstream(folder.path() / "Base_I" / "user.txt", std::ios::binary)
            << utf8ToCp1251("Ліцей №2\r\nготуємось до олімпіади\r\n");
    }
    DesignSettings design;
    design.fullScreen = false;
    design.effect = utf8ToCp1251("Розчинення");
    std::string error;
    ASSERT_TRUE(saveDesign(folder.path(), design, &error)) << error;

    testing::CountingServices services;
    VirtualScheduler clock;
    testing::HeardSounds sounds;
    Program::Options options;
    options.screenSize = QSize(1280, 1024);
    options.scheduler = &clock;
    options.sound = &sounds;
    options.services = &services;
    options.quit = [] {};
    options.seed = 9;
    Program program(folder.path(), options);
    program.start();
    program.show();
    MainWindow& w = program.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto advance = [&](int ms) {
        for (int i = 0; i < ms; ++i) {
            clock.advance(1);
            if (i % 10 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    };
    const Shell& shell = program.shell();
    EXPECT_EQ(shell.strip().state(MenuTitle::Test), MenuTitleState::Disabled);
    EXPECT_EQ(shell.strip().state(MenuTitle::Design), MenuTitleState::Disabled);
    // The first zoom frame stands in the title image from the start.
    WindowTitleScreen& title = w.titleScreen();
    EXPECT_TRUE(shows(w.titlePanel()->image(), {0, 0}, zoomFrame(title.titlePanelSources(), 1)));
    EXPECT_EQ(title.announcement().counter(), 0);

    // Just after the first frame: the announcement, the backdrop, and the strips, decorated a part at a
    // tick, shown a moment later.
    advance(5);
    EXPECT_EQ(title.announcement().counter(), 1);
    ASSERT_NE(w.backdrop(), nullptr);
    EXPECT_TRUE(w.backdrop()->isVisible());
    EXPECT_FALSE(w.backdrop()->look().texts[2].visible);
    EXPECT_EQ(w.backdrop()->geometry(), QRect(1280 / 2 - 412, 1024 / 2 - 330, 824, 636));
    advance(60);
    EXPECT_FALSE(clock.isActive("decoratedStrips"));
    EXPECT_FALSE(w.startDesign().topStripDecorated.isNull());

    // Step 3 dissolves the title page in, holding the menu meanwhile.
    const ScreenScale& s = program.state().scale;
    const QPoint panelAt(s.x(25), s.y(100));
    advance(290);
    EXPECT_FALSE(program.state().menuEnabled);
    advance(100);
    EXPECT_TRUE(program.state().menuEnabled);
    const QImage pageA = buildTitlePage(title.startPanelSources(), true);
    // The dissolve's last frame is 99 parts of the page to one of the old look.
    const QImage dissolved = w.answerArea()->image().copy(QRect(panelAt, pageA.size()));
    int largest = 0;
    for (int y = 0; y < pageA.height(); y += 7)
        for (int x = 0; x < pageA.width(); x += 7) {
            const QRgb p = dissolved.pixel(x, y), q = pageA.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    EXPECT_LE(largest, 3);
    // Step 5 shows the user line behind the window.
    advance(200);
    EXPECT_TRUE(w.backdrop()->look().texts[2].visible);
    EXPECT_EQ(w.backdrop()->look().texts[2].text, QString::fromUtf8("Ліцей №2"));

    // Step 47 enables the menu; the panels then blink between their two states.
    advance(3800);
    EXPECT_EQ(shell.strip().state(MenuTitle::Design), MenuTitleState::Disabled);
    advance(600);
    EXPECT_EQ(shell.strip().state(MenuTitle::Test), MenuTitleState::Normal);
    EXPECT_EQ(shell.strip().state(MenuTitle::Design), MenuTitleState::Normal);
    const QImage pageB = buildTitlePage(title.startPanelSources(), false);
    const QImage caption3 = buildTitlePanel(title.titlePanelSources(), 2);
    const QImage caption4 = buildTitlePanel(title.titlePanelSources(), 3);
    bool sawA = false, sawB = false;
    for (int i = 0; i < 8; ++i) {
        advance(300);
        const bool a = shows(w.answerArea()->image(), panelAt, pageA) && w.titlePanel()->image() == caption3;
        const bool b = shows(w.answerArea()->image(), panelAt, pageB) && w.titlePanel()->image() == caption4;
        EXPECT_TRUE(a != b) << i;
        sawA |= a;
        sawB |= b;
    }
    EXPECT_TRUE(sawA && sawB);

    // The menu works: "Тест" drops down its tests and stops the animation.
    testing::clickTitle(w, MenuTitle::Test);
    EXPECT_TRUE(w.dropDownWindow()->isVisible());
    EXPECT_FALSE(clock.isActive(kTitleAnimationTimer));
}

// A start on the desktop's picture: the window's first paint applies the design over the desktop, plays the
// start tune and runs the title animation to the enabled menu (the shell's tests show that nothing of it
// happens before that paint).
TEST(StartUpWindow, ATransparentStartAppliesItsDesignAtTheFirstPaint) {
    ProgramFolder folder("zv_title_transparent");
    folder.test("Фізика", "Сила");
    DesignSettings design;
    design.fullScreen = false;
    design.screenBackground = backgroundTransparent();
    design.effect = utf8ToCp1251("Нема");
    design.sound = true;
    std::string error;
    ASSERT_TRUE(saveDesign(folder.path(), design, &error)) << error;

    Program::Options options;
    options.screenSize = QSize(1024, 768);
    options.seed = 4;
    testing::TestProgram started(folder.path(), options); // follows the start-up to the enabled menu
    MainWindow& w = started.window();
    const QImage& background = w.startDesign().screenBackground;
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.size(), w.size());
    EXPECT_EQ(w.startDesign().settings.screenBackground, backgroundTransparent());
    EXPECT_FALSE(w.answerArea()->image().isNull());
    EXPECT_TRUE(started.sounds.playedSound("Start.Mid start"));
    EXPECT_GE(started.program->state().titleStep, 47); // the animation ran to the step that enables the menu
    EXPECT_EQ(started.program->shell().strip().state(MenuTitle::Test), MenuTitleState::Normal);
}

} // namespace
} // namespace zv
