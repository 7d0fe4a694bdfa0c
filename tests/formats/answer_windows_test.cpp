#include "formats/answer_windows.h"

#include "platform/cp1251.h"
#include "platform/qt_text.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "text/text_layout.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace zv {
namespace {

constexpr QRgb kArea = 0xff204060;    // the screen piece under the answer area
constexpr QRgb kAnswers = 0xffc89664; // the answers background, RGB(200, 150, 100)
constexpr QRgb kFrame = 0xff606060;   // RGB(96, 96, 96)
constexpr QRgb kText = 0xff080808;    // the default answer colour

QImage solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A screen background whose every pixel tells where it lies, so that a piece cut from it can be placed.
QImage coordinatePicture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return img;
}

// The test window on a 1024 × 768 screen in full screen: every factor 1.28.
AnswerAreaDesign design(bool withAnswersBackground = true) {
    const ScreenLayout layout = computeScreenLayout(1024, 768, true, false);
    AnswerAreaDesign d;
    d.scale = layout.scale;
    d.answerArea = layout.answerArea;
    d.areaBackground = solid(layout.answerArea.width, layout.answerArea.height, kArea);
    d.screenBackground = coordinatePicture(layout.window.width, layout.window.height);
    if (withAnswersBackground)
        d.answersBackground = solid(layout.answerArea.width, d.scale.y(500), kAnswers);
    return d;
}

AnswerWindowsRequest request(std::vector<std::string> utf8Options) {
    AnswerWindowsRequest r;
    for (const std::string& o : utf8Options)
        r.options.push_back(utf8ToCp1251(o));
    r.count = static_cast<int>(r.options.size());
    r.colour = QColor::fromRgb(kText);
    return r;
}

QRgb at(const AnswerWindows& w, int window, int x, int y) {
    const PixelRect& r = w.windowRects()[static_cast<std::size_t>(window - 1)];
    return w.area().pixel(r.left + x, r.top + y) | 0xff000000;
}

// A point of window i well inside its outline where no text is (options are short and start at the left).
QPoint blankPoint(const AnswerWindows& w) {
    return QPoint(w.geometry().width - 40, w.geometry().height / 2);
}

QPoint firstPixelOf(const QImage& img, QRgb colour) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xff000000) == colour)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

