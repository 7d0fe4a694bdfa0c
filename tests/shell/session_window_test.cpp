// A pupil's whole attempt in the real window: the test opened from the menu "Тест", its choice tasks
// answered by clicks on the answer windows, OK, the blinking mode icon, the grade in the diagram and the
// result file in the test folder.
#include "shell/main_window.h"

#include "content/config_file.h"
#include "content/test_loader.h"
#include "formats/choice_format.h"
#include "indicators/flower_geometry.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/module_tcp_sender.h"
#include "platform/qt_scheduler.h"
#include "platform/screen_services.h"
#include "platform/sound_player.h"
#include "program_folder.h"
#include "pupil_driver.h"
#include "results/general_result_file.h"
#include "results/journal_client.h"
#include "results/result_file.h"
#include "results/scoring.h"
#include "session/session.h"
#include "shell/drop_down_window.h"
#include "shell/image_panel.h"
#include "shell/session_commands.h"
#include "shell/window_session_screen.h"
#include "shell/window_title_screen.h"
#include "support/journal_receiver.h"
#include "window_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace zv {
namespace {

using testing::ProgramFolder;

using testing::DemoProgram;
using testing::Pupil;
using testing::u;

struct ModeCase {
    WorkMode mode;
    const char* folder;
    std::vector<int> wrongAt; // the tasks answered wrong
};

class WholeAttempt : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WholeAttempt, FromTheMenuToTheGradeAndTheResultFile) {
    const ModeCase c = GetParam();
    DemoProgram demo(c.folder, c.mode, false);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    Session& s = *pupil.session();
    EXPECT_EQ(s.mode(), c.mode);
    ASSERT_TRUE(pupil.start());
    // The menu is greyed for the attempt.
    EXPECT_TRUE(pupil.waitUntil(
        [&] { return pupil.window->shell().strip().state(MenuTitle::Test) == MenuTitleState::Disabled; }));

    // Task 2 is answered wrong: its chosen window is selected (yellow), and Training and Hint, which wait
    // for OK with the answer judged on screen, tint it wrong on top, (255, 100, 255) ANDed. ControlWork and
    // Monitoring show nothing and go on at once.
    std::optional<double> retinted;
    ASSERT_TRUE(pupil.answerAll(c.wrongAt, [&](int p) {
        if (p != 2)
            return;
        const zv::Test& test = pupil.program->test();
        const Task& task = test.tasks[2];
        for (int i = 1; i <= std::min(task.count, 7); ++i)
            if (s.outcomes[2].selected[i] && !ChoiceFormat::isRight(task, i)) {
                const QImage now = pupil.screen().answerWindows()->windowPicture(i);
                const QImage selected = pupil.selectedLooks.at(i);
                int differing = 0;
                for (int y = 0; y < now.height(); ++y)
                    for (int x = 0; x < now.width(); ++x)
                        if (now.pixel(x, y) != selected.pixel(x, y))
                            ++differing;
                retinted = double(differing) / (now.width() * now.height());
                break;
            }
    }));
    const bool showsWrong = !c.wrongAt.empty() && (c.mode == WorkMode::Training || c.mode == WorkMode::Hint);
    ASSERT_EQ(retinted.has_value(), showsWrong);
    if (showsWrong) {
        EXPECT_GT(*retinted, 0.3);
    }

    ASSERT_TRUE(pupil.waitUntil([&] { return s.endAnimationRunning(); }));
    const QImage before = pupil.window->diagramPanel()->image();
    pupil.clickModeIcon();
    ASSERT_TRUE(pupil.waitUntil([&] { return s.recordedScore().has_value() && s.position == 0; }));
    const AttemptScore score = *s.recordedScore();
    if (c.wrongAt.empty()) {
        EXPECT_EQ(score.score, 120);
    } else {
        EXPECT_GT(score.score, 0);
        EXPECT_LT(score.score, 120);
    }

    // The grade stays in the diagram.
    const FlowerDiagram& d = pupil.screen().flowerPanel()->diagram();
    EXPECT_EQ(d.finalMark, score.gradeShown ? FinalMark::Grade : FinalMark::Mark);
    if (score.gradeShown) {
        EXPECT_EQ(d.finalGrade, score.grade);
    }
    EXPECT_NE(pupil.window->diagramPanel()->image(), before);
    EXPECT_NE(std::find(pupil.sounds.played.begin(), pupil.sounds.played.end(), score.gradeSound),
              pupil.sounds.played.end());

