#include "show/cross_fade.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

namespace {

// One channel: x = (100 - i) * a + i * b is at most 25500, so the sum, the quotient and the remainder all
// fit 16 bits; a remainder of exactly 50 rounds to the even quotient.
inline std::uint8_t blendChannel(unsigned a, unsigned b, unsigned wa, unsigned wb) {
    const unsigned x = wa * a + wb * b;
    unsigned q = x / 100;
    const unsigned r = x - q * 100;
    q += static_cast<unsigned>(r > 50) | (static_cast<unsigned>(r == 50) & q);
    return static_cast<std::uint8_t>(q);
}

#if defined(__SSE2__)
// Eight channels at once in 16-bit lanes. x / 100 is (x * 41944) >> 22 for every x up to 25500 (the
// multiplier's excess, 0.006 at most, never carries the quotient over a whole number).
inline __m128i blendLanes(__m128i a, __m128i b, __m128i wa, __m128i wb) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb));
    __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(41944))), 6);
    const __m128i r = _mm_sub_epi16(x, _mm_mullo_epi16(q, _mm_set1_epi16(100)));
    const __m128i fifty = _mm_set1_epi16(50);
    const __m128i up = _mm_or_si128(_mm_cmpgt_epi16(r, fifty),
                                    _mm_and_si128(_mm_cmpeq_epi16(r, fifty), _mm_slli_epi16(q, 15)));
    // `up` is all ones (cmpgt) or has its top bit set (a tie on an odd quotient): either way shift it
    // down to one.
    return _mm_add_epi16(q, _mm_srli_epi16(up, 15));
}
#endif

void blendLine(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int n, unsigned wa,
               unsigned wb) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i va = _mm_set1_epi16(static_cast<short>(wa));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(wb));
    for (; k + 16 <= n; k += 16) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        const __m128i lo = blendLanes(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), va, vb);
        const __m128i hi = blendLanes(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), va, vb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k)
        out[k] = blendChannel(a[k], b[k], wa, wb);
}

} // namespace

void crossFade(const QImage& fromIn, const QImage& toIn, int i, QImage& out) {
    if (fromIn.isNull() || toIn.isNull())
        return;
    // Pictures of another format are blended as RGB32 copies; an `out` that does not fit is made anew.
    const QImage from = fromIn.convertToFormat(QImage::Format_RGB32);
    const QImage to = toIn.convertToFormat(QImage::Format_RGB32);
    if (out.size() != from.size() || out.format() != QImage::Format_RGB32)
        out = QImage(from.size(), QImage::Format_RGB32);
    const int w = std::min({from.width(), to.width(), out.width()});
    const int h = std::min({from.height(), to.height(), out.height()});
    const unsigned wb = static_cast<unsigned>(std::clamp(i, 0, 100));
    const unsigned wa = 100 - wb;
    // RGB32 keeps 0xff in its fourth byte, which blends to itself: the whole line is blended byte by byte.
    for (int y = 0; y < h; ++y)
        blendLine(from.constScanLine(y), to.constScanLine(y), out.scanLine(y), w * 4, wa, wb);
}

} // namespace zv