TEST(AnswerWindows, SevenAndOneWindowsStandWhereTheGeometryPutsThem) {
    for (int n : {1, 7}) {
        SCOPED_TRACE(n);
        AnswerWindows w(design());
        std::vector<std::string> options(static_cast<std::size_t>(n), "x");
        const auto& rects = w.show(request(options));
        const AnswerWindowGeometry g = answerWindowGeometry(w.design().scale, w.design().answerArea, n,
                                                            AnswerWindowKind::Ordinary, 1, {});
        ASSERT_EQ(rects.size(), static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(rects[static_cast<std::size_t>(i - 1)], g.window(i));
        EXPECT_EQ(w.area().size(), QSize(w.design().answerArea.width, w.design().answerArea.height));
        // Between and around the windows the area shows its own background.
        EXPECT_EQ(w.area().pixel(2, 2), kArea);
        EXPECT_EQ(w.area().pixel(g.left + g.width / 2, g.top - 2), kArea);
        EXPECT_EQ(at(w, n, blankPoint(w).x(), blankPoint(w).y()), kAnswers);
    }
}

TEST(AnswerWindows, TheAreaShowsItsBackgroundWhereTheWindowsOfThisTaskAreNot) {
    AnswerWindows w(design());
    w.show(request({"1", "2", "3", "4", "5", "6", "7"}));
    const PixelRect last = w.windowRects().back();
    w.show(request({"1"}));
    EXPECT_EQ(w.area().pixel(last.left + 50, last.bottom() - 2), kArea) << "where the last task had one";
    w.show(request({"1", "2", "3", "4"}));
    const auto& r = w.windowRects();
    EXPECT_EQ(w.area().pixel(r[0].left + 50, r[0].bottom() + 2), kArea) << "between two windows";
    EXPECT_EQ(w.area().pixel(r[0].left - 2, r[0].top + 20), kArea) << "left of a window";
    EXPECT_EQ(w.area().pixel(r[0].right() + 2, r[0].top + 20), kArea) << "right of a window";
    w.clear();
    EXPECT_EQ(w.area().pixel(r[1].left + 50, r[1].top + 20), kArea);
    EXPECT_EQ(w.windowCount(), 0);
}

// Whoever shows the area paints again only the region takeChangedRegion gives: every pixel that changed
// since the last call lies in it, through the steps of a test and its clearing.
TEST(AnswerWindows, TheChangedRegionHoldsEveryPixelThatChanged) {
    AnswerWindows w(design());
    const QRect whole(0, 0, w.design().answerArea.width, w.design().answerArea.height);
    EXPECT_EQ(w.takeChangedRegion(), QRegion(whole)) << "at first the whole area is to be shown";
    QImage shown = w.area().copy();
    std::vector<std::string> seven = {"a", "b", "c", "d", "e", "f", "g"};
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"seven windows", [&] { w.show(request(seven)); }},
        {"seven other windows",
         [&] {
             w.show(request({"h", "i", "j", "k", "l", "m", "n"}));
         }},
        {"a tint",
         [&] {
             w.tintWindow(3, Rgb{255, 0, 0});
         }},
        {"the tint taken back", [&] { w.untintWindow(3); }},
        {"two windows",
         [&] {
             w.show(request({"o", "p"}));
         }},
        {"cleared", [&] { w.clear(); }},
        {"cleared and shown again",
         [&] {
             w.clear();
             w.show(request({"q", "r", "s"}));
         }},
        {"no window", [&] { w.show(request({})); }},
    };
    for (const Step& step : steps) {
        step.act();
        const QRegion changed = w.takeChangedRegion();
        const QImage now = w.area().copy();
        int outside = 0;
        bool any = false;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != shown.pixel(x, y)) {
                    any = true;
                    outside += !changed.contains(QPoint(x, y));
                }
        EXPECT_EQ(outside, 0) << step.what;
        EXPECT_TRUE(any) << step.what;
        EXPECT_NE(changed, QRegion(whole)) << step.what << ": only the windows' part";
        EXPECT_TRUE(w.takeChangedRegion().isEmpty()) << step.what << ": nothing more since";
        shown = now;
    }
}

// From one task to the next a window standing where the last one stood erases only the last text (or,
// once tinted, the whole window) before drawing its own: the area must come out as windows drawn afresh,
// and a window's blank part must not count as changed.
TEST(AnswerWindows, WindowsDrawnOverTheLastOnesEqualWindowsDrawnAfresh) {
    const std::vector<std::string> seven = {"a", "b", "c", "d", "e", "f", "g"};
    const std::vector<std::string> longer = {"Ш Ж Щ", "a longer answer", "c", "", "ЖЖЖЖЖЖЖЖ", "f f f", "g"};
    struct Case {
        const char* what;
        std::function<void(AnswerWindows&)> before; // what the area went through before the last show
        std::vector<std::string> last;
        bool blankUnchanged; // window 1's blank part is left as it was
    };
    const Case cases[] = {
        {"short texts, then longer", [&](AnswerWindows& w) { w.show(request(seven)); }, longer, true},
        {"longer texts, then short", [&](AnswerWindows& w) { w.show(request(longer)); }, seven, true},
        {"the same texts again", [&](AnswerWindows& w) { w.show(request(seven)); }, seven, true},
        {"a window tinted twice",
         [&](AnswerWindows& w) {
             w.show(request(longer));
             w.tintWindow(1, Rgb{255, 255, 0});
             w.tintWindow(1, Rgb{255, 100, 255});
             w.tintWindow(4, Rgb{0, 255, 0});
             w.untintWindow(4);
         },
         seven, false},
        {"a clear shown before the windows",
         [&](AnswerWindows& w) {
             w.show(request(longer));
             w.clear();
             w.area();
         },
         seven, false},
        {"three windows between",
         [&](AnswerWindows& w) {
             w.show(request(longer));
             w.show(request({"x", "y", "z"}));
         },
         seven, false},
        {"a cleared area not yet shown",
         [&](AnswerWindows& w) {
             w.show(request(longer));
             w.clear();
         },
         seven, true},
    };
    for (const bool answersBackground : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (answersBackground ? ", answers background" : ", screen piece"));
            AnswerWindows w(design(answersBackground));
            c.before(w);
            w.takeChangedRegion();
            w.show(request(c.last));
            const QRegion changed = w.takeChangedRegion();
            AnswerWindows fresh(design(answersBackground));
            fresh.show(request(c.last));
            ASSERT_EQ(w.windowRects(), fresh.windowRects());
            int differing = 0;
            for (int y = 0; y < fresh.area().height(); ++y)
                for (int x = 0; x < fresh.area().width(); ++x)
                    differing += w.area().pixel(x, y) != fresh.area().pixel(x, y);
            EXPECT_EQ(differing, 0);
            const PixelRect& first = w.windowRects().front();
            EXPECT_EQ(changed.contains(QPoint(first.left, first.top) + blankPoint(w)), !c.blankUnchanged);
        }
}

