#pragma once

#include <thread>

namespace zv {

// Reads the system's font configuration (fontconfig's configuration files and its caches of the installed
// fonts) on a thread of its own, from before the application object is made. The first font the program
// uses would read it on the main thread, and nothing else before the first frame takes as long. Waits for
// the thread when destroyed; does nothing where fonts are not found through fontconfig.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

private:
    std::thread thread_;
};

} // namespace zv
