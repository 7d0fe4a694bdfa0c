#include "shell/first_frame_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zv {

// The watch hangs on the application object, because the window itself may never receive a paint of its
// own when its children cover it.
FirstFrameWatch::FirstFrameWatch(QWidget* window, std::function<void()> done, QObject* owner)
    : QObject(owner ? owner : QCoreApplication::instance()), window_(window), done_(std::move(done)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && event->type() == QEvent::Paint) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window_) {
            seen_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // The frame reaches the display once the paint in progress has finished and been flushed.
            QTimer::singleShot(0, this, [this] { done_(); });
        }
    }
    return false;
}

} // namespace zv
