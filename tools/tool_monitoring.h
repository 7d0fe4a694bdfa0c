#pragma once

#include "review/monitoring_charts.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zv::tool {

// What `monitoring` asks of the drawing side: a chart as a picture, the charts printed to a PDF.
struct MonitoringDrawing {
    std::string chart;   // "result", "achievement", "success"; empty: every chart of the window
    int screenWidth = 0; // the chart window is 400 x 300 base pixels scaled to this screen
    int screenHeight = 0;
    std::string out; // a PNG, or empty
    std::string pdf; // a PDF, or empty
};

// Set by the drawing commands' file when the tool is built with the window layers; empty otherwise.
using MonitoringDrawer =
    std::function<bool(const MonitoringCharts& charts, const MonitoringDrawing& drawing, std::ostream& err)>;
MonitoringDrawer& monitoringDrawer();

} // namespace zv::tool
