/*
 * Drives the shell's start-up, menus, way out, music and title animation without a window, on a
 * virtual clock. Recording doubles stand in for the screen, the system services, the session
 * commands and the title pictures, and the tests compare what was recorded with the state the
 * shell leaves. Program joins the doubles to one Shell that shares its ShellState and Test with
 * them. The program folder has to be filled before the start, because start-up reads it. A click
 * on a menu item only notes the command, which runs once the scheduler advances.
 */
#include "shell/shell.h"

#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "platform/keyboard_layouts.h"
#include "platform/random.h"
#include "platform/screen_services.h"
#include "platform/sound_log.h"
#include "platform/virtual_scheduler.h"
#include "program_folder.h"
#include "shell/test_selection.h"
#include "show/title_screen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zv {
namespace {

using testing::ProgramFolder;

// Counts the calls so that a test can demand exactly one of each: one take-over at start-up and
// one give-back on the way out.
struct RecordingServices : ScreenServices {
    int takeOvers = 0;
    int giveBacks = 0;
    void takeOver() override { ++takeOvers; }
    void giveBack() override { ++giveBacks; }
};

// Draws nothing: it keeps the last value or a count of each request. The few questions the shell
// asks of a screen get fixed or remembered answers.
struct RecordingScreen : ShellScreen {
    ScreenLayout placed;
    std::string setCaption;
    int setFont = 0;
    int dropDownsShown = 0;
    bool dropDownVisible = false;
    int abouts = 0;
    int confirmations = 0;
    int idlePanels = 0;
    int quits = 0;
    std::vector<std::pair<ExitButton, bool>> labels;
    std::vector<std::string> messages;

    // Answers with the window the shell itself placed last, so menu positions are worked out from
    // the same layout as with a real window.
    PixelRect windowGeometry() const override { return placed.window; }
    // One left edge for all titles. The test menu's expected left of 2 does not come from it.
    int titleLeft(MenuTitle) const override { return 165; }
    void takeDesktopSnapshot() override {}
    // The lower-case spelling is deliberate input: hasWingdings must still come out true.
    std::vector<std::string> fontNames() const override { return {"Arial", "wingdings"}; }
    void placeWindow(const ScreenLayout& layout) override { placed = layout; }
    int designsApplied = 0;
    void applyDesign(const DesignSettings&, const ScreenLayout&) override { ++designsApplied; }
    void showMenuStrip(const MenuStrip&) override {}
    void showTestSetTitle(const std::string& caption, int fontSize) override {
        setCaption = caption;
        setFont = fontSize;
    }
    void showDropDown(const DropDownMenu&) override {
        ++dropDownsShown;
        dropDownVisible = true;
    }
    void hideDropDown() override { dropDownVisible = false; }
    void showAbout() override { ++abouts; }
    void showExitConfirmation() override { ++confirmations; }
    // Keeps hides as well as shows, in order, so a superfluous call would be noticed.
    void showExitLabel(ExitButton b, bool shown) override { labels.emplace_back(b, shown); }
    void showIdlePanel() override { ++idlePanels; }
    void quit() override { ++quits; }
    // Messages arrive in CP1251 and are converted here, so the tests can compare them with their
    // UTF-8 literals.
    void showMessage(const std::string& text) override { messages.push_back(cp1251ToUtf8(text)); }
};

// All commands go into one list, so a test checks their order and the absence of others with a
// single comparison. The two flags are the answers the shell gets to its questions.
struct RecordingCommands : ShellCommands {
    std::vector<std::string> calls;
    bool defaultPassword = true;
    void openHelp() override { calls.push_back("help"); }
    void openOptions() override { calls.push_back("options"); }
    void showMonitoring() override { calls.push_back("monitoring"); }
    void startReview(const std::string& name) override { calls.push_back("review " + name); }
    void clearResults() override { calls.push_back("clear"); }
    void askPassword(const std::string& command) override { calls.push_back("password " + command); }
    void interruptTest() override { calls.push_back("interrupt"); }
    void testOpened() override { calls.push_back("opened"); }
    bool passwordIsDefault() const override { return defaultPassword; }
    bool skip = false;
    bool skipOffered() const override { return skip; }
};

// The start-up animation's pictures, recorded as the animation asks for them.
struct RecordingTitleScreen : TitleScreen {
    std::vector<std::string> calls;
    // Must be set before the animation runs, since dissolveStep reads through it.
    const ShellState* state = nullptr;
    int transitionFrames = 3; // frames the first transition takes
    std::vector<bool> menuDuringDissolve;

    void add(const std::string& call) { calls.push_back(call); }
    void prepareTitleFrames() override { add("prepare"); }
    void startFirstTransition() override { add("transition"); }
    // True on the frame that ends the transition: with 3 the answers are false, false, true.
    bool transitionStep() override { return --transitionFrames <= 0; }
    void loadClassLists() override { add("classes"); }
    void buildIdlePicture() override { add("idle"); }
    void buildTitlePage(TitlePage page) override { add(page == TitlePage::A ? "page A" : "page B"); }
    void dissolveStep(int i) override {
        add("dissolve " + std::to_string(i));
        // Sampled in every frame, because the menu has to stay blocked throughout the dissolve and
        // not just at its start.
        menuDuringDissolve.push_back(state->menuEnabled);
    }
    void showBackdropUserLine() override { add("backdrop"); }
    void showZoomFrame(int k) override { add("zoom " + std::to_string(k)); }
    void releaseZoomFrames() override { add("release zoom"); }
    void buildCaptionFrame(int n) override { add("build caption " + std::to_string(n)); }
    void showRollingCaption(int n) override { add("roll " + std::to_string(n)); }
    void showCaptionFrame(int n) override { add("caption " + std::to_string(n)); }
    void releaseCaptionFrames() override { add("release captions"); }
    void showBlinkFrame(TitlePage page) override { add(page == TitlePage::A ? "blink A" : "blink B"); }
    void releaseFrames() override { add("release frames"); }
};

// Labels 8 pixels a character wide, twice their font size high.
LabelMetrics fixedMetrics() {
    // Counts characters and not bytes, so Cyrillic text is not measured double: "Про програму" is
    // 12 characters, 96 pixels. A font size of 13 gives a height of 26.
    return {[](std::string_view text, int) { return static_cast<int>(utf8ToU32(text).size()) * 8; },
            [](int size) { return size * 2; }};
}

// One program under test with all its doubles. Members are built in the order they are declared,
// so the shell, which is given the others, has to stay last.
struct Program {
    ShellState state;
    Test test;
    VirtualScheduler scheduler;
    // A fixed seed keeps the random choices the same from run to run.
    Random random{7};
    RecordingServices services;
    RecordingScreen screen;
    RecordingCommands commands;
    SoundLog sound;
    Shell shell{state, test, {scheduler, random, services, screen, commands, fixedMetrics()}};

