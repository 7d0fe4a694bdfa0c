#pragma once

#include "platform/scheduler.h"

#include <cstdint>
#include <map>
#include <string>

namespace zv {

// A scheduler on a virtual clock. Time moves only when asked; callbacks fire in the order of their due
// time (ties in the order the timers were started), as a message loop would deliver them.
class VirtualScheduler : public Scheduler {
public:
    void start(const std::string& name, int intervalMs, bool singleShot, Callback callback) override;
    void stop(const std::string& name) override;
    bool isActive(const std::string& name) const override;

    std::int64_t now() const { return now_; }

    // Moves the clock forward by `ms`, firing every timer that falls due on the way.
    void advance(std::int64_t ms);

    // Fires the timers other than `except` for at most `limitMs` of virtual time; returns true when none of
    // them is left running (the program waits for the user), false when one still runs at the limit (an
    // animation that repeats until clicked). The timer named in `except` (the test clock) is held back:
    // it keeps its distance to the present.
    bool runUntilIdle(std::int64_t limitMs, const std::string& except = {});

    // The interval of a running timer, or -1.
    int intervalOf(const std::string& name) const;

private:
    struct Timer {
        int interval = 0;
        bool singleShot = false;
        std::int64_t due = 0;
        std::int64_t started = 0; // when it was last started
        std::uint64_t order = 0;
        Callback callback;
    };
    bool fireNext(std::int64_t until, const std::string& except);

    std::map<std::string, Timer> timers_;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
};

} // namespace zv