TEST(AnswerWindows, OutlineIsRoundedInTheFrameColourOverTheContent) {
    AnswerWindows w(design());
    w.show(request({"a", "b", "c"}));
    const int wd = w.geometry().width;
    const int ht = w.geometry().height;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(at(w, i, wd / 2, 1), kFrame);      // top edge
        EXPECT_EQ(at(w, i, wd / 2, ht - 2), kFrame); // bottom edge, the last row left free
        EXPECT_EQ(at(w, i, 1, ht / 2), kFrame);      // left edge
        EXPECT_EQ(at(w, i, wd - 2, ht / 2), kFrame); // right edge
        EXPECT_EQ(at(w, i, wd / 2, 0), kAnswers);    // outside the outline the content shows
        EXPECT_EQ(at(w, i, wd - 1, ht / 2), kAnswers);
        EXPECT_EQ(at(w, i, 2, 2), kAnswers); // the corner is round
        EXPECT_EQ(at(w, i, 15, 1), kFrame);  // where the corner meets the top edge
    }
}

TEST(AnswerWindows, TintIsABitwiseAndThatKeepsTextDark) {
    AnswerWindows w(design());
    w.show(request({"Ш", "Ж"}));
    const QImage before = w.windowPicture(2);
    const QPoint glyph = firstPixelOf(before, kText);
    ASSERT_GE(glyph.x(), 0) << "the option's text is drawn in the answer colour";
    const QPoint blank = blankPoint(w);

    w.tintWindow(2, Rgb{255, 192, 203});
    // RGB(200, 150, 100) AND RGB(255, 192, 203) = RGB(200, 128, 64).
    EXPECT_EQ(at(w, 2, blank.x(), blank.y()), qRgb(200, 128, 64));
    EXPECT_EQ(at(w, 2, glyph.x(), glyph.y()), qRgb(8, 0, 8));
    // Outside the rounded shape the tint is white and changes nothing.
    EXPECT_EQ(at(w, 2, 2, 2), kAnswers);
    EXPECT_EQ(at(w, 2, w.geometry().width - 1, w.geometry().height / 2), kAnswers);
    // Window 1 is untouched.
    EXPECT_EQ(at(w, 1, blank.x(), blank.y()), kAnswers);
}

// The tint shape is kept as runs per window size: every pixel must be what ANDing the window with the
// rounded rectangle painted anew gives, for windows of two sizes and tints of different colours.
TEST(AnswerWindows, ATintEqualsTheWindowAndedWithItsShapePaintedAnew) {
    for (const int n : {2, 7}) {
        AnswerWindows w(design());
        w.show(request(std::vector<std::string>(static_cast<std::size_t>(n), "Ж")));
        for (const Rgb& tint : {kSelectedTint, kWrongTint}) {
            SCOPED_TRACE(std::to_string(n) + " windows, tint " + std::to_string(tint.g));
            const int i = n;
            const PixelRect& r = w.windowRects()[static_cast<std::size_t>(i - 1)];
            QImage expected = w.windowPicture(i);
            QImage shape(r.width, r.height, QImage::Format_RGB32);
            shape.fill(Qt::white);
            {
                QPainter p(&shape);
                p.setPen(QPen(QColor::fromRgb(kFrame), 1));
                p.setBrush(QColor(tint.r, tint.g, tint.b));
                p.drawRoundedRect(QRect(1, 1, r.width - 3, r.height - 3), kAnswerWindowCorner / 2.0,
                                  kAnswerWindowCorner / 2.0);
            }
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    expected.setPixel(x, y, expected.pixel(x, y) & shape.pixel(x, y));
            w.tintWindow(i, tint);
            EXPECT_EQ(w.windowPicture(i), expected);
        }
    }
}