    // Set before any start, so that music played during start-up is recorded as well.
    Program() { shell.setSoundPlayer(&sound); }

    // Starts the program and follows the start-up animation until the menu is ready (at most 10 s).
    void start(const ProgramFolder& folder, int w = 1024, int h = 768) {
        startOnly(folder, w, h);
        // Moves on in animation ticks until "Оформлення" leaves the disabled state. The limit
        // keeps a menu that never comes from hanging the run; the test's own checks then fail.
        for (int ms = 0; ms < 10000 && shell.strip().state(MenuTitle::Design) == MenuTitleState::Disabled;
             ms += 100)
            scheduler.advance(100);
    }
    // Returns straight after start-up, for tests that watch what happens before the menu is ready.
    void startOnly(const ProgramFolder& folder, int w = 1024, int h = 768) {
        shell.startUp(folder.path(), w, h);
    }

    // The pointer goes to a title and clicks it.
    void click(MenuTitle t) {
        // Clicks come after the pointer as in real use, so the title is already highlighted if its
        // state allows it.
        shell.titlePointerOver(t);
        shell.titleClick(t);
    }
    // Chooses the drop-down item with this caption and lets the dispatcher run.
    void choose(const std::string& caption) {
        const auto& dd = shell.dropDown();
        // Labels are numbered from 1. A hidden label is passed over even if its caption matches,
        // since nobody could click it.
        for (int i = 1; i <= DropDownMenu::kLabelCount; ++i)
            if (dd.label(i).visible && dd.label(i).caption == caption) {
                shell.itemPointerOver(i);
                shell.itemClick(i);
                // The click only arms the dispatcher; one millisecond of virtual time lets it
                // carry out the command before the helper returns.
                scheduler.advance(1);
                return;
            }
        // Reports the missing item without stopping the test, so the checks that follow still run.
        ADD_FAILURE() << "no item " << caption;
    }
    void openTest(const std::string& name) {
        click(MenuTitle::Test);
        choose(name);
    }
    MenuTitleState state_of(MenuTitle t) const { return shell.strip().state(t); }
};

DesignSettings design(bool fullScreen, bool proportional) {
    DesignSettings d;
    d.fullScreen = fullScreen;
    d.proportional = proportional;
    return d;
}

// ---- start-up and placement

TEST(StartUp, RunsItsStepsInOrder) {
    ProgramFolder folder("zv_shell_order");
    Program p;
    std::vector<std::string> names;
    // The steps are only listed here, not carried out.
    for (const auto& s : p.shell.startUpSteps(folder.path(), 1024, 768))
        names.push_back(s.name);
    // Gives the position of a step, or the number of steps when the name is not in the list. The
    // assertion in the loop tells the two apart.
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    const char* order[] = {"takeDesktopSnapshot",  "resetProgramState", "setProgramFolder",
                           "createDesignFolders",  "setDesignDefaults", "readDesignFile",
                           "placeWindow",          "applyDesign",       "listTests",
                           "startFirstTransition", "showTestSet"};
    // Compares neighbours of the list only. Other steps may stand between them, so adding one does
    // not break the test.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        ASSERT_LT(at(order[i]), static_cast<long>(names.size())) << order[i];
        EXPECT_LT(at(order[i]), at(order[i + 1])) << order[i] << " before " << order[i + 1];
    }
}

TEST(StartUp, EndsOnTheUkrainianKeyboardLayout) {
    ProgramFolder folder("zv_shell_layout");
    RememberedKeyboardLayouts layouts;
    // Starting from another layout shows that Ukrainian is the work of start-up and not what was
    // active anyway.
    layouts.activateLayout(KeyboardLayout::Russian);
    Program p;
    // Program's own shell gets no keyboard layouts, so a second one is built over the same state
    // and doubles with the layouts as its last service.
    Shell shell{
        p.state, p.test, {p.scheduler, p.random, p.services, p.screen, p.commands, fixedMetrics(), &layouts}};
    shell.startUp(folder.path(), 1024, 768);
    EXPECT_EQ(layouts.activeLayout(), KeyboardLayout::Ukrainian);
}

TEST(StartUp, LeavesTheMenuReadyForTheCurrentSet) {
    ProgramFolder folder("zv_shell_ready");
    folder.test("Алгебра", "Дроби");
    folder.test("Фізика", "Сила");
    folder.test("Фізика", "Маса");
    Program p;
    p.start(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Decor" / "Fon1"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Decor" / "Fon2"));
    EXPECT_EQ(p.state.testSet, "Фізика"); // the last set, no design file naming one
    EXPECT_EQ(p.screen.setCaption, "Фізика");
    // The list has 21 entries although the set holds two tests, so its size does not tell how many
    // there are.
    EXPECT_EQ(p.state.testNames.size(), 21u);
    // Sorted by name: "Сила" was created first but comes second.
    EXPECT_EQ(p.state.testNames[0], "Маса");
    EXPECT_EQ(p.state.testNames[1], "Сила");
    // The letter is drawn at random, so only its range from A to V can be checked.
    EXPECT_GE(p.state.resultLetter, 'A');
    EXPECT_LE(p.state.resultLetter, 'V');
    EXPECT_TRUE(p.state.hasWingdings);
    EXPECT_FALSE(p.shell.testOpen());
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Normal);
    EXPECT_EQ(p.state_of(MenuTitle::Design), MenuTitleState::Normal);
    // "Установки" and "Результат" stay disabled until a test is open, while the other four titles
    // are ready.
    EXPECT_EQ(p.state_of(MenuTitle::Settings), MenuTitleState::Disabled);
    EXPECT_EQ(p.state_of(MenuTitle::Results), MenuTitleState::Disabled);
    EXPECT_EQ(p.state_of(MenuTitle::Exit), MenuTitleState::Normal);
    EXPECT_EQ(p.state_of(MenuTitle::Help), MenuTitleState::Normal);
}

TEST(StartUp, TheUserLineIsTheFirstLineOfUserTxt) {
    ProgramFolder folder("zv_shell_user");
    folder.set("Фізика");
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // start-up reads it. Binary mode keeps the CR, which must not end up in the user line.
        std::ofstream(folder.path() / "Base_I" / "USER.TXT", std::ios::binary)
            << utf8ToCp1251("Ліцей №2\r\nм. Львів\r\n");
    }
    Program p;
    p.start(folder);
    // The user line is kept in CP1251, unlike the set's name, which the tests compare as UTF-8.
    EXPECT_EQ(p.state.userLine, utf8ToCp1251("Ліцей №2"));
    // A folder that does not exist gives an empty line and no error.
    EXPECT_EQ(readUserLine(folder.path() / "nowhere"), "");
}

