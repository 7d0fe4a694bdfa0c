#pragma once

#include "review/monitoring_chart_view.h"
#include "screen/screen_layout.h"

#include <QWidget>

class QChartView;
class QMenu;
class QToolButton;

namespace zv {

class Scheduler;

// The pie turns by one degree on this timer while it is shown.
inline constexpr const char* kPieRotationTimer = "pieRotation";
inline constexpr int kPieRotationMs = 100;

// The chart window "Моніторинг" ("Результат тесту" for one result): 400 x 300 base pixels scaled, the
// menus "Діаграми" and "Команди", arrow buttons at the top corners of the bar charts, F1 and F2 for one
// more or one fewer bar per page, Page Up and Page Down for the pages.
class MonitoringWindow : public QWidget {
public:
    MonitoringWindow(Scheduler& scheduler, QWidget* parent = nullptr);
    ~MonitoringWindow() override;

    // Shows the charts, on the result chart.
    void showCharts(const MonitoringCharts& charts, const ScreenScale& scale);
    void showChart(MonitoringChartKind kind);
    void moreBars();  // "Зменшити    F1"
    void fewerBars(); // "Збільшити   F2"
    void nextPage();
    void previousPage();
    // "Друк": a print preview of the chart shown, from which it is printed.
    void printChart();
    void closeCharts();

    MonitoringChartKind kind() const { return kind_; }
    const MonitoringCharts& charts() const { return charts_; }
    const ChartPage& page() const { return page_; }
    QChartView* view() const { return view_; }
    qreal pieAngle() const { return pieAngle_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void turnPie();
    void placeArrows();

    Scheduler& scheduler_;
    MonitoringCharts charts_;
    MonitoringChartKind kind_ = MonitoringChartKind::Result;
    ChartPage page_;
    int resultBars_ = kResultBarsPerPage;
    int achievementBars_ = kResultBarsPerPage;
    qreal pieAngle_ = 0;
    QChartView* view_ = nullptr;
    QMenu* charts_menu_ = nullptr;
    QAction* achievementAction_ = nullptr;
    QAction* successAction_ = nullptr;
    QToolButton* leftArrow_ = nullptr;
    QToolButton* rightArrow_ = nullptr;
};

} // namespace zv
