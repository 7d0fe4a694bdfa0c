/*
 * Shows the monitoring charts one at a time in a window with menus, arrow buttons and keys.
 * showCharts takes a copy of the data and opens the result chart; showChart switches the kind and
 * resets the page and the pie angle. Commands change the bar counts or the page and then call
 * rebuild, which makes a new chart from that state. The scheduler's timer turns the pie and is
 * stopped when another chart is chosen or the window is hidden or destroyed.
 */
#include "review/monitoring_window.h"

#include "platform/qt_text.h"
#include "platform/scheduler.h"

#include <QChart>
#include <QChartView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

// Widgets are created with a parent, so Qt deletes them with the window. The scheduler is held by
// reference and must outlive it, as the destructor still calls it.
MonitoringWindow::MonitoringWindow(Scheduler& scheduler, QWidget* parent)
    : ChartWindow(parent, Qt::Window), scheduler_(scheduler) {
    setObjectName(QStringLiteral("monitoringWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    charts_menu_ = bar->addMenu(QString::fromUtf8("Діаграми"));
    charts_menu_->addAction(QString::fromUtf8("Результат"), this,
                            [this] { showChart(MonitoringChartKind::Result); });
    // This action and the success action are kept in members because showCharts hides them for a
    // single result.
    achievementAction_ = charts_menu_->addAction(QString::fromUtf8("Досягнення"), this,
                                                 [this] { showChart(MonitoringChartKind::Achievement); });
    successAction_ = charts_menu_->addAction(QString::fromUtf8("Успішність"), this,
                                             [this] { showChart(MonitoringChartKind::Success); });
    QMenu* commands = bar->addMenu(QString::fromUtf8("Команди"));
    // The key names are just part of the label; the keys themselves are handled in keyPressEvent.
    commands->addAction(QString::fromUtf8("Зменшити    F1"), this, [this] { moreBars(); });
    commands->addAction(QString::fromUtf8("Збільшити   F2"), this, [this] { fewerBars(); });
    commands->addAction(QString::fromUtf8("Друк"), this, [this] { printChart(); });
    layout->setMenuBar(bar);
    view_ = new QChartView(this);
    view_->setObjectName(QStringLiteral("monitoringChart"));
    layout->addWidget(view_);
    // The arrows are children of the view but in no layout, so they float over the chart and
    // placeArrows has to position them.
    leftArrow_ = new QToolButton(view_);
    leftArrow_->setArrowType(Qt::LeftArrow);
    leftArrow_->setToolTip(QString::fromUtf8("Зменшити"));
    connect(leftArrow_, &QToolButton::clicked, this, [this] { moreBars(); });
    rightArrow_ = new QToolButton(view_);
    rightArrow_->setArrowType(Qt::RightArrow);
    rightArrow_->setToolTip(QString::fromUtf8("Збільшити"));
    connect(rightArrow_, &QToolButton::clicked, this, [this] { fewerBars(); });
}

MonitoringWindow::~MonitoringWindow() {
    // The timer's callback holds this window's pointer and must not fire once the window is gone.
    scheduler_.stop(kPieRotationTimer);
}

QChart* MonitoringWindow::chart() const {
    return view_->chart();
}

void MonitoringWindow::showCharts(const MonitoringCharts& charts, const ScreenScale& scale) {
    // Stored first because the steps below, showChart included, read the copy.
    charts_ = charts;
    setWindowTitle(toQString(charts_.caption));
    achievementAction_->setVisible(charts_.allAttempts);
    successAction_->setVisible(charts_.allAttempts);
    resize(scale.x(400), scale.y(300));
    resultBars_ = kResultBarsPerPage;
    // The bar count that fits the longest label is brought into the allowed range: labels of 30
    // characters on 400 pixels allow 1 bar, which is raised to 2.
    achievementBars_ =
        std::clamp(achievementBarsPerPage(scale.x(400), charts_.rows), kFewestBarsPerPage, kMostBarsPerPage);
    showChart(MonitoringChartKind::Result);
    show();
    raise();
}

void MonitoringWindow::showChart(MonitoringChartKind kind) {
    // A single result has no other charts, so any other kind falls back to the result chart even
    // if its action is triggered.
    if (!charts_.allAttempts)
        kind = MonitoringChartKind::Result;
    kind_ = kind;
    page_.first = 0;
    pieAngle_ = 0;
    rebuild();
    if (kind_ == MonitoringChartKind::Success)
        scheduler_.start(kPieRotationTimer, kPieRotationMs, false, [this] { turnPie(); });
    else
        scheduler_.stop(kPieRotationTimer);
}

void MonitoringWindow::rebuild() {
    page_.perPage = kind_ == MonitoringChartKind::Achievement ? achievementBars_ : resultBars_;
    const int count = monitoringBarCount(charts_, kind_);
    // Falls back to the start of the last page: with 25 bars and 10 per page, 24 / 10 * 10 = 20.
    // Without bars it gives 0. The page size must be set before this, as it is the divisor.
    if (page_.first >= count)
        page_.first = std::max(0, count - 1) / page_.perPage * page_.perPage;
    // QChartView gives up ownership of the chart it replaces, so the old one is fetched before the
    // swap and deleted after it.
    QChart* old = view_->chart();
    view_->setChart(buildMonitoringChart(charts_, kind_, page_, pieAngle_));
    delete old;
    const bool bars = kind_ != MonitoringChartKind::Success;
    leftArrow_->setVisible(bars);
    rightArrow_->setVisible(bars);
    placeArrows();
}

// Turns the existing series by one degree instead of rebuilding the chart on each tick. Moving
// both angles together keeps the full circle of 360, and after 359 the angle returns to 0.
void MonitoringWindow::turnPie() {
    if (kind_ != MonitoringChartKind::Success || !isVisible()) {
        scheduler_.stop(kPieRotationTimer);
        return;
    }
    pieAngle_ = pieAngle_ + 1 >= 360 ? 0 : pieAngle_ + 1;
    for (QAbstractSeries* series : view_->chart()->series())
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            pie->setPieStartAngle(pieAngle_);
            pie->setPieEndAngle(pieAngle_ + 360);
        }
}

void MonitoringWindow::moreBars() {
    if (kind_ == MonitoringChartKind::Success)
        return;
    // The reference picks the count of the chart on show, so the two bar charts keep separate
    // sizes; rebuild then copies it into the page.
    int& bars = kind_ == MonitoringChartKind::Achievement ? achievementBars_ : resultBars_;
    bars = std::min(kMostBarsPerPage, bars + 1);
    rebuild();
}

void MonitoringWindow::fewerBars() {
    if (kind_ == MonitoringChartKind::Success)
        return;
    int& bars = kind_ == MonitoringChartKind::Achievement ? achievementBars_ : resultBars_;
    bars = std::max(kFewestBarsPerPage, bars - 1);
    rebuild();
}

void MonitoringWindow::nextPage() {
    // With 25 bars and 12 per page the first bar goes 0, 12, 24 and stops there, as 36 is past the
    // end.
    if (page_.first + page_.perPage < monitoringBarCount(charts_, kind_)) {
        page_.first += page_.perPage;
        rebuild();
    }
}

void MonitoringWindow::previousPage() {
    if (page_.first > 0) {
        // The first bar need not be a multiple of the page size once that has changed: from 24
        // with 13 per page it goes to 11, then to 0 rather than -2.
        page_.first = std::max(0, page_.first - page_.perPage);
        rebuild();
    }
}

void MonitoringWindow::printChart() {
    // open returns at once, so the dialog lives on the heap and deletes itself when closed.
    auto* preview = new QPrintPreviewDialog(this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setObjectName(QStringLiteral("monitoringPrint"));
    // The preview can ask for painting more than once; each time the handler prints the chart kind
    // and page current at that moment.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        printer->setPageOrientation(QPageLayout::Landscape);
        printMonitoringCharts(*printer, charts_, {kind_}, page_);
    });
    preview->open();
}

void MonitoringWindow::closeCharts() {
    scheduler_.stop(kPieRotationTimer);
    hide();
}

void MonitoringWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1:
        moreBars();
        break;
    case Qt::Key_F2:
        fewerBars();
        break;
    case Qt::Key_PageDown:
        nextPage();
        break;
    case Qt::Key_PageUp:
        previousPage();
        break;
    default:
        // Other keys go to the base class, and the return skips accept so that the event can still
        // reach a parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Covers hiding by other routes than closeCharts, so the timer does not keep running for a window
// that is not seen.
void MonitoringWindow::hideEvent(QHideEvent* event) {
    scheduler_.stop(kPieRotationTimer);
    QWidget::hideEvent(event);
}

void MonitoringWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeArrows();
}

void MonitoringWindow::placeArrows() {
    const int w = view_->width();
    leftArrow_->move(2, 2);
    // Keeps a 2-pixel margin on the right: a view of 400 and a button of 20 give 378. In a very
    // narrow view the button stops at 2 instead of leaving the left edge.
    rightArrow_->move(std::max(2, w - rightArrow_->sizeHint().width() - 2), 2);
}

} // namespace zv
