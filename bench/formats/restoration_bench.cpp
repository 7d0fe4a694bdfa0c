// The restoration's redraws on its 1 ms timers, at the scale of a 1920 × 1080 full screen: one step of
// the pointer (its picture in the mode's shape, turned, and placed over the answer area) and one key
// press (the key drawn pressed into the answer area's picture).
#include "design/apply_design.h"
#include "design/picture_library.h"
#include "formats/restoration_drawing.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zv;

struct Scene {
    ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    DesignPictures design;
    QImage area;
    SymbolKeyboard keyboard;
    std::unique_ptr<RestorationDrawing> drawing;

    Scene() {
        Random random(7);
        design = applyDesign(DesignSettings(), layout, {{}, &pictureList(), QImage()}, random);
        area = design.answerArea.copy();
        RestorationLook look;
        look.scale = layout.scale;
        look.areaBackground = design.answerArea;
        look.keyFace = keyFacePicture(pictureList(), layout.scale);
        drawing = std::make_unique<RestorationDrawing>(look);
        keyboard = layOutSymbolKeyboard(layout.scale, layout.answerArea.width, layout.scale.uniform(310),
                                        "abcdef123456xyz+-=", true);
        drawing->drawKeyboard(area, keyboard, false);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_PointerStep(benchmark::State& state) {
    Scene& s = scene();
    const auto mode = static_cast<WorkMode>(state.range(0));
    int phase = 0;
    double angle = 0;
    for (auto _ : state) {
        phase = phase >= 20 ? 0 : phase + 1;
        angle -= 0.1;
        QImage picture = s.drawing->pointer(mode, phase, angle);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_PointerStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_KeyPress(benchmark::State& state) {
    Scene& s = scene();
    int j = 0;
    for (auto _ : state) {
        j = j % s.keyboard.keyCount() + 1;
        s.drawing->drawKey(s.area, s.keyboard, j, true);
        benchmark::DoNotOptimize(s.area.constBits());
    }
}
BENCHMARK(BM_KeyPress)->Unit(benchmark::kMicrosecond);

void BM_EnteredSymbol(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.drawing->drawSymbol(s.area, 200, 100, 'b', CellKind::Normal, QColor(0, 128, 0), false);
        benchmark::DoNotOptimize(s.area.constBits());
    }
}
BENCHMARK(BM_EnteredSymbol)->Unit(benchmark::kMicrosecond);

} // namespace
