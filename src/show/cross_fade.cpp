#include "show/cross_fade.h"

#include <cstdint>

namespace zv {

namespace {

// ((100 - i) a + i b) / 100 rounded half to even, for every byte of a line (the unused fourth byte of a
// pixel is 255 in both pictures and stays so). The sum never exceeds 25500, so the whole sum fits in 16
// bits and the division by 100 is a multiplication by 41944 / 2^22, exact in that range; written so that
// the compiler turns it into vector instructions, with an AVX2 version chosen where the processor has it.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void fadeBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int n, int i) {
    const auto wi = static_cast<std::uint16_t>(i);
    const auto wa = static_cast<std::uint16_t>(100 - i);
    for (int k = 0; k < n; ++k) {
        const auto v = static_cast<std::uint16_t>(a[k] * wa + b[k] * wi);
        auto q = static_cast<std::uint16_t>(
            static_cast<std::uint16_t>((static_cast<std::uint32_t>(v) * 41944u) >> 16) >> 6);
        const auto r = static_cast<std::uint16_t>(v - q * 100);
        const auto up = static_cast<std::uint16_t>((r > 50 ? 1 : 0) | (r == 50 ? (q & 1) : 0));
        out[k] = static_cast<std::uint8_t>(q + up);
    }
}

} // namespace

void crossFade(const QImage& from, const QImage& to, int i, QImage& out) {
    if (from.size() != to.size() || from.isNull() || from.format() != QImage::Format_RGB32 ||
        to.format() != QImage::Format_RGB32)
        return;
    if (out.size() != from.size() || out.format() != QImage::Format_RGB32)
        out = QImage(from.size(), QImage::Format_RGB32);
    const int bytes = 4 * from.width();
    for (int y = 0; y < from.height(); ++y)
        fadeBytes(from.constScanLine(y), to.constScanLine(y), out.scanLine(y), bytes, i);
}

} // namespace zv
