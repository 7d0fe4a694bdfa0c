/*
 * Runs applyDesign on settings, a screen layout and a temporary design folder, and checks the
 * pictures it returns, mostly by reading single pixels. The fixture creates the folders before
 * each test; tests that need a picture of their own save it under Decor first and then name it in
 * the settings. The settings that come back show which names were really used. One test builds a
 * design in two steps, start screen first and the rest with completeDesign, and compares it with
 * the design made in one go.
 */
#include "design/apply_design.h"

#include "design/picture_library.h"
#include "platform/cp1251.h"
#include "platform/random.h"
#include "support/temp_folder.h"

#include <QPainter>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

// Names in the settings are held in code page 1251 while the literals here are UTF-8, so a
// Cyrillic name must pass through this before it is set or compared.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// The exact grey of the outline, the hatching, the bottom band and the side lines. The tests
// compare with it for equality, so a smoothed edge pixel would not count.
const QRgb kFrame = qRgb(96, 96, 96);

class ApplyDesign : public ::testing::Test {
protected:
    // The folders must exist before writeBmp runs, because QImage::save does not create them.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(createDesignFolders(root, &error)) << error;
    }

    // The name is given without its ending, just as the settings hold it: folder "Fon1" and name
    // "Wide" give Decor/Fon1/Wide.bmp.
    void writeBmp(const char* folder, const char* name, const QImage& image) {
        const fs::path path = root / "Decor" / folder / (std::string(name) + ".bmp");
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "BMP"));
    }

    // Each call starts its own generator from the same seed, so two calls with equal arguments
    // draw the same noise and a difference comes from the settings or the layout. Without a
    // desktop argument the sources hold a null image, which stands for having no desktop picture.
    DesignPictures apply(const DesignSettings& s, const ScreenLayout& layout, QImage desktop = QImage()) {
        Random random(3);
        return applyDesign(s, layout, {root, &pictureList(), desktop}, random);
    }

    testing::TempFolder root{"apply"};
    // base is the unscaled screen. big is 1.28 times as large both ways (1024 / 800 and 768 /
    // 600), which is where the scaled sizes below come from.
    ScreenLayout base = computeScreenLayout(800, 600, true, false);
    ScreenLayout big = computeScreenLayout(1024, 768, true, false);
};

TEST_F(ApplyDesign, RolledScreenBackgroundIsTiledAndCutUnderEveryArea) {
    const DesignSettings s;
    const DesignPictures d = apply(s, big);
    ASSERT_EQ(d.screenBackground.size(), QSize(1024, 768));
    // The tile is 80 × 65 and repeats from the screen's top left corner: (300, 100) shows tile
    // pixel (60, 35).
    const QImage tile = namedPiece(pictureList(), Piece::RolledTile);
    EXPECT_EQ(d.screenBackground.pixel(300, 100), tile.pixel(300 % 80, 100 % 65));
    EXPECT_EQ(d.answerArea.size(), QSize(big.answerArea.width, big.answerArea.height));
    // The piece has its own origin, so its (10, 10) is the screen pixel 10 right of and 10 below
    // the area's corner.
    EXPECT_EQ(d.answerArea.pixel(10, 10),
              d.screenBackground.pixel(big.answerArea.left + 10, big.answerArea.top + 10));
    EXPECT_EQ(d.okButton.size(), QSize(100, 78));
    EXPECT_EQ(d.settings, s); // every name is known: nothing changes
    EXPECT_EQ(d.controlColour, (Rgb{240, 216, 96}));
    EXPECT_TRUE(d.themeActive);
}

