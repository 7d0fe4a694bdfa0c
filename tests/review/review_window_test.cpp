// Two attempts recorded in the real window, one of them replayed from the menu "Результат" with "=>" and
// a petal, then "Моніторинг": the three charts show what `zevirud-tool monitoring` reports, and "Друк"
// prints one page per chart.
#include "review/chart_window.h"

#include "indicators/flower_geometry.h"
#include "platform/file_lookup.h"
#include "review/monitoring_data.h"
#include "review/result_review.h"
#include "shell/image_panel.h"
#include "shell/pupil_driver.h"
#include "support/tool_run.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing::DemoProgram;
using testing::Pupil;
using testing::u;

// Wraps the path in single quotes so that the shell that popen starts takes it as one word, spaces
// included. The UTF-8 text is copied element by element because a u8string does not convert to
// std::string.
std::string quoted(const fs::path& p) {
    const auto u8 = p.u8string();
    return "'" + std::string(u8.begin(), u8.end()) + "'";
}

// pdfinfo's report of a file.
std::string run(const std::string& command) {
    std::string out;
    // The deleter closes the pipe on every way out. If popen fails the pointer is null, the loop
    // below never runs and the result is an empty string, so a caller searching the report finds
    // nothing.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while (pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

// With ZV_SCREENSHOT_DIR set, the windows are saved there as the docs show them.
void screenshot(QWidget& widget, const char* name) {
    // An unset variable reads as an empty array, so an ordinary run grabs no window and writes no
    // picture.
    const QByteArray dir = qgetenv("ZV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name));
}

// Flattens the bars in the order series, set, index, which lets a test compare them with a plain
// list from the tool. Values are cut to whole numbers, and series of another kind are passed over,
// so a pie chart gives an empty list.
std::vector<int> barValues(QChart* chart) {
    std::vector<int> values;
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series))
            for (QBarSet* set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                    values.push_back(static_cast<int>(set->at(i)));
    return values;
}

// Carries one attempt through to its recorded result, with wrong answers at the positions in
// wrongAt. The failing steps use the comma operator: the failure is logged first and false is what
// gets returned. The two waits return false without a message of their own, so callers wrap the
// call in ASSERT_TRUE.
bool record(Pupil& pupil, const std::vector<int>& wrongAt) {
    if (!pupil.openTest(u("Геометрія")))
        return ADD_FAILURE() << "open", false;
    if (!pupil.start())
        return ADD_FAILURE() << "start", false;
    if (!pupil.answerAll(wrongAt))
        return ADD_FAILURE() << "answer", false;
    Session& s = *pupil.session();
    // The mode icon is clicked only once the end animation runs, that is, after the last answer
    // has ended the attempt.
    if (!pupil.waitUntil([&] { return s.endAnimationRunning(); }))
        return false;
    pupil.clickModeIcon();
    // Both conditions are needed: a score shows that the result was recorded, and position 0 that
    // the session has left the tasks.
    return pupil.waitUntil([&] { return s.recordedScore().has_value() && s.position == 0; });
}

TEST(ReviewWindow, AttemptsAreReplayedAndChartedAsTheToolReportsThem) {
    DemoProgram demo("zv_review_window", WorkMode::ControlWork, false);
    // Declared outside the block because the name must outlive the first Pupil, which is destroyed
    // before the second one is made over the same folder.
    std::string first;
    {
        // Each attempt in its own run of the program.
        Pupil earlier(demo.folder.path());
        ASSERT_TRUE(record(earlier, {2}));
        first = earlier.session()->resultName;
    }
    Pupil pupil(demo.folder.path());
    ASSERT_TRUE(record(pupil, {}));
    MainWindow& window = *pupil.window;
    EXPECT_EQ(window.shell().strip().resultCount(), 2);

    // The first attempt from the menu: the set-up hides OK and shows the recorded grade.
    pupil.clickTitle(MenuTitle::Results);
    ASSERT_TRUE(testing::clickItem(window, QString::fromStdString(first)));
    ResultReview* review = pupil.program->sessionCommands()->review();
    ASSERT_TRUE(pupil.waitUntil([&] { return review->active() && !review->settingUp(); }));
    EXPECT_EQ(review->file()->name, first);
    EXPECT_FALSE(window.okButton()->isVisible());
    Session& s = *pupil.session();
    // The qualification is needed: inside a TEST body the plain name Test finds GoogleTest's base
    // class.
    zv::Test& test = pupil.program->test();

    // "=>" shows task 1 with the option chosen then, in yellow; the answer area takes no click.
    QTest::mouseClick(window.skipButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(pupil.waitUntil([&] { return s.position == 1 && !s.transitionRunning(); }));
    const TaskOutcome& shown = reviewedOutcome(test, s, 1);
    // Windows are numbered from 1, up to seven. The count guards the loop: if nothing were
    // selected, no mark would be checked and the test would pass without proving anything.
    int chosen = 0;
    for (int i = 1; i <= 7; ++i)
        if (shown.selected[i]) {
            ++chosen;
            EXPECT_EQ(shown.marks[i], '1');
        }
    EXPECT_GT(chosen, 0);
    pupil.clickWindow(1);
    EXPECT_EQ(reviewedOutcome(test, s, 1).selected, shown.selected);

    // A petal: task 3.
    const FlowerGeometry g = flowerGeometry(test.taskCount, window.state().scale);
    // The petal list counts from 0, so index 2 is task 3. Its coordinates are divided by 3 to
    // become a position in the panel.
    const PixelPoint petal = g.petalPoints.at(2);
    QTest::mouseClick(window.diagramPanel(), Qt::LeftButton, {}, QPoint(petal.left / 3, petal.top / 3));
    ASSERT_TRUE(pupil.waitUntil([&] { return s.position == 3 && !s.transitionRunning(); }));
    screenshot(window, "review-task.png");

    // "Моніторинг": the charts against the tool's report.
    pupil.clickTitle(MenuTitle::Results);
    ASSERT_TRUE(testing::clickItem(window, u("Моніторинг")));
    // Filled in by the wait below, which asks again on each try because the window may not exist
    // yet or may not be shown.
    ChartWindow* charts = nullptr;
    ASSERT_TRUE(pupil.waitUntil([&] {
        charts = pupil.program->sessionCommands()->monitoringWindow();
        return charts && charts->isVisible();
    }));
    EXPECT_EQ(charts->windowTitle(), u("Моніторинг"));
    const testing::ToolRun tool = testing::runTool({"monitoring", demo.testDir});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    const json report = json::parse(tool.out);
    ASSERT_EQ(report["rows"].size(), 2u);

    std::vector<int> percents = report["taskPercents"].get<std::vector<int>>();
    // The window shows one page of bars, so the tool's list is cut to that length. Taking the
    // smaller size matters, as resize would otherwise pad a short list with zeros.
    percents.resize(std::min<std::size_t>(percents.size(), kResultBarsPerPage));
    EXPECT_EQ(barValues(charts->chart()), percents);
    screenshot(*charts, "monitoring-result.png");

    charts->showChart(MonitoringChartKind::Achievement);
    std::vector<int> grades;
    for (const json& row : report["rows"])
        grades.push_back(row["grade"].get<int>());
    EXPECT_EQ(barValues(charts->chart()), grades);
    screenshot(*charts, "monitoring-achievement.png");

    charts->showChart(MonitoringChartKind::Success);
    // The slice label up to its first space is the level's name. Comparing whole maps ignores the
    // order of the slices but fails on a level found on one side only, even one with the value 0.
    std::map<std::string, int> levels;
    for (QAbstractSeries* series : charts->chart()->series())
        if (auto* pie = qobject_cast<QPieSeries*>(series))
            for (QPieSlice* slice : pie->slices())
                levels[slice->label().section(QLatin1Char(' '), 0, 0).toStdString()] =
                    static_cast<int>(slice->value());
    const auto reported = report["levels"].get<std::map<std::string, int>>();
    EXPECT_EQ(levels, reported);
    screenshot(*charts, "monitoring-success.png");
    // The pie turns a degree every 100 ms while it is shown.
    pupil.clock.advance(500);
    EXPECT_EQ(charts->pieAngle(), 5);

    // F1 shows one bar more per page on the bar charts, F2 one fewer.
    charts->showChart(MonitoringChartKind::Result);
    QTest::keyClick(charts, Qt::Key_F1);
    EXPECT_EQ(charts->page().perPage, kResultBarsPerPage + 1);
    // Two presses from one above the default must end one below it, which shows that F2 goes past
    // the starting count and does not merely undo F1.
    QTest::keyClick(charts, Qt::Key_F2);
    QTest::keyClick(charts, Qt::Key_F2);
    EXPECT_EQ(charts->page().perPage, kResultBarsPerPage - 1);

    // Printed through the tool: a page per chart asked.
    const fs::path pdf = demo.folder.path() / "charts.pdf";
    ASSERT_EQ(testing::runTool({"monitoring", demo.testDir, "--pdf", pdf}).exitCode, 0);
    EXPECT_NE(run("pdfinfo " + quoted(pdf)).find("Pages:           3"), std::string::npos);
    // The same file name is used again, so finding one page also shows that the three-page file
    // was replaced.
    ASSERT_EQ(testing::runTool({"monitoring", demo.testDir, "--chart", "success", "--pdf", pdf}).exitCode, 0);
    EXPECT_NE(run("pdfinfo " + quoted(pdf)).find("Pages:           1"), std::string::npos);
}

TEST(ReviewWindow, ClearingMovesTheResultsAwayAndGreysTheMenu) {
    DemoProgram demo("zv_review_clear", WorkMode::Training, false);
    Pupil pupil(demo.folder.path());
    // Both files must exist before the test is opened. Each stream is a temporary, closed at the
    // end of its statement, so the contents are on disk by then.
    std::ofstream(demo.testDir / "a100.rez") << "x";
    std::ofstream(demo.testDir / "Monitor.dm") << "";
    ASSERT_TRUE(pupil.openTest(u("Геометрія")));
    MainWindow& window = *pupil.window;
    // Only a100.rez counts as a result; Monitor.dm lies in the same folder but does not raise the
    // number.
    ASSERT_EQ(window.shell().strip().resultCount(), 1);
    pupil.clickTitle(MenuTitle::Results);
    ASSERT_TRUE(testing::clickItem(window, u("Очистка ")));
    ASSERT_TRUE(pupil.waitUntil([&] { return window.shell().strip().resultCount() == 0; }));
    EXPECT_EQ(window.shell().strip().state(MenuTitle::Results), MenuTitleState::Disabled);
    EXPECT_FALSE(findEntry(demo.testDir, "a100.rez"));
    EXPECT_FALSE(monitoringFile(demo.testDir));
    EXPECT_TRUE(fs::exists(demo.folder.path() / "REZULT" / "archive"));
}

} // namespace
} // namespace zv
