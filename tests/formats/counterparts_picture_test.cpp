#include "formats/counterparts_picture.h"

#include "platform/cp1251.h"
#include "platform/qt_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace zv {
namespace {

// The counterparts window's rows of a 1920 × 1080 screen: the list 9/10 of the answer area wide.
CounterpartsRequest request(const testing::TempFolder& folder) {
    CounterpartsRequest r;
    for (const char* text : {"Київ", "Львів — місто Лева", "pic.png", "Одеса", "Харків і Полтава, Суми",
                             "Дніпро", "Ужгород", "Чернігів"})
        r.texts.push_back(utf8ToCp1251(text));
    r.folder = folder.path();
    r.width = 1243;
    r.listHeight = 700;
    return r;
}

// Each row as a box of its own shows it: drawn in a slot at the rows' common size and then copied to its
// place. The picture must hold the same pixels in every row, over the plain background and over the
// answers picture, and for the row that names a picture; only the sunken line between two rows (the
// foot of one and the top line of the next) lies over them.
TEST(CounterpartsPicture, EveryRowShowsWhatItsOwnTextBoxDraws) {
    testing::TempFolder folder("counterparts");
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(pic.save(pathToQString(folder / testing::utf8Path("pic.png")), "PNG"));
    QImage answers(1400, 800, QImage::Format_RGB32);
    for (int y = 0; y < answers.height(); ++y)
        for (int x = 0; x < answers.width(); ++x)
            answers.setPixel(x, y, qRgb(x % 256, y % 256, 150));
    for (const QImage& background : {QImage(), answers}) {
        SCOPED_TRACE(background.isNull() ? "plain" : "answers picture");
        CounterpartsRequest r = request(folder);
        r.answersBackground = background;
        CanvasSlots canvases;
        const CounterpartsPicture out = drawCounterparts(canvases, r);
        ASSERT_EQ(out.image.height(), 8 * out.rowHeight);

        TextBoxBackgrounds backgrounds;
        QImage plain(out.listWidth - 1, out.rowHeight, QImage::Format_RGB32);
        plain.fill(kCounterpartsBackground);
        backgrounds.answers = background.isNull() ? plain : background;
        const int left = out.letterColumn + 1;
        for (int row = 1; row <= 8; ++row) {
            TextBoxRequest t;
            t.text = r.texts[static_cast<std::size_t>(row - 1)];
            t.folder = r.folder;
            t.width = out.listWidth - 1;
            t.height = out.rowHeight;
            t.slot = 16;
            t.colour = r.colour;
            t.maxSize = out.cellSize + out.cellSize / 3;
            renderTextBox(canvases, t, backgrounds);
            const QImage box = canvases.slot(16).image;
            const QRect place(left, (row - 1) * out.rowHeight + 1, box.width(), box.height() - 5);
            EXPECT_EQ(out.image.copy(place), box.copy(0, 1, place.width(), place.height())) << "row " << row;
            canvases.release(16);
        }
        // The rows are really written: the row of the picture shows it, a text row more than its ground.
        EXPECT_EQ(out.image.pixel(left + out.listWidth / 2, 2 * out.rowHeight + out.rowHeight / 2),
                  qRgb(255, 0, 0));
        EXPECT_GT(out.cellSize, 0);
    }
}

// What lies around the rows: the dark line right of the letter column from top to bottom, between two rows a
// sunken line (grey, dark grey, white) from the left edge to 21 pixels short of the right, the window's
// colour in the right margin, and in the place of a row whose picture cannot be read.
TEST(CounterpartsPicture, LettersLineDividersAndMarginAreDrawnAroundTheRows) {
    testing::TempFolder folder("counterparts");
    {
        std::ofstream bad(folder / testing::utf8Path("pic.png"), std::ios::binary);
        bad << "not a picture";
    }
    CanvasSlots canvases;
    const CounterpartsRequest r = request(folder);
    const CounterpartsPicture out = drawCounterparts(canvases, r);
    const QImage& img = out.image;
    const QRgb plain = kCounterpartsBackground.rgb();
    const int h = r.listHeight / 8; // the rows' starting height
    std::vector<int> dividerRows;
    for (int row = 1; row < 8; ++row) {
        const int top = (row - 1) * (h - 1) + h - 4;
        const std::pair<int, QRgb> lines[] = {
            {top + 1, qRgb(128, 128, 128)}, {top + 2, qRgb(64, 64, 64)}, {top + 3, qRgb(255, 255, 255)}};
        for (const auto& [y, colour] : lines) {
            SCOPED_TRACE(y);
            dividerRows.push_back(y);
            for (int x : {0, out.letterColumn, out.letterColumn + 1, img.width() / 2, img.width() - 21})
                EXPECT_EQ(img.pixel(x, y), colour) << x;
            EXPECT_EQ(img.pixel(img.width() - 20, y), plain);
        }
    }
    for (int y = 0; y < img.height(); ++y) {
        if (std::find(dividerRows.begin(), dividerRows.end(), y) != dividerRows.end())
            continue;
        ASSERT_EQ(img.pixel(out.letterColumn, y), qRgb(64, 64, 64)) << y;
        ASSERT_EQ(img.pixel(img.width() - 20, y), plain) << y;
        ASSERT_EQ(img.pixel(img.width() - 1, y), plain) << y;
        ASSERT_EQ(img.pixel(1, y), plain) << y; // left of the letters
    }
    // Row 3 names a picture that cannot be read: its place keeps the window's colour.
    const int third = 2 * out.rowHeight + out.rowHeight / 2;
    for (int x = out.letterColumn + 1; x < out.letterColumn + out.listWidth; x += 37)
        EXPECT_EQ(img.pixel(x, third), plain) << x;
}

} // namespace
} // namespace zv