TEST(AnswerWindows, SelectionIsYellowAndDeselectionPutsTheWindowBack) {
    struct Case {
        QRgb background;
        std::vector<Rgb> tints;
        QRgb expected;
    };
    const Case cases[] = {
        {0xffffffff, {kSelectedTint}, qRgb(255, 255, 0)},
        {kAnswers, {kSelectedTint}, qRgb(200, 150, 0)},
        // Judged after the selection: the tints add up.
        {0xffffffff, {kSelectedTint, kWrongTint}, qRgb(255, 100, 0)},
        {0xffffffff, {kSelectedTint, kRightTint}, qRgb(0, 255, 0)},
        // A right window the pupil did not select, shown as a hint.
        {0xffffffff, {kHintTint}, qRgb(0, 255, 255)},
    };
    for (const Case& c : cases) {
        AnswerAreaDesign d = design();
        d.answersBackground.fill(c.background);
        AnswerWindows w(d);
        w.show(request({"1", "2", "3", "4"}));
        const QImage before = w.windowPicture(3);
        for (const Rgb& t : c.tints)
            w.tintWindow(3, t);
        EXPECT_EQ(at(w, 3, blankPoint(w).x(), blankPoint(w).y()), c.expected);
        w.untintWindow(3);
        EXPECT_EQ(w.windowPicture(3), before);
    }
}

TEST(AnswerWindows, UntintWithoutTintAndANewTaskLeaveTheWindowsAsShown) {
    AnswerWindows w(design());
    w.show(request({"1", "2"}));
    const QImage shown = w.area();
    w.untintWindow(1);
    EXPECT_EQ(w.area(), shown);

    w.selectWindow(1);
    w.show(request({"1", "2"}));
    EXPECT_EQ(w.area(), shown) << "showing the windows again drops the tints";
    w.untintWindow(1);
    EXPECT_EQ(w.area(), shown) << "and the pictures kept for them";

    w.selectWindow(2);
    w.releaseSavedPictures();
    w.untintWindow(2);
    EXPECT_EQ(at(w, 2, blankPoint(w).x(), blankPoint(w).y()), qRgb(200, 150, 0)) << "evaluation keeps it";
}

TEST(AnswerWindows, TheOptionThatNeedsTheSmallestCellsSetsTheSizeOfAll) {
    const std::string longText =
        "найдовший варіант відповіді, що займає кілька рядків у вікні і тому потребує меншого шрифту";
    for (bool longFirst : {true, false}) {
        SCOPED_TRACE(longFirst);
        AnswerWindows w(design());
        AnswerWindowsRequest r =
            longFirst ? request({longText, "так", "ні"}) : request({"так", "ні", longText});
        w.show(r);

        auto measured = [&](std::string_view utf8) {
            const std::string bytes = utf8ToCp1251(utf8);
            TextLayoutRequest lr;
            lr.text = bytes;
            lr.width = w.geometry().width;
            lr.height = w.geometry().height;
            lr.draw = false;
            lr.maxSize = 64;
            return layoutText(lr).cellSize;
        };
        const int m = measured(longText);
        ASSERT_LT(m, measured("так")) << "the short options alone would be larger";
        EXPECT_EQ(w.commonCellSize(), m);
        for (int g : w.drawnCellSizes())
            EXPECT_EQ(g, m);
    }
}

