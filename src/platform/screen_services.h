#pragma once

#include <memory>

namespace zv {

// The desktop's controls the program takes over while it runs: the screen saver is held off for the whole
// run (full screen or not), and full screen the window itself covers the panels (task bar). Every orderly
// end gives them back.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;

    // Holds the screen saver off until giveBack. Calling it twice holds it once.
    virtual void takeOver() = 0;
    // Lets the screen saver run again; harmless when nothing was taken.
    virtual void giveBack() = 0;
};

// The desktop's own services, built in the window layer: on Linux the freedesktop screen-saver service
// (freedesktop_screen_services.h); on other systems, for now, none (no_screen_services.cpp).
std::unique_ptr<ScreenServices> makeDesktopScreenServices();

} // namespace zv
