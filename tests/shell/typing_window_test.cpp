// The typing formats in the real window: a restoration task answered by clicks on the symbol keyboard and
// a direct-input task typed into its line, in Training and Hint on screens of 800 × 600, 1024 × 768 and
// 1920 × 1080, full screen or not, each control where the scaled layout puts it; then the grade and the
// result file.
#include "shell/main_window.h"

#include "content/config_file.h"
#include "content/restoration_grid.h"
#include "content/test_loader.h"
#include "formats/direct_input_screen.h"
#include "formats/restoration_format.h"
#include "indicators/flower_geometry.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "program_folder.h"
#include "results/result_file.h"
#include "screen_view.h"
#include "session/session.h"
#include "shell/image_panel.h"
#include "shell/layout_indicator.h"
#include "shell/session_commands.h"
#include "window_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using testing::u;
using testing::View;

// "(a+b)2 = a2 + 2ab + b2" with gaps at "b" (cell 4) and at the raised "2" of "b2" (cell 43); keys a, b, 2.
std::string formulaGrid() {
    std::string cells = "(a+b)2 =                      a2 + 2ab + b2";
    cells.resize(kGridCells, ' ');
    std::string kinds(kGridCells, '0');
    kinds[5] = kinds[31] = kinds[42] = '2';
    std::string line = cells + kinds + "-";
    line += std::string{static_cast<char>(4 + 40), 'b', '0'};
    line += std::string{static_cast<char>(43 + 40), '2', '2'};
    return line;
}

struct TypingProgram {
    testing::ProgramFolder folder;
    fs::path testDir;

    TypingProgram(const std::string& label, WorkMode mode, bool fullScreen = false) : folder(label) {
        testDir = folder.set("Математика") / fs::u8path("Введення");
        fs::create_directories(testDir);
        TestFile file;
        file.title = utf8ToCp1251("Формули");
        FileTask restoration;
        restoration.format = static_cast<unsigned char>(TaskFormat::Restoration);
        restoration.text = utf8ToCp1251("Відновіть формулу.");
        restoration.grid = formulaGrid();
        restoration.keyboard = "ab2";
        FileTask direct;
        direct.format = static_cast<unsigned char>(TaskFormat::DirectInput);
        direct.text = utf8ToCp1251("Обчисліть: 125 + 375");
        direct.fields = {FileField{utf8ToCp1251("Відповідь:"), {FileAnswer{"500", ""}}}};
        file.tasks = {restoration, direct};
        std::string error;
        EXPECT_TRUE(writeTestFile(testDir / "test.txt", file, &error)) << error;
        TestSettings settings;
        settings.workMode = static_cast<int>(mode);
        settings.timeLimit = 10;
        settings.personification = false;
        settings.weights[1] = settings.weights[2] = 1;
        EXPECT_TRUE(writeConfig(testDir, settings, 2).ok);
        DesignSettings design;
        design.fullScreen = fullScreen;
        design.testSet = utf8ToCp1251("Математика");
        folder.design(design);
    }
};

struct Pupil : testing::TestProgram {
    Pupil(const fs::path& programFolder, QSize screen) : TestProgram(programFolder, options(screen)) {}
    static Program::Options options(QSize screen) {
        Program::Options options;
        options.screenSize = screen;
        options.seed = 5;
        return options;
    }
    Session* session() const { return program->sessionCommands()->session(); }
    MainWindow& win() const { return program->window(); }
    RestorationFormat* restoration() const {
        return dynamic_cast<RestorationFormat*>(session()->formatAt(session()->position));
    }
    void clickOk() { QTest::mouseClick(win().okButton(), Qt::LeftButton, {}, QPoint(5, 5)); }
    void clickKey(int j) {
        const PixelRect& r = restoration()->keyboard().key(j).hit;
        QTest::mouseClick(win().answerArea(), Qt::LeftButton, {},
                          QPoint(r.left + r.width / 2, r.top + r.height / 2));
    }
    bool keyboardOpen() const {
        return restoration() && restoration()->acceptsKeys() && !session()->judging();
    }
};