// Each text window must hold what its own text box draws in its slot (slots 3 to 9) at the common size, over
// the answers picture and over the screen piece behind it; only the outline lies over that, the same
// pixels in every window (but for the last row, where the next window may begin).
TEST(AnswerWindows, EveryTextWindowShowsWhatItsOwnTextBoxDraws) {
    const std::vector<std::string> options = {
        "Київ",   "Львів — місто Лева, що стоїть на горі", "Одеса", "Харків і Полтава", "Суми", "Дніпро",
        "Ужгород"};
    for (bool answersPicture : {true, false}) {
        SCOPED_TRACE(answersPicture ? "answers picture" : "screen piece");
        AnswerWindows w(design(answersPicture));
        const AnswerWindowsRequest r = request(options);
        w.show(r);
        TextBoxBackgrounds b;
        b.answers = w.design().answersBackground;
        b.answersTransparent = !answersPicture;
        b.screen = w.design().screenBackground;
        b.scale = w.design().scale;
        b.windowCount = 7;
        CanvasSlots canvases;
        std::vector<QPoint> outline;
        for (int i = 7; i >= 1; --i) { // the last window first: no other lies over it
            SCOPED_TRACE(i);
            TextBoxRequest t;
            t.text = r.options[static_cast<std::size_t>(i - 1)];
            t.width = w.geometry().width;
            t.height = w.geometry().height;
            t.slot = 2 + i;
            t.colour = r.colour;
            t.maxSize = w.commonCellSize() + w.commonCellSize() / 3;
            renderTextBox(canvases, t, b);
            const QImage box = canvases.slot(t.slot).image;
            ASSERT_EQ(box.size(), QSize(t.width, t.height));
            ASSERT_NE(firstPixelOf(box, kText), QPoint(-1, -1)) << "the text is drawn";
            const auto& rects = w.windowRects();
            const int open =
                i < 7 ? rects[static_cast<std::size_t>(i)].top - rects[static_cast<std::size_t>(i - 1)].top
                      : box.height(); // the rows above the next window
            std::vector<QPoint> differ;
            for (int y = 0; y < open; ++y)
                for (int x = 0; x < box.width(); ++x)
                    if (at(w, i, x, y) != (box.pixel(x, y) | 0xff000000)) {
                        ASSERT_EQ(at(w, i, x, y), kFrame) << x << "," << y;
                        differ.emplace_back(x, y);
                    }
            ASSERT_FALSE(differ.empty()) << "the outline lies over the box";
            if (outline.empty())
                outline = differ;
            std::vector<QPoint> expected;
            std::copy_if(outline.begin(), outline.end(), std::back_inserter(expected),
                         [&](const QPoint& p) { return p.y() < open; });
            EXPECT_EQ(differ, expected);
        }
    }
}

TEST(AnswerWindows, BoldAndColourOfTheRequestAreUsed) {
    AnswerWindows w(design());
    AnswerWindowsRequest r = request({"Ш"});
    r.colour = QColor(128, 0, 0);
    w.show(r);
    EXPECT_GE(firstPixelOf(w.windowPicture(1), qRgb(128, 0, 0)).x(), 0);
    EXPECT_LT(firstPixelOf(w.windowPicture(1), kText).x(), 0);
}

class PictureOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // White with a red square in the middle: the white shows the backdrop, the square stays.
        QImage pic = solid(60, 40, 0xffffffff);
        for (int y = 10; y < 30; ++y)
            for (int x = 20; x < 40; ++x)
                pic.setPixel(x, y, qRgb(255, 0, 0));
        ASSERT_TRUE(pic.save(pathToQString(dir_ / testing::utf8Path("pic.png")), "PNG"));
        std::ofstream(dir_ / testing::utf8Path("bad.png"), std::ios::binary) << "not a picture";
    }
    testing::TempFolder dir_{"answers"};
};

TEST_F(PictureOptions, APictureFillsItsWindowOverTheBackdrop) {
    for (bool answersBackground : {true, false}) {
        SCOPED_TRACE(answersBackground);
        AnswerWindows w(design(answersBackground));
        AnswerWindowsRequest r = request({"текст", "PIC.PNG", "текст"});
        r.folder = dir_.path();
        w.show(r);
        EXPECT_EQ(w.drawnCellSizes()[1], 0);
        EXPECT_TRUE(w.unreadablePictures().empty());
        const int wd = w.geometry().width;
        const int ht = w.geometry().height;
        EXPECT_EQ(at(w, 2, wd / 2, ht / 2), qRgb(255, 0, 0));
        // A white part of the picture shows the backdrop: the answers background, or the piece of the
        // screen background behind the window (x = 45 sx, y = pitch sy + (top + 25) sy for window 2 of
        // three, with top 30 and pitch 175).
        const ScreenScale& s = w.design().scale;
        const QRgb backdrop =
            answersBackground
                ? kAnswers
                : w.design().screenBackground.pixel(s.x(45) + wd / 8, s.y(175) + s.y(55) + ht / 8);
        EXPECT_EQ(at(w, 2, wd / 8, ht / 8), backdrop);
        EXPECT_EQ(at(w, 2, wd / 2, 1), kFrame) << "the outline is drawn over the picture";
    }
}

