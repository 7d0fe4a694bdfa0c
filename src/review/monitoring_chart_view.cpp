/*
 * Turns the computed monitoring figures into Qt charts and draws them into an image or onto
 * printed pages. buildMonitoringChart is the common step: the two bar kinds gather label and value
 * pairs for barChart, which cuts out the requested page, while the pie is built in place and
 * ignores the page. Rendering and printing each build a fresh chart and give it to a temporary
 * scene, which deletes it.
 */
#include "review/monitoring_chart_view.h"

#include "platform/qt_text.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QValueAxis>
#include <algorithm>

namespace zv {

namespace {

const QColor kResultBar(0, 128, 0);
const QColor kAchievementBar(0, 0, 255);

QColor colourOf(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

QChart* barChart(const QString& title, const QString& setName, const QColor& colour,
                 const std::vector<std::pair<QString, int>>& bars, const ChartPage& page, int top,
                 const QString& axisCaption) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* set = new QBarSet(setName);
    set->setColor(colour);
    QStringList labels;
    const int count = static_cast<int>(bars.size());
    // Clamping makes a start past the end fall back to the last bar. With no bars the inner max
    // keeps the upper bound at 0, and the loop below then adds nothing.
    const int first = std::clamp(page.first, 0, std::max(0, count - 1));
    // At least one bar is asked for even if perPage is 0 or less. With 25 bars, first 20 and
    // perPage 10, last is min(25, 30) = 25, so five bars are shown.
    const int last = std::min(count, first + std::max(1, page.perPage));
    for (int i = first; i < last; ++i) {
        labels << bars[static_cast<std::size_t>(i)].first;
        *set << bars[static_cast<std::size_t>(i)].second;
    }
    // Ownership passes up from here: the series takes the set and the chart takes the series and
    // both axes, so deleting the chart frees them all.
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    // attachAxis works only once the chart holds both the series and the axis, hence the order of
    // these calls.
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // The range is fixed rather than fitted to the visible bars, so heights stay comparable from
    // page to page.
    y->setRange(0, top);
    y->setLabelFormat(QStringLiteral("%d"));
    if (!axisCaption.isEmpty())
        y->setTitleText(axisCaption);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

} // namespace

int monitoringBarCount(const MonitoringCharts& charts, MonitoringChartKind kind) {
    switch (kind) {
    case MonitoringChartKind::Result:
        return static_cast<int>(charts.taskPercents.size());
    case MonitoringChartKind::Achievement:
        return static_cast<int>(charts.rows.size());
    case MonitoringChartKind::Success:
        return static_cast<int>(charts.levels.size());
    }
    return 0;
}

QChart* buildMonitoringChart(const MonitoringCharts& charts, MonitoringChartKind kind, const ChartPage& page,
                             qreal pieAngle) {
    switch (kind) {
    case MonitoringChartKind::Result: {
        std::vector<std::pair<QString, int>> bars;
        for (std::size_t t = 0; t < charts.taskPercents.size(); ++t)
            bars.emplace_back(QString::number(t + 1), charts.taskPercents[t]);
        return barChart(toQString(charts.resultTitle), QStringLiteral("%"), kResultBar, bars, page, 100, {});
    }
    case MonitoringChartKind::Achievement: {
        std::vector<std::pair<QString, int>> bars;
        for (const MonitoringRow& row : charts.rows)
            bars.emplace_back(toQString(row.label()), row.grade);
        // The grading scale is the top of the axis: a grade of 9 on a scale of 12 reaches three
        // quarters of the height.
        return barChart(toQString(charts.achievementTitle), QString(), kAchievementBar, bars, page,
                        charts.gradingScale, toQString(charts.averageCaption));
    }
    case MonitoringChartKind::Success: {
        auto* chart = new QChart;
        chart->setTitle(toQString(charts.successTitle));
        chart->setAnimationOptions(QChart::NoAnimation);
        auto* pie = new QPieSeries;
        for (const MonitoringLevelCount& level : charts.levels) {
            QPieSlice* slice = pie->append(toQString(level.name), level.count);
            slice->setColor(colourOf(level.colour));
            // Replaces the bare name given to append, so that the legend entry carries the count
            // too.
            slice->setLabel(toQString(level.name) + QStringLiteral(" ") + QString::number(level.count));
            slice->setLabelVisible(false); // the legend names the levels; labels beside a small pie get cut
        }
        // Both ends move together to keep a full circle: an angle of 90 gives 90 to 450.
        pie->setPieStartAngle(pieAngle);
        pie->setPieEndAngle(pieAngle + 360);
        chart->addSeries(pie);
        chart->legend()->setAlignment(Qt::AlignRight);
        return chart;
    }
    }
    // A kind outside the enum gets an empty chart, so callers need no null check.
    return new QChart;
}

QImage renderMonitoringChart(const MonitoringCharts& charts, MonitoringChartKind kind, QSize size,
                             const ChartPage& page) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    QGraphicsScene scene;
    QChart* chart = buildMonitoringChart(charts, kind, page);
    scene.addItem(chart); // the scene owns it
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool printMonitoringCharts(QPrinter& printer, const MonitoringCharts& charts,
                           const std::vector<MonitoringChartKind>& kinds, const ChartPage& page) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool first = true;
    for (MonitoringChartKind kind : kinds) {
        // A new page is started only between charts, since begin already opened the first one:
        // three kinds need two calls.
        if (!first && !printer.newPage())
            return false;
        first = false;
        const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        // Height is three quarters of the width, matching the 800 by 600 layout below: 4000 pixels
        // wide gives 3000 high.
        const QRectF target(0, 0, area.width(), area.width() * 3 / 4);
        QGraphicsScene scene;
        QChart* chart = buildMonitoringChart(charts, kind, page);
        scene.addItem(chart);
        // Laid out at the window's proportions, then scaled onto the page.
        chart->setGeometry(QRectF(0, 0, 800, 600));
        scene.render(&painter, target, QRectF(0, 0, 800, 600));
    }
    return painter.end();
}

} // namespace zv
