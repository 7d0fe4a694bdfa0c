// The teacher at the real window: "Установки" behind the password prompt, the settings changed in the
// dialog and saved to config.ini, or the dialog closed without "Ок".
#include "content/config_file.h"
#include "platform/file_lookup.h"
#include "pupil_driver.h"
#include "settings/settings_dialog.h"
#include "settings/window_password_prompt.h"
#include "shell/settings_command.h"
#include "window_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace zv {
namespace {

using testing::DemoProgram;
using testing::Pupil;
using testing::u;

// Binary mode keeps the line endings as they stand on disk, so two results compare byte for byte.
// A file that cannot be opened gives an empty string; it is configOf that reports a missing
// config.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The helper returns a value, so it can only use EXPECT, as ASSERT needs a void function. On a
// miss the test is marked failed and goes on with an empty path.
fs::path configOf(const fs::path& testDir) {
    const auto file = findEntry(testDir, "config.ini");
    EXPECT_TRUE(file);
    return file ? *file : fs::path();
}

// Both readConfig and writeConfig need the number of tasks, so the test is loaded just to count
// them. The fixed seed makes each load the same.
int taskCountOf(const fs::path& testDir) {
    Random random(1);
    zv::Test test;
    EXPECT_TRUE(loadTest(testDir, test, random).loaded());
    return test.taskCount;
}

// Reads the whole config, changes one field and writes it back, so the other settings survive. The
// tests call it before the program is started. A failed write ends only this helper, not the test
// that called it.
void setPassword(const fs::path& testDir, int password) {
    const int n = taskCountOf(testDir);
    TestSettings settings = readConfig(testDir, n);
    settings.password = password;
    ASSERT_TRUE(writeConfig(testDir, settings, n).ok);
}

// A pupil who can also reach the password prompt and the settings dialog. Both are looked up anew
// on each call, so no pointer is kept here.
struct Teacher : Pupil {
    using Pupil::Pupil;

    // The cast gives null when the session commands hold another kind of prompt, which is why the
    // first test asserts on it before using it.
    WindowPasswordPrompt* prompt() const {
        return dynamic_cast<WindowPasswordPrompt*>(program->sessionCommands()->passwordPrompt());
    }
    SettingsDialog* dialog() const { return program->sessionCommands()->settings().dialog(); }
    // May be asked before a dialog exists: a null dialog counts as not shown.
    bool dialogShown() const { return dialog() && dialog()->isVisible(); }
    // Sends each character as its own key press instead of setting the text, so the widget's
    // handling of single keys is what gets tested.
    void type(QWidget* w, const char* keys) {
        for (const char* k = keys; *k; ++k)
            QTest::keyClick(w, *k);
    }
    // The enum value is used as the tab index, so the tabs must stand in the dialog in the order
    // of the enum.
    void chooseTab(SettingsTab tab) { dialog()->tabs()->setCurrentIndex(static_cast<int>(tab)); }
    // Every tab of the dialog as a picture, when the screenshots are asked for.
    void grabTabs() {
        const char* dir = std::getenv("ZV_SCREENSHOT_DIR");
        if (!dir)
            return;
        // Indexed by the same number as the tabs, so the order here must follow the order of
        // SettingsTab.
        const char* names[] = {"settings-main.png", "settings-grading.png", "settings-sorting.png",
                               "settings-help.png"};
        for (int t = 0; t < 4; ++t) {
            chooseTab(static_cast<SettingsTab>(t));
            // Lets pending layout and show events of the newly chosen tab be handled before its
            // picture is taken.
            QCoreApplication::processEvents();
            dialog()->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(names[t]));
        }
        // The caller goes on to press "Ок" and asserts that it is visible, so the dialog is left
        // on the tab it is pressed from.
        chooseTab(SettingsTab::Settings);
    }
};

