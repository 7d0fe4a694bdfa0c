#pragma once

#include "platform/scheduler.h"

#include <QObject>
#include <map>
#include <memory>

class QTimer;

namespace zv {

// The program's scheduler: one QTimer per named timer, on the main window's event loop.
class QtScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    void start(const std::string& name, int intervalMs, bool singleShot, Callback callback) override;
    void stop(const std::string& name) override;
    bool isActive(const std::string& name) const override;

    // While held, a started timer counts as running but its clock starts only at release(). The program
    // holds its timers until the window's first frame is on the screen, so that nothing started during
    // start-up (the first transition, the title animation) runs ahead of that frame.
    void hold();
    void release();

private:
    struct Entry {
        QTimer* timer = nullptr;
        Callback callback;
        bool held = false;
        int intervalMs = 0;
    };
    std::map<std::string, Entry> timers_;
    bool holding_ = false;
};

} // namespace zv
