#pragma once

#include <QFont>
#include <QList>
#include <thread>

namespace zv {

// Fills the font database (fontconfig's configuration and the list of installed fonts) and finds the
// fonts that stand in for the families the start screen asks for by their Windows names, on a thread of
// its own while the main thread makes the window and the design's pictures. Both land in tables the
// application's threads share: the main thread's first text finds them made, or waits for the thread to
// finish them, and never makes them twice. Needs a running QGuiApplication; waits for the thread when
// destroyed.
class FontWarmUp {
public:
    explicit FontWarmUp(QList<QFont> fonts);
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits until the database is filled and the fonts are found.
    void wait();

private:
    std::thread thread_;
};

} // namespace zv