// Follows one full round: prompt, dialog, save, config on disk, and the test opened again with the
// new values. The password must be in the config before the program starts.
TEST(SettingsWindow, TheTeacherTypesThePasswordAndSavesModeAndTime) {
    DemoProgram demo("settings-save", WorkMode::Training, false);
    setPassword(demo.testDir, 407);
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));

    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_NE(teacher.prompt(), nullptr);
    ASSERT_TRUE(teacher.prompt()->shown());
    EXPECT_FALSE(teacher.dialogShown());
    QLineEdit* field = teacher.prompt()->field();
    // The digits never stand in the box; a letter empties the entry; a wrong guess keeps the prompt.
    teacher.type(field, "40");
    // Each digit shows as one "=", so two digits give two signs.
    EXPECT_EQ(field->text(), QStringLiteral("=="));
    teacher.type(field, "a");
    EXPECT_EQ(field->text(), QString());
    // Three digits like the real password 407 but with a wrong last one, so length alone does not
    // open the dialog.
    teacher.type(field, "408");
    EXPECT_TRUE(teacher.prompt()->shown());
    QTest::keyClick(field, Qt::Key_Backspace);
    teacher.type(field, "40");
    EXPECT_FALSE(teacher.dialogShown());
    // There is no Enter: the dialog is still shut after 40 and opens on the very key that
    // completes 407.
    teacher.type(field, "7");
    EXPECT_FALSE(teacher.prompt()->shown());
    ASSERT_TRUE(teacher.dialogShown());

    SettingsDialog* dialog = teacher.dialog();
    // The title stays pressed as long as the dialog is open; it is checked as released after the
    // save.
    EXPECT_TRUE(teacher.window->shell().strip().pressed(MenuTitle::Settings));
    // The button's number is the workMode value written to the config: button 2 is read back as 2
    // below.
    QTest::mouseClick(dialog->modeButton(2), Qt::LeftButton);
    // A digit key picks the time in tens of minutes here: "4" shows 40 on the label and is saved
    // as a timeLimit of 40.
    QTest::keyClick(dialog->timeSlider(), '4');
    EXPECT_EQ(dialog->timeLabel()->text(), u("40 хв."));
    teacher.grabTabs();
    ASSERT_TRUE(dialog->okButton()->isVisible());
    ASSERT_TRUE(dialog->okButton()->isEnabled());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);

    EXPECT_FALSE(teacher.dialogShown());
    // Read from the disk and not from the running program, so this proves that the file was
    // written. The password, which was not edited, must come back as 407.
    const TestSettings back = readConfig(demo.testDir, taskCountOf(demo.testDir));
    EXPECT_EQ(back.workMode, 2);
    EXPECT_EQ(back.timeLimit, 40);
    EXPECT_EQ(back.password, 407);
    const MenuStrip& strip = teacher.window->shell().strip();
    // A save leaves both titles disabled, whereas after Escape in the next test "Установки" can be
    // clicked again at once.
    EXPECT_EQ(strip.state(MenuTitle::Settings), MenuTitleState::Disabled);
    EXPECT_EQ(strip.state(MenuTitle::Results), MenuTitleState::Disabled);
    EXPECT_FALSE(strip.pressed(MenuTitle::Settings));

    // Opened again, the test runs with what was saved.
    teacher.clickTitle(MenuTitle::Test);
    ASSERT_TRUE(testing::clickItem(*teacher.window, u("Геометрія")));
    // A chosen menu item is run later by the dispatcher, not inside the click, so the loaded
    // settings have to be waited for.
    EXPECT_TRUE(teacher.waitUntil([&] { return teacher.program->test().settings.workMode == 2; }));
    EXPECT_EQ(teacher.program->test().settings.timeLimit, 40);
}

// Edits several settings, closes with Escape and expects the same file. The second half checks the
// guide's text and what a reopened dialog remembers.
TEST(SettingsWindow, ClosingWithoutOkLeavesConfigByteForByte) {
    DemoProgram demo("settings-cancel", WorkMode::Training, false);
    // Taken before the program starts, so a rewrite of the config while the test is being opened
    // would be noticed too.
    const std::string before = fileBytes(configOf(demo.testDir));
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));

    // The default password asks for nothing.
    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.dialogShown());
    EXPECT_FALSE(teacher.prompt()->shown());
    SettingsDialog* dialog = teacher.dialog();
    QTest::mouseClick(dialog->modeButton(4), Qt::LeftButton);
    // The lowest key does not give 0: the slider is found at 1 when the dialog is opened again
    // below.
    QTest::keyClick(dialog->timeSlider(), '0');
    teacher.chooseTab(SettingsTab::Grading);
    // The right current password unlocks the box for a new one. This is an edit too, and it must
    // be forgotten when the dialog closes.
    teacher.type(dialog->currentPasswordBox(), "47305");
    EXPECT_TRUE(dialog->newPasswordBox()->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(teacher.dialogShown());
    EXPECT_FALSE(teacher.window->shell().strip().pressed(MenuTitle::Settings));
    EXPECT_EQ(fileBytes(configOf(demo.testDir)), before);

    // The guide's headings stand out on their lines; the text between them does not.
    const QTextDocument* guide = dialog->helpText()->document();
    const auto bold = [&](int line) {
        const QTextBlock block = guide->findBlockByNumber(line - 1);
        return block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
    };
    EXPECT_EQ(guide->blockCount(), 114);
    for (int line : {1, 3, 39, 67, 91, 102, 108})
        EXPECT_TRUE(bold(line)) << line;
    for (int line : {2, 4, 40, 114})
        EXPECT_FALSE(bold(line)) << line;
    EXPECT_EQ(guide->findBlockByNumber(107).text(), u("ПАРОЛЬ: "));

    // The edits stay in the dialog until another test is opened; the password boxes start locked again.
    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.dialogShown());
    EXPECT_TRUE(dialog->modeButton(4)->isChecked());
    EXPECT_EQ(dialog->timeSlider()->value(), 1);
    EXPECT_FALSE(dialog->newPasswordBox()->isEnabled());
    EXPECT_TRUE(dialog->currentPasswordBox()->text().isEmpty());
}

