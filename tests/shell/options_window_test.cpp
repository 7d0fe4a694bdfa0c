#include "settings/options_dialog.h"

#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "platform/keyboard_layouts.h"
#include "platform/qt_text.h"
#include "program_folder.h"
#include "settings/class_lists.h"
#include "shell/image_panel.h"
#include "shell/options_commands.h"
#include "shell/session_commands.h"
#include "shell/shell_timers.h"
#include "shell/window_title_screen.h"
#include "show/backdrop_window.h"
#include "window_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using testing::ProgramFolder;
using testing::u;

// The program on a 1024 × 768 screen, not full screen (so unscaled), its design file written first.
struct OptionsGui : testing::TestProgram {
    explicit OptionsGui(const fs::path& folder, const char* theme = "Гарбуз")
        : TestProgram(folder, options(folder, theme)) {
        program->show(); // as the program shows itself: the backdrop follows the first frame
    }

    static Program::Options options(const fs::path& folder, const char* theme) {
        DesignSettings d;
        d.fullScreen = false;
        d.theme = utf8ToCp1251(theme);
        std::string error;
        EXPECT_TRUE(saveDesign(folder, d, &error)) << error;
        Program::Options o;
        o.screenSize = QSize(1024, 768);
        o.seed = 3;
        return o;
    }

    KeyboardLayouts& layouts() { return program->sessionCommands()->keyboardLayouts(); }

    OptionsDialog* openOptions() {
        testing::clickTitle(window(), MenuTitle::Design);
        OptionsDialog* dialog = nullptr;
        waitUntil([&] {
            dialog = program->optionsCommands()->dialog();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    template <typename W> W* control(OptionsDialog* dialog, const char* name) {
        auto* w = dialog->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void clickTab(OptionsDialog* dialog, int tab) {
        auto* tabs = control<QTabBar>(dialog, "optionsTabs");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }
};

// Chooses the item `text` of a drop-down by keyboard, as a teacher would: Home, then Down until it shows.
void chooseByKeys(QComboBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), text);
}

// Types `text` into `w` key by key, Cyrillic letters included (as a keyboard with their layout would).
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier,
                        QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier,
                          QString(c));
        QApplication::sendEvent(w, &release);
    }
}

QRgb pixelAt(MainWindow& window, QPoint at) {
    return window.grab().toImage().pixel(at);
}

void writePicture(const fs::path& file, QColor colour) {
    fs::create_directories(file.parent_path());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(pathToQString(file), "BMP"));
}

// With ZV_SCREENSHOTS set to a folder, each page of the dialog is saved there (docs/screenshots).
void saveScreenshots(OptionsDialog* dialog) {
    const char* folder = std::getenv("ZV_SCREENSHOTS");
    if (!folder)
        return;
    const char* names[] = {"options-look", "options-settings", "options-lists"};
    for (int page = 0; page < 3; ++page) {
        dialog->selectPage(static_cast<OptionsPage>(page));
        dialog->grab().toImage().save(QString::fromUtf8(folder) + QStringLiteral("/") +
                                      QString::fromLatin1(names[page]) + QStringLiteral(".png"));
    }
    dialog->selectPage(OptionsPage::Settings);
}

