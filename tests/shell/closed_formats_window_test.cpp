// The matching, sequence and completion tasks of the demo test "Електрика" taken by mouse in the real
// window (offscreen) on screens of 800 × 600, 1024 × 768 and 1920 × 1080, full screen or not: the
// selectors and the counterparts window, the exchanges of windows, the gap fields, each where the scaled
// layout puts it; the colours in Training (with the delay) and Hint, and the result file read back.
#include "content/test_loader.h"
#include "formats/completion_format.h"
#include "formats/counterparts_window.h"
#include "formats/gap_field.h"
#include "formats/letter_selector.h"
#include "formats/matching_format.h"
#include "indicators/flower_geometry.h"
#include "platform/cp1251.h"
#include "platform/qt_text.h"
#include "program_folder.h"
#include "results/result_file.h"
#include "screen_view.h"
#include "session/session.h"
#include "shell/image_panel.h"
#include "shell/session_commands.h"
#include "support/tool_run.h"
#include "window_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace zv {
namespace {

using testing::u;
using testing::View;

// A program folder whose one test holds the demo task of `format` from "Електрика".
struct OneTaskProgram {
    testing::ProgramFolder folder;
    fs::path testDir;

    OneTaskProgram(const std::string& format, const View& view) : folder("zv_" + format + "_" + view.name()) {
        std::ifstream in(fs::path(ZV_DEMO) / "Base_I" / fs::u8path("Фізика") / fs::u8path("Електрика") /
                         "test.json");
        const nlohmann::json demo = nlohmann::json::parse(in);
        nlohmann::json test = {{"title", "Формат"}, {"tasks", nlohmann::json::array()}};
        for (auto task : demo["tasks"])
            if (task["format"] == format) {
                // A completion task records its text in the result file only when its count says so.
                if (format == "Completion")
                    task["count"] = 1;
                test["tasks"].push_back(task);
            }
        test["settings"] = {{"workMode", static_cast<int>(view.mode)},
                            {"timeLimit", 15},
                            {"personification", false},
                            {"delay", view.mode == WorkMode::Training}};
        testDir = folder.set("Фізика") / fs::u8path("Формат");
        const testing::ToolRun written = testing::runTool({"write", testDir}, test.dump());
        EXPECT_EQ(written.exitCode, 0) << written.err;
        DesignSettings design;
        design.fullScreen = view.fullScreen;
        design.testSet = utf8ToCp1251("Фізика");
        folder.design(design);
    }
};

struct Pupil : testing::TestProgram {
    Pupil(const fs::path& programFolder, const View& view) : TestProgram(programFolder, options(view)) {}

    static Program::Options options(const View& view) {
        Program::Options options;
        options.screenSize = view.screen;
        options.seed = 3;
        return options;
    }

    SessionCommands& commands() const { return *program->sessionCommands(); }
    Session& session() const { return *commands().session(); }
    Task& task() const { return program->test().tasks[1]; }