TEST_F(ApplyDesign, UnknownNamesFallBackToBuiltIns) {
    DesignSettings s;
    s.screenBackground = cp("Мармур");
    s.questionBackground = cp("Мармур");
    s.answersBackground = cp("Мармур");
    s.theme = cp("Бузок");
    s.effect = cp("Вибух");
    const DesignPictures d = apply(s, base);
    // The returned settings hold the replacement names, not the ones asked for. Each setting has
    // its own fallback: the screen gets the gradient, the two backgrounds and the theme the
    // transparent entry, the effect none.
    EXPECT_EQ(d.settings.screenBackground, cp("Градієнт"));
    EXPECT_EQ(d.settings.questionBackground, cp("Прозорий"));
    EXPECT_EQ(d.settings.answersBackground, cp("Прозорий"));
    EXPECT_EQ(d.settings.theme, cp("Прозорий"));
    EXPECT_EQ(d.settings.effect, cp("Нема"));
    // With the transparent theme no theme is active, so there is no clock pattern to build, and
    // transparent answers have no picture of their own.
    EXPECT_FALSE(d.themeActive);
    EXPECT_TRUE(d.clockPattern3.isNull());
    EXPECT_TRUE(d.answersBackground.isNull());
    // The question box shows the screen under it; the "Прозорий" gradient is (220, 220, 128) → (200, 255,
    // 160).
    EXPECT_EQ(d.questionBackground, d.questionBox);
    // Row 300 is halfway down 600 rows. With whole-number division that gives red 220 - 10 = 210,
    // green 220 + 17 = 237 and blue 128 + 16 = 144.
    EXPECT_EQ(d.screenBackground.pixel(300, 300),
              qRgb(220 - 300 * 20 / 600, 220 + 300 * 35 / 600, 128 + 300 * 32 / 600));
}

TEST_F(ApplyDesign, ThemeGradientFillsTheScaledScreen) {
    DesignSettings s;
    s.screenBackground = backgroundGradient();
    s.theme = cp("Ялиця");
    const DesignPictures d = apply(s, big);
    // The gradient runs over the scaled height: row 384 is half of 768, so red has fallen from 200
    // to 100.
    EXPECT_EQ(d.screenBackground.pixel(300, 384), qRgb(200 - 384 * 200 / 768, 255, 128));
    // These patterns are three times as wide and three times as high as the area they belong to.
    EXPECT_EQ(d.clockPattern3.size(), QSize(3 * big.clock.width, 3 * big.clock.height));
    EXPECT_EQ(d.diagramPattern3.size(), QSize(3 * big.flowerDiagram.width, 3 * big.flowerDiagram.height));
    // The strips' patterns draw no noise: the decoration makes them a row at a time, nothing keeps them.
    EXPECT_TRUE(d.topStripPattern3.isNull());
    EXPECT_TRUE(d.bottomStripPattern3.isNull());
    EXPECT_EQ(d.modeIconBackground.size(), QSize(58, 58));
}

TEST_F(ApplyDesign, ScreenPicturesFrom800WideAreStretchedNarrowerOnesTiled) {
    // Exactly at the limit of 800, with a red left half and a blue right half, so the border
    // between the colours shows how far the picture was stretched.
    QImage wide(800, 10, QImage::Format_RGB32);
    wide.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 400; x < 800; ++x)
            wide.setPixel(x, y, qRgb(0, 0, 255));
    writeBmp("Fon1", "Wide", wide);
    // One pixel under the limit. Its green first column marks where each tile begins: the second
    // tile starts at x = 799, and x = 800 is red again.
    QImage narrow(799, 10, QImage::Format_RGB32);
    narrow.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 10; ++y)
        narrow.setPixel(0, y, qRgb(0, 255, 0));
    writeBmp("Fon1", "Narrow", narrow);

    DesignSettings s;
    s.screenBackground = "Wide";
    DesignPictures d = apply(s, big);
    EXPECT_EQ(d.settings.screenBackground, "Wide");
    EXPECT_EQ(d.screenBackground.pixel(300, 700), qRgb(255, 0, 0));
    EXPECT_EQ(d.screenBackground.pixel(700, 700), qRgb(0, 0, 255)); // 400 → 512 after stretching
    s.screenBackground = "Narrow";
    d = apply(s, big);
    EXPECT_EQ(d.screenBackground.pixel(799, 25), qRgb(0, 255, 0)); // second tile, third row of tiles
    EXPECT_EQ(d.screenBackground.pixel(800, 25), qRgb(255, 0, 0));
}

