/*
 * Builds the pictures of the exit question from flat-coloured sources and checks where each source
 * ends up. The fixture supplies the sources and a scale of 1.28; both tests build their own
 * pictures from them. The first test samples the composed panel, the second the word images, their
 * positions and the pieces of panel kept for them.
 */
#include "shell/exit_pictures.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

QImage plain(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

struct ExitPicturesTest : ::testing::Test {
    ScreenScale scale{1.28, 1.28, 1.28};
    ExitPictureSources sources;
    void SetUp() override {
        // The panel picture is green but the panel colour is not, so a sample outside both
        // pictures shows that the colour was painted there.
        sources.idlePanel = plain(474, 179, QColor(0, 200, 0));
        sources.window = plain(1024, 768, QColor(200, 0, 0));
        sources.desktop = plain(800, 600, QColor(0, 0, 200));
        sources.panelRect = {522, 38, 474, 179};
        sources.panelColour = {240, 192, 64};
    }
};

TEST_F(ExitPicturesTest, StayShowsTheWindowAndLeaveTheDesktop) {
    const ExitPictures pics = buildExitPictures(sources, scale);
    ASSERT_EQ(pics.panel.size(), QSize(474, 179));
    // "stay" from (82, 20) to (152, 74) scaled: the window, its strips in the panel colour.
    EXPECT_EQ(pics.panel.pixelColor(150, 60), QColor(200, 0, 0));
    EXPECT_EQ(pics.panel.pixelColor(150, 27), QColor(240, 192, 64));
    // "leave" from (190, 22) to (257, 74): the desktop.
    EXPECT_EQ(pics.panel.pixelColor(290, 60), QColor(0, 0, 200));
    // Outside both: the panel colour.
    EXPECT_EQ(pics.panel.pixelColor(20, 150), QColor(240, 192, 64));
}

TEST_F(ExitPicturesTest, WordsAreTransparentBesideTheirLettersAndKeptPiecesMatchThePanel) {
    const ExitPictures pics = buildExitPictures(sources, scale);
    EXPECT_EQ(pics.tak.size(), QSize(77, 51));
    EXPECT_EQ(pics.leaveAt, QPoint(243, 26));
    EXPECT_EQ(pics.stayAt, QPoint(115, 26));
    // The kept piece has the word's position and size, so drawing it back there restores the panel
    // exactly.
    EXPECT_EQ(pics.keptLeave, pics.panel.copy(243, 26, 77, 51));
    EXPECT_EQ(pics.keptStay, pics.panel.copy(115, 26, 77, 51));
    EXPECT_EQ(pics.tak.pixelColor(0, 0).alpha(), 0);
    // Letter shapes depend on the font, so the whole image is searched for one pure pixel of each
    // colour; blended edge pixels do not count.
    bool yellow = false, black = false;
    for (int y = 0; y < pics.tak.height(); ++y)
        for (int x = 0; x < pics.tak.width(); ++x) {
            const QColor c = pics.tak.pixelColor(x, y);
            yellow |= c == QColor(255, 255, 0);
            black |= c == QColor(0, 0, 0);
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(black);
}

} // namespace
} // namespace zv
