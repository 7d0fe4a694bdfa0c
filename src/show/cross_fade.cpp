#include "show/cross_fade.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZV_FADE_X86 1
#include <immintrin.h>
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

void blendTail(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int from, int n, unsigned wa,
               unsigned wb) {
    for (int k = from; k < n; ++k)
        out[k] = blendChannel(a[k], b[k], wa, wb);
}

#if defined(ZV_FADE_X86)
// In 16-bit lanes: y = x + 50 rounds half up, y / 100 is (y * 41944) >> 22 for every y up to 25550 (the
// multiplier's excess, 0.006 at most, never carries the quotient over a whole number), and a tie
// (y a multiple of 100) that rounded up to an odd quotient goes back down to the even one. The sums
// themselves come from one multiply-add of the interleaved channels of both pictures with (wa, wb).

__attribute__((target("avx2"))) inline __m256i roundedLanes(__m256i x) {
    const __m256i y = _mm256_add_epi16(x, _mm256_set1_epi16(50));
    const __m256i q =
        _mm256_srli_epi16(_mm256_mulhi_epu16(y, _mm256_set1_epi16(static_cast<short>(41944))), 6);
    const __m256i tie = _mm256_cmpeq_epi16(_mm256_mullo_epi16(q, _mm256_set1_epi16(100)), y);
    return _mm256_sub_epi16(q, _mm256_and_si256(_mm256_and_si256(tie, q), _mm256_set1_epi16(1)));
}

__attribute__((target("avx2"))) void blendLineAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                                   std::uint8_t* out, int n, unsigned wa, unsigned wb) {
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(wa | (wb << 8)));
    int k = 0;
    for (; k + 32 <= n; k += 32) {
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
        // Unpacking and packing both work within each 128-bit half, so the bytes come back in order.
        const __m256i lo = roundedLanes(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(pa, pb), weights));
        const __m256i hi = roundedLanes(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(pa, pb), weights));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(lo, hi));
    }
    blendTail(a, b, out, k, n, wa, wb);
}

inline __m128i roundedLanes(__m128i x) {
    const __m128i y = _mm_add_epi16(x, _mm_set1_epi16(50));
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(y, _mm_set1_epi16(static_cast<short>(41944))), 6);
    const __m128i tie = _mm_cmpeq_epi16(_mm_mullo_epi16(q, _mm_set1_epi16(100)), y);
    return _mm_sub_epi16(q, _mm_and_si128(_mm_and_si128(tie, q), _mm_set1_epi16(1)));
}

// Every x86-64 has SSE2.
void blendLineSse2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int n, unsigned wa,
                   unsigned wb) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i va = _mm_set1_epi16(static_cast<short>(wa));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(wb));
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        const __m128i lo = roundedLanes(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), va),
                                                      _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), vb)));
        const __m128i hi = roundedLanes(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), va),
                                                      _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), vb)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
    blendTail(a, b, out, k, n, wa, wb);
}
#endif

using BlendLine = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, int, unsigned, unsigned);

void blendLinePlain(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int n, unsigned wa,
                    unsigned wb) {
    blendTail(a, b, out, 0, n, wa, wb);
}

BlendLine blendLine(FadeKernel kernel) {
#if defined(ZV_FADE_X86)
    // The widest blend the processor has, asked once.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (kernel == FadeKernel::Widest)
        return avx2 ? blendLineAvx2 : blendLineSse2;
    if (kernel == FadeKernel::Sse2)
        return blendLineSse2;
#else
    (void)kernel;
#endif
    return blendLinePlain;
}

} // namespace

void crossFade(const QImage& from, const QImage& to, int i, QImage& out) {
    crossFade(from, to, i, out, FadeKernel::Widest);
}

void crossFade(const QImage& fromIn, const QImage& toIn, int i, QImage& out, FadeKernel kernel) {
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
    const BlendLine blend = blendLine(kernel);
    // RGB32 keeps 0xff in its fourth byte, which blends to itself: the whole line is blended byte by byte.
    for (int y = 0; y < h; ++y)
        blend(from.constScanLine(y), to.constScanLine(y), out.scanLine(y), w * 4, wa, wb);
}

} // namespace zv
