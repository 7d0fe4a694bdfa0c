/*
 * Keeps one QTimer for each name, made at the first start and reused by later ones. While holding,
 * a start only records its interval and callback, and release then starts the recorded timers with
 * their full interval.
 */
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
        // Connected once per timer; the callback is looked up when it fires, so a restart can
        // replace it without a new connection.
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
    if (holding_) {
        // A restart while holding also halts a clock that was already running under this name.
        e.timer->stop();
        e.held = true;
        e.intervalMs = intervalMs;
        return;
    }
    e.held = false;
    e.timer->start(intervalMs);
}

void QtScheduler::stop(const std::string& name) {
    auto it = timers_.find(name);
    if (it != timers_.end()) {
        // Otherwise release() would start a timer that had been stopped meanwhile.
        it->second.held = false;
        it->second.timer->stop();
    }
}

bool QtScheduler::isActive(const std::string& name) const {
    auto it = timers_.find(name);
    return it != timers_.end() && (it->second.held || it->second.timer->isActive());
}

void QtScheduler::hold() {
    holding_ = true;
}

void QtScheduler::release() {
    if (!holding_)
        return;
    holding_ = false;
    for (auto& [name, e] : timers_)
        if (e.held) {
            e.held = false;
            e.timer->start(e.intervalMs);
        }
}

} // namespace zv
