#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace zv {

// Calls `done` once, right after the first frame of `window` has been painted and handed to the display:
// the first paint of the window or of any widget inside it, once that paint has been delivered. Lets a
// start-up check end the program as soon as it has shown itself.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget* window, std::function<void()> done);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> done_;
    bool seen_ = false;
};

} // namespace zv