// Splits the tasks into two intervals, links tasks 3 to 5 with the mouse and the keyboard, and
// reads both back from the config.
TEST(SettingsWindow, IntervalsTypedIntoTheTableAndAGroupClickedOnTheStripAreSaved) {
    DemoProgram demo("settings-sorting", WorkMode::Training, false);
    const int n = taskCountOf(demo.testDir);
    // Boxes 3 to 5 are pressed and links up to index 5 are read, so the demo test must have at
    // least five tasks.
    ASSERT_GE(n, 5);
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));
    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.dialogShown());
    SettingsDialog* dialog = teacher.dialog();
    teacher.chooseTab(SettingsTab::Sorting);
    QTest::mouseClick(dialog->intervalsButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->intervalCounter()->isEnabled());
    dialog->intervalCounter()->setValue(2);
    QTableWidget* table = dialog->intervalTable();
    ASSERT_EQ(table->rowCount(), 2);
    // Columns 1 and 2 hold the first and last task of an interval. The last interval ends at the
    // last task without anything being typed.
    EXPECT_EQ(table->item(1, 2)->text(), QString::number(n));
    // A one-task interval is refused: linking is not offered and "Помилка!" shows.
    table->item(0, 2)->setText(QStringLiteral("2"));
    // A second interval starting at 2 would leave the first just task 1. The start of 3 typed
    // further down leaves it tasks 1 and 2.
    table->item(1, 1)->setText(QStringLiteral("2"));
    QTest::mouseClick(dialog->linksButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->linksButton()->isChecked());
    EXPECT_TRUE(dialog->errorLabel()->isVisible());

    QTest::mouseClick(dialog->intervalsButton(), Qt::LeftButton);
    table->item(1, 1)->setText(QStringLiteral("3"));
    QTest::mouseClick(dialog->linksButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->linksButton()->isChecked());
    EXPECT_FALSE(dialog->errorLabel()->isVisible());
    // Middle of the strip's box j, counted from 1, with boxes 35 pixels apart after a margin of 5.
    // Box 3 gives x = 5 + 70 + 10 = 85.
    const auto box = [](int j) { return QPoint(5 + 35 * (j - 1) + 10, 15); };
    QTest::mouseClick(dialog->strip(), Qt::LeftButton, {}, box(3));
    // The last box of the group from the keyboard.
    dialog->strip()->setFocus();
    // Four steps end on box 5, so the keyboard mark sets out from box 1 and not from box 3, which
    // the mouse has clicked.
    for (int k = 0; k < 4; ++k)
        QTest::keyClick(dialog->strip(), Qt::Key_Right);
    ASSERT_EQ(dialog->strip()->keyboardBox(), 5);
    QTest::keyClick(dialog->strip(), Qt::Key_Space);
    // Box 4 starts at 5 + 35 * 3 = 110, so x = 112 lies just inside it. It was never clicked, yet
    // it takes the group's colour because it lies between the ends 3 and 5.
    EXPECT_EQ(dialog->strip()->picture().pixelColor(5 + 35 * 3 + 2, 7), QColor(128, 255, 128));

    teacher.chooseTab(SettingsTab::Settings);
    ASSERT_TRUE(dialog->okButton()->isEnabled());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    const TestSettings back = readConfig(demo.testDir, n);
    EXPECT_EQ(back.intervals, (std::vector<std::pair<int, int>>{{1, 2}, {3, n}}));
    // Links are indexed by task number and hold the place within the group: tasks 3, 4 and 5 get
    // 1, 2 and 3, and task 2 outside it gets 0.
    EXPECT_EQ((std::vector<int>{back.links[2], back.links[3], back.links[4], back.links[5]}),
              (std::vector<int>{0, 1, 2, 3}));
}

