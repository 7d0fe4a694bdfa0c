/*
 * Shows a prepared picture of the counterparts in a scrolling tool window whose size is set by
 * code alone. Presenting either puts it up at once at the review height or starts a repeating
 * timer that grows it from nothing and then calls back. The close, minimise and maximise buttons
 * are turned into moves and new heights taken from the last placement. The picture's height caps
 * the window's, so the picture has to be set before the window is presented.
 */
#include "formats/counterparts_window.h"

#include "platform/scheduler.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

namespace {

constexpr int kUnrollInterval = 10;
constexpr int kFirstVisibleTick = 11;
constexpr int kUnrollStep = 10;
constexpr int kFoldedHeight = 20;

} // namespace

CounterpartsWindow::CounterpartsWindow(Scheduler& scheduler, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      scheduler_(scheduler) {
    setObjectName(QStringLiteral("counterparts"));
    setWindowTitle(QString::fromUtf8("Відповідники"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = this->palette();
    // The same colour as kCounterpartsBackground, written out separately: change both together, or
    // the window and its picture will differ.
    palette.setColor(QPalette::Window, QColor(144, 192, 255));
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list keeps its picture's size, so rows that do not fit are reached with the vertical
    // scroll bar.
    scroll_->setWidgetResizable(false);
    scroll_->setPalette(palette);
    list_ = new QLabel;
    list_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(list_);
    layout->addWidget(scroll_);
}

// The timer's callback captures this window and must not outlive it.
CounterpartsWindow::~CounterpartsWindow() {
    scheduler_.stop(kCounterpartsUnrollTimer);
}

void CounterpartsWindow::setPicture(const QImage& picture) {
    picture_ = picture;
    list_->setPixmap(QPixmap::fromImage(picture));
    list_->resize(picture.size());
}

int CounterpartsWindow::greatestHeight() const {
    return picture_.height() + kFoldedHeight;
}

// A picture 300 high caps the window at 320, so a request for 400 gives 320. Without a picture the
// cap is 20.
void CounterpartsWindow::setHeight(int height) {
    const int h = std::clamp(height, 0, greatestHeight());
    setFixedSize(placement_.width, std::max(h, 0));
}

bool CounterpartsWindow::unrolling() const {
    return scheduler_.isActive(kCounterpartsUnrollTimer);
}

void CounterpartsWindow::present(const Placement& placement, bool unroll, std::function<void()> unrolled) {
    // Stored first, because setHeight takes the width from it.
    placement_ = placement;
    unrolled_ = std::move(unrolled);
    move(placement.left, placement.top);
    scroll_->verticalScrollBar()->setValue(0);
    if (!unroll) {
        // An unroll left from an earlier presentation would go on growing the window. The callback
        // is not run on this path.
        scheduler_.stop(kCounterpartsUnrollTimer);
        setHeight(placement.reviewHeight);
        show();
        return;
    }
    setHeight(placement.startHeight);
    setHeight(0);
    hide();
    ticks_ = 0;
    scheduler_.start(kCounterpartsUnrollTimer, kUnrollInterval, false, [this] { unrollTick(); });
}

// With unrolledHeight 200 and a longer list, ticks 1 to 10 pass unseen, tick 11 shows the window
// at height 10, and tick 31 ends the unroll at 210, after about 310 ms.
void CounterpartsWindow::unrollTick() {
    ++ticks_;
    if (ticks_ < kFirstVisibleTick)
        return;
    if (!isVisible())
        show();
    setHeight(height() + kUnrollStep);
    // A short list ends the unroll at its own height, which may never pass 4/7 of the main window.
    if (height() > placement_.unrolledHeight || height() >= greatestHeight()) {
        scheduler_.stop(kCounterpartsUnrollTimer);
        if (unrolled_)
            unrolled_();
    }
}

// An unroll cut short here does not run its callback.
void CounterpartsWindow::withdraw() {
    scheduler_.stop(kCounterpartsUnrollTimer);
    hide();
}

void CounterpartsWindow::closeEvent(QCloseEvent* event) {
    // Close folds the window to its title under the top of the main window.
    event->ignore();
    move(placement_.left, placement_.top);
    setHeight(kFoldedHeight);
}

void CounterpartsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || moving_)
        return;
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    // The move waits until this event has been handled. The flag stays set until it is done,
    // because showNormal changes the state again and would otherwise lead back here. The window is
    // the timer's context, so the call is dropped if the window is destroyed first.
    moving_ = true;
    const bool minimised = state & Qt::WindowMinimized;
    // Neither minimised nor maximised: moved down and lowered, or moved up and made tall.
    QTimer::singleShot(0, this, [this, minimised] {
        setWindowState(Qt::WindowNoState);
        showNormal();
        if (minimised) {
            move(placement_.left, placement_.minimisedTop);
            setHeight(placement_.minimisedHeight);
        } else {
            move(placement_.left, placement_.top);
            setHeight(placement_.maximisedHeight);
        }
        moving_ = false;
    });
}

} // namespace zv
