#pragma once

#include "review/chart_window.h"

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
class MonitoringWindow : public ChartWindow {
public:
    MonitoringWindow(Scheduler& scheduler, QWidget* parent = nullptr);
    ~MonitoringWindow() override;

    void showCharts(const MonitoringCharts& charts, const ScreenScale& scale) override;
    void showChart(MonitoringChartKind kind) override;
    void moreBars() override;  // "Зменшити    F1"
    void fewerBars() override; // "Збільшити   F2"
    void nextPage() override;
    void previousPage() override;
    void printChart() override;
    void closeCharts() override;

    MonitoringChartKind kind() const override { return kind_; }
    const MonitoringCharts& charts() const { return charts_; }
    const ChartPage& page() const override { return page_; }
    QChartView* view() const { return view_; }
    qreal pieAngle() const override { return pieAngle_; }
    QChart* chart() const override;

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
