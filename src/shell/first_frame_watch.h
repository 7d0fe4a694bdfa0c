#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace zv {

// Calls `done` once, right after the first frame of `window` has been painted and handed to the display:
// the first paint of the window or of any widget inside it, once that paint has been delivered. Lets a
// start-up check end the program as soon as it has shown itself, and the sound begin after it. The watch
// belongs to `owner` (the application when null) and goes with it.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget* window, std::function<void()> done, QObject* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> done_;
    bool seen_ = false;
};

} // namespace zv