TEST(StartUp, TakesTheSetTheDesignFileNames) {
    ProgramFolder folder("zv_shell_design_set");
    folder.test("Алгебра", "Дроби");
    folder.test("Фізика", "Сила");
    DesignSettings d;
    // Written in small letters: the name is matched regardless of case, and the state takes the
    // spelling of the folder. Without it the last set, "Фізика", would be chosen.
    d.testSet = utf8ToCp1251("алгебра");
    folder.design(d);
    Program p;
    p.start(folder);
    EXPECT_EQ(p.state.testSet, "Алгебра");
}

TEST(StartUp, AnEmptySetLeavesTheTestTitleDisabled) {
    ProgramFolder folder("zv_shell_no_tests");
    folder.set("Порожній");
    // The set holds a plain file and no test folder, so it offers nothing to open. Its name is
    // then replaced by "Нема тестів" in both the state and the title.
    folder.touch(folder.set("Порожній") / "readme.txt");
    Program p;
    p.start(folder);
    EXPECT_EQ(p.state.testSet, "Нема тестів");
    EXPECT_EQ(p.screen.setCaption, "Нема тестів");
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Disabled);
    EXPECT_EQ(p.state_of(MenuTitle::Design), MenuTitleState::Normal);
}

// A start on the desktop's picture ("Прозорий") leaves its design step to the window's first paint: until
// then nothing is applied, no music plays and the menu waits; the first paint applies the design over the
// desktop, plays "Start", brings in the announcement and runs the title animation to the usable menu, and
// a later paint changes nothing.
TEST(StartUp, ATransparentStartDoesItsDesignStepAtTheFirstPaint) {
    ProgramFolder folder("zv_shell_transparent");
    folder.test("Фізика", "Сила");
    DesignSettings d;
    d.screenBackground = backgroundTransparent();
    d.sound = true;
    folder.design(d);
    Program p;
    // The usual start would wait the full ten virtual seconds for a menu that cannot come before
    // the first paint.
    p.startOnly(folder);
    EXPECT_TRUE(p.state.transparentStart);
    // Three seconds give any timer time to go off, so what stays undone is really waiting for the
    // paint.
    p.scheduler.advance(3000);
    EXPECT_EQ(p.screen.designsApplied, 0);
    EXPECT_EQ(p.state.titleStep, 0);
    EXPECT_FALSE(p.sound.playedSound("Start.Mid start"));
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Disabled);

    // The design, the first title step and the music are all expected within this call, before the
    // clock moves on.
    p.shell.firstPaint();
    EXPECT_EQ(p.screen.designsApplied, 1);
    EXPECT_EQ(p.state.titleStep, 1);
    EXPECT_TRUE(p.sound.playedSound("Start.Mid start"));
    for (int ms = 0; ms < 10000 && p.state_of(MenuTitle::Design) == MenuTitleState::Disabled; ms += 100)
        p.scheduler.advance(100);
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Normal);
    EXPECT_EQ(p.state_of(MenuTitle::Design), MenuTitleState::Normal);
    // A window is painted many times, so the design step must be tied to the first paint only.
    p.shell.firstPaint();
    EXPECT_EQ(p.screen.designsApplied, 1);

    // Any other start has applied its design before the window is shown, and its first paint adds nothing.
    Program q;
    ProgramFolder plain("zv_shell_not_transparent");
    plain.test("Фізика", "Сила");
    q.startOnly(plain);
    // Applied already when start-up returns, with no time passed and no paint.
    EXPECT_EQ(q.screen.designsApplied, 1);
    EXPECT_EQ(q.state.titleStep, 1);
    q.shell.firstPaint();
    EXPECT_EQ(q.screen.designsApplied, 1);
}

TEST(StartUp, TestSetTitleShrinksForLongNames) {
    const ScreenScale s{1.28, 1.28, 1.28};
    // The step lies between 25 and 26 characters; at this scale the size drops from 17 to 13.
    EXPECT_EQ(testSetTitleFontSize(std::string(25, 'x'), s), 17);
    EXPECT_EQ(testSetTitleFontSize(std::string(26, 'x'), s), 13);
    // Characters are counted, not bytes: 25 Cyrillic letters are 50 bytes.
    std::string cyr;
    for (int i = 0; i < 25; ++i)
        cyr += "ж";
    EXPECT_EQ(testSetTitleFontSize(cyr, s), 17);
}

// A screen size with two design switches, and the scales and window they must give. The base size
// is 800 by 600; sx and sy are the horizontal and vertical factors, and u is the smaller of them.
struct PlacementCase {
    int w, h;
    bool full, proportional;
    double sx, sy, u;
    PixelRect window;
    bool covers;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, SizesAndScalesTheWindow) {
    const auto c = GetParam();
    ProgramFolder folder("zv_shell_place");
    // The switches reach the shell through the design file, so reading that file is tested along
    // with the placing.
    folder.design(design(c.full, c.proportional));
    Program p;
    p.start(folder, c.w, c.h);
    EXPECT_DOUBLE_EQ(p.state.scale.sx, c.sx);
    EXPECT_DOUBLE_EQ(p.state.scale.sy, c.sy);
    EXPECT_DOUBLE_EQ(p.state.scale.u, c.u);
    EXPECT_EQ(p.screen.placed.window, c.window);
    EXPECT_EQ(p.services.takeOvers, 1); // held off in a window too, not only full screen
}

// On 1280 by 1024 the factors are 1.6 and 1.707. Without keeping proportions both are used; with
// them the smaller serves both ways, giving 1280 by 960. On 1280 by 800 the smaller is 800 / 600,
// so the width is 1066.7, rounded to 1067, and half of the remaining 213 gives a left edge of 106.
// In a window the size stays 800 by 600 and is centred: (1280 - 800) / 2 = 240 and (1024 - 600) /
// 2 = 212.
INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(
        PlacementCase{1024, 768, true, false, 1.28, 1.28, 1.28, {0, 0, 1024, 768}, true},
        PlacementCase{1280, 1024, true, false, 1.6, 1024 / 600.0, 1.6, {0, 0, 1280, 1024}, true},
        PlacementCase{1280, 1024, true, true, 1.6, 1.6, 1.6, {0, 0, 1280, 960}, true},
        PlacementCase{
            1280, 800, true, true, 800 / 600.0, 800 / 600.0, 800 / 600.0, {106, 0, 1067, 800}, true},
        // 800 pixels wide forces full screen.
        PlacementCase{800, 480, false, false, 1.0, 0.8, 0.8, {0, 0, 800, 480}, true},
        PlacementCase{1280, 1024, false, false, 1.0, 1.0, 1.0, {240, 212, 800, 600}, false}));

