#include "platform/large_picture.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace zv {
namespace {

// A screen-sized picture and a small one behave as ordinary pictures: their size and format, painting
// on them, and a copy that is changed apart from its original.
TEST(LargePicture, BehavesAsAnOrdinaryPicture) {
    for (const QSize size : {QSize(1920, 1080), QSize(2561, 1601), QSize(40, 30)}) {
        QImage picture = newLargePicture(size.width(), size.height(), QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_GE(picture.bytesPerLine(), size.width() * 4);
        picture.fill(qRgb(1, 2, 3));
        QPainter(&picture).fillRect(size.width() - 5, size.height() - 5, 5, 5, QColor(9, 8, 7));
        EXPECT_EQ(picture.pixel(size.width() - 1, size.height() - 1), qRgb(9, 8, 7));
        QImage copy = picture;
        copy.setPixel(0, 0, qRgb(100, 100, 100));
        EXPECT_EQ(picture.pixel(0, 0), qRgb(1, 2, 3));
        EXPECT_EQ(copy.pixel(0, 0), qRgb(100, 100, 100));
    }
    EXPECT_TRUE(newLargePicture(0, 10, QImage::Format_RGB32).isNull());
}

} // namespace
} // namespace zv
