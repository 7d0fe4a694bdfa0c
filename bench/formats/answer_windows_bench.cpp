// Presenting a choice task at the scale of a 1920 × 1080 full screen: the question measured and drawn in
// the question box, then seven options measured, drawn at their common size and composed into answer
// windows over the design's backgrounds; and, apart, a selection tint and its undoing.
#include "benchmark_task.h"
#include "design/apply_design.h"
#include "design/picture_library.h"
#include "formats/answer_windows.h"
#include "platform/cp1251.h"
#include "platform/random.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zv;

using zv::bench::optionsUtf8;
using zv::bench::questionUtf8;

// The design of a fresh installation ("Накат" behind everything, "Пергамент" under the texts) on a
// 1920 × 1080 screen, full screen: sx = 2.4, sy = 1.8.
struct Scene {
    ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    DesignPictures design;
    std::string question;
    AnswerWindowsRequest options;
    QTemporaryDir folder; // an empty test folder: the options are looked up as pictures and are not

    Scene() {
        Random random(7);
        design = applyDesign(DesignSettings(), layout, {{}, &pictureList(), QImage()}, random);
        question = utf8ToCp1251(questionUtf8);
        for (const char* o : optionsUtf8)
            options.options.push_back(utf8ToCp1251(o));
        options.count = 7;
        options.folder = std::filesystem::path(folder.path().toStdString());
        options.colour = QColor(8, 8, 8);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// The question as the question box shows it.
TextBoxRequest questionRequest(const Scene& s) {
    TextBoxRequest q;
    q.text = s.question;
    q.folder = s.options.folder;
    q.width = s.layout.questionBox.width;
    q.height = s.layout.questionBox.height;
    q.slot = 2;
    q.colour = QColor(0, 32, 96);
    return q;
}

void BM_PresentChoiceTask(benchmark::State& state) {
    Scene& s = scene();
    AnswerWindows windows(answerAreaDesign(s.design, s.layout));
    CanvasSlots questionSlots;
    const TextBoxBackgrounds questionBackgrounds = textBoxBackgrounds(s.design, s.layout.scale, 7, false);
    auto present = [&] {
        renderTextBox(questionSlots, questionRequest(s), questionBackgrounds);
        windows.show(s.options);
    };
    present(); // fonts and glyph caches warm, as after the first task
    for (auto _ : state) {
        present();
        benchmark::DoNotOptimize(windows.area().constBits());
    }
    state.counters["cell"] = windows.commonCellSize();
}
BENCHMARK(BM_PresentChoiceTask)->Unit(benchmark::kMicrosecond);

void BM_QuestionOnly(benchmark::State& state) {
    Scene& s = scene();
    CanvasSlots canvases;
    const TextBoxBackgrounds backgrounds = textBoxBackgrounds(s.design, s.layout.scale, 7, false);
    const TextBoxRequest q = questionRequest(s);
    renderTextBox(canvases, q, backgrounds);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderTextBox(canvases, q, backgrounds).cellSize);
}
BENCHMARK(BM_QuestionOnly)->Unit(benchmark::kMicrosecond);

void BM_AnswerWindowsOnly(benchmark::State& state) {
    Scene& s = scene();
    AnswerWindows windows(answerAreaDesign(s.design, s.layout));
    windows.show(s.options);
    for (auto _ : state) {
        windows.show(s.options);
        benchmark::DoNotOptimize(windows.area().constBits());
    }
}
BENCHMARK(BM_AnswerWindowsOnly)->Unit(benchmark::kMicrosecond);

void BM_SelectAndDeselect(benchmark::State& state) {
    Scene& s = scene();
    AnswerWindows windows(answerAreaDesign(s.design, s.layout));
    windows.show(s.options);
    for (auto _ : state) {
        windows.selectWindow(4);
        windows.untintWindow(4);
        benchmark::DoNotOptimize(windows.area().constBits());
    }
}
BENCHMARK(BM_SelectAndDeselect)->Unit(benchmark::kMicrosecond);

} // namespace
