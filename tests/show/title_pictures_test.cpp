#include "design/apply_design.h"
#include "design/design_theme.h"
#include "design/pattern.h"
#include "design/picture_library.h"
#include "design/strip_decoration.h"
#include "platform/cp1251.h"
#include "platform/picture_file.h"
#include "platform/random.h"
#include "show/announcement.h"
#include "show/backdrop_look.h"
#include "show/cross_fade.h"
#include "show/start_panel.h"
#include "show/title_panel.h"
#include "support/temp_folder.h"

#include <QPainter>
#include <filesystem>
#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::TempFolder;

QImage solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

StartPanelSources panelSources(const char* theme) {
    StartPanelSources s;
    s.answerArea = {15, 25, 385, 545};
    s.answerAreaBackground = solid(385, 545, qRgb(90, 80, 110));
    s.theme = utf8ToCp1251(theme);
    s.controlColour = colourTheme(s.theme).control;
    s.pictures = &pictureList();
    s.texts = defaultTitleTexts();
    s.date = {2026, 3, 5};
    s.fontInstalled = [](const std::string&) { return false; };
    return s;
}

QRgb rgb(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

// The rectangle of the pixels where two pictures of one size differ (empty when they agree).
QRect differing(const QImage& a, const QImage& b) {
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(StartPanel, TheFrameIsDrawnInTheThemesLightColour) {
    struct Case {
        const char* theme;
        Rgb light;
    } cases[] = {{"Морська", {240, 240, 255}}, {"Гарбуз", {255, 255, 160}}};
    for (const Case& c : cases) {
        const QImage page = buildTitlePage(panelSources(c.theme));
        ASSERT_EQ(page.size(), QSize(335, 395)) << c.theme;
        // The top line of the frame (12 threefold pixels wide along y = 12) is pure light colour.
        EXPECT_EQ(page.pixel(page.width() / 2, 3), rgb(c.light)) << c.theme;
    }
}

TEST(StartPanel, TheTwoTitlePagesDifferOnlyInTheDashedLine) {
    const StartPanelSources s = panelSources("Морська");
    const QImage a = buildTitlePage(s, true), b = buildTitlePage(s, false);
    const QRect d = differing(a, b);
    ASSERT_FALSE(d.isEmpty());
    const int line = 14 * 3 * a.height() / 25 / 3;
    EXPECT_GE(d.top(), line - 4);
    EXPECT_LE(d.bottom(), line + 4);
}

TEST(StartPanel, TheCardPictureMakesRoomForTheFieldsAtItsMarks) {
    const StartPanelSources s = panelSources("Гарбуз");
    CardFields fields;
    fields.classNumber = {14, 45, 26};
    fields.classLetter = {14, 45, 26};
    fields.name = {14, 250, 26};
    CardMarks marks;
    const QImage card = buildCardPicture(s, fields, &marks);
    ASSERT_EQ(card.size(), QSize(335, 325));
    const CardMarks expected = cardMarks(335, 325, 45);
    EXPECT_EQ(marks.classMark.x, expected.classMark.x);
    EXPECT_EQ(marks.letterMark.x, expected.letterMark.x);
    EXPECT_EQ(marks.nameMark.y, expected.nameMark.y);
    // Inside each box the theme's control colour.
    const QRgb control = rgb(colourTheme(s.theme).control);
    EXPECT_EQ(card.pixel((marks.classMark.x + 100) / 3, (marks.classMark.y + 30) / 3), control);
    EXPECT_EQ(card.pixel((marks.letterMark.x + 100) / 3, (marks.letterMark.y + 30) / 3), control);
    EXPECT_EQ(card.pixel((marks.nameMark.x + 400) / 3, (marks.nameMark.y + 30) / 3), control);
}

TitlePanelSources titleSources() {
    return {ScreenScale{}, solid(370, 140, qRgb(20, 40, 60)), {255, 255, 160}, &pictureList()};
}

TEST(TitleImage, ZoomFramesGrowOutOfTheCentre) {
    const TitlePanelSources s = titleSources();
    int previousWidth = 0;
    for (int k = 1; k <= 9; ++k) {
        const QRect d = differing(zoomFrame(s, k), s.background);
        ASSERT_FALSE(d.isEmpty()) << k;
        EXPECT_GE(d.width(), previousWidth) << k;
        previousWidth = d.width();
        // Spread evenly about the centre (the middle two elements meet there).
        EXPECT_NEAR(d.left() + d.right(), 370, 0.25 * d.width() + 4) << k;
        EXPECT_GE(d.top(), 5 * 140 / 8 - 1) << k;
        if (k == 1) {
            EXPECT_LE(d.height(), 4); // elements of 2 × 3 pixels
        }
        if (k == 9) {
            EXPECT_LE(d.height(), 31); // elements of 22 × 30
            EXPECT_GT(d.width(), 6 * 22);
        }
    }
}

TEST(TitleImage, CaptionFramesCarryTheCaptionAndTheRollingCaptionGrows) {
    const TitlePanelSources s = titleSources();
    const QImage frame1 = buildTitlePanel(s, 4), frame2 = buildTitlePanel(s, 5), idle = buildTitlePanel(s, 1);
    // Frame 2 is frame 1 with the caption over it; the caption rises above the elements.
    const QRect caption = differing(frame1, frame2);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_LT(caption.top(), 5 * 140 / 8 - 20);
    // The idle picture shows the second row of elements.
    EXPECT_FALSE(differing(idle, frame2).isEmpty());
    // Caption frames 3 and 4 move the elements up and down: they differ from the idle picture and each other.
    const QImage frame3 = buildTitlePanel(s, 2), frame4 = buildTitlePanel(s, 3);
    EXPECT_FALSE(differing(frame3, frame4).isEmpty());
    int previous = 0;
    for (int n : {1, 5, 21}) {
        const QRect rolled = differing(rollingCaption(frame1, s.scale, n), frame1);
        EXPECT_GT(rolled.width() * rolled.height(), previous) << n;
        previous = rolled.width() * rolled.height();
    }
}

// A picture made a few letters at a step and a band of rows at a time, each step with a painter of its
// own, is the one made in one piece with one painter: at the size of a full screen's title image as
// well, over a background whose every pixel differs, so that a band stretched or placed a row off shows.
TEST(TitleImage, PicturesMadeAFewLettersAtAStepAndInBandsAreTheSame) {
    const TitlePanelSources small = titleSources();
    TitlePanelSources large = small;
    large.scale = computeScreenLayout(1920, 1080, true, false).scale;
    QImage speckled(large.scale.x(370), large.scale.y(140), QImage::Format_RGB32);
    for (int y = 0; y < speckled.height(); ++y)
        for (int x = 0; x < speckled.width(); ++x)
            speckled.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
    large.background = speckled;
    constexpr int kOneBand = 1 << 20;
    for (const TitlePanelSources& s : {small, large})
        for (int kind = 1; kind <= 5; ++kind) {
            const QImage whole = TitlePanelJob(s, kind, false, kCaptionLength, kOneBand).take();
            ASSERT_EQ(whole.size(), s.background.size());
            EXPECT_EQ(buildTitlePanel(s, kind), whole) << "kind " << kind << ", " << s.background.width();
            for (const int letters : {1, 3})
                for (const int bands : {1, 7, 0}) {
                    if (bands == 1 && &s == &large)
                        continue;
                    TitlePanelJob job(s, kind, false, letters, bands);
                    int steps = 1;
                    while (!job.step())
                        ++steps;
                    EXPECT_GT(steps, kind == 4 ? 1 : 22 / letters) << "kind " << kind;
                    EXPECT_EQ(job.take(), whole)
                        << "kind " << kind << ", " << letters << " letters a step, bands of " << bands << ", "
                        << s.background.width();
                }
        }
}

TEST(Announcement, ATestsOwnPictureWinsAndResetsTheCounter) {
    TempFolder root("anons");
    const auto set = root / "Base_I" / "Set";
    const auto test = set / "Test";
    std::filesystem::create_directories(test);
    ASSERT_TRUE(savePicture(solid(40, 30, qRgb(200, 0, 0)), set / "Anons.bmp", "BMP", nullptr));
    Announcement a;
    AnnouncementSources s;
    s.box = QSize(352, 192);
    s.setFolder = set;
    s.screenPiece = solid(352, 192, qRgb(10, 20, 30));
    s.frameColour = {96, 96, 96};
    // The set's picture at the first build, white afterwards.
    EXPECT_EQ(a.build(s).pixel(100, 100), qRgb(200, 0, 0));
    EXPECT_EQ(a.counter(), 1);
    EXPECT_EQ(a.build(s).pixel(100, 100), qRgb(255, 255, 255));
    // A test with its own picture shows it every time and sets the counter back.
    ASSERT_TRUE(savePicture(solid(40, 30, qRgb(0, 150, 0)), test / "anons.BMP", "BMP", nullptr));
    s.testFolder = test;
    EXPECT_EQ(a.build(s).pixel(100, 100), qRgb(0, 150, 0));
    EXPECT_EQ(a.build(s).pixel(100, 100), qRgb(0, 150, 0));
    EXPECT_EQ(a.counter(), 0);
    // The next test without one shows the set's picture again.
    s.testFolder = root / "Base_I" / "Set";
    std::filesystem::remove(set / "Anons.bmp");
    const QImage hatched = a.build(s);
    EXPECT_EQ(a.counter(), 1);
    // Without the set's picture: the screen background with a hatched rounded panel in the frame colour.
    EXPECT_EQ(hatched.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(hatched.pixel(2, 96), qRgb(96, 96, 96)); // the 2-pixel outline
    const QImage box = hatched.copy(40, 40, 100, 100);
    int frameColoured = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            frameColoured += box.pixel(x, y) == qRgb(96, 96, 96);
    EXPECT_GT(frameColoured, 500);
    EXPECT_LT(frameColoured, 9000);
}

TEST(BottomStrip, ALongUserLineLeavesNoRoomForTheGreeting) {
    ScreenLayout layout = computeScreenLayout(1024, 768, true, false);
    Random random(3);
    DesignSettings settings;
    DesignPictures d =
        applyDesign(settings, layout, {std::filesystem::path(), &pictureList(), QImage()}, random);
    ASSERT_TRUE(d.bottomStripShown);
    auto strip = [&](std::size_t length) {
        decorateStrips(d, layout, std::string(length, 'x'), random);
        // Right of the user line's end: where the greeting stands.
        const QImage& decorated = d.bottomStripDecorated;
        return decorated.copy(8 * decorated.width() / 9 - 2, 0, decorated.width(), decorated.height());
    };
    const QImage greeted = strip(79);
    EXPECT_FALSE(differing(greeted, strip(80)).isEmpty());
    EXPECT_TRUE(differing(strip(80), strip(81)).isEmpty());
    EXPECT_EQ(d.bottomStripDecorated.size(), QSize(layout.bottomStrip.width, layout.bottomStrip.height));
    EXPECT_TRUE(greetingShown(std::string(79, 'x')));
    EXPECT_FALSE(greetingShown(std::string(80, 'x')));
}

// The strips' patterns are made a row at a time as the strips are composed; the strips come out as
// they do over the whole patterns, for every theme, at a scaled screen (both strips) and a full one.
TEST(DecoratedStrips, PatternsMadeRowByRowGiveTheStripsTheWholePatternsGive) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        const ScreenLayout layout = computeScreenLayout(screen.width(), screen.height(), true, false);
        for (const ColourTheme& theme : colourThemes()) {
            DesignSettings settings;
            settings.theme = colourThemeName(theme);
            Random random(5);
            DesignPictures streamed =
                applyDesign(settings, layout, {std::filesystem::path(), &pictureList(), QImage()}, random);
            ASSERT_TRUE(streamed.topStripPattern3.isNull());
            DesignPictures whole = streamed;
            whole.topStripPattern3 =
                patternPicture(3 * layout.topStrip.width, 3 * layout.topStrip.height, theme.strip, random);
            if (whole.bottomStripShown)
                whole.bottomStripPattern3 = patternPicture(
                    3 * layout.bottomStrip.width, 3 * layout.bottomStrip.height, theme.strip, random);
            const std::string user = utf8ToCp1251("Іваненко");
            decorateStrips(streamed, layout, user, random);
            decorateStrips(whole, layout, user, random);
            ASSERT_FALSE(streamed.topStripDecorated.isNull());
            EXPECT_EQ(streamed.topStripDecorated, whole.topStripDecorated) << theme.name << screen.width();
            EXPECT_EQ(streamed.bottomStripDecorated, whole.bottomStripDecorated)
                << theme.name << screen.width();
            EXPECT_EQ(streamed.bottomStripDecorated.isNull(), !streamed.bottomStripShown);
        }
    }
}

BackdropSetting backdropSetting(int w, int h) {
    BackdropSetting s;
    s.screenWidth = w;
    s.screenHeight = h;
    s.mainWindow = {w / 2 - 400, h / 2 - 300, 800, 600};
    s.frameColour = {96, 96, 96};
    s.cp1251UserLine = utf8ToCp1251("Ліцей №2");
    return s;
}

TEST(Backdrop, StandsRoundTheCentredWindowAndHidesOnAnEightHundredPixelScreen) {
    const BackdropLook look = backdropLook(backdropSetting(1280, 1024));
    EXPECT_EQ(look.geometry, QRect(1280 / 2 - 412, 1024 / 2 - 318 - 12, 824, 636));
    EXPECT_TRUE(look.visible);
    EXPECT_TRUE(look.shaped);
    EXPECT_FALSE(look.texts[2].visible); // the user line waits for the start-up animation
    EXPECT_TRUE(look.texts[0].visible);

    EXPECT_FALSE(backdropLook(backdropSetting(800, 600)).visible);

    BackdropSetting proportional = backdropSetting(1280, 1024);
    proportional.proportional = true;
    const BackdropLook p = backdropLook(proportional);
    EXPECT_EQ(p.geometry, QRect(0, 0, 1280, 1024));
    for (const BackdropText& t : p.texts)
        EXPECT_FALSE(t.visible);
}

// A main window over all of the rounded backdrop (a full screen) leaves nothing of it to show, so no
// window is shown for it; the desktop lock and the proportional layout's sides still are.
TEST(Backdrop, IsShownOnlyWhereTheMainWindowLeavesSomeOfItInSight) {
    struct Case {
        const char* name;
        PixelRect mainWindow;
        bool locked, proportional, visible;
    };
    const Case cases[] = {
        {"centred 800 × 600", {1920 / 2 - 400, 1080 / 2 - 300, 800, 600}, false, false, true},
        {"full screen", {0, 0, 1920, 1080}, false, false, false},
        {"a pixel short of the backdrop's top", {0, 1080 / 2 - 318 - 12 + 1, 1920, 1080}, false, false, true},
        {"just the backdrop's rectangle", {1920 / 2 - 412, 1080 / 2 - 330, 824, 636}, false, false, false},
        {"full screen, desktop locked", {0, 0, 1920, 1080}, true, false, true},
        {"full screen, proportional", {0, 0, 1920, 1080}, false, true, true},
    };
    for (const Case& c : cases) {
        BackdropSetting setting = backdropSetting(1920, 1080);
        setting.mainWindow = c.mainWindow;
        setting.proportional = c.proportional;
        setting.desktopLock = c.locked;
        EXPECT_EQ(backdropLook(setting).visible, c.visible) << c.name;
    }
    // Locking it later shows it, as locking it at creation does.
    BackdropSetting full = backdropSetting(1920, 1080);
    full.mainWindow = {0, 0, 1920, 1080};
    BackdropLook look = backdropLook(full);
    lockBackdrop(look, {10, 200, 30});
    EXPECT_TRUE(look.visible);
}

TEST(Backdrop, TheUserLineIsCentredBeforeXEightHundred) {
    BackdropLook look = backdropLook(backdropSetting(1280, 1024));
    showBackdropUserLine(look, utf8ToCp1251("Ліцей №2"));
    const BackdropText& navy = look.texts[2];
    ASSERT_GT(navy.width, 0);
    EXPECT_EQ(navy.at.x(), 385 + (800 - (385 + navy.width)) / 2);
    EXPECT_EQ(look.texts[3].at, QPoint(navy.at.x() + 1, 10));
    EXPECT_TRUE(navy.visible && look.texts[3].visible);
}

TEST(Backdrop, TheDesktopLockCoversTheScreenWithTheTextsAboveTheWindow) {
    BackdropLook look = backdropLook(backdropSetting(1280, 1024));
    lockBackdrop(look, {10, 200, 30});
    const PixelRect m = look.setting.mainWindow;
    EXPECT_EQ(look.geometry, QRect(0, 0, 1280, 1024));
    EXPECT_FALSE(look.shaped);
    EXPECT_EQ(look.texts[0].at, QPoint(m.left + 195, m.top - 22));
    EXPECT_EQ(look.texts[1].at, QPoint(m.left + 196, m.top - 23));
    const int nameLeft = m.left + 195 + look.texts[0].width;
    EXPECT_EQ(look.texts[2].at,
              QPoint(nameLeft + (m.right() - nameLeft - look.texts[2].width) / 2, m.top - 22));
    const QImage picture = backdropPicture(look, solid(10, 10, qRgb(1, 2, 3)));
    EXPECT_EQ(picture.pixel(m.left + 400, m.top + 300), qRgb(10, 200, 30)); // the plate
    EXPECT_EQ(picture.pixel(5, 5), qRgb(1, 2, 3));                          // the desktop
    EXPECT_EQ(picture.pixel(m.left - 20, m.top + 300), qRgb(0, 0, 0));      // the plate's outline
    // A backdrop created while the lock is set has no rounded shape from the start.
    BackdropSetting locked = backdropSetting(1280, 1024);
    locked.desktopLock = true;
    EXPECT_FALSE(backdropLook(locked).shaped);
}

TEST(Backdrop, TheOptionsDialogRoundsTheBackdropAtItsSizeUnlessTheDesktopIsLocked) {
    // A backdrop made for the proportional layout has no shape; OK with "Пропорційно" off rounds it.
    BackdropSetting proportional = backdropSetting(1280, 1024);
    proportional.proportional = true;
    BackdropLook look = backdropLook(proportional);
    ASSERT_FALSE(look.shaped);
    roundBackdrop(look, {10, 20, 30});
    EXPECT_TRUE(look.shaped);
    EXPECT_EQ(look.colour, (Rgb{10, 20, 30}));
    EXPECT_EQ(look.geometry, QRect(0, 0, 1280, 1024));
    const QImage rounded = backdropPicture(look, solid(10, 10, qRgb(1, 2, 3)));
    EXPECT_EQ(rounded.pixel(0, 0), qRgb(255, 255, 255)); // cut off by the rounded corner
    EXPECT_EQ(rounded.pixel(640, 0), qRgb(1, 2, 3));

    BackdropLook locked = backdropLook(backdropSetting(1280, 1024));
    lockBackdrop(locked, {225, 160, 100});
    roundBackdrop(locked, {10, 20, 30});
    EXPECT_FALSE(locked.shaped);
    EXPECT_EQ(locked.geometry, QRect(0, 0, 1280, 1024));
}

TEST(CrossFade, RoundsEveryChannelHalfToEven) {
    struct Case {
        int from, to, i, expected;
    } cases[] = {{0, 1, 50, 0},   {0, 3, 50, 2},     {0, 50, 1, 0},      {0, 150, 1, 2},
                 {255, 0, 99, 3}, {10, 200, 37, 80}, {200, 10, 37, 130}, {7, 7, 60, 7}};
    for (const Case& c : cases) {
        const QImage from = solid(3, 2, qRgb(c.from, 0, c.to));
        const QImage to = solid(3, 2, qRgb(c.to, 255, c.from));
        QImage out;
        crossFade(from, to, c.i, out);
        ASSERT_EQ(out.size(), from.size());
        EXPECT_EQ(qRed(out.pixel(2, 1)), c.expected) << c.from << "→" << c.to << " at " << c.i;
    }
}

} // namespace
} // namespace zv