    bool openAndStart() {
        testing::clickTitle(window(), MenuTitle::Test);
        if (!testing::clickItem(window(), u("Формат")))
            return false;
        if (!waitUntil([&] { return commands().session() && session().inProgress; }))
            return false;
        clickOk();
        return waitUntil([&] { return session().answerAreaOpen() && session().elapsedSeconds >= 1; });
    }
    void clickOk() { QTest::mouseClick(window().okButton(), Qt::LeftButton, {}, QPoint(5, 5)); }
    void clickWindow(int i) {
        const PixelRect& r = commands().screen().windowRects().at(static_cast<std::size_t>(i - 1));
        QTest::mouseClick(window().answerArea(), Qt::LeftButton, {},
                          QPoint(r.left + r.width / 2, r.top + r.height / 2));
    }
    QImage windowPicture(int i) const { return commands().screen().answerWindows()->windowPicture(i); }
};

// The share of the window's pixels that took the tint: each is what the window showed before, ANDed
// with the colour.
double tintedShare(const QImage& before, const QImage& after, Rgb colour) {
    const QRgb mask = qRgb(colour.r, colour.g, colour.b);
    int hits = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if ((after.pixel(x, y) & 0xffffff) == (before.pixel(x, y) & mask & 0xffffff))
                ++hits;
    return double(hits) / (after.width() * after.height());
}

// Reads the result file of the attempt just recorded into a fresh test of the same folder.
void readBack(const fs::path& testDir, const std::string& name, zv::Test& test, SessionState& read) {
    Random random(1);
    ASSERT_TRUE(loadTest(testDir, test, random).loaded());
    std::string error;
    ASSERT_TRUE(readResultFile(test, read, name, nullptr, &error)) << error;
}

void record(Pupil& pupil) {
    if (pupil.session().feedbackPending)
        pupil.clickOk();
    ASSERT_TRUE(pupil.waitUntil([&] { return pupil.session().endAnimationRunning(); }));
    const PixelPoint c = modeIconCentre(pupil.window().state().scale);
    QTest::mouseClick(pupil.window().diagramPanel(), Qt::LeftButton, {}, QPoint(c.left, c.top));
    ASSERT_TRUE(pupil.waitUntil(
        [&] { return pupil.session().recordedScore().has_value() && pupil.session().position == 0; }));
}

// With ZV_SCREENSHOTS set to a folder, the window on a 1024 × 768 full screen as it stands (the
// counterparts window over it where it is shown) is saved there as NAME.png: how docs/screenshots get
// their pictures of these formats.
void saveScreenshot(Pupil& pupil, const View& view, const char* name) {
    const char* folder = std::getenv("ZV_SCREENSHOTS");
    if (!folder || view.screen != QSize(1024, 768) || !view.fullScreen)
        return;
    QImage shot = pupil.window().grab().toImage();
    CounterpartsWindow* counterparts = pupil.commands().matchingScreen().counterpartsWindow();
    if (counterparts->isVisible()) {
        QPainter p(&shot);
        p.drawImage(counterparts->pos() - pupil.window().pos(), counterparts->grab().toImage());
    }
    shot.save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromUtf8(name) +
              QStringLiteral(".png"));
}

class ClosedFormatsWindow : public ::testing::TestWithParam<View> {};

// Picks `row` in selector c's list by mouse: the arrow opens it, a click takes the letter.
bool pickLetter(Pupil& pupil, int c, int row) {
    LetterSelector* sel = pupil.commands().matchingScreen().selector(c);
    QTest::mouseClick(sel, Qt::LeftButton, {}, sel->arrowRect().center());
    auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!list || row < 1 || row > list->actions().size())
        return false;
    QAction* a = list->actions().at(row - 1);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(a).center());
    QCoreApplication::processEvents();
    return true;
}