// With ZV_SCREENSHOTS set to a folder, the window on a 1024 × 768 screen (not full screen) as it stands
// is saved there as NAME.png: how docs/screenshots get their pictures of these formats.
void saveScreenshot(Pupil& pupil, const View& view, const std::string& name) {
    const char* folder = std::getenv("ZV_SCREENSHOTS");
    if (!folder || view.screen != QSize(1024, 768) || view.fullScreen)
        return;
    pupil.win().grab().toImage().save(QString::fromUtf8(folder) + QStringLiteral("/") +
                                      QString::fromStdString(name) + QStringLiteral(".png"));
}

class TypingWindow : public ::testing::TestWithParam<View> {};

TEST_P(TypingWindow, BothTypingFormatsAreTakenByMouseAndKeyboardAndTheResultFileReadsBack) {
    const View view = GetParam();
    const WorkMode mode = view.mode;
    TypingProgram demo("zv_typing_" + view.name(), mode, view.fullScreen);
    Pupil pupil(demo.folder.path(), view.screen);
    // The start makes none of the typing tasks' controls; the first task that shows one makes it.
    for (const char* name : {"inputLine1", "layoutChooser", "restorationPointer"})
        EXPECT_EQ(pupil.win().findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    testing::clickTitle(pupil.win(), MenuTitle::Test);
    ASSERT_TRUE(testing::clickItem(pupil.win(), u("Введення")));
    ASSERT_TRUE(pupil.waitUntil([&] { return pupil.session() && pupil.session()->inProgress; }));
    Session& s = *pupil.session();
    pupil.clickOk();
    ASSERT_TRUE(pupil.waitUntil([&] { return s.elapsedSeconds >= 1 && pupil.keyboardOpen(); }));
    ASSERT_EQ(s.position, 1);
    testing::expectWindowAsTheLayoutSays(pupil.win(), view);
    const ScreenLayout& layout = pupil.win().state().layout;
    const ScreenScale& scale = layout.scale;
    ImagePanel* pointer = pupil.program->sessionCommands()->restorationScreen().pointerPanel();
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_EQ(pointer->pos(), QPoint(pupil.restoration()->gapX(), pupil.restoration()->gapY()))
        << "the pointer rests at the gap";
    EXPECT_EQ(pointer->size(), QSize(scale.uniform(24), scale.uniform(40)));
    // The keyboard's three keys in a row under the text window, inside the answer area.
    const SymbolKeyboard& keyboard = pupil.restoration()->keyboard();
    ASSERT_EQ(keyboard.keyCount(), 3);
    const QRect area(0, 0, layout.answerArea.width, layout.answerArea.height);
    for (int j = 1; j <= keyboard.keyCount(); ++j) {
        SCOPED_TRACE(j);
        const PixelRect& face = keyboard.key(j).face;
        EXPECT_TRUE(area.contains(QRect(face.left, face.top, face.width, face.height)));
        EXPECT_GT(face.top, pointer->geometry().bottom());
        EXPECT_EQ(face.top, keyboard.key(1).face.top);
    }

    const QImage before = pupil.win().answerArea()->image();
    if (mode == WorkMode::Hint) {
        pupil.clickKey(1); // "a" for "b": the right symbol blinks, then waits for it
        ASSERT_TRUE(pupil.waitUntil([&] { return pupil.keyboardOpen(); }));
        EXPECT_EQ(pupil.restoration()->currentGap(), 1);
    }
    pupil.clickKey(2);
    ASSERT_TRUE(
        pupil.waitUntil([&] { return pupil.keyboardOpen() && pupil.restoration()->currentGap() == 2; }));
    EXPECT_NE(pupil.win().answerArea()->image(), before) << "the entered symbol is drawn";
    saveScreenshot(pupil, view, mode == WorkMode::Hint ? "restoration-hint" : "restoration");
    pupil.clickKey(3);
    ASSERT_TRUE(pupil.waitUntil([&] { return s.answerReady; }));
    pupil.clickOk();

    // Direct input: line 1 has the focus; the keys go through the filter ("  " is refused at the start).
    ASSERT_TRUE(pupil.waitUntil([&] { return s.position == 2 && s.answerAreaOpen(); }));
    QLineEdit* line = pupil.program->sessionCommands()->directInputScreen().line(1);
    ASSERT_TRUE(line->isVisible());
    // The line under its prompt window, at the layout's input field, in the scaled font.
    const PixelRect place =
        inputLineRect(layout, 1, pupil.program->sessionCommands()->screen().windowRects().at(0));
    EXPECT_EQ(line->geometry(), QRect(place.left, place.top, place.width, place.height));
    EXPECT_LE(line->geometry().right(), layout.answerArea.left + layout.answerArea.width);
    EXPECT_EQ(line->font().pixelSize(), std::max(1, scale.uniform(19)));
    // The layout indicator stands only on a window that covers the screen.
    EXPECT_EQ(pupil.program->sessionCommands()->layoutChooser().indicator()->isVisible(),
              layout.coversScreen);
    QTest::keyClicks(line, QStringLiteral(" 5000"));
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QStringLiteral("500"));
    if (mode == WorkMode::Hint) {
        pupil.clickOk(); // judged right; a wrong line would show the accepted answer until OK
        ASSERT_TRUE(pupil.waitUntil([&] { return s.endAnimationRunning(); }));
    } else {
        saveScreenshot(pupil, view, "direct-input");
        pupil.clickOk();
    }
    ASSERT_TRUE(pupil.waitUntil([&] { return s.endAnimationRunning(); }));
    EXPECT_FALSE(line->isVisible());

    const PixelPoint c = modeIconCentre(pupil.win().state().scale);
    QTest::mouseClick(pupil.win().diagramPanel(), Qt::LeftButton, {}, QPoint(c.left, c.top));
    ASSERT_TRUE(pupil.waitUntil([&] { return s.recordedScore().has_value(); }));
    EXPECT_EQ(s.elementsTotal, 3);
    EXPECT_EQ(s.errorsTotal, mode == WorkMode::Hint ? 1 : 0);

    Random random(1);
    zv::Test again;
    ASSERT_TRUE(loadTest(demo.testDir, again, random).loaded());
    SessionState read;
    std::string error;
    ASSERT_TRUE(readResultFile(again, read, s.resultName, nullptr, &error)) << error;
    EXPECT_EQ(read.errorsTotal, s.errorsTotal);
    if (mode == WorkMode::Hint)
        return; // a hint attempt keeps no answers of its tasks
    EXPECT_EQ(read.outcomes[1].answerText, "b2");
    EXPECT_EQ(again.tasks[1].correct[1], "b2");
    EXPECT_EQ(read.outcomes[2].answerText, "500");
    EXPECT_EQ(again.tasks[2].rightItems[1], "500");
}

