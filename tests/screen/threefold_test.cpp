#include "screen/threefold.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Threefold, ReduceAveragesEachBlockPerChannelTruncated) {
    QImage big(6, 3, QImage::Format_RGB32);
    big.fill(qRgb(0, 0, 0));
    // Left block: one white pixel among eight black ones -> 255 / 9 = 28 (28.33 truncated).
    big.setPixel(1, 1, qRgb(255, 255, 255));
    // Right block: channels differ, sums 9 * 10 + 8 = 98 -> 10 for red only.
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x)
            big.setPixel(x, y, qRgb(10, 200, 7));
    big.setPixel(5, 2, qRgb(18, 200, 7));
    const QImage small = reduceThreefold(big);
    ASSERT_EQ(small.size(), QSize(2, 1));
    EXPECT_EQ(small.pixel(0, 0), qRgb(28, 28, 28));
    EXPECT_EQ(small.pixel(1, 0), qRgb(10, 200, 7));
}

TEST(Threefold, ReduceDropsPartialBlocksAndTinyPictures) {
    QImage big(8, 7, QImage::Format_RGB32);
    big.fill(Qt::red);
    EXPECT_EQ(reduceThreefold(big).size(), QSize(2, 2));
    EXPECT_TRUE(reduceThreefold(QImage(2, 9, QImage::Format_RGB32)).isNull());
}

TEST(Threefold, DrawThreefoldSmoothsAnEdgeAndKeepsTheBackground) {
    QImage background(2, 2, QImage::Format_RGB32);
    background.fill(qRgb(30, 60, 90));
    const QImage out = drawThreefold(
        4, 4,
        [](QImage& big) {
            ASSERT_EQ(big.size(), QSize(12, 12));
            QPainter p(&big);
            // Cover the first column and one third of the second.
            p.fillRect(0, 0, 4, 12, Qt::white);
        },
        background);
    ASSERT_EQ(out.size(), QSize(4, 4));
    EXPECT_EQ(out.pixel(0, 2), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(1, 2), qRgb((255 * 3 + 30 * 6) / 9, (255 * 3 + 60 * 6) / 9, (255 * 3 + 90 * 6) / 9));
    EXPECT_EQ(out.pixel(3, 3), qRgb(30, 60, 90));
}

TEST(Threefold, StretchPlainTakesNearestPixels) {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(1, 2, 3));
    src.setPixel(1, 0, qRgb(4, 5, 6));
    const QImage out = stretchPlain(src, 6, 2);
    ASSERT_EQ(out.size(), QSize(6, 2));
    EXPECT_EQ(out.pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_EQ(out.pixel(3, 0), qRgb(4, 5, 6));
    EXPECT_TRUE(stretchPlain(QImage(), 3, 3).isNull());
}

// The stretch picks the same source pixels as Qt's plain scaling, enlarging and reducing, so that the
// pictures stretched from a background keep their pixels.
TEST(Threefold, StretchPlainPicksThePixelsOfAPlainScale) {
    QImage src(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    for (const QSize size : {QSize(111, 69), QSize(100, 61), QSize(13, 9), QSize(37, 50), QSize(1, 1)})
        EXPECT_EQ(stretchPlain(src, size.width(), size.height()),
                  src.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation))
            << size.width() << " x " << size.height();
}

// A 256-colour background is stretched through its colour table, each pixel the one of its full-colour
// copy under the target pixel's centre, indices past the table included (black), at a small size and at a
// screen's size (made in large pages).
TEST(Threefold, StretchPlainReadsA256ColourPictureAsItsFullColourCopy) {
    QImage src(29, 17, QImage::Format_Indexed8);
    src.setColorTable({qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200)});
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, static_cast<uint>((x + 2 * y) % 5));
    const QImage full = src.convertToFormat(QImage::Format_RGB32);
    for (const QSize size : {QSize(87, 51), QSize(1920, 1080), QSize(10, 6)}) {
        const QImage out = stretchPlain(src, size.width(), size.height());
        ASSERT_EQ(out.size(), size);
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                wrong += out.pixel(x, y) != full.pixel((2 * x + 1) * src.width() / (2 * size.width()),
                                                       (2 * y + 1) * src.height() / (2 * size.height()));
        EXPECT_EQ(wrong, 0) << size.width() << " x " << size.height();
    }
    EXPECT_EQ(stretchPlain(src, 87, 51), stretchPlain(full, 87, 51));
}

// A stretch made a band of rows at a time is the stretch made at once, whatever the bands: a band may
// begin on a line that repeats the one above it.
TEST(Threefold, StretchPlainRowsInBandsMakeTheWholeStretch) {
    QImage src(31, 19, QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgb(x * 8, y * 13, (x + y) % 256));
    QImage indexed(31, 19, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(90, 80, 70), qRgb(250, 0, 9)});
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, static_cast<uint>((x * y) % 3));
    for (const QImage& source : {src, indexed})
        for (const QSize size : {QSize(93, 57), QSize(20, 11)})
            for (const int band : {1, 2, 7, 1000}) {
                QImage out(size, QImage::Format_RGB32);
                out.fill(Qt::black);
                for (int y = 0; y < size.height(); y += band)
                    stretchPlainRows(source, out, y, y + band);
                EXPECT_EQ(out, stretchPlain(source, size.width(), size.height()))
                    << size.width() << " x " << size.height() << " in bands of " << band;
            }
}

} // namespace
} // namespace zv