TEST_F(ApplyDesign, QuestionAndAnswersBackgroundsAreTiled) {
    QImage paper(10, 10, QImage::Format_RGB32);
    paper.fill(qRgb(250, 250, 240));
    // The marked corner makes the tiling visible: it returns at every multiple of 10, counted from
    // the corner of the question background itself, so (30, 20) has it and (31, 20) does not.
    paper.setPixel(0, 0, qRgb(0, 0, 200));
    writeBmp("Fon2", "Paper", paper);
    DesignSettings s;
    s.questionBackground = "Paper";
    const DesignPictures d = apply(s, big);
    ASSERT_EQ(d.questionBackground.size(), QSize(big.questionBox.width, big.questionBox.height));
    EXPECT_EQ(d.questionBackground.pixel(30, 20), qRgb(0, 0, 200));
    EXPECT_EQ(d.questionBackground.pixel(31, 20), qRgb(250, 250, 240));
    // Parchment answers: the answer area's width and 500 sy high.
    ASSERT_EQ(d.answersBackground.size(), QSize(big.answerArea.width, 640));
    const QImage parchment = namedPiece(pictureList(), Piece::ParchmentTile);
    // The parchment tile is 85 × 65, so (100, 70) shows its pixel (15, 5).
    EXPECT_EQ(d.answersBackground.pixel(100, 70), parchment.pixel(100 % 85, 70 % 65));
}

TEST_F(ApplyDesign, QuestionBoxOutlineUnlessAnEffectDrawsOnTheScreen) {
    // Looks down the middle column of the box's first three rows on the screen background, so the
    // outline may lie on any of them. The box is taken from base, so only designs made for that
    // layout can be passed in.
    const auto outlined = [&](const DesignPictures& d) {
        const PixelRect& q = base.questionBox;
        for (int y = q.top; y <= q.top + 2; ++y)
            if (d.screenBackground.pixel(q.left + q.width / 2, y) == kFrame)
                return true;
        return false;
    };
    DesignSettings s;
    EXPECT_TRUE(outlined(apply(s, base)));
    s.effect = cp("Поява");
    EXPECT_TRUE(outlined(apply(s, base))); // parchment covers the box
    // Now nothing covers the box and the effect would draw on the screen itself, so the outline is
    // left out.
    s.questionBackground = cp("Прозорий");
    EXPECT_FALSE(outlined(apply(s, base)));
    // The rule depends on the effect as well: with the same transparent question, this one keeps
    // the outline.
    s.effect = cp("Відрив");
    EXPECT_TRUE(outlined(apply(s, base)));
}

TEST_F(ApplyDesign, HatchedFramesRoundClockAndDiagramComeAfterTheirPiecesAreCut) {
    const DesignPictures d = apply(DesignSettings(), base);
    for (const PixelRect& r : {base.clock, base.flowerDiagram}) {
        int inside = 0, frame = 0;
        // The margin of 10 keeps the frame's own lines out of the count, so that only the hatching
        // inside is measured.
        for (int y = r.top + 10; y < r.bottom() - 10; ++y)
            for (int x = r.left + 10; x < r.right() - 10; ++x)
                (d.screenBackground.pixel(x, y) == kFrame ? frame : inside)++;
        // The two limits together tell hatching from a plain area (almost no frame pixels) and
        // from a filled one (more frame than background).
        EXPECT_GT(frame, inside / 10); // cross hatching
        EXPECT_GT(inside, frame);
        EXPECT_EQ(d.screenBackground.pixel(r.left + r.width / 2, r.top + 2), kFrame);
    }
    // The same spot as the last check in the loop, but in the cut piece. It does not have the
    // frame colour, so the piece was cut before the frame was drawn; the other order would put the
    // frame into the piece.
    EXPECT_NE(d.clock.pixel(base.clock.width / 2, 2), kFrame);
}

TEST_F(ApplyDesign, UnscaledWindowGetsTheBottomBand) {
    DesignPictures d = apply(DesignSettings(), base);
    EXPECT_EQ(d.screenBackground.pixel(400, 595), kFrame);
    EXPECT_EQ(d.screenBackground.pixel(3, 589), kFrame); // outside the rounded corner
    EXPECT_NE(d.screenBackground.pixel(400, 580), kFrame);
    EXPECT_EQ(d.screenBackground.pixel(0, 300), kFrame); // side lines
    EXPECT_EQ(d.screenBackground.pixel(799, 300), kFrame);
    // The pieces show the screen before the band and the lines were drawn.
    const PixelRect& strip = base.bottomStrip;
    // The same holds here: the band and the side lines are on the screen background but not in the
    // strips cut from it.
    EXPECT_NE(d.bottomStrip.pixel(400, strip.height - 5), kFrame);
    EXPECT_NE(d.topStrip.pixel(0, 10), kFrame);
    const PixelRect& area = base.answerArea;
    // At both lower corners and at a point inside, the piece and the finished screen agree, so
    // neither the band nor the side lines were drawn over the answer area there.
    for (const QPoint& p :
         {QPoint(0, area.height - 1), QPoint(area.width - 1, area.height - 1), QPoint(5, 5)})
        EXPECT_EQ(d.answerArea.pixel(p), d.screenBackground.pixel(p + QPoint(area.left, area.top)));
    EXPECT_TRUE(d.bottomStripShown); // 800-wide screen
    // A window on a larger screen: the band is still at row 595, but the bottom strip is not shown
    // and so gets no pattern.
    d = apply(DesignSettings(), computeScreenLayout(1280, 1024, false, false));
    EXPECT_EQ(d.screenBackground.pixel(400, 595), kFrame);
    EXPECT_FALSE(d.bottomStripShown);
    EXPECT_TRUE(d.bottomStripPattern3.isNull());
    // A scaled full screen has neither the band nor the side lines.
    d = apply(DesignSettings(), big);
    EXPECT_NE(d.screenBackground.pixel(512, 765), kFrame);
    EXPECT_NE(d.screenBackground.pixel(0, 300), kFrame);
}

