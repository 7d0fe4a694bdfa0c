#include "shell/font_warm_up.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <utility>

namespace zv {

FontWarmUp::FontWarmUp(QList<QFont> fonts)
    : thread_([fonts = std::move(fonts)] {
          QFontDatabase::families();
          // Measuring a font finds its family, or the family that stands in for it; the stand-ins are
          // remembered for every thread.
          for (const QFont& font : fonts)
              QFontMetrics(font).height();
      }) {}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace zv
