#include "formats/task_attachment.h"

#include "platform/cp1251.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zv {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

struct PrecedenceCase {
    std::vector<std::string> files;
    AttachmentKind kind;
    const char* shown; // the file found, "" for none
};

class AttachmentPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(AttachmentPrecedence, PictureBeforeTextLineBeforeText) {
    TempFolder folder("attachment");
    for (const std::string& name : GetParam().files)
        folder.write(name);
    const AttachmentFile found = findAttachment(folder, 4);
    EXPECT_EQ(found.kind, GetParam().kind);
    EXPECT_EQ(found.path.empty() ? std::string() : found.path.filename().string(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AttachmentPrecedence,
    ::testing::Values(PrecedenceCase{{"D4.txt", "D4.bmp"}, AttachmentKind::Picture, "D4.bmp"},
                      PrecedenceCase{{"D4.bmp", "D4.rtf"}, AttachmentKind::Picture, "D4.bmp"},
                      PrecedenceCase{{"D4.rtf", "D4.txt"}, AttachmentKind::TextLine, "D4.txt"},
                      PrecedenceCase{{"D4.rtf"}, AttachmentKind::PlainText, "D4.rtf"},
                      // Test folders come from Windows: the letter case of the name does not count.
                      PrecedenceCase{{"d4.BMP"}, AttachmentKind::Picture, "d4.BMP"},
                      // Another task's files are not this task's.
                      PrecedenceCase{{"D14.bmp", "D40.txt", "D4", "ND4.rtf"}, AttachmentKind::None, ""},
                      PrecedenceCase{{}, AttachmentKind::None, ""}));

TEST(AttachmentCaption, SaysThatThereIsAnAttachment) {
    EXPECT_EQ(cp1251ToUtf8(attachmentCaption(utf8ToCp1251("Відповідність"))), "Відповідність:додаток");
}

TEST(AttachmentFiles, TheTextLineIsTheFirstLineAndTheTextKeepsItsLines) {
    TempFolder folder("attachment");
    const fs::path line = folder.write("D1.txt", "a]2[ + b]2[\r\nsecond line\r\n");
    EXPECT_EQ(readAttachmentLine(folder, line), "a]2[ + b]2[");
    // Plain text under the .rtf name is shown as it stands, braces and backslashes included.
    const fs::path plain = folder.write("D2.rtf", "first {\\b not rtf}\r\n\r\nthird\n");
    const auto lines = readAttachmentText(folder, plain);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"first {\\b not rtf}", "", "third"}));
    // A real RTF document shows its text.
    const fs::path rtf =
        folder.write("D3.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\'cf\\'e5\\'f0\\par two}");
    const auto text = readAttachmentText(folder, rtf);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 2u);
    EXPECT_EQ(cp1251ToUtf8((*text)[0]), "Пер");
    EXPECT_EQ((*text)[1], "two");
}

TEST(AttachmentFiles, AnUnreadableFileGivesNothing) {
    TempFolder folder("attachment");
    fs::create_directories(folder / "D5.txt"); // a folder named like the file
    const AttachmentFile found = findAttachment(folder, 5);
    ASSERT_EQ(found.kind, AttachmentKind::TextLine);
    EXPECT_FALSE(readAttachmentLine(folder, found.path));
    EXPECT_FALSE(readAttachmentText(folder, folder / "D6.rtf"));
}

struct FitCase {
    const char* what;
    int boxWidth, boxHeight, width, height;
    PictureFit fit;
};

class PictureFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFitting, FollowsTheBoxAndCentres) {
    const FitCase& c = GetParam();
    const PictureFit fit = isPortraitPicture(c.width, c.height)
                               ? fitPortraitPicture(c.boxWidth, c.boxHeight, c.width, c.height)
                               : fitLandscapePicture(c.boxWidth, c.boxHeight, c.width, c.height);
    EXPECT_EQ(fit, c.fit) << c.what << ": " << fit.left << "," << fit.top << " " << fit.width << "x"
                          << fit.height;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFitting,
    ::testing::Values(
        // Portrait, small portrait box 265 × 340: w = 340 · 100 / 200 = 170, centred across.
        FitCase{"narrow portrait", 265, 340, 100, 200, {47, 0, 170, 340}},
        // w = round(340 · 300 / 310) = 329 > 265: 265 wide, 340 − 64 high, centred down.
        FitCase{"wide portrait", 265, 340, 300, 310, {0, 32, 265, 276}},
        // Landscape, small landscape box 265 × 220: h = 265 · 200 / 400 = 132.5, rounded to even.
        FitCase{"flat landscape", 265, 220, 400, 200, {0, 44, 265, 132}},
        // h = round(265 · 240 / 250) = 254 > 220: 265 − 34 wide, centred across.
        FitCase{"tall landscape", 265, 220, 250, 240, {17, 0, 231, 220}},
        // A square picture is landscape: h = 265, 45 too high, so 265 − 45 wide.
        FitCase{"square", 265, 220, 100, 100, {22, 0, 220, 220}},
        // The large portrait box of 397.5 × 540 at scale 1.
        FitCase{"large portrait", 398, 520, 200, 400, {69, 0, 260, 520}},
        FitCase{"empty picture", 265, 220, 0, 0, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AttachmentWindowPlaces, BoxesAndWindowFollowTheScale) {
    const ScreenScale s{1.28, 1.28, 1.28};
    EXPECT_EQ(attachmentBox(s, AttachmentView::Small, false), (AttachmentBoxSize{339, 287}));
    EXPECT_EQ(attachmentBox(s, AttachmentView::Large, false), (AttachmentBoxSize{509, 441}));
    EXPECT_EQ(attachmentBox(s, AttachmentView::Small, true), (AttachmentBoxSize{339, 441}));
    EXPECT_EQ(attachmentBox(s, AttachmentView::Large, true), (AttachmentBoxSize{509, 671}));
    // Prepared beside the task, a portrait picture's window higher and taller.
    EXPECT_EQ(preparedAttachmentRect(s, 10, 20, false), (PixelRect{10 + 672, 20 + 179, 339, 307}));
    EXPECT_EQ(preparedAttachmentRect(s, 10, 20, true), (PixelRect{10 + 672, 20 + 26, 339, 461}));
    // The view switch decides by the window's shape at the press.
    EXPECT_EQ(switchedAttachmentRect(s, 0, 0, AttachmentView::Large, true), (PixelRect{512, 26, 509, 691}));
    EXPECT_EQ(switchedAttachmentRect(s, 0, 0, AttachmentView::Large, false), (PixelRect{512, 26, 509, 461}));
    EXPECT_EQ(switchedAttachmentRect(s, 0, 0, AttachmentView::Small, true), (PixelRect{672, 26, 339, 461}));
    EXPECT_EQ(switchedAttachmentRect(s, 0, 0, AttachmentView::Small, false), (PixelRect{672, 179, 339, 307}));
    EXPECT_EQ(attachmentFontSize(AttachmentView::Large), 21);
    EXPECT_EQ(attachmentFontSize(AttachmentView::Small), 14);
}

} // namespace
} // namespace zv