    // The result file is in the test folder and reads back to the same score and grade.
    const auto file = findEntry(demo.testDir, s.resultName + ".rez");
    ASSERT_TRUE(file.has_value()) << s.resultName;
    Random random(1);
    zv::Test again;
    ASSERT_TRUE(loadTest(demo.testDir, again, random).loaded());
    SessionState read;
    std::string error;
    ASSERT_TRUE(readResultFile(again, read, s.resultName, nullptr, &error)) << error;
    const AttemptScore reread = scoreAttempt(again, read);
    EXPECT_EQ(reread.score, score.score);
    EXPECT_EQ(reread.grade, score.grade);

    // "Вихід" asks first with a test open; "Tak" ends the program and gives the screen saver back.
    pupil.clickTitle(MenuTitle::Exit);
    EXPECT_EQ(pupil.quits, 0);
    QTest::mouseClick(pupil.window->titlePanel(), Qt::LeftButton, {},
                      QPoint(pupil.window->state().scale.x(220), pupil.window->state().scale.y(50)));
    EXPECT_EQ(pupil.quits, 1);
    EXPECT_EQ(pupil.services.takeOvers, 1);
    EXPECT_EQ(pupil.services.giveBacks, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeAttempt,
                         ::testing::Values(ModeCase{WorkMode::Training, "zv_window_training", {2}},
                                           ModeCase{WorkMode::ControlWork, "zv_window_control", {2}},
                                           ModeCase{WorkMode::Monitoring, "zv_window_monitoring", {2}},
                                           ModeCase{WorkMode::Hint, "zv_window_hint", {2}},
                                           // A wrong answer would fail the credit attempt: all right.
                                           ModeCase{WorkMode::Credit, "zv_window_credit", {}}),
                         [](const auto& info) { return std::string(info.param.folder).substr(10); });

TEST(SessionWindow, TheRegistrationCardTakesTheNameBeforeTheAttempt) {
    DemoProgram demo("zv_window_card", WorkMode::ControlWork, true);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    pupil.clickOk();
    // The card's fields are made when the card is first shown.
    WindowRegistrationCard& shown = pupil.card();
    EXPECT_EQ(shown.nameEntry(), nullptr);
    ASSERT_TRUE(pupil.waitUntil([&] { return shown.nameEntry() && shown.nameEntry()->isVisible(); }));
    QLineEdit* card = shown.nameEntry();
    Session& s = *pupil.session();
    // Without a name OK does nothing.
    EXPECT_EQ(pupil.screen().okLook(), OkLook::Inactive);

    // A click into the entry switches the program's one set of layouts, the one the typing tasks use too,
    // to Ukrainian.
    KeyboardLayouts& layouts = pupil.program->keyboardLayouts();
    EXPECT_EQ(&pupil.program->sessionCommands()->keyboardLayouts(), &layouts);
    layouts.activateLayout(KeyboardLayout::English);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(layouts.activeLayout(), KeyboardLayout::Ukrainian);

    // As a new pupil types: a leading blank is refused, three letters are not enough, and OK stays dead.
    QTest::keyClicks(card, QStringLiteral(" oly"));
    EXPECT_EQ(card->text(), QStringLiteral("oly"));
    EXPECT_EQ(pupil.screen().okLook(), OkLook::Inactive);
    pupil.clickOk();
    pupil.waitUntil([] { return false; }, 300); // time for a start that must not come
    EXPECT_EQ(s.position, 0);
    EXPECT_TRUE(card->isVisible());

    // The fourth letter arms OK at once; a click on OK, without Enter, starts the attempt.
    QTest::keyClicks(card, QStringLiteral("a  p"));
    EXPECT_EQ(card->text(), QStringLiteral("olya p"));
    EXPECT_EQ(pupil.screen().okLook(), OkLook::Active);
    // Cyrillic letters, sent as the keys of a Ukrainian layout send them, get a capital at a word's start.
    for (QChar c : u(" іван"))
        QTest::sendKeyEvent(QTest::Click, card, Qt::Key_A, QString(c), Qt::NoModifier);
    QTest::keyClick(card, Qt::Key_Backspace);
    EXPECT_EQ(card->text(), u("olya p Іва"));
    ASSERT_TRUE(pupil.start());
    EXPECT_EQ(s.position, 1);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(pupil.program->sessionCommands()->card().name, utf8ToCp1251("olya p Іва"));

    // The result file carries the name.
    ASSERT_TRUE(pupil.answerAll({}));
    ASSERT_TRUE(pupil.waitUntil([&] { return s.endAnimationRunning(); }));
    pupil.clickModeIcon();
    ASSERT_TRUE(pupil.waitUntil([&] { return s.recordedScore().has_value() && s.position == 0; }));
    Random random(1);
    zv::Test again;
    ASSERT_TRUE(loadTest(demo.testDir, again, random).loaded());
    SessionState read;
    std::string error;
    ResultFile header;
    ASSERT_TRUE(readResultFile(again, read, s.resultName, &header, &error)) << error;
    EXPECT_EQ(header.pupilName, utf8ToCp1251("olya p Іва"));
}

// Opening a test brings its announcement into the question box: the test's own Anons.bmp (which resets
// the counter) at every opening; a test without one, after the set's picture was shown at start, a white
// picture.
TEST(SessionWindow, OpeningATestBringsInItsAnnouncement) {
    DemoProgram demo("zv_window_announcement", WorkMode::Training, false, "Нема");
    QImage own(60, 40, QImage::Format_RGB32);
    own.fill(QColor(200, 30, 40));
    ASSERT_TRUE(own.save(QString::fromStdString((demo.testDir / "Anons.bmp").string()), "BMP"));
    Pupil pupil(demo.folder.path());
    WindowTitleScreen& title = pupil.window->titleScreen();
    EXPECT_EQ(title.announcement().counter(), 1); // the start-up's announcement
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    ASSERT_TRUE(pupil.waitUntil([&] { return title.announcement().counter() == 0; }));
    const QImage& picture = title.announcement().picture();
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), qRgb(200, 30, 40));
    // "Нема" shows it in the box at once, inside the frame.
    ASSERT_TRUE(pupil.waitUntil([&] {
        const QImage b = pupil.window->questionBox()->image();
        return b.pixel(b.width() / 2, b.height() / 2) == qRgb(200, 30, 40);
    }));

    fs::remove(demo.testDir / "Anons.bmp");
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    ASSERT_TRUE(pupil.waitUntil([&] { return title.announcement().counter() == 1; }));
    const QImage& again = title.announcement().picture();
    EXPECT_NE(again.pixel(again.width() / 2, again.height() / 2), qRgb(200, 30, 40));
}

