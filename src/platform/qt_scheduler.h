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

private:
    struct Entry {
        QTimer* timer = nullptr;
        Callback callback;
    };
    std::map<std::string, Entry> timers_;
};

} // namespace zv
