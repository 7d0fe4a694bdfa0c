/*
 * Renders short texts and pictures into numbered canvas slots and checks the pixels, the list of
 * draw operations and the gap positions that come out. The fixture's render() turns UTF-8 into
 * Windows-1251 bytes, fills a request for the test's own folder and passes it to renderTextBox,
 * which leaves the image in `slots_` and returns the measurements. Slots and backgrounds last for
 * a whole test, so a second call sees what the first one left, and several tests rest on that. The
 * later tests cover the picture look-up by name, the font mapping and the JSON of the command-line
 * tool.
 */
#include "text/text_box.h"

#include "platform/cp1251.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "text/text_painter.h"

#include <QFontInfo>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace zv {
namespace {

// Counts the pixels of `r` whose grey value is in the darker half. QRect's bottom() and right()
// are the last row and column inside it, hence `<=` in both loops.
int darkPixels(const QImage& img, QRect r) {
    int n = 0;
    // Callers pass rectangles that may reach past the image, where QImage::pixel has no valid
    // answer. A rectangle wholly outside becomes empty and counts 0.
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

// GoogleTest builds a new fixture for each test, so folder, slots and backgrounds start fresh and
// no test depends on another.
class TextBox : public ::testing::Test {
protected:
    TextBoxResult render(std::string_view utf8, int slot = 2, bool draw = true, int w = 300, int h = 120) {
        // Held in the fixture, the bytes outlive the call; the next render() overwrites them.
        bytes_ = utf8ToCp1251(utf8);
        TextBoxRequest r;
        r.text = bytes_;
        r.folder = dir_.path();
        r.width = w;
        r.height = h;
        r.slot = slot;
        r.draw = draw;
        return renderTextBox(slots_, r, backgrounds_);
    }
    // Binary mode keeps line-end bytes unchanged, and the temporary stream closes at the end of
    // the statement, so the file is complete before a look-up reads the folder.
    void writeFile(const char* name, const QByteArray& bytes) {
        std::ofstream(dir_ / testing::utf8Path(name), std::ios::binary).write(bytes.data(), bytes.size());
    }
    testing::TempFolder dir_{"text"};
    CanvasSlots slots_;
    TextBoxBackgrounds backgrounds_;
    std::string bytes_;
};

TEST_F(TextBox, TextIsPaintedCrisplyInItsColour) {
    const TextBoxResult res = render("Ш");
    ASSERT_EQ(res.outcome, TextBoxOutcome::Text);
    const QImage& img = slots_.slot(2).image;
    ASSERT_EQ(img.size(), QSize(300, 120));
    const auto& g = std::get<GlyphOp>(res.ops.at(0));
    const int cell = res.cellSize;
    // A character's box is one cell wide and two cells high, starting at the position in its
    // operation.
    EXPECT_GT(darkPixels(img, QRect(g.x, g.y, cell, 2 * cell)), 20);
    // The strip starts two cells right of the glyph's left edge, so a stroke slightly wider than
    // its cell would not count.
    EXPECT_EQ(darkPixels(img, QRect(g.x + 2 * cell, 0, 100, 120)), 0);
    // No antialiasing: every pixel is the background or the text colour.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The mask drops the alpha byte, leaving only red, green and blue to compare.
            const QRgb p = img.pixel(x, y) & 0xffffff;
            ASSERT_TRUE(p == 0xffffff || p == 0) << x << "," << y;
        }
}

TEST_F(TextBox, GreekLettersAndArrowsReallyAppear) {
    // Some installed symbol fonts draw nothing for Unicode Greek; the stand-in must show every symbol.
    for (const char* text : {"`a", "`b", "`p", "`м", "`р", "`з"}) {
        const TextBoxResult res = render(text);
        const auto& g = std::get<GlyphOp>(res.ops.at(0));
        EXPECT_EQ(g.face, TextFace::Symbol);
        EXPECT_GT(darkPixels(slots_.slot(2).image, QRect(0, 0, 300, 120)), 15) << text;
    }
    // The argument is a code of the Symbol font's own encoding, not ASCII or Windows-1251: 0x61 is
    // α there, not the letter a.
    EXPECT_EQ(symbolToUnicode('a'), U'α');
    EXPECT_EQ(symbolToUnicode(0xA3), U'≤');
    EXPECT_EQ(symbolToUnicode(0xAE), U'→');
    EXPECT_EQ(symbolToUnicode(0xA5), U'∞');
}

TEST_F(TextBox, FractionBarIsPaintedWhereTheListSaysIt) {
    const TextBoxResult res = render("{1\\2}");
    // Keeps the last line of the list; a fraction such as this one yields just its bar.
    const LineOp* bar = nullptr;
    for (const auto& op : res.ops)
        if (const auto* l = std::get_if<LineOp>(&op))
            bar = l;
    ASSERT_NE(bar, nullptr);
    const QImage& img = slots_.slot(2).image;
    EXPECT_EQ(img.pixel((bar->from.x + bar->to.x) / 2, bar->from.y) & 0xffffff, 0u);
    // Four pixels above the bar lies the white space under the numerator, so a bar painted too
    // thick or a filled area would show here.
    EXPECT_EQ(img.pixel((bar->from.x + bar->to.x) / 2, bar->from.y - 4) & 0xffffff, 0xffffffu);
}

TEST_F(TextBox, MeasuringLeavesItsSlotEmpty) {
    // Fills the slot first, so that the null image below proves the measuring call emptied it, not
    // that it was never used.
    render("перший", 3);
    ASSERT_FALSE(slots_.slot(3).image.isNull());
    const TextBoxResult res = render("другий", 3, false);
    EXPECT_GT(res.cellSize, 0);
    EXPECT_TRUE(res.ops.empty());
    EXPECT_TRUE(slots_.slot(3).image.isNull());
}

TEST_F(TextBox, PictureNamedByTheTextIsShownWithAWhiteFrame) {
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(QColor(200, 0, 0));
    ASSERT_TRUE(red.save(pathToQString(dir_ / testing::utf8Path("Малюнок.png"))));
    // The name differs from the saved file in the case of both a Cyrillic letter and the
    // extension, and must still match.
    const TextBoxResult res = render("малюнок.PNG", 4, true, 100, 60);
    EXPECT_EQ(res.outcome, TextBoxOutcome::Picture);
    // No text is laid out for a picture, so there is no cell size to report.
    EXPECT_EQ(res.cellSize, 0);
    const CanvasSlot& s = slots_.slot(4);
    EXPECT_TRUE(s.transparent);
    EXPECT_EQ(s.image.pixel(50, 30) & 0xffffff, 0xc80000u);
    // Samples the middle of each side of the 100 × 60 box: x = 0 and 99, then y = 0 and 59.
    EXPECT_EQ(s.image.pixel(0, 30) & 0xffffff, 0xffffffu);
    EXPECT_EQ(s.image.pixel(99, 30) & 0xffffff, 0xffffffu);
    EXPECT_EQ(s.image.pixel(50, 0) & 0xffffff, 0xffffffu);
    EXPECT_EQ(s.image.pixel(50, 59) & 0xffffff, 0xffffffu);
    // Wildcards match inside the folder.
    EXPECT_EQ(render("Мал*", 4, true, 100, 60).outcome, TextBoxOutcome::Picture);
    // A measuring call never looks for a picture.
    EXPECT_GT(render("малюнок.png", 4, false).cellSize, 0);
}

TEST_F(TextBox, PictureNeverComesFromOutsideTheFolder) {
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    std::filesystem::create_directory(dir_ / "inner");
    // The picture really exists, one level above the folder named in the request, so the Text
    // outcomes for the next two names cannot come from a missing file.
    ASSERT_TRUE(red.save(pathToQString(dir_ / testing::utf8Path("outside.png"))));
    bytes_.clear();
    TextBoxRequest r;
    const std::string name = "../outside.png";
    r.text = name;
    r.folder = dir_ / testing::utf8Path("inner");
    r.width = 200;
    r.height = 100;
    EXPECT_EQ(renderTextBox(slots_, r).outcome, TextBoxOutcome::Text);
    const std::string absolute = (dir_.path() / "outside.png").string();
    r.text = absolute;
    EXPECT_EQ(renderTextBox(slots_, r).outcome, TextBoxOutcome::Text);
    // A parent step between wildcards must not be followed either; the pattern is painted as text.
    r.text = "*/../*";
    EXPECT_EQ(renderTextBox(slots_, r).outcome, TextBoxOutcome::Text);
}

TEST_F(TextBox, UnreadablePictureIsReportedAndLeavesTheSlotEmpty) {
    // The name matches and the content starts with the BMP signature, but nothing after it can be
    // decoded. That has its own outcome, while a name that matches no file is painted as text.
    writeFile("broken.bmp", QByteArray("BM this is no bitmap"));
    const TextBoxResult res = render("broken.bmp", 3);
    EXPECT_EQ(res.outcome, TextBoxOutcome::PictureUnreadable);
    EXPECT_NE(res.pictureFile.find("broken.bmp"), std::string::npos);
    EXPECT_TRUE(slots_.slot(3).image.isNull());
}

TEST_F(TextBox, TitlePictureLeavesOutTheColourOfItsBottomLeftPixel) {
    // One colour throughout, so stretching it over the box gives that same colour at whatever
    // pixel is sampled.
    backgrounds_.title = QImage(2, 2, QImage::Format_RGB32);
    backgrounds_.title.fill(QColor(0, 0, 90));
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(QColor(0, 255, 0)); // the key colour, taken from the bottom-left pixel
    pic.setPixel(3, 0, qRgb(250, 0, 0));
    ASSERT_TRUE(pic.save(pathToQString(dir_ / testing::utf8Path("title.png"))));
    const TextBoxResult res = render("TITLE.png", 1, true, 80, 40);
    EXPECT_EQ(res.outcome, TextBoxOutcome::Picture);
    const QImage& img = slots_.slot(1).image;
    EXPECT_FALSE(slots_.slot(1).transparent);
    // In the 80 × 40 box each picture pixel covers 20 × 10, so (10, 30) falls in the bottom-left
    // one and (75, 5) in the red top-right one.
    EXPECT_EQ(img.pixel(10, 30) & 0xffffff, 0x00005au); // the background shows through the key colour
    EXPECT_EQ(img.pixel(75, 5) & 0xffffff, 0xfa0000u);  // the rest of the picture, stretched
}

TEST_F(TextBox, HostileTextsArePaintedWithoutHarm) {
    // A fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::uint32_t seed = 99;
    auto next = [&] {
        // Unsigned arithmetic wraps at 32 bits by definition. The shift below drops the low bits,
        // which repeat after short periods in such a generator.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 150; ++round) {
        std::string t;
        for (int i = static_cast<int>(next() % 60); i > 0; --i)
            t += static_cast<char>(next() % 256);
        TextBoxRequest r;
        r.text = t;
        // Gives −20 to 379, and the height −20 to 279, so zero and negative sizes occur too; even
        // then the slot must end up with an image.
        r.width = static_cast<int>(next() % 400) - 20;
        r.height = static_cast<int>(next() % 300) - 20;
        // Covers 1 to 16, the slot numbers that are accepted. Rounds reuse slots at other sizes,
        // so replacing an earlier image is exercised as well.
        r.slot = 1 + static_cast<int>(next() % 16);
        r.bold = next() % 2;
        r.maxSize = static_cast<int>(next() % 200);
        const TextBoxResult res = renderTextBox(slots_, r);
        EXPECT_EQ(res.outcome, TextBoxOutcome::Text);
        EXPECT_FALSE(slots_.slot(r.slot).image.isNull());
    }
}

TEST_F(TextBox, TitleSlotDrawsALightLayerOverADarkShadow) {
    backgrounds_.title = QImage(2, 2, QImage::Format_RGB32);
    backgrounds_.title.fill(QColor(0, 0, 90));
    const TextBoxResult res = render("Тест", 1, true, 400, 150);
    const QImage& img = slots_.slot(1).image;
    int light = 0, shadow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // A comparison adds 1 or 0: pixels of the light text colour are counted here and black
            // ones on the next line.
            light += (img.pixel(x, y) & 0xffffff) == 0xffff80;
            shadow += (img.pixel(x, y) & 0xffffff) == 0;
        }
    EXPECT_GT(light, 50);
    EXPECT_GT(shadow, 20);
    EXPECT_EQ(img.pixel(0, 149) & 0xffffff, 0x00005au); // the title background stretched over the box
    const auto& first = std::get<GlyphOp>(res.ops.front());
    // The list holds the whole text twice, one layer after the other. Four letters make eight
    // operations, so index 4 is the first letter again, now in the top layer, 4 pixels further
    // left and up.
    const auto& top = std::get<GlyphOp>(res.ops.at(res.ops.size() / 2));
    EXPECT_EQ(top.x, first.x - 4);
    EXPECT_EQ(top.y, first.y - 4);
}

