#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

namespace zv {

class Scheduler;

inline constexpr const char* kCounterpartsUnrollTimer = "counterpartsUnroll"; // 10 ms while it unrolls

// The counterparts window "Відповідники" (TForm10): a small stay-on-top tool window beside the main
// window with the lettered counterparts of a matching task. Its width is fixed; it is never taller than
// its list plus 20. Its title-bar buttons do not minimise, maximise or close it: they move or fold it.
class CounterpartsWindow : public QWidget {
    Q_OBJECT
public:
    // Where the window goes, in screen pixels: `left`, `top` is its place (main-window left + 430 sx, top
    // + 25 sy); the others are the places its title-bar buttons move it to.
    struct Placement {
        int left = 0;
        int top = 0;
        int width = 0;
        int startHeight = 0;    // half the answer area's height
        int unrolledHeight = 0; // it has unrolled once it is taller than this (4/7 of the main window)
        int minimisedTop = 0;   // main-window top + 370 sy
        int minimisedHeight = 0;
        int maximisedHeight = 0; // 7/8 of the main window's height
        int reviewHeight = 0;    // 140 sy, the height it stands at in review
    };

    CounterpartsWindow(Scheduler& scheduler, QWidget* owner);
    ~CounterpartsWindow() override;

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Unrolls the window from nothing at its place, 10 units a tick from the eleventh tick of 10 ms;
    // `unrolled` runs when it is done. Without `unroll` it stands at once at the review height.
    void present(const Placement& placement, bool unroll, std::function<void()> unrolled);
    // Hidden and the unroll stopped (every presentation of a task).
    void withdraw();
    bool unrolling() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int greatestHeight() const;
    void setHeight(int height);
    void unrollTick();

    Scheduler& scheduler_;
    QScrollArea* scroll_ = nullptr;
    QLabel* list_ = nullptr;
    QImage picture_;
    Placement placement_;
    std::function<void()> unrolled_;
    int ticks_ = 0;
    bool moving_ = false;
};

} // namespace zv