// ---- menu strip

TEST(MenuStrip, PointerHighlightsAndTheHighlightStays) {
    // In a new strip "Вихід" answers the pointer without being set up, while "Установки" starts
    // out disabled. The checks below rely on both.
    MenuStrip strip;
    strip.setState(MenuTitle::Test, MenuTitleState::Normal);
    strip.pointerOver(MenuTitle::Test, false);
    EXPECT_EQ(strip.state(MenuTitle::Test), MenuTitleState::Highlighted);
    // One title at most is highlighted: moving to another puts the first back to normal.
    strip.pointerOver(MenuTitle::Exit, false);
    EXPECT_EQ(strip.state(MenuTitle::Test), MenuTitleState::Normal);
    EXPECT_EQ(strip.state(MenuTitle::Exit), MenuTitleState::Highlighted);
    // A disabled title is not highlighted, but the others are still released.
    strip.pointerOver(MenuTitle::Settings, false);
    EXPECT_EQ(strip.state(MenuTitle::Settings), MenuTitleState::Disabled);
    EXPECT_EQ(strip.state(MenuTitle::Exit), MenuTitleState::Normal);
    EXPECT_FALSE(strip.anyHighlighted(nullptr));
}

TEST(MenuStrip, DuringATaskTheTestTitleIgnoresThePointer) {
    MenuStrip strip;
    strip.setState(MenuTitle::Test, MenuTitleState::Normal);
    strip.setState(MenuTitle::Design, MenuTitleState::Normal);
    // The second argument says that a task is running. Only "Тест" is closed to the pointer then;
    // the other titles still light up.
    strip.pointerOver(MenuTitle::Test, true);
    EXPECT_EQ(strip.state(MenuTitle::Test), MenuTitleState::Normal);
    strip.pointerOver(MenuTitle::Design, true);
    EXPECT_EQ(strip.state(MenuTitle::Design), MenuTitleState::Highlighted);
    strip.pointerOver(MenuTitle::Exit, true);
    EXPECT_EQ(strip.state(MenuTitle::Exit), MenuTitleState::Highlighted);
}

TEST(MenuStrip, ResultsCaptionCarriesTheCount) {
    MenuStrip strip;
    EXPECT_EQ(strip.caption(MenuTitle::Results), "Результат");
    strip.setResultCount(17);
    EXPECT_EQ(strip.caption(MenuTitle::Results), "Результат 17");
    EXPECT_EQ(strip.resultCount(), 17);
    // A count of zero takes the number off again, so the caption never reads "Результат 0".
    strip.setResultCount(0);
    EXPECT_EQ(strip.caption(MenuTitle::Results), "Результат");
}

// ---- test menu and dispatch

TEST(TestMenu, ListsTheTestsThenHelpAndAbout) {
    ProgramFolder folder("zv_shell_menu");
    folder.test("Фізика", "Сила");
    folder.test("Фізика", "Маса");
    Program p;
    p.start(folder);
    p.click(MenuTitle::Test);
    const auto& dd = p.shell.dropDown();
    ASSERT_TRUE(dd.shown());
    EXPECT_TRUE(p.screen.dropDownVisible);
    EXPECT_EQ(dd.visibleCaptions(), (std::vector<std::string>{"Маса", "Сила", "Довідка", "Про програму"}));
    EXPECT_TRUE(p.shell.strip().pressed(MenuTitle::Test));
    // Placed under the strip: the window's left + 2, its top + round(23 sy).
    EXPECT_EQ(dd.geometry().left, 2);
    EXPECT_EQ(dd.geometry().top, 29);
    // Item tops by u = 1.28: round(5u) + k round(20u); the commands below the last item.
    EXPECT_EQ(dd.label(1).top, 6);
    // In numbers: 5u is 6.4, rounded to 6, and 20u is 25.6, rounded to 26, so the second test
    // stands at 32.
    EXPECT_EQ(dd.label(2).top, 32);
    // Measured from the last test at 32: "Довідка" is 30u = 38.4 lower, rounded to 38; "Про
    // програму" is 10u and 40u lower, each rounded on its own to 13 and 51.
    EXPECT_EQ(dd.label(DropDownMenu::kHelp).top, 32 + 38);
    EXPECT_EQ(dd.label(DropDownMenu::kAbout).top, 32 + 13 + 51);
    // Width from the widest label ("Про програму", 12 characters) plus round(5u) and the font size.
    EXPECT_EQ(dd.geometry().width, 12 * 8 + 6 + 13);
    // The last label's top, 32 + 13 + 51 = 96, plus 1.7 label heights. A label of font size 13 is
    // 26 high, so this is 44 + 96 = 140.
    EXPECT_EQ(dd.geometry().height, roundHalfEven(1.7 * 26) + 96);
}

TEST(TestMenu, ShowsAtMostTwentyTests) {
    ProgramFolder folder("zv_shell_menu25");
    // Makes 25 folders named 10 to 34. Two-digit names sort in number order, and folders without a
    // test file are listed like any other.
    for (int i = 10; i < 35; ++i)
        folder.set("Набір/" + std::to_string(i));
    Program p;
    p.start(folder);
    p.click(MenuTitle::Test);
    const auto captions = p.shell.dropDown().visibleCaptions();
    // Twenty tests and the two commands. The twentieth name is 29; 30 to 34 are left out.
    ASSERT_EQ(captions.size(), 22u);
    EXPECT_EQ(captions[19], "29");
    EXPECT_EQ(captions[20], "Довідка");
}

TEST(TestMenu, ACommandRunsOnlyAfterTheClickHandlerReturned) {
    ProgramFolder folder("zv_shell_defer");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    p.scheduler.advance(1); // the dispatcher armed at start runs with nothing to do
    EXPECT_TRUE(p.commands.calls.empty());
    p.click(MenuTitle::Test);
    // Clicked directly and not through the choose helper, which would advance the clock and hide
    // the delay tested here.
    p.shell.itemClick(DropDownMenu::kAbout);
    // The menu closes and the title is released within the click itself; only the command waits.
    EXPECT_FALSE(p.screen.dropDownVisible);
    EXPECT_FALSE(p.shell.strip().pressed(MenuTitle::Test));
    EXPECT_EQ(p.shell.chosenCommand(), "Про програму");
    EXPECT_EQ(p.screen.abouts, 0);
    p.scheduler.advance(1);
    EXPECT_EQ(p.screen.abouts, 1);
    // The dispatcher stops once it has run and is armed again by the next choice.
    EXPECT_FALSE(p.scheduler.isActive(kMenuDispatcherTimer));
    p.click(MenuTitle::Test);
    p.choose("Довідка");
    EXPECT_EQ(p.commands.calls, (std::vector<std::string>{"help"}));
}

