#include "settings/task_strip_picture.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TaskStripBox box(int j, Rgb colour, bool connector = false, bool intervalEnd = false) {
    TaskStripBox b;
    b.task = j;
    b.left = 5 + 35 * (j - 1);
    b.top = 5;
    b.right = 25 + 35 * (j - 1);
    b.bottom = 25;
    b.colour = colour;
    b.connectorToNext = connector;
    b.intervalEnd = intervalEnd;
    return b;
}

QColor q(Rgb c) {
    return {c.r, c.g, c.b};
}

TEST(TaskStripPicture, BoxesConnectorsAndIntervalMarksStandWhereTheStripSays) {
    const std::vector<TaskStripBox> boxes = {box(1, kStripLinked, true), box(2, kStripLinked, false, true),
                                             box(3, kStripPending)};
    const QImage strip = taskStripPicture(boxes, true);
    ASSERT_EQ(strip.size(), QSize(kTaskStripWidth, kTaskStripHeight));
    // Box 1 fills inside its frame, which runs along 5 and 24 (the right and bottom edges lie outside).
    EXPECT_EQ(strip.pixelColor(6, 6), q(kStripLinked));
    EXPECT_EQ(strip.pixelColor(5, 10), QColor(Qt::black));
    EXPECT_EQ(strip.pixelColor(24, 6), QColor(Qt::black));
    EXPECT_EQ(strip.pixelColor(25, 6), QColor(Qt::white));
    // The connector joins boxes 1 and 2 between y 11 and 18; box 2 has none to box 3.
    EXPECT_EQ(strip.pixelColor(30, 15), q(kStripLinked));
    EXPECT_EQ(strip.pixelColor(30, 11), QColor(Qt::black));
    EXPECT_EQ(strip.pixelColor(30, 20), QColor(Qt::white));
    EXPECT_EQ(strip.pixelColor(65, 8), QColor(Qt::white));
    // Task 2 ends an interval: a two-pixel line at its left + 28, from the top down to 25.
    EXPECT_EQ(strip.pixelColor(68, 0), QColor(Qt::black));
    EXPECT_EQ(strip.pixelColor(69, 25), QColor(Qt::black));
    EXPECT_EQ(strip.pixelColor(70, 8), QColor(Qt::white));
    EXPECT_EQ(strip.pixelColor(76, 6), q(kStripPending));
    // The closing line at the right edge.
    EXPECT_EQ(strip.pixelColor(kTaskStripWidth - 1, 14), QColor(Qt::black));

    const QImage unmarked = taskStripPicture(boxes, false);
    EXPECT_EQ(unmarked.pixelColor(68, 0), QColor(Qt::black)); // the frame's top line
    EXPECT_EQ(unmarked.pixelColor(68, 2), QColor(Qt::white));
}

} // namespace
} // namespace zv