TEST(SessionWindow, APetalMovesToItsTaskAndTheSkipButtonCountsItWrong) {
    DemoProgram demo("zv_window_petal", WorkMode::Training, false);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    ASSERT_TRUE(pupil.start());
    Session& s = *pupil.session();
    const ScreenScale& scale = pupil.window->state().scale;
    const FlowerGeometry g = flowerGeometry(pupil.program->test().taskCount, scale);
    // The petal points are in the threefold picture of the panel.
    const PixelPoint petal3 = g.petalPoints.at(2);
    const QPoint at(petal3.left / 3, petal3.top / 3);
    ASSERT_EQ(pupil.screen().petalAt(at.x(), at.y()), 3);
    QTest::mouseClick(pupil.window->diagramPanel(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(pupil.waitUntil([&] { return s.position == 3 && s.answerAreaOpen(); }));

    ASSERT_TRUE(s.skipOffered);
    QTest::mouseClick(pupil.window->skipButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(pupil.waitUntil([&] { return s.answered(3); }));
    EXPECT_GT(s.outcomes[3].errors, 0);
    EXPECT_EQ(s.errorsTotal, s.elementsTotal);
    EXPECT_FALSE(s.answered(1));
}

// The panels paint again only what changed in their pictures; what the window's backing store holds
// after each paint must still be the panels' whole pictures (the labels over them left aside).
void expectTheScreenShowsThePanels(Pupil& pupil, const char* when) {
    QCoreApplication::processEvents();
    MainWindow& window = *pupil.window;
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    QRegion labels;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible())
            labels += label->geometry();
    for (const ImagePanel* panel : {window.questionBox(), window.answerArea(), window.diagramPanel()}) {
        const QImage picture = panel->image().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << panel->objectName().toStdString();
        const QRect r = panel->geometry();
        int differing = 0;
        QPoint first;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                if (labels.contains(r.topLeft() + QPoint(x, y)))
                    continue;
                if (shown.pixel(r.left() + x, r.top() + y) != picture.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
            }
        EXPECT_EQ(differing, 0) << when << ", task " << pupil.session()->position << ": "
                                << panel->objectName().toStdString() << " first differs at (" << first.x()
                                << ", " << first.y() << ")";
    }
}

TEST(SessionWindow, TheScreenShowsThePanelsPicturesThroughoutTheTasks) {
    DemoProgram demo("zv_window_screen", WorkMode::Training, false);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    ASSERT_TRUE(pupil.waitUntil([&] { return !pupil.window->questionTransitionActive(); }));
    expectTheScreenShowsThePanels(pupil, "opened");
    ASSERT_TRUE(pupil.start());
    // Wrong and right answers by turns: the pie grows and shrinks, the windows are tinted both ways.
    ASSERT_TRUE(pupil.answerAll(
        {1, 3, 5, 7, 9}, [&](int) { expectTheScreenShowsThePanels(pupil, "judged"); },
        [&](int) { expectTheScreenShowsThePanels(pupil, "shown"); }));
    ASSERT_TRUE(pupil.waitUntil([&] { return pupil.session()->endAnimationRunning(); }));
    expectTheScreenShowsThePanels(pupil, "ended");
}

TEST(SessionWindow, ExitDuringTheAttemptInterruptsItAndTheNextExitEnds) {
    DemoProgram demo("zv_window_exit", WorkMode::Training, false);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    ASSERT_TRUE(pupil.start());
    pupil.clickTitle(MenuTitle::Exit);
    Session& s = *pupil.session();
    EXPECT_FALSE(s.clockRunning());
    EXPECT_EQ(s.errorsTotal, -1);
    EXPECT_EQ(pupil.quits, 0);
    EXPECT_EQ(pupil.window->shell().strip().state(MenuTitle::Test), MenuTitleState::Normal);
    // Nothing is recorded for an interrupted attempt.
    ASSERT_TRUE(pupil.waitUntil([&] { return !s.transitionRunning(); }));
    pupil.clickModeIcon();
    EXPECT_FALSE(s.recordedScore().has_value());
    EXPECT_FALSE(findEntry(demo.testDir, s.resultName + ".rez").has_value());
    pupil.clickTitle(MenuTitle::Exit);
    EXPECT_EQ(pupil.quits, 1);
    EXPECT_EQ(pupil.services.giveBacks, 1);
}

TEST(SessionWindow, AfterAnInterruptionTheTestCanBeOpenedAndTakenAgain) {
    DemoProgram demo("zv_window_again", WorkMode::ControlWork, false);
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    ASSERT_TRUE(pupil.start());
    const Session* first = pupil.session();
    pupil.clickTitle(MenuTitle::Exit);
    ASSERT_FALSE(first->clockRunning());
    ASSERT_EQ(first->errorsTotal, -1);
    ASSERT_TRUE(pupil.waitUntil([&] { return !first->transitionRunning(); }));

    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    Session& again = *pupil.session();
    ASSERT_TRUE(pupil.start());
    EXPECT_EQ(again.position, 1);
    EXPECT_EQ(again.errorsTotal, 0);
    ASSERT_TRUE(pupil.answerAll({}));
}

// A control work whose program sends to the journal on this machine; the port comes in through
// ZEVIRUD_JOURNAL_PORT.
struct JournalDemo : DemoProgram {
    JournalDemo(const std::string& name, int port) : DemoProgram(name, WorkMode::ControlWork, true) {
        DesignSettings design;
        design.fullScreen = false;
        design.testSet = utf8ToCp1251("Математика");
        design.sendToServer = true;
        const char* address[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            design.serverAddress[i] = address[i];
        folder.design(design);
        qputenv("ZEVIRUD_JOURNAL_PORT", QByteArray::number(port));
    }
    ~JournalDemo() { qunsetenv("ZEVIRUD_JOURNAL_PORT"); }
};

// Registers a name, answers every task (task 2 wrong) and records the attempt.
void recordNamedAttempt(Pupil& pupil) {
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    pupil.clickOk();
    QLineEdit* card = pupil.waitForCard();
    ASSERT_NE(card, nullptr);
    card->insert(u("Петренко Оля"));
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_TRUE(pupil.waitUntil([&] { return pupil.screen().okLook() == OkLook::Active; }));
    ASSERT_TRUE(pupil.start());
    ASSERT_TRUE(pupil.answerAll({2}));
    Session& s = *pupil.session();
    ASSERT_TRUE(pupil.waitUntil([&] { return s.endAnimationRunning(); }));
    pupil.clickModeIcon();
    ASSERT_TRUE(pupil.waitUntil([&] { return s.recordedScore().has_value() && s.position == 0; }));
}

TEST(SessionWindow, ARecordedControlWorkReachesTheJournal) {
    testing::JournalReceiver receiver(2); // at recording, and again when the result has been shown
    ASSERT_GT(receiver.port(), 0) << receiver.errors();
    JournalDemo demo("zv_window_journal", receiver.port());
    Pupil pupil(demo.folder.path());
    recordNamedAttempt(pupil);
    const Session& s = *pupil.session();
    const int tasks = pupil.program->test().taskCount;
    // The receiver is another process on real time: its answer is waited for as Qt's tests wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pupil.program->journal().idle(); }, 20000));

    const std::vector<nlohmann::json> messages = receiver.messages();
    ASSERT_EQ(messages.size(), 2u) << receiver.errors();
    for (const nlohmann::json& m : messages) {
        EXPECT_EQ(m["resultName"], s.resultName);
        EXPECT_EQ(m["siteCode"], "001");
        EXPECT_EQ(m["workMode"], 2);
        EXPECT_EQ(m["atRecording"], true);
        EXPECT_EQ(m["name"], "Петренко Оля");
        EXPECT_EQ(m["class"], " -");
        EXPECT_EQ(m["testName"], "Геометрія");
        EXPECT_EQ(m["score"], s.recordedScore()->score);
        EXPECT_EQ(m["percentCorrect"], 100 - s.recordedScore()->errorPercent);
        EXPECT_EQ(m["taskCount"], tasks);
        EXPECT_EQ(m["answers"].size(), static_cast<std::size_t>(tasks));
    }
    // The general result file holds the attempt, and nothing waits in the outbox.
    const auto db = findEntry(demo.folder.path() / "REZULT", s.resultName + "_Геометрія.Db");
    ASSERT_TRUE(db);
    EXPECT_EQ(fs::file_size(*db), static_cast<std::uintmax_t>(kGeneralRecordSize * (1 + 2 * tasks)));
    EXPECT_TRUE(JournalOutbox(demo.folder.path()).pending().empty());
}

// The journal cannot be reached: nothing listens at its port, or the program's network module is missing.
enum class Unreachable { NothingListens, NoNetworkModule };

class JournalUnreachable : public ::testing::TestWithParam<Unreachable> {};

TEST_P(JournalUnreachable, ThePupilIsToldAndTheProgramEnds) {
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    const int port = gone.serverPort();
    gone.close(); // nothing listens there now
    JournalDemo demo("zv_window_nojournal", port);
    QtScheduler networkClock;
    std::optional<ModuleTcpSender> withoutModule;
    if (GetParam() == Unreachable::NoNetworkModule)
        withoutModule.emplace(networkClock, QStringList{QStringLiteral("/nonexistent/libzevirud_net.so")});
    Pupil pupil(demo.folder.path(), false, withoutModule ? &*withoutModule : nullptr);
    recordNamedAttempt(pupil);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            box = pupil.window->findChild<QMessageBox*>(QStringLiteral("journalLost"));
            return box && box->isVisible();
        },
        20000));
    EXPECT_EQ(box->text(), u("Немає зв'язку з журналом. Результат збережено і буде надіслано пізніше."));
    EXPECT_EQ(pupil.quits, 0);
    ASSERT_TRUE(findEntry(demo.testDir, pupil.session()->resultName + ".rez"));
    EXPECT_FALSE(JournalOutbox(demo.folder.path()).pending().empty());
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_EQ(pupil.quits, 1);
    EXPECT_EQ(pupil.services.giveBacks, 1);
}

INSTANTIATE_TEST_SUITE_P(SessionWindow, JournalUnreachable,
                         ::testing::Values(Unreachable::NothingListens, Unreachable::NoNetworkModule),
                         [](const auto& info) {
                             return info.param == Unreachable::NothingListens ? "NothingListens"
                                                                              : "NoNetworkModule";
                         });

} // namespace
} // namespace zv
