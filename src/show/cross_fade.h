#pragma once

#include <QImage>

namespace zv {

// One frame of a fade: every channel round(((100 - i) * from + i * to) / 100), i in 1..99; `out` has the
// size and format of `from` and `to` (all three the same size, Format_RGB32).
void crossFade(const QImage& from, const QImage& to, int i, QImage& out);

// The same with a chosen way of blending (the tests check each): the widest the processor has (AVX2 or
// SSE2 on x86-64), SSE2, or plain code. All give the same pixels.
enum class FadeKernel { Widest, Sse2, Plain };
void crossFade(const QImage& from, const QImage& to, int i, QImage& out, FadeKernel kernel);

} // namespace zv
