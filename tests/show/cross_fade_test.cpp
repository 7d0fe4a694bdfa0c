/*
 * Checks crossFade pixel by pixel against a mean worked out here, weighted 100 - i for the first
 * picture and i for the second and rounded half to even. Two synthetic pictures go through each
 * listed kernel at six weights. Single-pixel and tiny pictures then pin down ties and an output
 * that starts out null.
 */
#include "platform/rounding.h"
#include "show/cross_fade.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// 253 pixels a line: the blend's wide path and its tail both run. The pairs of channels cover every value
// of `from` against many of `to`, so that every remainder, ties included, comes up.
QImage picture(bool second) {
    QImage image(253, 256, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, second ? qRgb(y, (x * 7) & 255, 255 - x) : qRgb(x, y, (x + y) & 255));
    return image;
}

TEST(CrossFade, EveryChannelIsTheRoundedWeightedMean) {
    const QImage from = picture(false);
    const QImage to = picture(true);
    for (const FadeKernel kernel : {FadeKernel::Widest, FadeKernel::Sse2, FadeKernel::Plain})
        for (int i : {1, 2, 37, 50, 98, 99}) {
            // The output already has the inputs' size and format here; the null output has its own
            // test below.
            QImage out(from.size(), QImage::Format_RGB32);
            out.fill(Qt::black);
            crossFade(from, to, i, out, kernel);
            // Mismatches are counted so that a broken kernel gives one failure per weight, not up
            // to 64768.
            int wrong = 0;
            for (int y = 0; y < from.height(); ++y) {
                for (int x = 0; x < from.width(); ++x) {
                    const QRgb a = from.pixel(x, y);
                    const QRgb b = to.pixel(x, y);
                    const QRgb o = out.pixel(x, y);
                    // The sum stays in integers, so a tie reaches roundHalfEven exactly: p = 1, q
                    // = 2, i = 50 gives 150 / 100.0 = 1.5, hence 2.
                    auto mix = [i](int p, int q) { return roundHalfEven(((100 - i) * p + i * q) / 100.0); };
                    if (qRed(o) != mix(qRed(a), qRed(b)) || qGreen(o) != mix(qGreen(a), qGreen(b)) ||
                        qBlue(o) != mix(qBlue(a), qBlue(b)) || qAlpha(o) != 255)
                        ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << "i = " << i << ", kernel " << static_cast<int>(kernel);
        }
}

TEST(CrossFade, HalfWayTiesGoToTheEvenValue) {
    QImage from(1, 1, QImage::Format_RGB32);
    QImage to(1, 1, QImage::Format_RGB32);
    QImage out(1, 1, QImage::Format_RGB32);
    // Only red's 0.5 tells half-to-even from half-up; 1.5 and 3.5 rule out truncation.
    from.setPixel(0, 0, qRgb(0, 1, 2));
    to.setPixel(0, 0, qRgb(1, 2, 5));
    crossFade(from, to, 50, out);
    // 0.5 -> 0, 1.5 -> 2, 3.5 -> 4.
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 2, 4));
}

TEST(CrossFade, AnOutputThatDoesNotFitIsMadeAnew) {
    // ARGB32 against RGB32 below: the inputs' formats differ too.
    QImage from(3, 2, QImage::Format_ARGB32);
    from.fill(qRgb(100, 100, 100));
    QImage to(3, 2, QImage::Format_RGB32);
    to.fill(qRgb(200, 0, 50));
    QImage out;
    crossFade(from, to, 10, out);
    ASSERT_EQ(out.size(), QSize(3, 2));
    // Red is (90 * 100 + 10 * 200) / 100 = 110, read at the last pixel of the last row.
    EXPECT_EQ(out.pixel(2, 1), qRgb(110, 90, 95));
}

} // namespace
} // namespace zv