TEST_F(PictureOptions, AnUnreadablePictureLeavesItsWindowEmptyAndIsReported) {
    AnswerWindows w(design());
    AnswerWindowsRequest r = request({"bad.png", "текст"});
    r.folder = dir_.path();
    w.show(r);
    EXPECT_EQ(w.unreadablePictures(), std::vector<int>{1});
    EXPECT_EQ(at(w, 1, w.geometry().width / 2, w.geometry().height / 2), kAnswers);
    EXPECT_EQ(at(w, 1, w.geometry().width / 2, 1), kFrame);
}

TEST(AnswerWindows, CompletionWindowIsTallForALongTextAndReportsItsGaps) {
    AnswerWindows w(design());
    AnswerWindowsRequest r;
    r.count = 1;
    r.kind = AnswerWindowKind::Completion;
    r.options = {utf8ToCp1251("Столиця України ‹ , а річка ‹ .") + std::string(250, 'a')};
    r.gapTexts = {utf8ToCp1251("Київ"), utf8ToCp1251("Дніпро")};
    w.show(r);
    const ScreenScale& s = w.design().scale;
    EXPECT_EQ(w.windowRects()[0].top, s.y(35));
    EXPECT_EQ(w.windowRects()[0].height, s.y(500));
    EXPECT_EQ(w.gaps().count, 2);
    w.show(request({"a", "b"}));
    EXPECT_EQ(w.gaps().count, 0) << "a task without gaps leaves no gaps of the last one";
}

TEST(AnswerWindows, CountsOutsideOneToSevenShowNoWindow) {
    for (int n : {0, 8, -1}) {
        AnswerWindows w(design());
        AnswerWindowsRequest r = request({"a", "b"});
        r.count = n;
        EXPECT_TRUE(w.show(r).empty());
        EXPECT_EQ(w.area().pixel(w.area().width() / 2, w.area().height() / 2), kArea);
        EXPECT_THROW(w.tintWindow(1, kSelectedTint), std::out_of_range);
    }
    // Fewer options than windows: the missing ones are empty windows.
    AnswerWindows w(design());
    AnswerWindowsRequest r = request({"a"});
    r.count = 3;
    EXPECT_EQ(w.show(r).size(), 3u);
    EXPECT_THROW(w.untintWindow(4), std::out_of_range);
}

TEST(AnswerWindows, HostileOptionTextsAreDrawnWithoutHarm) {
    const std::vector<std::string> hostile = {
        std::string(20000, 'W'),                         // one word wider than any window
        std::string(3000, '{') + std::string(3000, '}'), // braces without end
        std::string(500, '\x8b'),                        // more gaps than the lists
        "#" + std::string(1000, '#') + "`",              // roots, a back-quote at the end
        std::string("a\0b\0c", 5),                       // NUL bytes
        "../../../etc/passwd",                           // a path out of the folder
        "*",                                             // a wildcard matching anything
        std::string(2000, '[') + std::string(2000, ']') + "$]1[~[2]~~~",
    };
    testing::TempFolder dir{"answers"}; // "*" finds this file, which is no picture
    std::ofstream(dir / testing::utf8Path("x.bmp"), std::ios::binary) << "BM";
    AnswerWindows w(design(false));
    AnswerWindowsRequest r;
    r.options = hostile;
    r.count = 7;
    r.folder = dir.path();
    const auto& rects = w.show(r);
    EXPECT_EQ(rects.size(), 7u);
    EXPECT_GE(w.commonCellSize(), cellSizeOf(minTextFontSize));
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(at(w, i, w.geometry().width / 2, 1), kFrame);
}

} // namespace
} // namespace zv

