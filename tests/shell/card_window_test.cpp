// The registration card in the real window: a pupil fills it in, in free mode and from a class list, and
// the result file carries the name and the class the card showed.

#include "pupil_driver.h"
#include "results/result_file.h"
#include "settings/class_lists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::DemoProgram;
using testing::Pupil;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Types `text` key by key as a keyboard with those letters sends them.
void typeInto(QWidget* w, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString(c), Qt::NoModifier);
}

void press(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
}

// Opens the drop-down by its arrow, as the pupil does, and picks item `index`.
void choose(CardArrow* arrow, QComboBox* box, int index) {
    press(arrow);
    ASSERT_TRUE(box->isVisible());
    box->setCurrentIndex(index);
    emit box->activated(index);
    box->hidePopup();
}

// With ZV_SCREENSHOTS set to a folder, the window as it stands is saved there as NAME.png: how
// docs/screenshots get their pictures of the card.
void saveScreenshot(Pupil& pupil, const char* name) {
    if (const char* folder = std::getenv("ZV_SCREENSHOTS"))
        pupil.window->grab().toImage().save(QString::fromUtf8(folder) + u("/") + u(name) + u(".png"));
}

// Answers every task and records the attempt; the header of the result file written.
ResultFile recordAndRead(Pupil& pupil, const DemoProgram& demo) {
    ResultFile header;
    Session& s = *pupil.session();
    EXPECT_TRUE(pupil.answerAll({}));
    EXPECT_TRUE(pupil.waitUntil([&] { return s.endAnimationRunning(); }));
    pupil.clickModeIcon();
    EXPECT_TRUE(pupil.waitUntil([&] { return s.recordedScore().has_value() && s.position == 0; }));
    Random random(1);
    zv::Test again;
    EXPECT_TRUE(loadTest(demo.testDir, again, random).loaded());
    SessionState read;
    std::string error;
    EXPECT_TRUE(readResultFile(again, read, s.resultName, &header, &error)) << error;
    return header;
}

TEST(CardWindow, FreeModeTakesTheTypedNameAndTheChosenClass) {
    DemoProgram demo("zv_card_free", WorkMode::ControlWork, true);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    pupil.clickOk();
    QLineEdit* name = pupil.waitForCard();
    ASSERT_NE(name, nullptr);
    WindowRegistrationCard& card = pupil.card();
    EXPECT_TRUE(name->isVisible());
    EXPECT_FALSE(card.nameDisplay()->isVisible());
    EXPECT_TRUE(card.classDisplay()->text().isEmpty());
    // The class drop-down offers "1" to "12", five at a time, and stands at "12"; nothing can be typed in.
    EXPECT_EQ(card.classBox()->count(), 12);
    EXPECT_EQ(card.classBox()->maxVisibleItems(), 5);
    EXPECT_EQ(card.classBox()->currentText(), u("12"));
    EXPECT_FALSE(card.classBox()->isEditable());
    EXPECT_EQ(card.letterBox()->count(), 6);
    // The class drop-down is hidden under its display until its arrow opens it.
    EXPECT_FALSE(card.classBox()->isVisible());

    choose(card.classArrow(), card.classBox(), 6);
    EXPECT_EQ(card.classDisplay()->text(), u("7"));
    choose(card.letterArrow(), card.letterBox(), 1);
    EXPECT_EQ(card.letterDisplay()->text(), u("Б"));
    // Choosing the class is no name: OK stays dead.
    EXPECT_EQ(pupil.screen().okLook(), OkLook::Inactive);

    // A press into the entry switches typing to Ukrainian and puts the layout chooser back to "UK".
    LayoutChooser& chooser = pupil.program->sessionCommands()->layoutChooser();
    chooser.box()->setCurrentIndex(2);
    ASSERT_EQ(pupil.program->keyboardLayouts().activeLayout(), KeyboardLayout::Russian);
    press(name);
    EXPECT_EQ(chooser.box()->currentText(), u("UK"));
    EXPECT_EQ(pupil.program->keyboardLayouts().activeLayout(), KeyboardLayout::Ukrainian);

    // The entry keeps to 23 characters: the 24th key is refused.
    typeInto(name, u("Бондаренко-Ковальчук Ол"));
    ASSERT_EQ(name->text().size(), 23);
    typeInto(name, u("я"));
    EXPECT_EQ(name->text(), u("Бондаренко-Ковальчук Ол"));
    EXPECT_EQ(pupil.screen().okLook(), OkLook::Active);
    saveScreenshot(pupil, "card-free");

    ASSERT_TRUE(pupil.start());
    EXPECT_FALSE(card.classDisplay()->isVisible());
    EXPECT_FALSE(name->isVisible());
    const ResultFile header = recordAndRead(pupil, demo);
    EXPECT_EQ(header.pupilName, cp("Бондаренко-Ковальчук Ол"));
    EXPECT_EQ(header.classText, cp("7-Б"));
}