TEST_F(TextBox, TitleImageIsDrawnThreefoldAndAveraged) {
    const TitleImage t = renderTitleImage(slots_, utf8ToCp1251("Контрольна"), dir_.path(), 120, 50);
    ASSERT_EQ(t.image.size(), QSize(120, 50));
    // The slot keeps the large drawing, 3 × 120 by 3 × 50, while the averaged one is returned
    // separately.
    EXPECT_EQ(slots_.slot(1).image.size(), QSize(360, 150));
    int between = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb p = t.image.pixel(x, y) & 0xffffff;
            // White, black and the light text colour are the unmixed colours; whatever else
            // appears must come from averaging.
            between += p != 0xffffff && p != 0 && p != 0xffff80;
        }
    EXPECT_GT(between, 10); // edges averaged into colours that neither layer has
}

TEST_F(TextBox, DrawingCallKeepsTheGapPositionsForTheCompletionFormat) {
    bytes_ = utf8ToCp1251("Столиця ‹ України");
    TextBoxRequest r;
    r.text = bytes_;
    r.width = 400;
    r.height = 200;
    r.gapTexts = {"Київ"};
    const TextBoxResult res = renderTextBox(slots_, r);
    EXPECT_EQ(res.gapsInUse, 1);
    // The positions are stored with the set of slots and not in one slot's image, so a later call
    // can still use them.
    EXPECT_EQ(slots_.gaps.count, 1);
    EXPECT_EQ(slots_.gaps.cellSize, res.cellSize);
    // A later text without gaps leaves them as they were.
    render("без пропусків");
    EXPECT_EQ(slots_.gaps.count, 1);
}

