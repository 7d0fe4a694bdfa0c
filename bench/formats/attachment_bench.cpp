// What every presented task adds for its attachment: finding D<n>.bmp, .txt or .rtf without regard to case
// in a test folder of 200 files (the pictures and results of a large test), with and without an attachment,
// and turning an RTF text of about 20 KB (a page of a word processor's output) into plain text.
#include "formats/rtf_text.h"
#include "formats/task_attachment.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path =
        fs::temp_directory_path() / ("zv_attachment_bench_" + std::to_string(std::random_device{}()));
    Folder() {
        fs::create_directories(path);
        for (int i = 1; i <= 50; ++i) {
            std::ofstream(path / ("P" + std::to_string(i) + "-1.bmp")) << "x";
            std::ofstream(path / ("k" + std::to_string(100 + i) + ".rez")) << "x";
            std::ofstream(path / ("picture" + std::to_string(i) + ".Bmp")) << "x";
            std::ofstream(path / ("d" + std::to_string(i) + (i % 2 ? ".TXT" : ".rtf"))) << "x";
        }
    }
    ~Folder() { fs::remove_all(path); }
};

void FindAttachment(benchmark::State& state) {
    static Folder folder;
    const int task = static_cast<int>(state.range(0)); // 7 has d7.TXT, 60 has none
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::findAttachment(folder.path, task));
}
BENCHMARK(FindAttachment)->Arg(7)->Arg(60)->Unit(benchmark::kMicrosecond);

void RtfToPlainText(benchmark::State& state) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}";
    while (rtf.size() < 20000)
        rtf += "{\\b \\'cf\\'e5\\'f0\\'e5\\'e2\\'b3\\'f0\\'ea\\'e0}\\par text \\u8212\\'97 more text\\tab "
               "end\\par\n";
    rtf += "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::rtfToPlainText(rtf));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(RtfToPlainText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