TEST(TestMenu, ChoosingATestOpensItAndSetsTheTitles) {
    ProgramFolder folder("zv_shell_open");
    const auto testDir = folder.test("Фізика", "Сила");
    // The two files differ in the case of their names and extensions, and both must be counted.
    folder.touch(testDir / "A001.rez");
    folder.touch(testDir / "b002.REZ");
    Program p;
    p.start(folder);
    p.openTest("Сила");
    EXPECT_EQ(p.commands.calls, (std::vector<std::string>{"opened"}));
    EXPECT_TRUE(p.shell.testOpen());
    EXPECT_EQ(p.test.taskCount, 1);
    // While a test is open the design cannot be changed; "Установки" and "Результат" become usable
    // instead.
    EXPECT_EQ(p.state_of(MenuTitle::Design), MenuTitleState::Disabled);
    EXPECT_EQ(p.state_of(MenuTitle::Settings), MenuTitleState::Normal);
    EXPECT_EQ(p.state_of(MenuTitle::Results), MenuTitleState::Normal);
    EXPECT_EQ(p.shell.strip().caption(MenuTitle::Results), "Результат 2");
}

// The counterpart of the test above: with no result files the title has no number and stays
// disabled.
TEST(TestMenu, ATestWithoutResultsLeavesResultsDisabled) {
    ProgramFolder folder("zv_shell_open_none");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    p.openTest("Сила");
    EXPECT_EQ(p.state_of(MenuTitle::Results), MenuTitleState::Disabled);
    EXPECT_EQ(p.shell.strip().caption(MenuTitle::Results), "Результат");
}

TEST(TestMenu, AFolderWithoutTestFileSaysNoData) {
    ProgramFolder folder("zv_shell_open_empty");
    // The folder is listed in the menu because it lies in the set; that it holds no test only
    // comes out when it is chosen.
    folder.set("Фізика/Порожньо");
    Program p;
    p.start(folder);
    p.openTest("Порожньо");
    EXPECT_EQ(p.screen.messages, (std::vector<std::string>{"Нема даних"}));
    // The session must not be told of an opened test when the loading failed.
    EXPECT_TRUE(p.commands.calls.empty());
    EXPECT_FALSE(p.shell.testOpen());
}

TEST(TestMenu, NoTestOpensWhileATransitionRuns) {
    ProgramFolder folder("zv_shell_busy");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    // The shell takes a transition to be running while this timer is active, so an empty callback
    // is enough to imitate one.
    p.scheduler.start(kSessionSetUpTimer, 1000, true, [] {});
    p.openTest("Сила");
    EXPECT_FALSE(p.shell.testOpen());
}

// ---- results menu

struct ResultsMenu : ::testing::Test {
    ProgramFolder folder{"zv_shell_results"};
    Program p;
    // Creates the result files, starts the program, opens the test and leaves the results menu
    // open. The files must come first, since they are counted when the test is opened.
    void openWith(int files, bool monitoring = false) {
        const auto dir = folder.test("Фізика", "Сила");
        for (int i = 1; i <= files; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "A%03d.rez", i);
            folder.touch(dir / name);
        }
        // This file in the test's folder is what makes monitoring available.
        if (monitoring)
            folder.touch(dir / "Monitor.dm");
        p.start(folder);
        p.openTest("Сила");
        p.click(MenuTitle::Results);
    }
    // Captions for the files numbered from one end to the other, both included, without the
    // extension, as the menu shows them.
    std::vector<std::string> names(int from, int to) {
        std::vector<std::string> v;
        for (int i = from; i <= to; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "A%03d", i);
            v.push_back(name);
        }
        return v;
    }
};

TEST_F(ResultsMenu, SeventeenFilesPageByTheArrow) {
    openWith(17);
    // A page holds 15 names; the commands and the arrow follow them. The spaces in the captions
    // belong to them and must match exactly.
    auto expected = names(1, 15);
    expected.insert(expected.end(), {"Очистка ", "Моніторинг", "      ---->"});
    EXPECT_EQ(p.shell.dropDown().visibleCaptions(), expected);
    // Opening a test had enabled "Установки"; opening the results menu takes it away again.
    EXPECT_EQ(p.state_of(MenuTitle::Settings), MenuTitleState::Disabled);
    // The arrow works within the click, with no need to advance the clock, and unlike the other
    // items it leaves the menu open.
    p.shell.itemClick(DropDownMenu::kNextPage);
    expected = names(16, 17);
    // With no names left after these two, the second page has no arrow.
    expected.insert(expected.end(), {"Очистка ", "Моніторинг"});
    EXPECT_EQ(p.shell.dropDown().visibleCaptions(), expected);
    EXPECT_TRUE(p.shell.dropDown().shown());
}

// The limit from below: exactly one full page needs no second.
TEST_F(ResultsMenu, FifteenFilesHaveNoArrow) {
    openWith(15);
    EXPECT_FALSE(p.shell.dropDown().label(DropDownMenu::kNextPage).visible);
}

TEST_F(ResultsMenu, SixteenFilesLeaveOneForTheNextPage) {
    openWith(16);
    ASSERT_TRUE(p.shell.dropDown().label(DropDownMenu::kNextPage).visible);
    // The second page holds the remaining 16 - 15 = 1 name and its commands move up to follow it.
    p.shell.itemClick(DropDownMenu::kNextPage);
    EXPECT_EQ(p.shell.dropDown().visibleCaptions(),
              (std::vector<std::string>{"A016", "Очистка ", "Моніторинг"}));
    // The commands follow the one name: round(5u) + round(10u), round(5u) + round(30u)...
    EXPECT_EQ(p.shell.dropDown().label(DropDownMenu::kClear).top, 6 + 38);
}

// The item is offered even without the data, but choosing it runs no command and leaves no
// dispatcher behind.
TEST_F(ResultsMenu, MonitoringNeedsMonitoringData) {
    openWith(2);
    p.choose("Моніторинг");
    EXPECT_EQ(p.commands.calls, (std::vector<std::string>{"opened"}));
    EXPECT_FALSE(p.scheduler.isActive(kMenuDispatcherTimer));
}

