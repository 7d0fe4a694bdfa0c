// Opening the chart window on the charts of 10,000 attempts of 50 tasks (budget: 150 ms): the window
// built, shown on the result chart and painted once, and the achievement chart of 5,000 pupils built.
#include "monitoring_fixture.h"

#include "platform/virtual_scheduler.h"
#include "review/monitoring_charts.h"
#include "review/monitoring_window.h"

#include <QApplication>
#include <QChartView>
#include <benchmark/benchmark.h>

namespace {

using namespace zv;

void BM_OpenChartWindow(benchmark::State& state) {
    const Test test = bench::fiftyTaskTest();
    const auto attempts = parseMonitoringData(bench::monitoringBytes(test), test.taskCount, nullptr);
    const MonitoringCharts charts = computeMonitoring(test, *attempts, bench::keptNames());
    VirtualScheduler scheduler;
    ScreenScale scale{1.6, 1.8, 1.6};
    for (auto _ : state) {
        MonitoringWindow window(scheduler);
        window.showCharts(charts, scale);
        window.view()->grab();
        window.showChart(MonitoringChartKind::Achievement);
        window.view()->grab();
        benchmark::DoNotOptimize(window.kind());
    }
}
BENCHMARK(BM_OpenChartWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