TEST_F(ApplyDesign, TransparentScreenUsesTheDesktopWhereThereIsOne) {
    DesignSettings s;
    s.screenBackground = backgroundTransparent();
    s.theme = cp("Ялиця");
    QImage desktop(1024, 768, QImage::Format_RGB32);
    desktop.fill(qRgb(10, 20, 30));
    DesignPictures d = apply(s, big, desktop);
    EXPECT_EQ(d.screenBackground.pixel(300, 300), qRgb(10, 20, 30));
    // Without a desktop picture the theme's gradient fills the screen instead. Unlike an unknown
    // name, the setting stays as it was; only the picture differs. Half of 768 rows down, red is
    // 200 - 100 = 100.
    d = apply(s, big);
    EXPECT_EQ(d.settings.screenBackground, backgroundTransparent()); // the choice is kept
    EXPECT_EQ(d.screenBackground.pixel(300, 384), qRgb(100, 255, 128));
}

TEST_F(ApplyDesign, ButtonFacesAndTextColours) {
    DesignSettings s;
    s.questionColour = 4;
    s.answerColour = 12;
    const DesignPictures d = apply(s, base);
    EXPECT_EQ(d.questionColour, (Rgb{128, 0, 0}));
    EXPECT_EQ(d.answerColour, (Rgb{0, 0, 0}));
}

// The faces fill their areas at every screen size; where the area is the face's own size the face is the
// library's picture as it stands.
TEST_F(ApplyDesign, ButtonFacesFillTheirAreasAtEveryScreenSize) {
    const QSize screens[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}};
    for (const QSize& screen : screens) {
        // Full screen and window give different layouts for the same screen, so both are tried at
        // each size.
        for (const bool fullScreen : {true, false}) {
            const ScreenLayout layout =
                computeScreenLayout(screen.width(), screen.height(), fullScreen, false);
            const DesignPictures d = apply(DesignSettings(), layout);
            const QSize ok(layout.okButton.width, layout.okButton.height);
            const QSize skip(layout.skipButton.width, layout.skipButton.height);
            // Names the size and the mode in a failure message, since ten layouts pass through the
            // same checks.
            const auto at = [&] {
                return std::to_string(screen.width()) + (fullScreen ? " full" : " window");
            };
            for (const QImage* face : {&d.okInactive, &d.okActive, &d.okPressed})
                EXPECT_EQ(face->size(), ok) << at();
            for (const QImage* face : {&d.skipShown, &d.skipSecond, &d.skipThird})
                EXPECT_EQ(face->size(), skip) << at();
            // At the face's own size there is nothing to scale, so the picture must match the
            // library's pixel for pixel. At other sizes only the measurements are checked.
            if (ok == QSize(100, 78)) {
                EXPECT_EQ(d.okActive, namedPiece(pictureList(), Piece::OkActive)) << at();
            }
        }
    }
}

