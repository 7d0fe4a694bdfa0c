/*
 * Keeps named timers in a map and runs their callbacks against a clock that is only a counter.
 * advance() and runUntilIdle() both loop over fireNext(), which picks one due timer, moves the
 * clock to it and runs its callback. The timers are searched afresh for each pick, so a callback
 * may start or stop timers, and those falling due within the limit still fire in the same run.
 */
#include "platform/virtual_scheduler.h"

#include <algorithm>

namespace zv {

void VirtualScheduler::start(const std::string& name, int intervalMs, bool singleShot, Callback callback) {
    Timer t;
    t.interval = intervalMs < 0 ? 0 : intervalMs;
    t.singleShot = singleShot;
    t.due = now_ + t.interval;
    t.started = now_;
    // A restarted timer takes a new number, so it goes behind the others due at the same moment.
    t.order = nextOrder_++;
    t.callback = std::move(callback);
    timers_[name] = std::move(t);
}

void VirtualScheduler::stop(const std::string& name) {
    timers_.erase(name);
}

bool VirtualScheduler::isActive(const std::string& name) const {
    return timers_.count(name) != 0;
}

int VirtualScheduler::intervalOf(const std::string& name) const {
    auto it = timers_.find(name);
    return it == timers_.end() ? -1 : it->second.interval;
}

bool VirtualScheduler::fireNext(std::int64_t until, const std::string& except) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (!except.empty() && it->first == except)
            continue;
        if (it->second.due > until)
            continue;
        if (best == timers_.end() || it->second.due < best->second.due ||
            (it->second.due == best->second.due && it->second.order < best->second.order))
            best = it;
    }
    if (best == timers_.end())
        return false;
    // An overdue timer fires at the present; the clock is not turned back to its due time.
    if (best->second.due > now_)
        now_ = best->second.due;
    const std::string name = best->first;
    // Copied because the callback may stop or restart its own timer, which would destroy the
    // stored function while it runs.
    Callback cb = best->second.callback;
    if (best->second.singleShot) {
        timers_.erase(best);
    } else {
        // A zero interval still lets other timers in between, as a message loop does.
        best->second.due = now_ + (best->second.interval > 0 ? best->second.interval : 1);
        best->second.order = nextOrder_++;
    }
    if (cb)
        cb();
    return true;
}

void VirtualScheduler::advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    while (fireNext(until, {})) {
    }
    now_ = until;
}

bool VirtualScheduler::runUntilIdle(std::int64_t limitMs, const std::string& except) {
    const std::int64_t start = now_;
    const std::int64_t until = now_ + limitMs;
    while (fireNext(until, except)) {
    }
    bool idle = true;
    for (const auto& [name, t] : timers_)
        if (except.empty() || name != except)
            idle = false;
    // A held-back timer keeps its distance to the present: it waits for the clock, not for idle runs. A
    // timer started during the run is held back only from its start on.
    if (!except.empty()) {
        // Started before a run from 100 to 130, a held-back timer due at 150 moves to 180, still
        // 50 ahead.
        auto it = timers_.find(except);
        if (it != timers_.end())
            it->second.due += now_ - std::max(start, it->second.started);
    }
    return idle;
}

} // namespace zv
