// The drawing side of `zevirud-tool monitoring`: a chart as a PNG at the chart window's size, the charts
// printed to a PDF as "Друк" prints them.
#include "tool_monitoring.h"

#include "review/monitoring_chart_view.h"
#include "screen/screen_layout.h"

#include <QApplication>
#include <QPrinter>
#include <ostream>

namespace zv::tool {

namespace {

// Qt Charts draws with the widgets' graphics scene, which needs the widget application.
void ensureWidgetApplication() {
    // Qt allows one application object per process, so an existing one is kept.
    if (QApplication::instance())
        return;
    // A platform chosen by the user is respected. The variable must be set before the application
    // is constructed, as that is when Qt loads its platform plugin; offscreen needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // QApplication keeps references to argc and argv, so they must live as long as it does; hence
    // all are static.
    static int argc = 1;
    static char name[] = "zevirud-tool";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// Any other name, the empty one included, gives the result chart.
MonitoringChartKind kindOf(const std::string& name) {
    if (name == "achievement")
        return MonitoringChartKind::Achievement;
    if (name == "success")
        return MonitoringChartKind::Success;
    return MonitoringChartKind::Result;
}

QString pathOf(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The PNG and the PDF are independent, and an empty path skips its output. The PNG comes first,
// and if it fails the PDF is not attempted.
bool draw(const MonitoringCharts& charts, const MonitoringDrawing& drawing, std::ostream& err) {
    ensureWidgetApplication();
    if (!drawing.out.empty()) {
        const ScreenLayout layout =
            computeScreenLayout(drawing.screenWidth, drawing.screenHeight, true, false);
        const QSize size(layout.scale.x(400), layout.scale.y(300));
        const QImage image = renderMonitoringChart(charts, kindOf(drawing.chart), size, ChartPage{});
        if (!image.save(pathOf(drawing.out), "PNG")) {
            err << "monitoring: cannot write " << drawing.out << "\n";
            return false;
        }
    }
    if (!drawing.pdf.empty()) {
        std::vector<MonitoringChartKind> kinds;
        // A named chart is printed alone. Without a name, all three are printed when the charts
        // cover all attempts, otherwise just the result chart.
        if (!drawing.chart.empty())
            kinds.push_back(kindOf(drawing.chart));
        else if (charts.allAttempts)
            kinds = {MonitoringChartKind::Result, MonitoringChartKind::Achievement,
                     MonitoringChartKind::Success};
        else
            kinds = {MonitoringChartKind::Result};
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pathOf(drawing.pdf));
        printer.setPageOrientation(QPageLayout::Landscape);
        if (!printMonitoringCharts(printer, charts, kinds, ChartPage{})) {
            err << "monitoring: cannot print to " << drawing.pdf << "\n";
            return false;
        }
    }
    return true;
}

// The variable exists so that its initialiser runs at start-up and stores draw where the
// monitoring command can fetch it.
const bool registered = [] {
    monitoringDrawer() = draw;
    return true;
}();

} // namespace

} // namespace zv::tool