// Gives every task the weight 3 by keyboard alone, then checks the shown sum and the saved
// weights.
TEST(SettingsWindow, WeightsTypedIntoTheTableAreSummedAndSaved) {
    DemoProgram demo("settings-weights", WorkMode::Training, false);
    const int n = taskCountOf(demo.testDir);
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));
    teacher.clickTitle(MenuTitle::Settings);
    SettingsDialog* dialog = teacher.dialog();
    teacher.chooseTab(SettingsTab::Grading);
    QTableWidget* table = dialog->weightsTable();
    // Keys do nothing until "Вага ТЗ" is chosen.
    const QString before = table->item(0, 1)->text();
    table->setFocus();
    table->setCurrentCell(0, 1);
    QTest::keyClick(table, '9');
    EXPECT_EQ(table->item(0, 1)->text(), before);

    QTest::mouseClick(dialog->weightsButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->weightsButton()->isChecked());
    table->setCurrentCell(0, 1);
    // Two Backspaces empty a weight of up to two digits before the 3 is typed. The loop never sets
    // the current cell itself, so it depends on Return moving to the next row.
    for (int row = 0; row < n; ++row) {
        QTest::keyClick(table, Qt::Key_Backspace);
        QTest::keyClick(table, Qt::Key_Backspace);
        QTest::keyClick(table, '3');
        QTest::keyClick(table, Qt::Key_Return); // on from a cell of one digit
    }
    EXPECT_EQ(dialog->sumLabel()->text(), u("Сума балів = ") + QString::number(3 * n));
    EXPECT_TRUE(dialog->sumLabel()->isVisible());
    teacher.chooseTab(SettingsTab::Settings);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    const TestSettings back = readConfig(demo.testDir, n);
    // Weights are indexed by task number from 1, so table row 0 is weights[1]. The first and the
    // last task stand for the whole loop.
    EXPECT_EQ(back.weights[1], 3);
    EXPECT_EQ(back.weights[n], 3);
}

// The old password is needed twice: at the prompt, and again in the dialog before a new one can be
// typed.
TEST(SettingsWindow, ANewPasswordStartingWithZeroIsSavedAsTheDefault) {
    DemoProgram demo("settings-password", WorkMode::Training, false);
    setPassword(demo.testDir, 31);
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));
    teacher.clickTitle(MenuTitle::Settings);
    teacher.type(teacher.prompt()->field(), "31");
    ASSERT_TRUE(teacher.dialogShown());
    SettingsDialog* dialog = teacher.dialog();

    teacher.chooseTab(SettingsTab::Grading);
    teacher.type(dialog->currentPasswordBox(), "31");
    QLineEdit* fresh = dialog->newPasswordBox();
    ASSERT_TRUE(fresh->isEnabled());
    QTest::mouseClick(fresh, Qt::LeftButton);
    teacher.type(fresh, "0x12");
    // Four keys leave three characters in the box. The entry begins with 0, and it is this that
    // makes the saved value kDefaultPassword.
    EXPECT_EQ(fresh->text().size(), 3);
    teacher.chooseTab(SettingsTab::Settings);
    ASSERT_TRUE(dialog->okButton()->isEnabled());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(readConfig(demo.testDir, taskCountOf(demo.testDir)).password, kDefaultPassword);
}

// Shows that leaving the prompt by cross or Escape opens nothing and releases the title, and that
// deleting results waits for the last digit.
TEST(SettingsWindow, TheCrossPutsThePromptAwayAndClearingWaitsForThePassword) {
    DemoProgram demo("settings-cross", WorkMode::Training, false);
    setPassword(demo.testDir, 555);
    // A stand-alone result file whose presence tells whether the clearing has run.
    const fs::path result = demo.testDir / "A123.rez";
    demo.folder.touch(result);
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));
    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.prompt()->shown());
    if (const char* dir = std::getenv("ZV_SCREENSHOT_DIR"))
        teacher.window->grab().save(QString::fromUtf8(dir) + QStringLiteral("/password-prompt.png"));
    QTest::mouseClick(teacher.prompt()->cancelCross(), Qt::LeftButton);
    EXPECT_FALSE(teacher.prompt()->shown());
    EXPECT_FALSE(teacher.dialogShown());
    EXPECT_FALSE(teacher.window->shell().strip().pressed(MenuTitle::Settings));
    // Escape is the cross from the keyboard.
    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.prompt()->shown());
    QTest::keyClick(teacher.prompt()->field(), Qt::Key_Escape);
    EXPECT_FALSE(teacher.prompt()->shown());
    EXPECT_FALSE(teacher.window->shell().strip().pressed(MenuTitle::Settings));

    // "Очистка " goes through the same prompt.
    teacher.program->sessionCommands()->askPassword("Очистка ");
    // The command is asked for directly, without the results menu. Its caption, trailing space
    // included, is what selects the DeleteResults purpose.
    ASSERT_TRUE(teacher.prompt()->shown());
    EXPECT_EQ(teacher.prompt()->purpose(), PasswordPurpose::DeleteResults);
    // Two of the three digits must not delete anything yet.
    teacher.type(teacher.prompt()->field(), "55");
    EXPECT_TRUE(fs::exists(result));
    teacher.type(teacher.prompt()->field(), "5");
    EXPECT_FALSE(teacher.prompt()->shown());
    EXPECT_FALSE(fs::exists(result));
}