TEST(OptionsWindow, ChosenBackgroundAndThemeAreSavedAndShownWithoutARestart) {
    ProgramFolder folder("zv_options_apply");
    folder.test("Алгебра", "Дроби");
    folder.test("Фізика", "Сила");
    writePicture(folder.path() / "Decor" / "Fon1" / "Green.bmp", QColor(10, 200, 30));
    OptionsGui gui(folder.path());
    MainWindow& window = gui.window();
    // Below the start panel, in the answer area.
    const QRect area = window.answerArea()->geometry();
    const QPoint inAnswerArea(area.left() + 8, area.bottom() - 12);
    ASSERT_NE(pixelAt(window, inAnswerArea), qRgb(10, 200, 30));
    const int announcements = window.titleScreen().announcement().counter();

    OptionsDialog* dialog = gui.openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->model().page(), OptionsPage::Settings);
    chooseByKeys(gui.control<QComboBox>(dialog, "testSet"), u("Алгебра"));
    gui.clickTab(dialog, 0);
    EXPECT_TRUE(gui.control<QWidget>(dialog, "lookPage")->isVisible());
    EXPECT_FALSE(gui.control<QWidget>(dialog, "settingsPage")->isVisible());
    chooseByKeys(gui.control<QComboBox>(dialog, "screenBackground"), u("Green"));
    chooseByKeys(gui.control<QComboBox>(dialog, "theme"), u("Морська"));
    QTest::mouseClick(gui.control<QPushButton>(dialog, "lookOk"), Qt::LeftButton);

    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(gui.waitUntil([&] { return pixelAt(window, inAnswerArea) == qRgb(10, 200, 30); }));
    // The new design's announcement is built once and comes in on the window's own timer, so the set-up
    // timer, which would keep the dialogs shut, does not run.
    EXPECT_EQ(window.titleScreen().announcement().counter(), announcements + 1);
    EXPECT_FALSE(gui.clock.isActive(kSessionSetUpTimer));
    gui.waitUntil([] { return false; }, 1000); // the announcement's transition runs its course
    if (const char* shots = std::getenv("ZV_SCREENSHOTS"))
        window.grab().toImage().save(QString::fromUtf8(shots) + QStringLiteral("/options-applied.png"));
    EXPECT_EQ(toQString(window.designPictures().settings.theme), u("Морська"));
    EXPECT_EQ(window.designPictures().controlColour, (Rgb{160, 192, 255}));
    EXPECT_EQ(gui.layouts().activeLayout(), KeyboardLayout::Ukrainian);
    EXPECT_EQ(window.titleLabel(MenuTitle::Design)->autoFillBackground(), false); // released
    // The menu "Тест" now lists the chosen set.
    EXPECT_EQ(window.currentSetCaption(), u("Алгебра"));
    EXPECT_EQ(gui.program->state().testNames.front(), "Дроби");

    DesignSettings read;
    ASSERT_TRUE(loadDesign(folder.path(), read, true));
    EXPECT_EQ(toQString(read.screenBackground), u("Green"));
    EXPECT_EQ(toQString(read.theme), u("Морська"));
    EXPECT_EQ(toQString(read.testSet), u("Алгебра"));
    EXPECT_FALSE(read.fullScreen);
}

