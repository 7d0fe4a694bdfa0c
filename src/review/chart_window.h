#pragma once

#include "review/monitoring_chart_view.h"
#include "screen/screen_layout.h"

#include <QWidget>

class QChart;

namespace zv {

class Scheduler;

// The chart window "Моніторинг" ("Результат тесту" for one result) as the program sees it. The window
// itself (MonitoringWindow) lives with Qt Charts and Qt Print Support in the charts module
// (libzevirud_charts.so), which the program loads the first time it shows a chart.
class ChartWindow : public QWidget {
public:
    using QWidget::QWidget;

    // Shows the charts, on the result chart.
    virtual void showCharts(const MonitoringCharts& charts, const ScreenScale& scale) = 0;
    virtual void showChart(MonitoringChartKind kind) = 0;
    virtual void moreBars() = 0;  // "Зменшити    F1"
    virtual void fewerBars() = 0; // "Збільшити   F2"
    virtual void nextPage() = 0;
    virtual void previousPage() = 0;
    // "Друк": a print preview of the chart shown, from which it is printed.
    virtual void printChart() = 0;
    virtual void closeCharts() = 0;

    virtual MonitoringChartKind kind() const = 0;
    virtual const ChartPage& page() const = 0;
    virtual qreal pieAngle() const = 0;
    // The chart shown (owned by the window).
    virtual QChart* chart() const = 0;
};

// The charts module's one entry: `ChartWindow* zvMakeChartWindow(Scheduler&, QWidget* parent)`.
inline constexpr char kMakeChartWindow[] = "zvMakeChartWindow";

} // namespace zv