// At 800 × 600 the OK area is smaller than the face: the whole face is shown reduced, its dark rim at the
// right edge and the white "K" inside, instead of the face's left part with the "K" cut off.
TEST_F(ApplyDesign, TheWholeOkFaceShowsInTheSmallArea) {
    const DesignPictures d = apply(DesignSettings(), base);
    const QImage& face = d.okActive;
    ASSERT_EQ(face.size(), QSize(76, 59));
    // Limits instead of exact colours, because reducing the face blends neighbouring pixels.
    const auto dark = [](QRgb c) { return qGray(c) < 110; };
    const auto white = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; };
    EXPECT_TRUE(dark(face.pixel(face.width() - 2, face.height() / 2)));
    EXPECT_TRUE(dark(face.pixel(1, face.height() / 2)));
    // The K's lower stroke runs from (63, 37) to (77, 55) of the 100 × 78 face.
    EXPECT_TRUE(white(face.pixel(70 * 76 / 100, 46 * 59 / 78)));
}

// Every picture of a design, named, for comparing two designs picture by picture.
std::vector<std::pair<const char*, QImage>> allPictures(const DesignPictures& d) {
    // The order is fixed, so two lists can be compared index by index. A picture added to
    // DesignPictures must be added here too, or the comparison of whole and completed designs will
    // pass over it.
    return {{"screenBackground", d.screenBackground},
            {"topStrip", d.topStrip},
            {"bottomStrip", d.bottomStrip},
            {"answerArea", d.answerArea},
            {"titleImage", d.titleImage},
            {"pupilStrip", d.pupilStrip},
            {"clock", d.clock},
            {"flowerDiagram", d.flowerDiagram},
            {"questionBox", d.questionBox},
            {"okButton", d.okButton},
            {"skipButton", d.skipButton},
            {"clockPattern3", d.clockPattern3},
            {"diagramPattern3", d.diagramPattern3},
            {"topStripPattern3", d.topStripPattern3},
            {"bottomStripPattern3", d.bottomStripPattern3},
            {"modeIconBackground", d.modeIconBackground},
            {"questionBackground", d.questionBackground},
            {"answersBackground", d.answersBackground},
            {"okInactive", d.okInactive},
            {"okActive", d.okActive},
            {"okPressed", d.okPressed},
            {"skipShown", d.skipShown},
            {"skipSecond", d.skipSecond},
            {"skipThird", d.skipThird}};
}