TEST_P(ClosedFormatsWindow, MatchingByTheSelectorsAndTheCounterpartsWindow) {
    const View view = GetParam();
    const WorkMode mode = view.mode;
    OneTaskProgram demo("Matching", view);
    Pupil pupil(demo.folder.path(), view);
    // The selectors and the counterparts window are made for the first matching task, not at the start.
    EXPECT_TRUE(pupil.window().findChildren<LetterSelector*>().isEmpty());
    EXPECT_TRUE(pupil.window().findChildren<CounterpartsWindow*>().isEmpty());
    // The hint and the row numbers take their size from their fonts when the session first asks for them.
    auto* hint = pupil.window().findChild<QLabel*>(QStringLiteral("hint"));
    ASSERT_NE(hint, nullptr);
    const QSize unsized = hint->size();
    EXPECT_EQ(pupil.window().hintLabel()->size(), hint->sizeHint());
    EXPECT_NE(hint->size(), unsized);
    ASSERT_TRUE(pupil.openAndStart());
    testing::expectWindowAsTheLayoutSays(pupil.window(), view);
    WindowMatchingScreen& m = pupil.commands().matchingScreen();
    CounterpartsWindow* counterparts = m.counterpartsWindow();
    ASSERT_TRUE(pupil.waitUntil([&] { return m.selector(1)->isVisible(); })) << "faces after the unroll";
    EXPECT_TRUE(counterparts->isVisible());
    EXPECT_EQ(counterparts->windowTitle(), u("Відповідники"));
    const ShellState& s = pupil.window().state();
    EXPECT_EQ(counterparts->width(), s.layout.answerArea.width * 9 / 10);
    EXPECT_GT(counterparts->height(), pupil.window().height() * 4 / 7);
    const std::vector<PixelRect>& concepts = pupil.commands().screen().windowRects();
    for (int c = 1; c <= static_cast<int>(concepts.size()); ++c) {
        EXPECT_EQ(m.selector(c)->x(), s.scale.x(10));
        EXPECT_EQ(m.selector(c)->y(),
                  s.layout.answerArea.top + concepts[static_cast<std::size_t>(c - 1)].top);
        EXPECT_EQ(m.selector(c)->width(), s.scale.uniform(36));
    }
    EXPECT_EQ(m.selector(1)->letters().size(), MatchingFormat::rowCount(pupil.task()));

    // Typing changes no selector.
    QTest::keyClick(m.selector(1), Qt::Key_Down);
    EXPECT_EQ(m.selector(1)->row(), 0);

    const Task& task = pupil.task();
    const int l = MatchingFormat::conceptCount(task);
    std::vector<int> right(static_cast<std::size_t>(l + 1));
    for (int c = 1; c <= l; ++c)
        right[static_cast<std::size_t>(c)] = MatchingFormat::counterpartsRowOf(task, c);
    // Concepts 1 and 2 get each other's counterparts; a letter already shown is refused first.
    ASSERT_TRUE(pickLetter(pupil, 1, right[2]));
    ASSERT_TRUE(pickLetter(pupil, 2, right[2]));
    EXPECT_EQ(m.selector(2)->row(), 0) << "concept 1 shows this letter";
    ASSERT_TRUE(pickLetter(pupil, 2, right[1]));
    for (int c = 3; c <= l; ++c)
        ASSERT_TRUE(pickLetter(pupil, c, right[static_cast<std::size_t>(c)]));
    EXPECT_TRUE(m.selector(1)->lowered());
    ASSERT_TRUE(pupil.waitUntil([&] { return pupil.commands().screen().okLook() == OkLook::Active; }));

    std::vector<QImage> before;
    for (int c = 1; c <= l; ++c)
        before.push_back(pupil.windowPicture(c));
    pupil.clickOk();
    Session& session = pupil.session();
    ASSERT_TRUE(pupil.waitUntil([&] { return session.answered(1); }));
    ASSERT_TRUE(session.feedbackPending);
    EXPECT_GT(tintedShare(before[0], pupil.windowPicture(1), kMisplacedTint), 0.5);
    EXPECT_GT(tintedShare(before[2], pupil.windowPicture(3), kRightTint), 0.5);
    EXPECT_FALSE(m.selector(1)->arrowEnabled());
    if (mode == WorkMode::Hint) {
        EXPECT_EQ(m.selector(1)->row(), right[1]);
        EXPECT_EQ(m.selector(1)->faceColour(), QColor(160, 160, 255));
    } else {
        EXPECT_EQ(m.selector(1)->row(), right[2]);
    }
    EXPECT_EQ(session.outcomes[1].errors, 2);
    const std::string answer = session.outcomes[1].answerText;
    saveScreenshot(pupil, view, mode == WorkMode::Hint ? "matching-hint" : "matching");

    record(pupil);
    EXPECT_FALSE(counterparts->isVisible()) << "hidden when the end was presented";
    zv::Test again;
    SessionState read;
    readBack(demo.testDir, session.resultName, again, read);
    if (mode == WorkMode::Training) {
        EXPECT_EQ(read.outcomes[1].answerText, answer);
        EXPECT_EQ(read.outcomes[1].errors, 2);
        EXPECT_EQ(static_cast<int>(read.outcomes[1].marks[1]), right[2] + 13);
    }
    EXPECT_EQ(read.errorsTotal, 2);
    EXPECT_EQ(read.elementsTotal, l);
    if (mode != WorkMode::Training)
        return;
    // "=>" reviews the task: the recorded letters on lowered faces whose arrows open nothing, and the
    // counterparts window at once.
    QTest::mouseClick(pupil.window().skipButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(pupil.waitUntil([&] { return m.selector(1)->isVisible(); }));
    EXPECT_EQ(m.selector(1)->row(), right[2]);
    EXPECT_EQ(m.selector(2)->row(), right[1]);
    EXPECT_TRUE(m.selector(1)->lowered());
    EXPECT_FALSE(m.selector(1)->arrowEnabled());
    EXPECT_TRUE(counterparts->isVisible());
    EXPECT_EQ(counterparts->height(), s.scale.y(140));
    QTest::mouseClick(m.selector(3), Qt::LeftButton, {}, m.selector(3)->arrowRect().center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_P(ClosedFormatsWindow, SequenceByExchangingWindows) {
    const View view = GetParam();
    const WorkMode mode = view.mode;
    OneTaskProgram demo("Sequence", view);
    Pupil pupil(demo.folder.path(), view);
    ASSERT_TRUE(pupil.openAndStart());
    testing::expectWindowAsTheLayoutSays(pupil.window(), view);
    Task& task = pupil.task();
    const int n = task.count;
    QLabel* number = pupil.window().rowNumber(1);
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->palette().color(QPalette::WindowText), QColor(0, 128, 128));
    const ScreenLayout& layout = pupil.window().state().layout;
    const std::vector<PixelRect>& windows = pupil.commands().screen().windowRects();
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(i);
        QLabel* label = pupil.window().rowNumber(i);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->x(), layout.answerNumberLeft);
        EXPECT_EQ(label->y(), layout.answerArea.top + windows[static_cast<std::size_t>(i - 1)].top);
        EXPECT_LE(label->geometry().right(), layout.answerArea.left + windows[0].left);
    }

    // The right order by exchanges, then the first two exchanged again: two places wrong.
    for (int k = 1; k < n; ++k)
        for (int i = k + 1; i <= n; ++i)
            if (task.options[i] == task.correct[k]) {
                pupil.clickWindow(k);
                EXPECT_TRUE(pupil.session().outcomes[1].selected[k]);
                pupil.clickWindow(i);
            }
    pupil.clickWindow(1);
    pupil.clickWindow(2);
    EXPECT_EQ(task.options[1], task.correct[2]);
    EXPECT_TRUE(pupil.session().outcomes[1].answered);
    const QImage third = pupil.windowPicture(3);
    const QImage first = pupil.windowPicture(1);
    pupil.clickOk();
    Session& session = pupil.session();
    ASSERT_TRUE(pupil.waitUntil([&] { return session.answered(1) && !session.judging(); }));
    ASSERT_TRUE(session.feedbackPending);
    EXPECT_GT(tintedShare(third, pupil.windowPicture(3), kRightTint), 0.5);
    if (mode == WorkMode::Hint) {
        // The windows show the right order now; the wrong places are light blue.
        EXPECT_EQ(task.options[1], task.correct[1]);
        EXPECT_GT(tintedShare(pupil.windowPicture(1), pupil.windowPicture(1), kHintTint), 0.5);
    } else {
        EXPECT_GT(tintedShare(first, pupil.windowPicture(1), kMisplacedTint), 0.5);
    }
    const std::string answer = session.outcomes[1].answerText;
    EXPECT_EQ(answer.substr(0, 2), "BA");
    saveScreenshot(pupil, view, mode == WorkMode::Hint ? "sequence-hint" : "sequence");
    record(pupil);
    zv::Test again;
    SessionState read;
    readBack(demo.testDir, session.resultName, again, read);
    EXPECT_EQ(read.errorsTotal, 2);
    if (mode == WorkMode::Training) {
        EXPECT_EQ(read.outcomes[1].answerText, answer);
        EXPECT_EQ(again.tasks[1].rightItems[1], task.correct[2]) << "the pupil's order is recorded";
    }
}