TEST_F(TextBox, TransparentAnswerWindowsShowTheScreenUnderThem) {
    backgrounds_.answersTransparent = true;
    backgrounds_.windowCount = 3;
    backgrounds_.screen = QImage(800, 600, QImage::Format_RGB32);
    // Red everywhere except the small green block set below, so a window cut out at a wrong offset
    // shows the wrong colour.
    backgrounds_.screen.fill(Qt::red);
    // Window 2 of three lies at (45, 175 + 55) of the screen background at scale 1.
    for (int y = 230; y < 240; ++y)
        for (int x = 45; x < 55; ++x)
            backgrounds_.screen.setPixel(x, y, qRgb(0, 128, 0));
    render("", 4, true, 100, 50);
    // With empty text nothing covers the background: box pixel (0, 0) is screen pixel (45, 230),
    // the corner of the green block, and (20, 20) is (65, 250), outside it.
    EXPECT_EQ(slots_.slot(4).image.pixel(0, 0) & 0xffffff, 0x008000u);
    EXPECT_EQ(slots_.slot(4).image.pixel(20, 20) & 0xffffff, 0xff0000u);
}

TEST_F(TextBox, AHeldPictureStaysAsItIsAndTwoPicturesTakeTurnsInTheSlot) {
    render("Ш");
    QImage first = slots_.slot(2).image; // held, as the question box holds the last question
    // copy() makes a deep copy; a plain assignment would share the pixels and change together with
    // them, proving nothing.
    const QImage firstCopy = first.copy();
    // constBits() gives the buffer's address without detaching the shared image, so comparing
    // addresses tells whether two images use the same memory.
    const uchar* firstBits = first.constBits();
    render("Ж");
    const QImage second = slots_.slot(2).image;
    EXPECT_EQ(first, firstCopy) << "the held picture is left as it was";
    EXPECT_NE(second, first);
    EXPECT_NE(second.constBits(), firstBits);
    // The first one let go of, the next text is drawn into it again rather than into a copy.
    const QImage secondCopy = second.copy();
    const uchar* secondBits = second.constBits();
    // Drops the test's hold on the first buffer. `second` is still held, so the next drawing has
    // to leave that one alone.
    first = QImage();
    render("Щ");
    EXPECT_EQ(slots_.slot(2).image.constBits(), firstBits);
    EXPECT_EQ(second, secondCopy);
    EXPECT_NE(slots_.slot(2).image, second);
    EXPECT_NE(secondBits, firstBits);
}

