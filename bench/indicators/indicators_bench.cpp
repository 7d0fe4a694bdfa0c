// One step of each indicator animation at the scale of a 1920 × 1080 full screen (budget: 2 ms a step),
// and the full recomposition of the diagram that follows each judged task.

#include "indicators/clock_panel.h"
#include "indicators/flower_render.h"
#include "indicators/grade_render.h"
#include "platform/virtual_scheduler.h"
#include "screen/screen_layout.h"

#include <benchmark/benchmark.h>

namespace zv {
namespace {

struct Panel {
    ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    QSize size{layout.flowerDiagram.width, layout.flowerDiagram.height};
    FlowerDiagram diagram;

    Panel() {
        diagram.mode = WorkMode::ControlWork;
        diagram.drawFlower(50, 0, true);
        TaskDoneContext context;
        context.clockRunning = true;
        for (int i = 1; i <= 30; ++i) {
            context.petal = i;
            diagram.markTaskDone(i, i / 4, context);
        }
        diagram.markCurrentTask(31);
        diagram.showTaskNumber(31);
    }
};

struct PaintEndStep : EndAnimationView {
    QImage panel;
    QImage iconBackground;
    ScreenScale scale;
    WorkMode mode = WorkMode::ControlWork;
    void showStep(const EndAnimationStep& step) override {
        drawEndAnimationStep(panel, iconBackground, scale, mode, 0, step);
    }
};

struct PaintGradeFrame : GradeAnimationView {
    QImage panel;
    QImage saved;
    void showFrame(const GradeFrame& frame) override { drawGradeFrame(panel, saved, frame); }
    void finish(const AttemptScore&) override {}
};

void endAnimationStep(benchmark::State& state) {
    Panel p;
    p.diagram.iconShown = false;
    PaintEndStep view;
    view.panel = renderDiagram(p.diagram, p.layout.scale, p.size);
    const PixelRect icon = modeIconBackgroundRect(p.layout.scale);
    view.iconBackground = view.panel.copy(icon.left, icon.top, icon.width, icon.height);
    view.scale = p.layout.scale;
    VirtualScheduler scheduler;
    EndAnimation animation(scheduler, view);
    animation.start(WorkMode::ControlWork);
    for (auto _ : state)
        animation.step();
    benchmark::DoNotOptimize(view.panel.constBits());
}
BENCHMARK(endAnimationStep)->Unit(benchmark::kMicrosecond);

void gradeAnimationFrame(benchmark::State& state) {
    Panel p;
    AttemptScore decision;
    decision.grade = 11;
    decision.gradeShown = true;
    decision.gradeSound = "11";
    p.diagram.showGrade(decision, 12);
    PaintGradeFrame view;
    view.saved = renderDiagram(p.diagram, p.layout.scale, p.size);
    view.panel = view.saved;
    VirtualScheduler scheduler;
    GradeAnimation animation(scheduler, view);
    animation.start(decision, p.layout.scale);
    for (auto _ : state) {
        animation.step(); // runs through the 69 frames again and again, so every size is measured
        if (!animation.running())
            animation.start(decision, p.layout.scale);
    }
    benchmark::DoNotOptimize(view.panel.constBits());
}
BENCHMARK(gradeAnimationFrame)->Unit(benchmark::kMicrosecond);

void composeWholeDiagram(benchmark::State& state) {
    Panel p;
    DiagramComposer composer;
    for (auto _ : state) {
        QImage panel = composer.compose(p.diagram, p.layout.scale, p.size);
        benchmark::DoNotOptimize(panel.constBits());
    }
}
BENCHMARK(composeWholeDiagram)->Unit(benchmark::kMicrosecond);

void drawFlowerOnly(benchmark::State& state) {
    Panel p;
    for (auto _ : state) {
        QImage big = renderFlower(p.diagram, p.layout.scale, p.size);
        benchmark::DoNotOptimize(big.constBits());
    }
}
BENCHMARK(drawFlowerOnly)->Unit(benchmark::kMicrosecond);

// The clock's second: the dial copied and the second hand drawn; every 60th also recomposes the dial.
void clockSecond(benchmark::State& state) {
    const ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    ClockPanel clock(layout.scale, QSize(layout.clock.width, layout.clock.height));
    clock.start(90);
    int t = 1;
    for (auto _ : state) {
        clock.tick(t, true);
        t = t % 59 + 1; // stays inside the first minute
    }
    benchmark::DoNotOptimize(clock.picture().constBits());
}
BENCHMARK(clockSecond)->Unit(benchmark::kMicrosecond);

void clockDialAtFullMinute(benchmark::State& state) {
    const ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    ClockPanel clock(layout.scale, QSize(layout.clock.width, layout.clock.height));
    clock.start(90);
    int minute = 1;
    for (auto _ : state) {
        clock.tick(60 * minute, true);
        minute = minute % 89 + 1;
    }
    benchmark::DoNotOptimize(clock.picture().constBits());
}
BENCHMARK(clockDialAtFullMinute)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zv
