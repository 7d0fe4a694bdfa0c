// zevirud-tool monitoring TESTDIR [--result NAME] [--chart KIND --screen WxH --out FILE.png] [--pdf
// FILE.pdf]: reads the test's Monitor.dm as "Моніторинг" does and prints what its charts show as JSON.
#include "tool_command.h"
#include "tool_monitoring.h"

#include "platform/cp1251.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>

namespace zv::tool {

// Holds the function that draws the charts, empty until someone assigns it through the returned
// reference. Being a local static, it is constructed on first use, so it can be set from another
// file's static initialisation whatever the order.
MonitoringDrawer& monitoringDrawer() {
    static MonitoringDrawer drawer;
    return drawer;
}

namespace {

using json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: zevirud-tool monitoring TESTDIR [--result NAME] "
    "[--chart result|achievement|success --screen WxH --out FILE.png] [--pdf FILE.pdf]\n";

// Splits at the first x or X: "1920x1080" gives 1920 and 1080. Both halves must be whole numbers
// above zero. The test for npos comes first, since the substr calls rely on a found position.
bool parseScreen(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    return x != std::string::npos && parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) &&
           w > 0 && h > 0;
}

// Texts are converted from cp1251, while the task percents are passed through unchanged.
json chartsJson(const MonitoringCharts& charts) {
    json rows = json::array();
    for (const MonitoringRow& row : charts.rows)
        rows.push_back({{"resultName", cp1251ToUtf8(row.resultName)},
                        {"name", cp1251ToUtf8(row.label())},
                        {"grade", row.grade}});
    // Levels are keyed by name, so two levels of the same name would leave only the later count.
    json levels = json::object();
    for (const MonitoringLevelCount& level : charts.levels)
        levels[cp1251ToUtf8(level.name)] = level.count;
    // The average is rounded to one decimal place for printing only: 7.46 becomes 74.6, then 75,
    // then 7.5. The charts keep the full value.
    return {
        {"caption", cp1251ToUtf8(charts.caption)},
        {"rows", rows},
        {"taskPercents", charts.taskPercents},
        {"averageGrade", std::round(charts.averageGrade * 10) / 10},
        {"levels", levels},
    };
}

// Refuses bad option combinations with 2 before reading anything, then loads the data, draws if a
// file was asked for and prints the JSON last.
int monitoring(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string result, screen;
    MonitoringDrawing drawing;
    const bool one = takeOption(args, "--result", result);
    takeOption(args, "--chart", drawing.chart);
    const bool haveScreen = takeOption(args, "--screen", screen);
    takeOption(args, "--out", drawing.out);
    takeOption(args, "--pdf", drawing.pdf);
    if (args.size() != 1) {
        err << kUsage;
        return 2;
    }
    if (!drawing.chart.empty() && drawing.chart != "result" && drawing.chart != "achievement" &&
        drawing.chart != "success") {
        err << "monitoring: --chart is result, achievement or success\n";
        return 2;
    }
    // Drawing to a picture needs to know which chart and how large. The reverse is allowed:
    // --chart without --out is accepted and only the JSON is printed.
    if (!drawing.out.empty() && (drawing.chart.empty() || !haveScreen)) {
        err << "monitoring: --out needs --chart and --screen WxH\n";
        return 2;
    }
    if (haveScreen && !parseScreen(screen, drawing.screenWidth, drawing.screenHeight)) {
        err << "monitoring: --screen WxH\n";
        return 2;
    }
    // Achievement and success are refused together with --result; leaving --chart out is fine.
    if (one && drawing.chart != "" && drawing.chart != "result") {
        err << "monitoring: one result has only the result chart\n";
        return 2;
    }
    const std::filesystem::path folder(std::u8string(args[0].begin(), args[0].end()));
    MonitoringCharts charts;
    std::string message, detail;
    // An empty optional stands for no single result being chosen. The message is in cp1251 and is
    // converted, while the detail is printed as it comes.
    if (!loadMonitoring(folder, one ? std::optional<std::string>(result) : std::nullopt, &charts, &message,
                        &detail)) {
        err << "monitoring: " << cp1251ToUtf8(message) << " (" << detail << ")\n";
        return 1;
    }
    if (!drawing.out.empty() || !drawing.pdf.empty()) {
        // An empty drawer means that no drawing code was attached. It is tested before the call,
        // since calling an empty function object would throw.
        if (!monitoringDrawer()) {
            err << "monitoring: this build draws no charts\n";
            return 1;
        }
        // The drawer gets the error stream and reports its own failures. The JSON is printed after
        // it, so a failed drawing leaves the standard output empty.
        if (!monitoringDrawer()(charts, drawing, err))
            return 1;
    }
    out << chartsJson(charts).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

const CommandRegistration registration{
    {"monitoring",
     "monitoring TESTDIR [--result NAME] [--chart result|achievement|success --screen WxH --out FILE.png] "
     "[--pdf FILE.pdf]  print the monitoring charts' data as JSON, draw or print them",
     monitoring}};

} // namespace

} // namespace zv::tool