// Many texts of a test are looked up as pictures in its folder: the folder's names are listed once while it
// stays unchanged, and every answer is the same as looking the folder up anew.
TEST_F(TextBox, PictureLookUpsInAnUnchangedFolderGiveTheSameAnswers) {
    namespace fs = std::filesystem;
    // The content is no image at all: findTextPicture goes by names and does not decode the file.
    writeFile("Pic.bmp", "x");
    writeFile("second.png", "x");
    // A folder whose name looks like a picture, to be passed over both by its exact name and by a
    // wildcard.
    fs::create_directories(dir_ / "folder.bmp");
    const char* texts[] = {"Pic.bmp",    "pic.BMP",  "second.png",  "*.png", "s?cond.*",
                           "folder.bmp", "folder.*", "missing.bmp", "*.gif", "Pic"};
    // Gives one answer per text in the order of `texts`, so index 3 is "*.png", 5 is "folder.bmp"
    // and 7 is "missing.bmp".
    auto answers = [&] {
        std::vector<std::optional<fs::path>> out;
        for (const char* t : texts)
            out.push_back(findTextPicture(dir_.path(), utf8ToCp1251(t)));
        return out;
    };
    const auto fresh = answers(); // a folder changed just now is looked up anew
    EXPECT_EQ(fresh[0], dir_ / "Pic.bmp");
    EXPECT_EQ(fresh[1], dir_ / "Pic.bmp");
    EXPECT_EQ(fresh[3], dir_ / "second.png");
    EXPECT_FALSE(fresh[5]) << "a folder is no picture";
    EXPECT_FALSE(fresh[7]);
    // An hour back, the folder no longer counts as just changed. This has to follow the writes
    // above, since creating an entry sets the folder's time again.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(dir_.path(), old);
    EXPECT_EQ(answers(), fresh) << "listed once";
    EXPECT_EQ(answers(), fresh) << "from the listing";
    // A picture added or taken away changes the folder, and is seen at once.
    writeFile("Missing.BMP", "x");
    EXPECT_EQ(findTextPicture(dir_.path(), "missing.bmp"), dir_ / "Missing.BMP");
    // Uses a time other than `old`, under which the folder was listed without Missing.BMP; the
    // same time could make the changed folder pass for the one already listed.
    fs::last_write_time(dir_.path(), old - std::chrono::hours(1));
    EXPECT_EQ(findTextPicture(dir_.path(), "missing.bmp"), dir_ / "Missing.BMP");
    fs::remove(dir_ / "Pic.bmp");
    EXPECT_FALSE(findTextPicture(dir_.path(), "Pic.bmp"));
    // With Pic.bmp gone the pattern still meets the folder folder.bmp, which must be skipped, and
    // Missing.BMP, whose extension matches in either case.
    EXPECT_EQ(findTextPicture(dir_.path(), "*.bmp"), dir_ / "Missing.BMP");
}