TEST_F(ResultsMenu, CommandsAskForThePasswordUnlessItIsTheDefault) {
    openWith(2, true);
    // The menu closes with every choice, so it is opened again before the next one.
    p.choose("Моніторинг");
    p.click(MenuTitle::Results);
    p.choose("A002");
    // With a password of the teacher's own, the clearing must become a question for the password.
    // The caption is passed along so that the prompt knows what to do afterwards.
    p.commands.defaultPassword = false;
    p.click(MenuTitle::Results);
    p.choose("Очистка ");
    p.commands.defaultPassword = true;
    p.click(MenuTitle::Results);
    p.choose("Очистка ");
    // The same choice gives "password Очистка " and then plain "clear"; only the flag changed in
    // between.
    EXPECT_EQ(p.commands.calls, (std::vector<std::string>{"opened", "monitoring", "review A002",
                                                          "password Очистка ", "clear"}));
    EXPECT_FALSE(p.shell.strip().pressed(MenuTitle::Results));
}

// ---- the way out

TEST(Exit, WithNoTestOpenTheProgramEndsAtOnce) {
    ProgramFolder folder("zv_shell_exit_now");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    p.click(MenuTitle::Exit);
    EXPECT_EQ(p.screen.confirmations, 0);
    EXPECT_EQ(p.screen.quits, 1);
    EXPECT_EQ(p.services.giveBacks, 1); // the screen saver is given back before the end
}

TEST(Exit, ARunningTestIsStoppedInstead) {
    ProgramFolder folder("zv_shell_exit_running");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    p.openTest("Сила");
    // An active session clock is how the shell knows that a test is running. The callback has
    // nothing to do.
    p.scheduler.start(kSessionClockTimer, 1000, false, [] {});
    p.click(MenuTitle::Exit);
    // "Вихід" ends the test and not the program, so neither the question nor the end may follow.
    EXPECT_EQ(p.commands.calls.back(), "interrupt");
    EXPECT_EQ(p.screen.confirmations, 0);
    EXPECT_EQ(p.screen.quits, 0);
}

TEST(Exit, NothingHappensWhileTheEndAnimationRuns) {
    ProgramFolder folder("zv_shell_exit_anim");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    // With the end animation's timer active the click is dropped altogether.
    p.scheduler.start(kSessionEndAnimationTimer, 50, false, [] {});
    p.click(MenuTitle::Exit);
    EXPECT_EQ(p.screen.quits, 0);
}

struct Confirmation : ::testing::Test {
    ProgramFolder folder{"zv_shell_confirm"};
    Program p;
    // Each test begins with the question on the screen. It takes an open test to get there, as
    // without one "Вихід" ends the program at once.
    void SetUp() override {
        folder.test("Фізика", "Сила");
        // On 800 by 600 the scale is 1, so the pointer positions in these tests are the unscaled
        // ones.
        p.start(folder, 800, 600);
        p.openTest("Сила");
        p.click(MenuTitle::Exit);
    }
};

TEST_F(Confirmation, IsShownWithTheTitlesDisabled) {
    EXPECT_EQ(p.screen.confirmations, 1);
    // The exiting flag and the enabled panel go together: they are set here and cleared together
    // when the user stays.
    EXPECT_TRUE(p.state.exiting);
    EXPECT_TRUE(p.shell.exitPanelEnabled());
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Disabled);
    EXPECT_EQ(p.state_of(MenuTitle::Settings), MenuTitleState::Disabled);
    EXPECT_EQ(p.state_of(MenuTitle::Results), MenuTitleState::Disabled);
    EXPECT_EQ(p.screen.quits, 0);
    // A second "Вихід" while it is shown does nothing.
    p.click(MenuTitle::Exit);
    EXPECT_EQ(p.screen.confirmations, 1);
}

TEST_F(Confirmation, EachWordIsShownOnlyUnderThePointer) {
    using B = ExitButton;
    p.shell.exitPointerMove(10, 10);  // outside both: the words marked shown are put away
    p.shell.exitPointerMove(200, 40); // over "leave"
    p.shell.exitPointerMove(230, 60); // still over it: nothing new
    p.shell.exitPointerMove(170, 40); // between the two
    p.shell.exitPointerMove(100, 40); // over "stay"
    p.shell.exitPointerMove(100, 75); // on the band's edge: outside
    // Seven moves give six calls. The first move hides both words; after that only entering or
    // leaving a button counts, so the second move inside "leave" adds nothing.
    const std::vector<std::pair<B, bool>> expected = {{B::Leave, false}, {B::Stay, false}, {B::Leave, true},
                                                      {B::Leave, false}, {B::Stay, true},  {B::Stay, false}};
    EXPECT_EQ(p.screen.labels, expected);
}

TEST_F(Confirmation, HiReturnsToIdleAndASecondExitAsksAgain) {
    // Lies on the "stay" button. The question goes away, the idle panel returns and the titles get
    // their states back.
    p.shell.exitChoice(120, 50);
    EXPECT_FALSE(p.state.exiting);
    EXPECT_FALSE(p.shell.exitPanelEnabled());
    EXPECT_EQ(p.screen.idlePanels, 1);
    EXPECT_EQ(p.screen.quits, 0);
    // "Тест" and "Установки" had been disabled for the question and must be usable again.
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Normal);
    EXPECT_EQ(p.state_of(MenuTitle::Settings), MenuTitleState::Normal);
    EXPECT_EQ(p.state_of(MenuTitle::Results), MenuTitleState::Disabled); // no result files to count
    // The panel no longer takes presses.
    p.shell.exitChoice(200, 50);
    EXPECT_EQ(p.screen.quits, 0);
    p.click(MenuTitle::Exit);
    EXPECT_EQ(p.screen.confirmations, 2);
    EXPECT_TRUE(p.state.exiting);
}

TEST_F(Confirmation, TakEndsTheProgramAndGivesTheDesktopBack) {
    // A press outside both buttons must neither end the program nor close the question.
    p.shell.exitChoice(170, 50); // between the buttons: nothing
    EXPECT_EQ(p.screen.quits, 0);
    p.shell.exitChoice(200, 50);
    EXPECT_EQ(p.screen.quits, 1);
    EXPECT_EQ(p.services.giveBacks, 1);
    EXPECT_TRUE(p.shell.quitting());
}