TEST_F(ApplyDesign, StartScreenDesignCompletedLaterIsTheCompleteDesign) {
    QImage paper(10, 10, QImage::Format_RGB32);
    paper.fill(qRgb(250, 250, 240));
    writeBmp("Fon2", "Paper", paper);
    DesignSettings s;
    s.theme = cp("Морська"); // textured: the patterns draw noise
    s.questionBackground = "Paper";
    s.answersBackground = "Paper";
    for (const ScreenLayout& layout : {base, big, computeScreenLayout(1920, 1080, true, false)}) {
        // Equal seeds for both ways of building. The start screen design and its completion share
        // the second generator, so together they must draw the same numbers in the same order as
        // the single call does from the first.
        Random first(11), second(11);
        const DesignSources sources{root, &pictureList(), QImage()};
        const DesignPictures whole = applyDesign(s, layout, sources, first);
        DesignPictures start = applyDesign(s, layout, sources, second, DesignExtent::StartScreen);
        EXPECT_TRUE(whole.complete);
        EXPECT_FALSE(start.complete);
        // What the start screen shows is there; what a test needs first is not yet.
        EXPECT_EQ(start.screenBackground, whole.screenBackground);
        EXPECT_EQ(start.answerArea, whole.answerArea);
        EXPECT_EQ(start.questionBackground, whole.questionBackground);
        EXPECT_EQ(start.okInactive, whole.okInactive);
        // The patterns, the answers background and the active OK face wait for completeDesign; the
        // inactive face is already there.
        EXPECT_TRUE(start.diagramPattern3.isNull());
        EXPECT_TRUE(start.answersBackground.isNull());
        EXPECT_TRUE(start.okActive.isNull());

        // The sources must be the same as before and the generator must carry on from where the
        // start screen left it. A new one would give other noise in the patterns.
        completeDesign(start, sources, second);
        EXPECT_TRUE(start.complete);
        const auto completed = allPictures(start);
        const auto expected = allPictures(whole);
        ASSERT_EQ(completed.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(completed[i].second, expected[i].second)
                << expected[i].first << " at " << layout.window.width;
        // The next number agrees only if both generators have moved on equally far. The wide range
        // makes a match by chance very unlikely.
        EXPECT_EQ(first.uniform(0, 1 << 30), second.uniform(0, 1 << 30)); // the same noise was drawn
        // A complete design is left as it is and draws nothing.
        const QImage pattern = start.diagramPattern3;
        completeDesign(start, sources, second);
        EXPECT_EQ(start.diagramPattern3.cacheKey(), pattern.cacheKey());
        EXPECT_EQ(first.uniform(0, 1 << 30), second.uniform(0, 1 << 30));
    }
}

TEST_F(ApplyDesign, PiecesOutliveTheDesignAndPaintingOnOneLeavesTheBackground) {
    // Declared outside the inner block so that they outlive the design they are taken from. A
    // piece that only pointed into the background's pixels would be left without them there.
    QImage answers, title;
    QRgb under = 0;
    {
        const DesignPictures d = apply(DesignSettings(), big);
        answers = d.answerArea;
        title = d.titleImage;
        under = d.screenBackground.pixel(big.titleImage.left, big.titleImage.top);
        QImage painted = d.titleImage;
        // The painter is a temporary that ends with this statement, so the painting is finished
        // before the pixels are read. Painting on the copy gives it its own pixels; the design's
        // piece and the background keep theirs.
        QPainter(&painted).fillRect(0, 0, 4, 4, Qt::red);
        EXPECT_EQ(painted.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(d.titleImage.pixel(0, 0), under);
        EXPECT_EQ(d.screenBackground.pixel(big.titleImage.left, big.titleImage.top), under);
    }
    // The design and its background are gone; the pieces still hold their pixels.
    ASSERT_EQ(answers.size(), QSize(big.answerArea.width, big.answerArea.height));
    const QImage tile = namedPiece(pictureList(), Piece::RolledTile);
    const int x = big.answerArea.width - 1, y = big.answerArea.height - 1;
    // The background is gone, so the last pixel is compared with the tile. The area's corner is
    // added first because the tiles are counted from the screen's corner, not from the piece's.
    EXPECT_EQ(answers.pixel(x, y), tile.pixel((big.answerArea.left + x) % 80, (big.answerArea.top + y) % 65));
    EXPECT_EQ(title.pixel(0, 0), under);
}

TEST_F(ApplyDesign, BackgroundNamesListPicturesThenBuiltIns) {
    writeBmp("Fon2", "Paper", QImage(4, 4, QImage::Format_RGB32));
    // The temporary stream is closed at the end of the statement, so the text file is on disk
    // before the listing. It must not appear among the names.
    std::ofstream(root / "Decor" / "Fon2" / "notes.txt") << "x";
    // Folder number 2 is Decor/Fon2. The names of its pictures come without their ending, followed
    // by the built-in ones.
    const auto names = backgroundNames(root, 2);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Paper");
    EXPECT_EQ(names[1], cp("Прозорий"));
    EXPECT_EQ(names[2], cp("Пергамент"));
    EXPECT_EQ(backgroundNames(root, 1).back(), cp("Прозорий"));
    // A name that would leave the folder is no picture.
    EXPECT_TRUE(loadBackgroundPicture(root, 2, "../Fon2/Paper").isNull());
    // Upper and lower case do not matter: "paper" finds Paper.bmp.
    EXPECT_FALSE(loadBackgroundPicture(root, 2, "paper").isNull());
}

TEST_F(ApplyDesign, APictureInAnotherFormatUnderABmpNameIsStillRead) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    // The explicit "PNG" overrides the file's ending, so the content and the name disagree.
    // Reading must go by the content, and it must accept ".Bmp" as well as ".bmp".
    ASSERT_TRUE(
        picture.save(QString::fromStdString((root / "Decor" / "Fon2" / "Other.Bmp").string()), "PNG"));
    EXPECT_EQ(loadBackgroundPicture(root, 2, "Other").pixel(2, 2), qRgb(1, 2, 3));
}

TEST_F(ApplyDesign, ADamagedPictureFallsBack) {
    std::ofstream(root / "Decor" / "Fon1" / "Broken.Bmp", std::ios::binary) << "BM\x10\0\0\0garbage";
    DesignSettings s;
    s.screenBackground = "Broken";
    const DesignPictures d = apply(s, base);
    // A file of that name exists but gives no picture, so the result is the same as for an unknown
    // name: the gradient, also in the returned settings.
    EXPECT_EQ(d.settings.screenBackground, cp("Градієнт"));
}

} // namespace
} // namespace zv
