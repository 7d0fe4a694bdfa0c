// Pictures are read within their caps and written in one step, and every refusal says why.
#include "platform/file_access.h"
#include "platform/picture_file.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

using zv::testing::TempFolder;

// The 54-byte header of a 24-bit BMP that claims `width` × `height` pixels and holds no pixel at all.
std::string bmpHeader(std::int32_t width, std::int32_t height) {
    // 54 bytes are the 14 of the file header and the 40 of the info header; all fields not set
    // below stay zero.
    std::string h(54, '\0');
    // Writes a 32-bit value with its lowest byte first, as BMP wants it, whatever the byte order
    // of the machine: 30000 is 0x7530 and becomes 30 75 00 00.
    auto put = [&h](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    h[0] = 'B';
    h[1] = 'M';
    put(2, 54);
    // The pixels would start right after the headers, at byte 54, which is where the file ends.
    put(10, 54);
    put(14, 40);
    put(18, static_cast<std::uint32_t>(width));
    put(22, static_cast<std::uint32_t>(height));
    // One plane and 24 bits per pixel are two-byte fields; their high bytes are zero already.
    h[26] = 1;
    h[28] = 24;
    return h;
}

TEST(PictureFile, RefusesWhatIsNoPictureOrTooLargeAndSaysWhy) {
    TempFolder dir("picture");
    dir.write("text.png", "not a picture");
    // At three bytes a pixel this would take 2.7 billion bytes, while the file has 54. The refusal
    // must therefore come from the size claimed in the header, before memory is set aside for the
    // pixels.
    dir.write("huge.bmp", bmpHeader(30000, 30000));
    fs::create_directories(dir / "folder.bmp");
    struct Case {
        const char* name;
        const char* why;
    };
    for (const Case& c : {Case{"text.png", "not a picture that can be read"},
                          Case{"huge.bmp", "a picture of 30000 x 30000 pixels is larger than allowed"},
                          Case{"folder.bmp", "not a regular file"}, Case{"missing.bmp", "No such file"}}) {
        std::string error;
        EXPECT_TRUE(loadPictureInFolder(dir, dir / c.name, &error).isNull()) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(PictureFile, ASavedPictureReplacesTheOldOneInOneStepOrNotAtAll) {
    TempFolder dir("picture");
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    std::string error;
    ASSERT_TRUE(savePicture(red, dir / "Fon.Bmp", "BMP", &error)) << error;
    // Reading the picture back shows that the lossless format kept the colour.
    EXPECT_EQ(loadPicture(dir / "Fon.Bmp").pixel(1, 1), red.pixel(1, 1));
    const auto before = readWholeFile(dir / "Fon.Bmp", FileKind::Picture);
    QImage blue(8, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Every write step fails, so the new picture cannot reach the disk.
    setFileFaultHook([](FileStep step, const fs::path&) { return step == FileStep::Write; });
    EXPECT_FALSE(savePicture(blue, dir / "Fon.Bmp", "BMP", &error));
    setFileFaultHook(nullptr);
    // The whole files are compared, not just a pixel, so even a changed header would show.
    EXPECT_EQ(readWholeFile(dir / "Fon.Bmp", FileKind::Picture), before);
    // The one entry left is the picture itself; a leftover temporary would make it two, as the
    // iterator lists dot names too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// zevirud-tool render tells an unreadable or oversized picture from a file it cannot write, with --out or
// without.
TEST(PictureFile, RenderSaysWhyAPictureFails) {
    TempFolder dir("render");
    dir.write("bad.png", "not a picture");
    dir.write("huge.bmp", bmpHeader(30000, 30000));
    struct Case {
        const char* text;
        bool out;
        const char* why;
    };
    for (const Case& c : {Case{"bad.png", true, "bad.png: not a picture that can be read"},
                          Case{"bad.png", false, "bad.png: not a picture that can be read"},
                          Case{"huge.bmp", true, "larger than allowed"}}) {
        std::vector<zv::testing::ToolArg> args{"render",   c.text, "--width",  "100",
                                               "--height", "60",   "--folder", dir.path()};
        // The tool is asked for an output file only in these cases; the failure must read the same
        // without one.
        if (c.out) {
            args.emplace_back("--out");
            args.emplace_back(dir / "r.png");
        }
        const auto r = zv::testing::runTool(args);
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        // The fault lies in the picture being read, so the message must not blame the output file.
        EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
        // A failed run leaves no output behind, not even an empty file.
        EXPECT_FALSE(fs::exists(dir / "r.png"));
    }
}

} // namespace
} // namespace zv