TEST(Exit, HiGivesResultsBackWithTheirCountButSettingsNotWhileSkipIsOffered) {
    ProgramFolder folder("zv_shell_hi_titles");
    // One result file, so that "Результат" has something to count when the question is closed.
    folder.touch(folder.test("Фізика", "Сила") / "C123.rez");
    Program p;
    p.start(folder, 800, 600);
    p.openTest("Сила");
    // With a skip on offer the answer "stay" must leave "Установки" disabled, though it is
    // normally given back.
    p.commands.skip = true;
    p.click(MenuTitle::Exit);
    p.shell.exitChoice(120, 50);
    EXPECT_EQ(p.state_of(MenuTitle::Results), MenuTitleState::Normal);
    EXPECT_EQ(p.state_of(MenuTitle::Settings), MenuTitleState::Disabled);
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Normal);
}

TEST(Exit, ButtonBandsFollowTheScale) {
    ProgramFolder folder("zv_shell_bands");
    Program p;
    // This size makes the scale 1.28. Both ends of a band are outside it, which is why 237 and 326
    // miss while 238 and 325 hit.
    p.start(folder, 1024, 768);
    // "leave": round(185 sx) = 237 < X < round(255 sx) = 326.
    EXPECT_FALSE(p.shell.insideExitButton(ExitButton::Leave, 237, 50));
    EXPECT_TRUE(p.shell.insideExitButton(ExitButton::Leave, 238, 50));
    EXPECT_TRUE(p.shell.insideExitButton(ExitButton::Leave, 325, 50));
    EXPECT_FALSE(p.shell.insideExitButton(ExitButton::Leave, 326, 50));
    // Y band round(20 sy) = 26 < Y < round(75 sy) = 96.
    EXPECT_FALSE(p.shell.insideExitButton(ExitButton::Stay, 150, 26));
    // 75 * 1.28 is exactly 96, so 95 is the last row inside.
    EXPECT_TRUE(p.shell.insideExitButton(ExitButton::Stay, 150, 95));
}

// ---- title animation

// ---- sounds and the start music

TEST(Sounds, TheStartPagePlaysTheStartMusicWithTheDesignsSwitch) {
    ProgramFolder folder("zv_shell_music");
    folder.test("Фізика", "Сила");
    DesignSettings d;
    d.sound = true;
    folder.design(d);
    Program p;
    p.start(folder);
    // The whole list is compared, so the music must start once and no other sound may be played.
    EXPECT_EQ(p.sound.played, std::vector<std::string>{"Start.Mid start"});
    EXPECT_TRUE(p.sound.musicPlaying());

    // A transparent start leaves the music to the window's first paint.
    ProgramFolder clear("zv_shell_music_clear");
    clear.test("Фізика", "Сила");
    d.screenBackground = backgroundTransparent();
    clear.design(d);
    Program q;
    // Nothing paints in this test, so the helper runs to its ten-second limit, and in all that
    // time no music may start.
    q.start(clear);
    EXPECT_TRUE(q.sound.played.empty());
}

TEST(Sounds, ExitPlaysEndOnlyWhenItAsksForConfirmation) {
    ProgramFolder folder("zv_shell_end");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    p.openTest("Сила");
    p.click(MenuTitle::Exit);
    EXPECT_EQ(p.sound.played.back(), "end");

    // A second program on the same folder, with its own sound log, so that the first one's "end"
    // cannot be counted.
    Program q;
    q.start(folder);
    q.click(MenuTitle::Exit); // no test open: the program ends at once
    EXPECT_FALSE(q.sound.playedSound("end"));
}

// After the options dialog the start music plays again unless it plays already with sound on.
TEST(Sounds, ADesignChangeRestartsTheMusicUnlessItPlays) {
    // The sound switch before and after the dialog, with what must then be played. Music that is
    // already playing is left alone; in the other cases it is opened anew, and with the sound off
    // it is stopped at once, so it is logged but not playing.
    struct Case {
        bool soundBefore, soundAfter;
        std::vector<std::string> played; // after the dialog
        bool playingAfter;
    };
    const Case cases[] = {
        {true, true, {}, true},
        {true, false, {"Start.Mid start"}, false}, // opened and stopped
        {false, true, {"Start.Mid start"}, true},
        {false, false, {"Start.Mid start"}, false},
    };
    for (const Case& c : cases) {
        ProgramFolder folder("zv_shell_redesign");
        folder.test("Фізика", "Сила");
        Program p;
        p.start(folder);
        p.state.design.sound = c.soundBefore;
        // Brings the music into the state it would have before the dialog; clearing the log then
        // leaves only what the change itself plays.
        p.shell.playStartMusic();
        p.sound.played.clear();
        // The dialog's OK leaves "Оформлення" highlighted and arms the dispatcher.
        p.state.design.sound = c.soundAfter;
        p.shell.titlePointerOver(MenuTitle::Design);
        // No command has been chosen, so it is the highlighted title that tells the dispatcher of
        // a finished options dialog.
        p.shell.armDispatcher();
        p.scheduler.advance(1);
        EXPECT_EQ(p.sound.played, c.played) << c.soundBefore << c.soundAfter;
        EXPECT_EQ(p.sound.musicPlaying(), c.playingAfter) << c.soundBefore << c.soundAfter;
    }
}

TEST(TitleAnimation, EnablesTheMenuAtStep47AndRepeatsItsLastSteps) {
    ProgramFolder folder("zv_shell_title");
    folder.test("Фізика", "Сила");
    Program p;
    p.start(folder);
    // The start has already run the animation past step 47. It is stopped, the title disabled by
    // hand and the step set back, so that the enabling can be seen again.
    p.shell.stopTitleAnimation();
    p.shell.strip().setState(MenuTitle::Test, MenuTitleState::Disabled);
    p.state.titleStep = 1;
    p.shell.startTitleAnimation();
    // The step number names the step due next: 46 ticks from step 1 carry out steps 1 to 46 and
    // leave 47 waiting. That is why the title is still disabled.
    p.scheduler.advance(100 * 46);
    EXPECT_EQ(p.state.titleStep, 47);
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Disabled);
    p.scheduler.advance(100);
    EXPECT_EQ(p.state_of(MenuTitle::Test), MenuTitleState::Normal);
    p.scheduler.advance(200); // steps 48 and 49; 49 slows the animation down
    EXPECT_EQ(p.scheduler.intervalOf(kTitleAnimationTimer), 300);
    // Eight steps at the slower pace: 50 to 57 are carried out and the number returns to 50, not
    // to the start.
    p.scheduler.advance(300 * 8); // steps 50 to 57, then back to 50
    EXPECT_EQ(p.state.titleStep, 50);
    // Opening the menu "Тест" stops it.
    p.click(MenuTitle::Test);
    EXPECT_FALSE(p.scheduler.isActive(kTitleAnimationTimer));
    // Stopping also sets the step to 10, wherever the animation was.
    EXPECT_EQ(p.state.titleStep, 10);
}

