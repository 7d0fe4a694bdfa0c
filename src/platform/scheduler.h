#pragma once

#include <functional>
#include <string>

namespace zv {

// Every timer of the program is a named timer of a Scheduler: the Qt layer drives them with QTimer, the
// tests and `zevirud-tool simulate` with the VirtualScheduler, so a 90-minute attempt runs in
// microseconds. Starting a timer that runs restarts it with the new interval and callback.
class Scheduler {
public:
    using Callback = std::function<void()>;
    virtual ~Scheduler() = default;

    virtual void start(const std::string& name, int intervalMs, bool singleShot, Callback callback) = 0;
    virtual void stop(const std::string& name) = 0;
    virtual bool isActive(const std::string& name) const = 0;
};

} // namespace zv