TEST(CardWindow, TheLetterBlankGivesTheClassNumberAlone) {
    DemoProgram demo("zv_card_blank", WorkMode::ControlWork, true);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    pupil.clickOk();
    QLineEdit* name = pupil.waitForCard();
    ASSERT_NE(name, nullptr);
    WindowRegistrationCard& card = pupil.card();
    choose(card.classArrow(), card.classBox(), 10);
    choose(card.letterArrow(), card.letterBox(), 2);
    EXPECT_EQ(card.letterDisplay()->text(), u("В"));
    choose(card.letterArrow(), card.letterBox(), 5); // the blank after "Д"
    EXPECT_TRUE(card.letterDisplay()->text().isEmpty());
    typeInto(name, u("Іван"));
    ASSERT_TRUE(pupil.start());
    const ResultFile header = recordAndRead(pupil, demo);
    EXPECT_EQ(header.classText, "11");
}

TEST(CardWindow, ListModeOffersTheListsNamesAndKeepsItsClass) {
    DemoProgram demo("zv_card_list", WorkMode::ControlWork, true);
    ClassList list;
    list.classNumber = 5;
    list.letter = cp("А");
    list.subgroup = "1";
    list.names = {cp("Бой"), cp("Коваль Іван Петрович"), cp("Лисенко Олег")};
    ClassList other = list;
    other.letter = cp("Б");
    other.names = {cp("Інший Учень")};
    std::string error;
    ASSERT_TRUE(writeClassLists(demo.folder.path(), {list, other}, &error)) << error;
    DesignSettings design;
    design.fullScreen = false;
    design.testSet = cp("Математика");
    design.classFromList = true;
    design.classNumber = "5";
    design.classLetter = cp("А");
    design.subgroup = "1";
    demo.folder.design(design);

    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    pupil.clickOk();
    ASSERT_TRUE(pupil.waitUntil([&] { return pupil.card().shown(); }));
    WindowRegistrationCard& card = pupil.card();
    EXPECT_FALSE(card.nameEntry()->isVisible());
    EXPECT_TRUE(card.nameDisplay()->isVisible());
    ASSERT_EQ(card.nameList()->count(), 3);
    EXPECT_EQ(card.nameList()->itemText(1), u("Коваль Іван Петрович"));
    // The list's class stands fixed: its arrows open nothing.
    EXPECT_EQ(card.classDisplay()->text(), u("5"));
    EXPECT_EQ(card.letterDisplay()->text(), u("А"));
    EXPECT_FALSE(card.classArrow()->isEnabled());
    press(card.classArrow());
    EXPECT_FALSE(card.classBox()->isVisible());

    // An entry of three characters is not enough to start.
    choose(card.nameArrow(), card.nameList(), 0);
    EXPECT_EQ(card.nameDisplay()->text(), u("Бой"));
    EXPECT_EQ(pupil.screen().okLook(), OkLook::Inactive);
    choose(card.nameArrow(), card.nameList(), 1);
    EXPECT_EQ(card.nameDisplay()->text(), u("Коваль Іван Петрович"));
    EXPECT_EQ(pupil.screen().okLook(), OkLook::Active);
    saveScreenshot(pupil, "card-list");

    ASSERT_TRUE(pupil.start());
    const ResultFile header = recordAndRead(pupil, demo);
    EXPECT_EQ(header.pupilName, cp("Коваль І.П."));
    EXPECT_EQ(header.classText, cp("5-А"));
}

} // namespace
} // namespace zv