TEST_P(ClosedFormatsWindow, CompletionByTheGapFields) {
    const View view = GetParam();
    const WorkMode mode = view.mode;
    OneTaskProgram demo("Completion", view);
    Pupil pupil(demo.folder.path(), view);
    EXPECT_TRUE(pupil.window().findChildren<GapField*>().isEmpty()) << "made for the first completion task";
    ASSERT_TRUE(pupil.openAndStart());
    testing::expectWindowAsTheLayoutSays(pupil.window(), view);
    WindowCompletionScreen& c = pupil.commands().completionScreen();
    GapField* one = c.field(1);
    GapField* two = c.field(2);
    ASSERT_TRUE(one->isVisible());
    ASSERT_TRUE(two->isVisible());
    EXPECT_FALSE(c.field(3)->isVisible());
    EXPECT_EQ(one->currentText(), QString());
    EXPECT_EQ(one->count(), 3);
    // Both fields inside the text window, each at its own gap.
    const ScreenLayout& layout = pupil.window().state().layout;
    const PixelRect& text = pupil.commands().screen().windowRects().at(0);
    const QRect window(layout.answerArea.left + text.left, layout.answerArea.top + text.top, text.width,
                       text.height);
    EXPECT_TRUE(window.contains(one->geometry()));
    EXPECT_TRUE(window.contains(two->geometry()));
    EXPECT_FALSE(one->geometry().intersects(two->geometry()));
    EXPECT_EQ(pupil.commands().screen().okLook(), OkLook::Active) << "may be confirmed at once";

    // Typing changes no field; the list opens with the mouse.
    QTest::keyClick(one, Qt::Key_Down);
    EXPECT_EQ(one->currentIndex(), -1);
    const Task& task = pupil.task();
    auto pick = [&](GapField* f, const std::string& text) {
        QTest::mouseClick(f, Qt::LeftButton);
        QAbstractItemView* view = f->view();
        ASSERT_TRUE(view->isVisible()) << "the click opens the list";
        const int i = f->findText(toQString(text));
        ASSERT_GE(i, 0);
        // In the open list the pupil takes the item (a click right after opening counts as the opening
        // click's release, so the list's own keys take it here).
        view->setCurrentIndex(view->model()->index(i, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    pick(one, task.correct[1]);
    const std::vector<std::string> second = completionChoices(task, 2);
    const std::string wrong = second[0] == task.correct[2] ? second[1] : second[0];
    pick(two, wrong);
    EXPECT_EQ(task.rightItems[1], task.correct[1]);
    EXPECT_EQ(task.rightItems[2], wrong);
    pupil.clickOk();
    Session& session = pupil.session();
    ASSERT_TRUE(pupil.waitUntil([&] { return session.answered(1) && !session.judging(); }));
    ASSERT_TRUE(session.feedbackPending);
    EXPECT_EQ(one->faceColour(), QColor(64, 255, 128));
    if (mode == WorkMode::Hint) {
        EXPECT_EQ(two->faceColour(), QColor(160, 160, 255));
        EXPECT_EQ(two->currentText(), toQString(task.correct[2]));
    } else {
        EXPECT_EQ(two->faceColour(), QColor(255, 144, 64));
        EXPECT_FALSE(one->isEnabled()) << "the delay closes the fields";
    }
    EXPECT_EQ(session.outcomes[1].answerText.substr(0, 1), "A");
    saveScreenshot(pupil, view, mode == WorkMode::Hint ? "completion-hint" : "completion");
    record(pupil);
    EXPECT_FALSE(one->isVisible());
    zv::Test again;
    SessionState read;
    readBack(demo.testDir, session.resultName, again, read);
    EXPECT_EQ(read.errorsTotal, 1);
    if (mode != WorkMode::Training)
        return;
    EXPECT_EQ(again.tasks[1].rightItems[2], wrong);
    EXPECT_EQ(read.outcomes[1].answerText, session.outcomes[1].answerText);
    // "=>" reviews the task: the chosen texts in closed fields.
    QTest::mouseClick(pupil.window().skipButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(pupil.waitUntil([&] { return two->isVisible(); }));
    EXPECT_FALSE(two->isEnabled());
    EXPECT_EQ(two->currentText(), toQString(wrong + " "));
}

INSTANTIATE_TEST_SUITE_P(Views, ClosedFormatsWindow, ::testing::ValuesIn(testing::views()),
                         [](const auto& info) { return info.param.name(); });

} // namespace
} // namespace zv
