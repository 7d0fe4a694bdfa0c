#include "platform/screen_services.h"

namespace zv {

namespace {

// Where the desktop offers no service the program knows, the screen saver is left as it is.
class NoScreenServices : public ScreenServices {
public:
    void takeOver() override {}
    void giveBack() override {}
};

} // namespace

std::unique_ptr<ScreenServices> makeDesktopScreenServices() {
    return std::make_unique<NoScreenServices>();
}

} // namespace zv