namespace zv {
namespace {

using testing::runTool;
using testing::ToolArg;

// The tool draws a demo task's answer area with a selection and a tint where the windows it reports are.
TEST(AnswersCommand, DrawsTheAnswerAreaOfADemoTask) {
    testing::TempFolder dir{"answers"};
    const std::filesystem::path demo = ZV_DEMO;
    const std::filesystem::path test = demo / testing::utf8Path("Base_I/Математика/Дроби");
    const std::filesystem::path png = dir / "answers.png";
    const testing::ToolRun run = runTool({"answers", test, "1", "--screen", "1024x768", "--out", png,
                                          "--select", "1", "--tint", "2:0,255,255", "--program", demo});
    ASSERT_EQ(run.exitCode, 0);
    const auto j = nlohmann::json::parse(run.out);
    const auto& windows = j.at("windows");
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_GT(j.at("commonCellSize").get<int>(), 0);
    QImage area(pathToQString(png));
    ASSERT_FALSE(area.isNull());
    EXPECT_EQ(area.width(), j.at("answerArea").at("width").get<int>());
    // A point to the right of the short option texts: window 1 selected (no blue), window 2 tinted
    // light blue (no red), window 3 as it is.
    const auto point = [&](int i) {
        const auto& w = windows.at(static_cast<std::size_t>(i - 1));
        return QPoint(w.at("left").get<int>() + w.at("width").get<int>() - 40,
                      w.at("top").get<int>() + w.at("height").get<int>() / 2);
    };
    EXPECT_EQ(qBlue(area.pixel(point(1))), 0);
    EXPECT_GT(qRed(area.pixel(point(1))), 200);
    EXPECT_EQ(qRed(area.pixel(point(2))), 0);
    EXPECT_GT(qBlue(area.pixel(point(3))), 0);
    EXPECT_GT(qRed(area.pixel(point(3))), 0);
}

// `zevirud-tool answers` on task TASK of a demo test at 1024 × 768 with the demo's design, its JSON.
nlohmann::json drawDemoTask(const char* testUtf8, const char* task, const std::filesystem::path& out) {
    const std::filesystem::path demo = ZV_DEMO;
    const testing::ToolRun run = runTool({"answers", demo / testing::utf8Path(testUtf8), task, "--screen",
                                          "1024x768", "--out", out, "--program", demo});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// Matching, sequence and completion tasks come with their controls: the selector faces in the control
// colour left of the concept windows and the counterparts list beside them, the position numbers, the
// fields at the gaps of the text.
TEST(AnswersCommand, DrawsTheControlsOfTheOtherFormats) {
    testing::TempFolder dir{"answers"};
    const auto draw = [&](const char* task, const char* name) {
        return drawDemoTask("Base_I/Фізика/Електрика", task, dir / name);
    };
    const auto inside = [](const nlohmann::json& r, int left, int top) {
        return QPoint(r.at("left").get<int>() - left + 4,
                      r.at("top").get<int>() - top + r.at("height").get<int>() / 2);
    };
    const auto matching = draw("6", "m.png");
    ASSERT_EQ(matching.at("selectors").size(), 4u);
    const QImage m(pathToQString(dir / "m.png"));
    const int top = matching.at("picture").at("top").get<int>();
    EXPECT_EQ(m.pixel(inside(matching.at("selectors")[0], 0, top)) & 0xffffff,
              qRgb(220, 240, 160) & 0xffffff);
    const QImage list(pathToQString(dir / "m.counterparts.png"));
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(list.width(), matching.at("counterparts").at("width").get<int>());
    EXPECT_EQ(matching.at("counterparts").at("rows"), 4);

    const auto sequence = draw("5", "s.png");
    EXPECT_EQ(sequence.at("positionNumbers").size(), 4u);

    const auto completion = draw("8", "c.png");
    const auto& fields = completion.at("fields");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].at("choices").size(), 3u);
    const QImage c(pathToQString(dir / "c.png"));
    const int left = completion.at("picture").at("left").get<int>();
    EXPECT_EQ(c.pixel(inside(fields[1], left, top)) & 0xffffff, qRgb(220, 240, 160) & 0xffffff);
    EXPECT_GT(fields[1].at("top").get<int>(), fields[0].at("top").get<int>());
}

// The typing formats: a restoration task with its text window, its keyboard and the pointer come to the
// first gap (the apple of Training mode); a direct-input task with its empty yellow lines under the
// windows. A restoration task has no windows to select.
TEST(AnswersCommand, DrawsTheTypingFormats) {
    testing::TempFolder dir{"answers"};
    const std::filesystem::path demo = ZV_DEMO;
    const std::filesystem::path test = demo / testing::utf8Path("Base_I/Математика/Вирази");
    const auto draw = [&](const char* task, const char* name) {
        return drawDemoTask("Base_I/Математика/Вирази", task, dir / name);
    };
    const auto count = [](const QImage& img, const nlohmann::json& r, int left, int top, auto&& test) {
        int n = 0;
        for (int y = 0; y < r.at("height").get<int>(); ++y)
            for (int x = 0; x < r.at("width").get<int>(); ++x)
                n += test(img.pixel(r.at("left").get<int>() - left + x, r.at("top").get<int>() - top + y))
                         ? 1
                         : 0;
        return n;
    };

    const auto restoration = draw("5", "r.png");
    const QImage r(pathToQString(dir / "r.png"));
    ASSERT_FALSE(r.isNull());
    const int left = restoration.at("picture").at("left").get<int>();
    const int top = restoration.at("picture").at("top").get<int>();
    EXPECT_EQ(restoration.at("gaps"), 3);
    std::string symbols;
    for (const auto& key : restoration.at("keys"))
        symbols += key.at("symbol").get<std::string>();
    EXPECT_EQ(symbols, "ab2+-x");
    const auto& pointer = restoration.at("pointer");
    const auto& text = restoration.at("textWindow");
    EXPECT_GE(pointer.at("left").get<int>(), text.at("left").get<int>());
    EXPECT_LE(pointer.at("top").get<int>() + pointer.at("height").get<int>(),
              text.at("top").get<int>() + text.at("height").get<int>());
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 140 && qBlue(c) < 140; };
    EXPECT_GT(count(r, pointer, left, top, red), 20) << "the apple at the first gap";
    const auto navy = [](QRgb c) { return qBlue(c) > qRed(c) + 60 && qRed(c) < 100; };
    for (const auto& key : restoration.at("keys"))
        EXPECT_GT(count(r, key, left, top, navy), 10) << "the symbol on key " << key.at("key");
    EXPECT_EQ(runTool({"answers", test, "5", "--screen", "1024x768", "--out", dir / "x.png", "--select", "1"})
                  .exitCode,
              2);

