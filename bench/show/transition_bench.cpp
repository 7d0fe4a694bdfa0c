// One step of each transition effect in the question box of a 1920 × 1080 full screen (budget: 0.5 ms a
// step), starting a transition, and one frame of the cross-fade for the box and for the start panel's
// dissolve, beside the same frame by QPainter's opacity.

#include "platform/random.h"
#include "screen/screen_layout.h"
#include "show/cross_fade.h"
#include "show/transition.h"

#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace zv {
namespace {

const ScreenLayout& fullScreen() {
    static const ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    return layout;
}

QImage picture(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x + seed) & 255, (y * 3 + seed) & 255, (x ^ y) & 255));
    return image;
}

struct Box {
    QSize size{fullScreen().questionBox.width, fullScreen().questionBox.height};
    QImage screen = picture(size, 0);
    TransitionSetUp setUp;
    Transition transition;
    Random random{1};

    explicit Box(TransitionEffect effect) {
        setUp.effect = effect;
        setUp.background = picture(size, 50);
        setUp.content = picture(size, 100);
        setUp.kept = picture(size, 150);
        setUp.sx = fullScreen().scale.sx;
        setUp.sy = fullScreen().scale.sy;
    }
};

// Every step of whole transitions; besides the mean step, the slowest step: the step number whose mean
// over the transitions run is the highest (a single step's time on a shared machine says more about the
// machine than about the step).
void BM_TransitionStep(benchmark::State& state) {
    Box box(static_cast<TransitionEffect>(state.range(0)));
    std::vector<double> byStep;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box.transition.start(box.setUp, box.screen, box.random);
        state.ResumeTiming();
        std::size_t k = 0;
        for (bool ended = false; !ended; ++steps, ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            ended = box.transition.step(box.screen);
            const auto t1 = std::chrono::steady_clock::now();
            if (byStep.size() <= k)
                byStep.resize(k + 1);
            byStep[k] += std::chrono::duration<double, std::micro>(t1 - t0).count();
        }
        benchmark::DoNotOptimize(box.screen.constBits());
    }
    const auto n = static_cast<double>(state.iterations());
    const auto worst = std::max_element(byStep.begin(), byStep.end());
    state.counters["steps"] = static_cast<double>(steps) / n;
    state.counters["mean_step_us"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["slowest_step_us"] = worst == byStep.end() ? 0 : *worst / n;
    state.counters["slowest_step"] = static_cast<double>(worst - byStep.begin() + 1);
}

void BM_TransitionStart(benchmark::State& state) {
    Box box(static_cast<TransitionEffect>(state.range(0)));
    for (auto _ : state) {
        box.transition.start(box.setUp, box.screen, box.random);
        benchmark::DoNotOptimize(box.transition.finalPicture().constBits());
    }
}

// The question box (arg 0) or the start panel at (25 sx, 100 sy) of the answer area (arg 1).
QSize fadeSize(int which) {
    const ScreenLayout& l = fullScreen();
    if (which == 0)
        return {l.questionBox.width, l.questionBox.height};
    return {l.answerArea.width - l.scale.x(50), l.answerArea.height - l.scale.y(220)};
}

void BM_CrossFade(benchmark::State& state) {
    const QSize size = fadeSize(static_cast<int>(state.range(0)));
    const QImage from = picture(size, 0);
    const QImage to = picture(size, 77);
    QImage out(size, QImage::Format_RGB32);
    int i = 1;
    for (auto _ : state) {
        crossFade(from, to, i, out);
        i = i % 99 + 1;
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

// The same frame drawn by QPainter: the old picture, the new one over it at i per cent opacity.
void BM_CrossFadeByOpacity(benchmark::State& state) {
    const QSize size = fadeSize(static_cast<int>(state.range(0)));
    const QImage from = picture(size, 0);
    const QImage to = picture(size, 77);
    QImage out(size, QImage::Format_RGB32);
    int i = 1;
    for (auto _ : state) {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, from);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setOpacity(i / 100.0);
        p.drawImage(0, 0, to);
        p.end();
        i = i % 99 + 1;
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

// Effects in the design dialog's order: Відрив, Розчинення, Жалюзі, Нема, В`їзд, Падіння, Поява,
// Проявлення.
BENCHMARK(BM_TransitionStep)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionStart)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossFade)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossFadeByOpacity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zv