// On a screen the window covers, a restoration task that may be typed shows the layout indicator; a press
// on it drops the chooser down, and the layout chosen is shown and typed with.
TEST(TypingWindowLayouts, TheIndicatorShowsTheLayoutAndOpensTheChooser) {
    TypingProgram demo("zv_typing_indicator", WorkMode::Training);
    DesignSettings design;
    design.fullScreen = false;
    design.keyboard = true;
    design.testSet = utf8ToCp1251("Математика");
    demo.folder.design(design);
    Program::Options options;
    options.screenSize = QSize(800, 600);
    options.seed = 5;
    testing::TestProgram pupil(demo.folder.path(), options);
    SessionCommands& commands = *pupil.program->sessionCommands();
    LayoutChooser& chooser = commands.layoutChooser();
    commands.keyboardLayouts().activateLayout(KeyboardLayout::English);
    EXPECT_FALSE(chooser.indicator()->isVisible());

    testing::clickTitle(pupil.window(), MenuTitle::Test);
    ASSERT_TRUE(testing::clickItem(pupil.window(), u("Введення")));
    ASSERT_TRUE(pupil.waitUntil([&] { return commands.session() && commands.session()->inProgress; }));
    QTest::mouseClick(pupil.window().okButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(pupil.waitUntil([&] { return chooser.indicator()->isVisible(); }));
    EXPECT_EQ(chooser.indicator()->text(), QStringLiteral(" UK"));
    EXPECT_EQ(commands.keyboardLayouts().activeLayout(), KeyboardLayout::Ukrainian);
    EXPECT_EQ(chooser.indicator()->geometry(), chooser.box()->geometry());
    EXPECT_FALSE(chooser.box()->isVisible());

    QTest::mouseClick(chooser.indicator(), Qt::LeftButton);
    ASSERT_TRUE(chooser.box()->isVisible());
    chooser.box()->hidePopup();
    QTest::keyClick(chooser.box(), Qt::Key_End);
    EXPECT_EQ(commands.keyboardLayouts().activeLayout(), KeyboardLayout::Russian);
    EXPECT_EQ(chooser.indicator()->text(), QStringLiteral(" RU"));
    EXPECT_FALSE(chooser.box()->isVisible());
    EXPECT_TRUE(chooser.indicator()->isVisible());
}

// F10 during a restoration task gives the test a separate answers background: the text window is drawn
// again at once without the aqua shadows of its characters, the keyboard with it, and what was entered
// stays; F10 again brings the shadows back.
TEST(TypingWindowHotKeys, F10RedrawsTheTextWindowAndKeyboardAtOnce) {
    TypingProgram demo("zv_typing_f10", WorkMode::Training);
    DesignSettings design;
    design.fullScreen = false;
    design.answersBackground = utf8ToCp1251("Прозорий");
    design.testSet = utf8ToCp1251("Математика");
    demo.folder.design(design);
    Pupil pupil(demo.folder.path(), QSize(1024, 768));
    ASSERT_TRUE(pupil.win().designPictures().answersBackground.isNull());
    testing::clickTitle(pupil.win(), MenuTitle::Test);
    ASSERT_TRUE(testing::clickItem(pupil.win(), u("Введення")));
    ASSERT_TRUE(pupil.waitUntil([&] { return pupil.session() && pupil.session()->inProgress; }));
    pupil.clickOk();
    ASSERT_TRUE(
        pupil.waitUntil([&] { return pupil.session()->elapsedSeconds >= 1 && pupil.keyboardOpen(); }));
    pupil.clickKey(2); // "b" in the first gap
    ASSERT_TRUE(
        pupil.waitUntil([&] { return pupil.keyboardOpen() && pupil.restoration()->currentGap() == 2; }));

    const ScreenScale& scale = pupil.win().state().layout.scale;
    // The first gap lies in the text window's first row.
    const QRect text(pupil.restoration()->textWindowLeft(), pupil.restoration()->gapY() - scale.uniform(24),
                     scale.uniform(385), scale.uniform(310));
    auto shadows = [&](const QImage& image) {
        int n = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                n += image.pixelColor(x, y) == QColor(0, 255, 255);
        return n;
    };
    const QImage before = pupil.win().answerArea()->image();
    ASSERT_GT(shadows(before), 0);

    QTest::keyClick(pupil.win().answerArea(), Qt::Key_F10);
    const QImage plain = pupil.win().answerArea()->image();
    EXPECT_EQ(shadows(plain), 0);
    auto faces = [&](const QImage& image) {
        std::vector<QImage> faces;
        for (int j = 1; j <= 3; ++j) {
            const PixelRect& f = pupil.restoration()->keyboard().key(j).face;
            faces.push_back(image.copy(f.left + 2, f.top + 2, f.width - 4, f.height - 4));
        }
        return faces;
    };
    EXPECT_EQ(faces(plain), faces(before)) << "the keyboard is drawn again with the text";
    // The entered "b" is still drawn in its gap, now without a shadow: its cell is not the window's empty
    // background.
    const QRect gap(pupil.restoration()->textWindowLeft() + scale.uniform(3 * 25 + 5),
                    text.top() + scale.uniform(24), scale.uniform(24), scale.uniform(40));
    const QRect empty = gap.translated(0, scale.uniform(4 * 47));
    EXPECT_NE(plain.copy(gap), plain.copy(empty));

    QTest::keyClick(pupil.win().answerArea(), Qt::Key_F10);
    const QImage back = pupil.win().answerArea()->image();
    EXPECT_EQ(shadows(back), shadows(before));
    EXPECT_EQ(faces(back), faces(before));
}

INSTANTIATE_TEST_SUITE_P(Views, TypingWindow, ::testing::ValuesIn(testing::views()),
                         [](const auto& info) { return info.param.name(); });

} // namespace
} // namespace zv
