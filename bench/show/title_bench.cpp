// The start-up title animation at the 1920 × 1080 full screen of the budgets: the work of one tick of each
// kind of step (a zoom frame built and put into the title image, a rolling-caption count, a blink of the
// two start panels, a frame of the start panel's dissolve), and apart from them the steps that build the
// larger pictures (the title pages, the caption frames, the card picture).
#include "design/apply_design.h"
#include "design/design_settings.h"
#include "design/picture_library.h"
#include "design/strip_decoration.h"
#include "platform/random.h"
#include "screen/screen_layout.h"
#include "show/cross_fade.h"
#include "show/start_panel.h"
#include "show/title_panel.h"

#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace zv;

struct Title {
    ScreenLayout layout = computeScreenLayout(1920, 1080, true, false);
    DesignPictures design;
    StartPanelSources panel;
    TitlePanelSources title;
    QImage answerArea; // the answer area's picture on screen, which the panels are drawn into
    Random random{7};

    Title() {
        DesignSettings settings;
        loadDesign(ZV_DEMO, settings, true);
        design = applyDesign(settings, layout, {ZV_DEMO, &pictureList(), QImage()}, random);
        panel.scale = layout.scale;
        panel.answerArea = layout.answerArea;
        panel.answerAreaBackground = design.answerArea;
        panel.theme = design.settings.theme;
        panel.controlColour = design.controlColour;
        panel.pictures = &pictureList();
        panel.texts = defaultTitleTexts();
        panel.date = {2026, 3, 5};
        panel.fontInstalled = [](const std::string& name) { return fontInstalled(name); };
        title = {layout.scale, design.titleImage, titleLightColour(design.settings.theme), &pictureList()};
        answerArea = design.answerArea.copy();
    }
    QPoint panelAt() const { return {layout.scale.x(25), layout.scale.y(100)}; }
};

Title& fixture() {
    static Title t;
    return t;
}

// Steps 6 to 14: zoom frame k built and shown (range(0) = k).
void zoomFrameStep(benchmark::State& state) {
    Title& t = fixture();
    for (auto _ : state) {
        QImage frame = zoomFrame(t.title, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(zoomFrameStep)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

// Steps 19 to 39: the rolling caption with its n letters (range(0) = n).
void rollingCaptionStep(benchmark::State& state) {
    Title& t = fixture();
    const QImage frame1 = buildTitlePanel(t.title, 4);
    QImage out;
    for (auto _ : state) {
        drawRollingCaption(frame1, t.layout.scale, static_cast<int>(state.range(0)), out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(rollingCaptionStep)->Arg(1)->Arg(21)->Unit(benchmark::kMicrosecond);

// Steps 50 to 57: a start panel drawn into the answer area (the caption frame is only handed over).
void blinkStep(benchmark::State& state) {
    Title& t = fixture();
    const QImage pages[2] = {buildTitlePage(t.panel, true), buildTitlePage(t.panel, false)};
    int n = 0;
    for (auto _ : state) {
        QPainter p(&t.answerArea);
        p.drawImage(t.panelAt(), pages[n++ % 2]);
        p.end();
        benchmark::DoNotOptimize(t.answerArea);
    }
}
BENCHMARK(blinkStep)->Unit(benchmark::kMicrosecond);

// Step 3: one frame of the dissolve, blended straight into the answer area's picture.
void dissolveStep(benchmark::State& state) {
    Title& t = fixture();
    const QImage page = buildTitlePage(t.panel, true);
    const QPoint at = t.panelAt();
    const QImage old = t.answerArea.copy(QRect(at, page.size()));
    uchar* bits = t.answerArea.bits();
    const qsizetype line = t.answerArea.bytesPerLine();
    QImage view(bits + at.y() * line + 4 * at.x(), page.width(), page.height(), line, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        crossFade(old, page, i++ % 99 + 1, view);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(dissolveStep)->Unit(benchmark::kMicrosecond);

// The steps that build: 3 and 4 (a title page), 15, 16, 44, 45 (a caption frame), 2 (the idle picture),
// and the card picture when the card is shown.
void buildTitlePageStep(benchmark::State& state) {
    Title& t = fixture();
    for (auto _ : state) {
        QImage page = buildTitlePage(t.panel, true);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(buildTitlePageStep)->Unit(benchmark::kMillisecond);

void buildCaptionFrameStep(benchmark::State& state) {
    Title& t = fixture();
    for (auto _ : state) {
        QImage frame = buildTitlePanel(t.title, 5);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(buildCaptionFrameStep)->Unit(benchmark::kMillisecond);

void buildCardPicture(benchmark::State& state) {
    Title& t = fixture();
    CardFields fields;
    fields.classNumber = {25, 81, 47};
    fields.classLetter = {25, 81, 47};
    fields.name = {25, 450, 47};
    CardMarks marks;
    for (auto _ : state) {
        QImage card = zv::buildCardPicture(t.panel, fields, &marks);
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(buildCardPicture)->Unit(benchmark::kMillisecond);

void decorateDemoStrips(benchmark::State& state) {
    Title& t = fixture();
    for (auto _ : state) {
        decorateStrips(t.design, t.layout, "User", t.random);
        benchmark::DoNotOptimize(t.design.topStripDecorated);
    }
}
BENCHMARK(decorateDemoStrips)->Unit(benchmark::kMillisecond);

// The same pictures made a part at a tick, as the window makes them after the first frame: the whole
// time, the number of parts and the longest part (the longest tick they cost the window).
template <typename Job>
void partsOf(benchmark::State& state, const std::function<std::unique_ptr<Job>()>& make) {
    double longest = 0;
    int parts = 0;
    for (auto _ : state) {
        const auto job = make();
        parts = 0;
        for (bool done = false; !done;) {
            const auto start = std::chrono::steady_clock::now();
            done = job->step();
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++parts;
        }
    }
    state.counters["parts"] = parts;
    state.counters["longest_part_ms"] = longest;
}

void titlePageInParts(benchmark::State& state) {
    Title& t = fixture();
    partsOf<TitlePageJob>(state, [&t] { return std::make_unique<TitlePageJob>(t.panel, true); });
}
BENCHMARK(titlePageInParts)->Unit(benchmark::kMillisecond);

void demoStripsInParts(benchmark::State& state) {
    Title& t = fixture();
    partsOf<StripDecorationJob>(
        state, [&t] { return std::make_unique<StripDecorationJob>(t.design, t.layout, "User", t.random); });
}
BENCHMARK(demoStripsInParts)->Unit(benchmark::kMillisecond);

} // namespace
