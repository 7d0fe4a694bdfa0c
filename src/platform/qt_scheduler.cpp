#include "platform/qt_scheduler.h"

#include <QTimer>

namespace zv {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

QtScheduler::~QtScheduler() = default;

void QtScheduler::start(const std::string& name, int intervalMs, bool singleShot, Callback callback) {
    Entry& e = timers_[name];
    if (!e.timer) {
        e.timer = new QTimer(this);
        e.timer->setTimerType(Qt::PreciseTimer);
        connect(e.timer, &QTimer::timeout, this, [this, name] {
            auto it = timers_.find(name);
            if (it == timers_.end())
                return;
            // Copy first: the callback may restart or stop this very timer.
            Callback cb = it->second.callback;
            if (cb)
                cb();
        });
    }
    e.callback = std::move(callback);
    e.timer->setSingleShot(singleShot);
    e.timer->start(intervalMs);
}

void QtScheduler::stop(const std::string& name) {
    auto it = timers_.find(name);
    if (it != timers_.end())
        it->second.timer->stop();
}

bool QtScheduler::isActive(const std::string& name) const {
    auto it = timers_.find(name);
    return it != timers_.end() && it->second.timer->isActive();
}

} // namespace zv
