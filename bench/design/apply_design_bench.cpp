// Applying the demo folder's design, the largest piece of work before the first frame, at the sizes of
// the screens the program meets: 800 × 600, 1024 × 768 and the 1920 × 1080 full screen of the budgets.
#include "design/apply_design.h"
#include "design/design_settings.h"
#include "design/picture_library.h"
#include "platform/random.h"
#include "screen/screen_layout.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zv;

// range(0): the screen's width (800 × 600, 1024 × 768 or 1920 × 1080); range(1): 0 for the complete
// design, 1 for what the start screen shows.
void applyDemoDesign(benchmark::State& state) {
    DesignSettings settings;
    loadDesign(ZV_DEMO, settings, true);
    const int width = static_cast<int>(state.range(0));
    const int height = width == 1920 ? 1080 : width * 3 / 4;
    const ScreenLayout layout = computeScreenLayout(width, height, true, false);
    const DesignSources sources{ZV_DEMO, &pictureList(), QImage()};
    Random random(7);
    const DesignExtent extent = state.range(1) ? DesignExtent::StartScreen : DesignExtent::Complete;
    for (auto _ : state) {
        DesignPictures d = applyDesign(settings, layout, sources, random, extent);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(applyDemoDesign)->ArgsProduct({{800, 1024, 1920}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
