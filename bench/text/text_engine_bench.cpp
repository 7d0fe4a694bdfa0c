// Presenting a task: the question and seven options measured and drawn as the test window does it at the
// scale of a 1920 × 1080 full screen, next to the same texts laid out and drawn as rich text by
// QTextDocument for comparison.
#include "benchmark_task.h"
#include "platform/cp1251.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "platform/rounding.h"
#include "text/text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using namespace zv;

// 1920 × 1080, full screen, not proportional: sx = 2.4, sy = 1.8.
constexpr double sx = 2.4;
constexpr double sy = 1.8;
int sxr(double v) {
    return roundHalfEven(v * sx);
}
int syr(double v) {
    return roundHalfEven(v * sy);
}

const int questionW = sxr(352);
const int questionH = syr(192);
const int optionW = sxr(385) - sxr(30) - sxr(40);
const int optionH = syr(75);

using zv::bench::optionsUtf8;
using zv::bench::questionUtf8;

struct Texts {
    std::string question;
    std::vector<std::string> options;
};

const Texts& texts() {
    static const Texts t = [] {
        Texts x;
        x.question = utf8ToCp1251(questionUtf8);
        for (const char* o : optionsUtf8)
            x.options.push_back(utf8ToCp1251(o));
        return x;
    }();
    return t;
}

// A test folder with a few files, so that the picture look-up costs what it costs in a real test.
const std::filesystem::path& testFolder() {
    static QTemporaryDir dir;
    static const std::filesystem::path path = [] {
        for (const char* name : {"test.txt", "config.ini", "P1-1.bmp", "D2.txt", "A0001.rez"})
            std::ofstream(dir.filePath(QString::fromLatin1(name)).toStdString()) << "x";
        return std::filesystem::path(dir.path().toStdString());
    }();
    return path;
}

struct ChosenSizes {
    int question = 0; // g of the question
    int options = 0;  // g of the options
};

// What the test window does when it presents a task.
ChosenSizes presentTask(CanvasSlots& canvases) {
    const Texts& t = texts();
    TextBoxRequest q;
    q.text = t.question;
    q.folder = testFolder();
    q.width = questionW;
    q.height = questionH;
    q.slot = 2;
    q.maxSize = 64;
    q.colour = QColor(0, 0, 128);
    ChosenSizes chosen;
    chosen.question = renderTextBox(canvases, q).cellSize;

    int m = 1000;
    auto option = [&](std::size_t k) {
        TextBoxRequest o;
        o.text = t.options[k];
        o.folder = testFolder();
        o.width = optionW;
        o.height = optionH;
        o.slot = static_cast<int>(3 + k);
        o.colour = QColor(128, 0, 0);
        return o;
    };
    // Options are measured first; all are then drawn at the size of the one that needed the smallest.
    for (std::size_t k = 0; k < t.options.size(); ++k) {
        TextBoxRequest o = option(k);
        o.draw = false;
        o.maxSize = 64;
        m = std::min(m, renderTextBox(canvases, o).cellSize);
    }
    for (std::size_t k = 0; k < t.options.size(); ++k) {
        TextBoxRequest o = option(k);
        o.maxSize = m + m / 3;
        chosen.options = renderTextBox(canvases, o).cellSize;
    }
    return chosen;
}

void BM_PresentTaskWithTextEngine(benchmark::State& state) {
    CanvasSlots canvases;
    presentTask(canvases); // fonts and caches warm, as after the first task
    for (auto _ : state) {
        presentTask(canvases);
        benchmark::DoNotOptimize(canvases.slot(9).image.constBits());
    }
}
BENCHMARK(BM_PresentTaskWithTextEngine)->Unit(benchmark::kMicrosecond);

void BM_LayoutOnlyWithTextEngine(benchmark::State& state) {
    const Texts& t = texts();
    for (auto _ : state) {
        TextLayoutRequest q;
        q.text = t.question;
        q.width = questionW;
        q.height = questionH;
        benchmark::DoNotOptimize(layoutText(q).cellSize);
        for (const auto& o : t.options) {
            TextLayoutRequest r;
            r.text = o;
            r.width = optionW;
            r.height = optionH;
            r.draw = false;
            benchmark::DoNotOptimize(layoutText(r).cellSize);
            r.draw = true;
            benchmark::DoNotOptimize(layoutText(r).ops.size());
        }
    }
}
BENCHMARK(BM_LayoutOnlyWithTextEngine)->Unit(benchmark::kMicrosecond);

// The same texts as rich text: scripts as <sub>/<sup>, the rest as it is, laid out at the font size our
// engine chose and drawn into pictures of the same size.
QString richText(const std::string& cp1251) {
    QString html;
    bool sub = false, sup = false;
    for (char c : cp1251) {
        if (c == '[' && !sup && !sub) {
            html += QStringLiteral("<sub>");
            sub = true;
        } else if (c == ']' && sub) {
            html += QStringLiteral("</sub>");
            sub = false;
        } else if (c == ']' && !sub && !sup) {
            html += QStringLiteral("<sup>");
            sup = true;
        } else if (c == '[' && sup) {
            html += QStringLiteral("</sup>");
            sup = false;
        } else {
            html += toQString(std::string(1, c)).toHtmlEscaped();
        }
    }
    return html;
}

void drawRich(const QString& html, int points, int w, int h, QImage& img) {
    QTextDocument doc;
    doc.setDefaultFont(mappedFont("Courier New", points));
    doc.setTextWidth(w);
    doc.setHtml(html);
    img.fill(Qt::white);
    QPainter p(&img);
    doc.drawContents(&p, QRectF(0, 0, w, h));
}

void BM_PresentTaskWithQTextDocument(benchmark::State& state) {
    const Texts& t = texts();
    std::vector<QString> html;
    html.push_back(richText(t.question));
    for (const auto& o : t.options)
        html.push_back(richText(o));
    CanvasSlots canvases;
    const ChosenSizes chosen = presentTask(canvases);
    const int questionPoints = chosen.question + chosen.question / 3;
    const int optionPoints = chosen.options + chosen.options / 3;
    QImage q(questionW, questionH, QImage::Format_RGB32);
    QImage o(optionW, optionH, QImage::Format_RGB32);
    for (auto _ : state) {
        drawRich(html[0], questionPoints, questionW, questionH, q);
        for (std::size_t k = 1; k < html.size(); ++k)
            drawRich(html[k], optionPoints, optionW, optionH, o);
        benchmark::DoNotOptimize(o.constBits());
    }
}
BENCHMARK(BM_PresentTaskWithQTextDocument)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    std::printf("question: %zu characters in %d x %d; options: %zu to %zu characters in %d x %d\n",
                texts().question.size(), questionW, questionH,
                std::min_element(texts().options.begin(), texts().options.end(),
                                 [](auto& a, auto& b) { return a.size() < b.size(); })
                    ->size(),
                std::max_element(texts().options.begin(), texts().options.end(),
                                 [](auto& a, auto& b) { return a.size() < b.size(); })
                    ->size(),
                optionW, optionH);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
