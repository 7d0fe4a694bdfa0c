// Presenting a matching, a sequence and a completion task at the scale of a 1920 × 1080 full screen: the
// question measured and drawn in the question box, then the format's answer area: seven concept windows
// and the counterparts window's picture of eight rows; seven item windows; the text with ten gaps laid out
// with room for each field's longest choice, and the fields placed at the gaps.
#include "benchmark_task.h"
#include "design/apply_design.h"
#include "design/picture_library.h"
#include "formats/answer_windows.h"
#include "formats/completion_format.h"
#include "formats/counterparts_picture.h"
#include "platform/cp1251.h"
#include "platform/random.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zv;

struct Scene {
    ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    DesignPictures design;
    std::string question;
    std::vector<std::string> items;
    Task completion;
    QTemporaryDir folder;

    Scene() {
        Random random(7);
        design = applyDesign(DesignSettings(), layout, {{}, &pictureList(), QImage()}, random);
        question = utf8ToCp1251(bench::questionUtf8);
        for (const char* o : bench::optionsUtf8)
            items.push_back(utf8ToCp1251(o));
        completion.format = static_cast<unsigned char>(TaskFormat::Completion);
        std::string text;
        for (int k = 1; k <= 10; ++k) {
            text += utf8ToCp1251("Речення номер ") + std::to_string(k) + " \x8B, ";
            for (int j = 1; j <= 4; ++j)
                completion.variants[j][k] = utf8ToCp1251("варіант ") + std::to_string(j * k);
        }
        completion.options[1] = text;
        completion.gapCount = 10;
        completion.choicesPerGap = 4;
    }
    std::filesystem::path testFolder() const { return std::filesystem::path(folder.path().toStdString()); }
};

Scene& scene() {
    static Scene s;
    return s;
}

void question(CanvasSlots& canvases, const Scene& s, int windows, bool completion) {
    TextBoxRequest q;
    q.text = s.question;
    q.folder = s.testFolder();
    q.width = s.layout.questionBox.width;
    q.height = s.layout.questionBox.height;
    q.slot = 2;
    q.colour = QColor(0, 32, 96);
    renderTextBox(canvases, q, textBoxBackgrounds(s.design, s.layout.scale, windows, completion));
}

AnswerWindowsRequest windowsOf(const Scene& s, int n) {
    AnswerWindowsRequest r;
    r.options.assign(s.items.begin(), s.items.begin() + n);
    r.count = n;
    r.folder = s.testFolder();
    r.colour = QColor(8, 8, 8);
    return r;
}

void BM_PresentMatchingTask(benchmark::State& state) {
    Scene& s = scene();
    AnswerWindows windows(answerAreaDesign(s.design, s.layout));
    CanvasSlots canvases;
    CounterpartsRequest counterparts;
    for (int r = 0; r < 8; ++r)
        counterparts.texts.push_back(s.items[static_cast<std::size_t>(r % 7)].substr(0, 24));
    counterparts.folder = s.testFolder();
    counterparts.width = s.layout.answerArea.width * 9 / 10;
    counterparts.listHeight = s.layout.answerArea.height;
    counterparts.answersBackground = s.design.answersBackground;
    const AnswerWindowsRequest concepts = windowsOf(s, 7);
    auto present = [&] {
        question(canvases, s, 7, false);
        windows.show(concepts);
        return drawCounterparts(canvases, counterparts);
    };
    present();
    for (auto _ : state) {
        const CounterpartsPicture p = present();
        benchmark::DoNotOptimize(p.image.constBits());
    }
}
BENCHMARK(BM_PresentMatchingTask)->Unit(benchmark::kMicrosecond);

void BM_PresentSequenceTask(benchmark::State& state) {
    Scene& s = scene();
    AnswerWindows windows(answerAreaDesign(s.design, s.layout));
    CanvasSlots canvases;
    const AnswerWindowsRequest items = windowsOf(s, 7);
    auto present = [&] {
        question(canvases, s, 7, false);
        windows.show(items);
    };
    present();
    for (auto _ : state) {
        present();
        benchmark::DoNotOptimize(windows.area().constBits());
    }
}
BENCHMARK(BM_PresentSequenceTask)->Unit(benchmark::kMicrosecond);

void BM_PresentCompletionTask(benchmark::State& state) {
    Scene& s = scene();
    AnswerWindows windows(answerAreaDesign(s.design, s.layout));
    CanvasSlots canvases;
    AnswerWindowsRequest text;
    text.options = {s.completion.options[1]};
    text.count = 1;
    text.kind = AnswerWindowKind::Completion;
    text.folder = s.testFolder();
    text.colour = QColor(8, 8, 8);
    auto present = [&] {
        question(canvases, s, 1, true);
        text.gapTexts = completionGapTexts(s.completion);
        windows.show(text);
        int placed = 0;
        const GapPositions& gaps = windows.gaps();
        for (int k = 1; k <= gaps.count; ++k) {
            const auto longest = static_cast<int>(text.gapTexts[static_cast<std::size_t>(k - 1)].size());
            placed +=
                completionFieldPlace(s.layout.scale, s.layout.answerArea.left, windows.windowRects()[0].left,
                                     gaps.at[static_cast<std::size_t>(k - 1)], gaps.cellSize, longest)
                    .width;
        }
        return placed;
    };
    present();
    for (auto _ : state)
        benchmark::DoNotOptimize(present());
    state.counters["gaps"] = windows.gaps().count;
}
BENCHMARK(BM_PresentCompletionTask)->Unit(benchmark::kMicrosecond);

} // namespace