    const auto direct = draw("2", "d.png");
    const QImage d(pathToQString(dir / "d.png"));
    const auto& lines = direct.at("inputLines");
    ASSERT_EQ(lines.size(), 2u);
    const int dLeft = direct.at("picture").at("left").get<int>();
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& line = lines[i];
        const auto& window = direct.at("windows")[i];
        EXPECT_EQ(line.at("top").get<int>(), direct.at("answerArea").at("top").get<int>() +
                                                 window.at("top").get<int>() +
                                                 window.at("height").get<int>());
        EXPECT_EQ(d.pixel(line.at("left").get<int>() - dLeft + line.at("width").get<int>() / 2,
                          line.at("top").get<int>() - top + line.at("height").get<int>() / 2),
                  qRgb(255, 255, 128));
    }
}

TEST(AnswersCommand, RefusesWhatItCannotDraw) {
    testing::TempFolder dir{"answers"};
    const std::filesystem::path test =
        std::filesystem::path(ZV_DEMO) / testing::utf8Path("Base_I/Математика/Дроби");
    const std::filesystem::path png = dir / "a.png";
    const auto exitCode = [&](std::vector<ToolArg> args) { return runTool(args).exitCode; };
    EXPECT_EQ(exitCode({"answers", test}), 2);
    EXPECT_EQ(exitCode({"answers", test, "1", "--screen", "800x600", "--out", png, "--tint", "1:300,0,0"}),
              2);
    EXPECT_EQ(exitCode({"answers", test, "1", "--screen", "800x600", "--out", png, "--select", "9"}), 2);
    EXPECT_EQ(exitCode({"answers", test, "99", "--screen", "800x600", "--out", png}), 1);      // no such task
    EXPECT_EQ(exitCode({"answers", dir.path(), "1", "--screen", "800x600", "--out", png}), 1); // no test
}

} // namespace
} // namespace zv
