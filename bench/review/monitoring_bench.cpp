// Reading a Monitor.dm of 10,000 attempts of 50 tasks and computing the data of every chart (budget:
// 50 ms): the file read from disk, parsed, and the charts of all attempts computed.
#include "monitoring_fixture.h"

#include "platform/file_access.h"
#include "review/monitoring_charts.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zv;

void BM_ReadMonitoringAndComputeCharts(benchmark::State& state) {
    const Test test = bench::fiftyTaskTest();
    const auto folder = std::filesystem::temp_directory_path() / "zv_bench_monitoring";
    std::filesystem::create_directories(folder);
    const auto path = folder / "Monitor.dm";
    std::ofstream(path, std::ios::binary) << bench::monitoringBytes(test);
    const std::vector<std::string> names = bench::keptNames();
    for (auto _ : state) {
        // As "Моніторинг" reads it: in chunks, taken apart as they come.
        MonitoringDataParser parser(test.taskCount);
        readFileInFolderByChunks(folder, path, FileKind::Monitoring,
                                 [&parser](std::string_view chunk) { parser.feed(chunk); });
        const auto attempts = parser.finish(nullptr);
        MonitoringCharts charts = computeMonitoring(test, *attempts, names);
        benchmark::DoNotOptimize(charts);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadMonitoringAndComputeCharts)->Unit(benchmark::kMillisecond);

// The parts on their own, to see where the time goes: reading the whole file at once, taking it apart,
// computing the charts.
void BM_ReadWholeFile(benchmark::State& state) {
    const Test test = bench::fiftyTaskTest();
    const auto folder = std::filesystem::temp_directory_path() / "zv_bench_monitoring_read";
    std::filesystem::create_directories(folder);
    const auto path = folder / "Monitor.dm";
    std::ofstream(path, std::ios::binary) << bench::monitoringBytes(test);
    for (auto _ : state)
        benchmark::DoNotOptimize(readWholeFile(path, FileKind::Monitoring));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    const Test test = bench::fiftyTaskTest();
    const std::string bytes = bench::monitoringBytes(test);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseMonitoringData(bytes, test.taskCount, nullptr));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Compute(benchmark::State& state) {
    const Test test = bench::fiftyTaskTest();
    const auto attempts = parseMonitoringData(bench::monitoringBytes(test), test.taskCount, nullptr);
    const std::vector<std::string> names = bench::keptNames();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeMonitoring(test, *attempts, names));
}
BENCHMARK(BM_Compute)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