TEST_F(TextBox, BadSlotNumbersAreRefused) {
    // Tries the two numbers just outside the range 1 to 16.
    EXPECT_THROW(render("a", 0), std::out_of_range);
    EXPECT_THROW(render("a", 17), std::out_of_range);
}

TEST(FontMap, WindowsNamesMapToInstalledFamilies) {
    EXPECT_EQ(installedFamily("Courier New"), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(installedFamily("arial"), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(usesSymbolEncoding("Symbol"));
    EXPECT_FALSE(usesSymbolEncoding("Tahoma"));
    // At 96 pixels per inch a point is 4/3 pixel: 12 points give 16, and 10 points give 13.3,
    // rounded to 13.
    EXPECT_EQ(pointsToPixels(12), 16);
    EXPECT_EQ(pointsToPixels(10), 13);
    for (const char* name : {"Courier New", "Symbol", "Arial", "Tahoma", "Comic Sans MS", "Webdings",
                             "Wingdings", "MS Sans Serif", "Monotype Corsiva", "Calibri"}) {
        const QFont f = mappedFont(name, 20);
        // QFontInfo reports the family really used, while QFont would only repeat the one asked
        // for. A suffix after the family name is allowed.
        EXPECT_TRUE(QFontInfo(f).family().startsWith(installedFamily(name)))
            << name; // the stand-in is installed
    }
}

// The command teachers use to preview a text prints the layout as JSON.
TEST(RenderTool, PrintsCellSizeGapsAndOps) {
    testing::TempFolder dir{"text"};
    const testing::ToolRun run = testing::runTool(
        {"render", "a]2[ `a ‹", "--width", "400", "--height", "150", "--ops", "--out", dir / "out.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& out = run.out;
    const auto j = nlohmann::json::parse(out);
    const int g = j.at("g").get<int>();
    EXPECT_GT(g, 0);
    EXPECT_EQ(j.at("gaps").at("positions").size(), 1u);
    EXPECT_EQ(j.at("gaps").at("cellSize").get<int>(), g);
    const auto& ops = j.at("ops");
    // Spaces produce no operation, so the four expected are a, the raised 2, α and the gap mark,
    // in this order.
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops[0].at("kind"), "glyph");
    EXPECT_EQ(ops[0].at("char"), "a");
    EXPECT_EQ(ops[0].at("font"), "Courier New");
    EXPECT_EQ(ops[0].at("x").get<int>(), g);
    EXPECT_EQ(ops[2].at("char"), "α");
    EXPECT_EQ(ops[2].at("font"), "Symbol");
    EXPECT_EQ(ops[3].at("char"), "‹");
    EXPECT_EQ(QImage(pathToQString(dir / "out.png")).size(), QSize(400, 150));
}

} // namespace
} // namespace zv
