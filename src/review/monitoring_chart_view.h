#pragma once

#include "review/monitoring_charts.h"

#include <QImage>
#include <QSize>
#include <vector>

class QChart;
class QPrinter;

namespace zv {

enum class MonitoringChartKind { Result, Achievement, Success };

// Which bars of a bar chart are on the page shown.
struct ChartPage {
    int first = 0; // 0-based index of the first bar
    int perPage = kResultBarsPerPage;
};

// Builds the Qt chart of `kind`: the result chart (green bars of the tasks' per cents, 0 to 100), the
// achievement chart (blue bars of the pupils' grades, 0 to the grading scale, the average grade in the
// axis caption) or the success pie (one slice per level, turned by `pieAngle` degrees). The caller owns
// the chart.
QChart* buildMonitoringChart(const MonitoringCharts& charts, MonitoringChartKind kind, const ChartPage& page,
                             qreal pieAngle = 0);

// The chart as a picture of `size` pixels, from its first page.
QImage renderMonitoringChart(const MonitoringCharts& charts, MonitoringChartKind kind, QSize size,
                             const ChartPage& page);

// Prints the charts of `kinds`, one page each, as they stand on their first page ("Друк").
bool printMonitoringCharts(QPrinter& printer, const MonitoringCharts& charts,
                           const std::vector<MonitoringChartKind>& kinds, const ChartPage& page);

// The bars a chart of `kind` has (tasks, kept rows, or levels for the pie).
int monitoringBarCount(const MonitoringCharts& charts, MonitoringChartKind kind);

} // namespace zv