// The calls of the animation from the first transition on, with the virtual time of each.
struct FollowedStart {
    ProgramFolder folder{"zv_shell_title_frames"};
    Program p;
    RecordingTitleScreen title;
    std::vector<std::pair<std::string, std::int64_t>> timed;
    // The first millisecond at which "Оформлення" was usable, or -1 if that never came.
    std::int64_t menuAt = -1;

    // Runs a whole start-up for eight virtual seconds. Without an effect no design file is
    // written, so the default effect applies.
    explicit FollowedStart(const char* effect = nullptr) {
        folder.test("Фізика", "Сила");
        if (effect) {
            DesignSettings d;
            d.effect = utf8ToCp1251(effect);
            folder.design(d);
        }
        title.state = &p.state;
        // Attached before the start, so that the pictures prepared during start-up are recorded
        // too.
        p.shell.setTitleScreen(&title);
        p.startOnly(folder);
        std::size_t seen = 0;
        // One millisecond at a time, taking over new calls before each advance. A call thus gets
        // the time at which it was made; those made by start-up itself get 0.
        for (std::int64_t t = 0; t < 8000; ++t) {
            for (; seen < title.calls.size(); ++seen)
                timed.emplace_back(title.calls[seen], t);
            if (menuAt < 0 && p.state_of(MenuTitle::Design) == MenuTitleState::Normal)
                menuAt = t;
            p.scheduler.advance(1);
        }
    }
    // Where a call first came, -1 when it never did.
    long at(const std::string& call) const {
        for (std::size_t i = 0; i < timed.size(); ++i)
            if (timed[i].first == call)
                return static_cast<long>(i);
        return -1;
    }
    // Time of the first such call only; the repeated blinking does not shift it.
    std::int64_t timeOf(const std::string& call) const {
        const long i = at(call);
        return i < 0 ? -1 : timed[static_cast<std::size_t>(i)].second;
    }
};

TEST(TitleAnimation, StartUpShowsTheFramesInTheirOrderAndEnablesTheMenuAtStep47) {
    FollowedStart s;
    const char* order[] = {
        "prepare",         "transition",      "classes",  "idle",    "page A",    "dissolve 1",
        "dissolve 99",     "page B",          "backdrop", "zoom 1",  "zoom 9",    "release zoom",
        "build caption 1", "build caption 2", "roll 1",   "roll 21", "caption 2", "release captions",
        "build caption 3", "build caption 4", "blink A",  "blink B"};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        // A missing call has the place -1 and would pass as earlier than any other, so its
        // presence is asserted first.
        ASSERT_GE(s.at(order[i]), 0) << order[i];
        EXPECT_LT(s.at(order[i]), s.at(order[i + 1])) << order[i] << " before " << order[i + 1];
    }
    // Zoom frames 1 to 9 and the 21 rolling counts come one a tick, 100 ms apart.
    for (int k = 1; k < 9; ++k)
        EXPECT_EQ(s.timeOf("zoom " + std::to_string(k + 1)) - s.timeOf("zoom " + std::to_string(k)), 100);
    EXPECT_EQ(s.timeOf("roll 2") - s.timeOf("roll 1"), 100);
    // The dissolve runs its 99 frames one a millisecond with the menu blocked, and the animation waits.
    EXPECT_EQ(s.timeOf("dissolve 99") - s.timeOf("dissolve 1"), 98);
    ASSERT_EQ(s.title.menuDuringDissolve.size(), 99u);
    for (bool enabled : s.title.menuDuringDissolve)
        EXPECT_FALSE(enabled);
    // After the dissolve the animation waits a full tick before its next step.
    EXPECT_EQ(s.timeOf("page B") - s.timeOf("dissolve 99"), 100);
    // The menu waits for step 47: 44 ticks after step 3, plus the dissolve.
    EXPECT_EQ(s.menuAt - s.timeOf("page A"), 44 * 100 + 99);
    // Two ticks before step 47, so the last caption is built at step 45.
    EXPECT_EQ(s.timeOf("build caption 4") + 200, s.menuAt);
    // From step 50 on the panels blink every 300 ms, until the menu "Тест" stops it and its frames go.
    EXPECT_EQ(s.timeOf("blink B") - s.timeOf("blink A"), 300);
    EXPECT_TRUE(s.p.state.menuEnabled);
    // The frames are needed as long as the panels blink, so they must not be released before the
    // menu stops the animation.
    EXPECT_LT(s.at("release frames"), 0);
    s.p.click(MenuTitle::Test);
    EXPECT_EQ(s.title.calls.back(), "release frames");
}

TEST(TitleAnimation, WaitsForTheFirstTransitionToFinish) {
    // A first transition of 50 frames: the animation starts with the set-up timer's 50th tick.
    ProgramFolder folder("zv_shell_title_slow");
    folder.test("Фізика", "Сила");
    Program p;
    RecordingTitleScreen title;
    title.state = &p.state;
    title.transitionFrames = 50;
    p.shell.setTitleScreen(&title);
    p.startOnly(folder);
    // The set-up timer handles one frame a millisecond. After 48 the transition is unfinished;
    // after 50 the title animation has taken over and the set-up timer has stopped.
    p.scheduler.advance(48);
    EXPECT_FALSE(p.scheduler.isActive(kTitleAnimationTimer));
    p.scheduler.advance(2);
    EXPECT_TRUE(p.scheduler.isActive(kTitleAnimationTimer));
    EXPECT_FALSE(p.scheduler.isActive(kSessionSetUpTimer));
}

TEST(TitleAnimation, WithoutADissolvingEffectThePanelStandsAtOnce) {
    // An effect name that is not known is treated like "Нема": the panel is shown whole by a
    // single call with 100, no frame in between, and the next step follows after an ordinary tick.
    for (const char* effect : {"Нема", "Поява", "невідомий"}) {
        FollowedStart s(effect);
        EXPECT_GE(s.at("dissolve 100"), 0) << effect;
        EXPECT_LT(s.at("dissolve 1"), 0) << effect;
        EXPECT_EQ(s.timeOf("page B") - s.timeOf("page A"), 100) << effect;
    }
    // The opposite case, so that the checks above do not pass merely because the call with 100 is
    // made for every effect.
    FollowedStart dissolving("Жалюзі");
    EXPECT_LT(dissolving.at("dissolve 100"), 0);
}

} // namespace
} // namespace zv