TEST(OptionsWindow, SettingsPageTakesTheAddressByKeysAndClosingWithoutOkSavesNothing) {
    ProgramFolder folder("zv_options_keys");
    folder.test("Алгебра", "Дроби");
    folder.test("Фізика", "Сила");
    OptionsGui gui(folder.path(), "Бузок");
    const fs::path designFile = designFilePath(folder.path());
    const auto before = fs::last_write_time(designFile);

    OptionsDialog* dialog = gui.openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(gui.control<QWidget>(dialog, "settingsPage")->isVisible());
    // A theme the program does not know is shown as the one it applied; the set is the one listed.
    EXPECT_EQ(gui.control<QComboBox>(dialog, "theme")->currentText(), u("Прозорий"));
    EXPECT_EQ(gui.control<QComboBox>(dialog, "testSet")->currentText(), u("Фізика"));
    saveScreenshots(dialog);
    auto* first = gui.control<QLineEdit>(dialog, "address1");
    auto* second = gui.control<QLineEdit>(dialog, "address2");
    first->setFocus();
    for (char c : std::string("19x2168"))
        QTest::keyClick(dialog->focusWidget(), c);
    EXPECT_EQ(first->text(), QStringLiteral("192"));
    EXPECT_EQ(second->text(), QStringLiteral("168"));
    EXPECT_TRUE(gui.control<QLineEdit>(dialog, "address3")->hasFocus());

    // Full screen off takes "Пропорційно" with it (the design started without full screen).
    auto* fullScreen = gui.control<QCheckBox>(dialog, "fullScreen");
    auto* proportional = gui.control<QCheckBox>(dialog, "proportional");
    EXPECT_FALSE(proportional->isEnabled());
    QTest::mouseClick(fullScreen, Qt::LeftButton);
    ASSERT_TRUE(proportional->isEnabled());
    QTest::mouseClick(proportional, Qt::LeftButton);
    ASSERT_TRUE(proportional->isChecked());
    QTest::mouseClick(fullScreen, Qt::LeftButton);
    EXPECT_FALSE(proportional->isChecked());
    EXPECT_FALSE(proportional->isEnabled());

    // The result file's name is typed on the English layout and keeps to what a file name holds.
    auto* results = gui.control<QComboBox>(dialog, "resultsFile");
    QTest::mouseClick(results->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(gui.layouts().activeLayout(), KeyboardLayout::English);
    QTest::keyClicks(results->lineEdit(), QStringLiteral("7 a:b"));
    EXPECT_EQ(results->currentText(), QStringLiteral("7ab"));

    // The caption runs round the page's text on its timer.
    gui.clock.advance(200);
    EXPECT_EQ(dialog->windowTitle(), u("Налашування "));
    gui.clock.advance(200);
    EXPECT_EQ(dialog->windowTitle(), u("алашування Н"));

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(gui.layouts().activeLayout(), KeyboardLayout::Ukrainian);
    gui.waitUntil([] { return false; }, 50);
    EXPECT_EQ(fs::last_write_time(designFile), before);
    EXPECT_TRUE(gui.program->state().design.serverAddress[0].empty());
}

TEST(OptionsWindow, AListTypedOnTheListsPageIsSavedAndChosenForTheCard) {
    ProgramFolder folder("zv_options_lists");
    folder.test("Алгебра", "Дроби");
    OptionsGui gui(folder.path());
    OptionsDialog* dialog = gui.openOptions();
    ASSERT_NE(dialog, nullptr);
    gui.clickTab(dialog, 2);
    auto* memo = gui.control<QPlainTextEdit>(dialog, "names");
    auto* save = gui.control<QPushButton>(dialog, "saveList");
    // Without a class the names take no keys.
    typeText(memo, QStringLiteral("x"));
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    chooseByKeys(gui.control<QComboBox>(dialog, "classNumber"), QStringLiteral("5"));
    chooseByKeys(gui.control<QComboBox>(dialog, "classLetter"), u("А"));
    EXPECT_FALSE(save->isEnabled());
    memo->setFocus();
    typeText(memo, u("Бойко+ Ганна"));
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, u("Коваль Іван  "));
    EXPECT_EQ(memo->toPlainText(), u("Бойко Ганна\nКоваль Іван  "));
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(memo->toPlainText(), u("Бойко Ганна\nКоваль Іван"));

    std::vector<ClassList> stored;
    std::string error;
    ASSERT_EQ(zv::loadClassLists(folder.path(), stored, &error), ClassListsLoad::Loaded) << error;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].classNumber, 5);
    EXPECT_EQ(toQString(stored[0].letter), u("А"));
    EXPECT_EQ(stored[0].names.size(), 2u);

    gui.clickTab(dialog, 1);
    QTest::mouseClick(gui.control<QCheckBox>(dialog, "classFromList"), Qt::LeftButton);
    // Unchecking "Робочій стіл" locks the desktop behind the window for the rest of the run.
    auto* desktop = gui.control<QCheckBox>(dialog, "desktop");
    ASSERT_TRUE(desktop->isChecked());
    QTest::mouseClick(desktop, Qt::LeftButton);
    QTest::mouseClick(gui.control<QPushButton>(dialog, "settingsOk"), Qt::LeftButton);
    EXPECT_TRUE(gui.program->state().desktopLock);
    // The backdrop comes a moment after the first frame; locked whether it was there at OK or not.
    ASSERT_TRUE(gui.waitUntil([&] { return gui.window().backdrop() != nullptr; }));
    EXPECT_TRUE(gui.window().backdrop()->look().locked);
    DesignSettings read;
    ASSERT_TRUE(loadDesign(folder.path(), read, true));
    EXPECT_TRUE(read.classFromList);
    EXPECT_EQ(read.classNumber, "5");
    EXPECT_EQ(toQString(read.classLetter), u("А"));
    // The card finds the chosen list's names on the page.
    EXPECT_EQ(toQString(gui.program->optionsCommands()->classLists().memo()), u("Бойко Ганна\nКоваль Іван"));

    // Once the new design's transition is over the dialog opens again.
    ASSERT_TRUE(gui.waitUntil([&] { return !gui.clock.isActive(kSessionSetUpTimer); }));
    dialog = gui.openOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(desktop->isEnabled());
    EXPECT_FALSE(desktop->isChecked());
}

} // namespace
} // namespace zv
