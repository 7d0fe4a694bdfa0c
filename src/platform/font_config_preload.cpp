#include "platform/font_config_preload.h"

#if defined(ZV_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace zv {

FontConfigPreload::FontConfigPreload() {
#if defined(ZV_HAVE_FONTCONFIG)
    // The configuration made here becomes the process's own, which the toolkit's font database then uses.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigPreload::~FontConfigPreload() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace zv