// What the start screen shows, to compare with what the settings leave behind.
struct StartScreen {
    // copy() gives the snapshot pixels of its own. It has to be taken after the test is opened and
    // before "Установки" is clicked.
    QImage clock, diagram;
    explicit StartScreen(MainWindow& window)
        : clock(window.clockPanel()->image().copy()), diagram(window.diagramPanel()->image().copy()) {}
};

// The clock must show the design's bare picture, while for the diagram it is enough that it
// differs from the start. The label names the route, since one test calls this for several.
void expectCleared(MainWindow& window, const StartScreen& start, const char* way) {
    EXPECT_FALSE(window.answerArea()->isEnabled()) << way;
    EXPECT_EQ(window.clockPanel()->image(), window.designPictures().clock) << way;
    EXPECT_NE(window.diagramPanel()->image(), start.diagram) << way;
}

// The counterpart of expectCleared: both pictures must match the snapshot pixel for pixel, and
// answers are possible again.
void expectStartScreen(MainWindow& window, const StartScreen& start, const char* way) {
    EXPECT_TRUE(window.answerArea()->isEnabled()) << way;
    EXPECT_EQ(window.clockPanel()->image(), start.clock) << way;
    EXPECT_EQ(window.diagramPanel()->image(), start.diagram) << way;
}

TEST(SettingsWindow, TheScreenIsClearedUnderTheDialogAndTheStartScreenComesBackWhenItCloses) {
    DemoProgram demo("settings-clear", WorkMode::Training, false);
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));
    MainWindow& window = *teacher.window;
    const StartScreen start(window);
    // If the start screen showed the bare clock anyway, the later check for a cleared clock would
    // prove nothing.
    ASSERT_NE(start.clock, window.designPictures().clock);
    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.dialogShown());
    expectCleared(window, start, "dialog");
    QTest::keyClick(teacher.dialog(), Qt::Key_Escape);
    expectStartScreen(window, start, "dialog closed");
}

// Three routes in one program: the cross, the prompt hidden by the program, and a save. Each
// begins from the start screen that the one before restored.
TEST(SettingsWindow, EveryWayOutOfThePasswordPromptShowsTheStartScreenAgain) {
    DemoProgram demo("settings-clear-prompt", WorkMode::Training, false);
    setPassword(demo.testDir, 555);
    Teacher teacher(demo.folder.path());
    ASSERT_TRUE(teacher.openTest(u("Геометрія")));
    MainWindow& window = *teacher.window;
    const StartScreen start(window);

    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.prompt()->shown());
    expectCleared(window, start, "prompt");
    QTest::mouseClick(teacher.prompt()->cancelCross(), Qt::LeftButton);
    expectStartScreen(window, start, "cross");

    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.prompt()->shown());
    teacher.program->sessionCommands()->hidePasswordPrompt(); // another title opened
    expectStartScreen(window, start, "another title");

    // The password typed and "Ок" pressed.
    teacher.clickTitle(MenuTitle::Settings);
    ASSERT_TRUE(teacher.prompt()->shown());
    teacher.type(teacher.prompt()->field(), "555");
    ASSERT_TRUE(teacher.dialogShown());
    // The prompt closing on a right password must not bring the start screen back while the dialog
    // is open.
    expectCleared(window, start, "dialog behind the password");
    QTest::mouseClick(teacher.dialog()->okButton(), Qt::LeftButton);
    EXPECT_FALSE(teacher.dialogShown());
    expectStartScreen(window, start, "saved");
}

} // namespace
} // namespace zv
