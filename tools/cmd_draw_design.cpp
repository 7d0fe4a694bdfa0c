// zevirud-tool design: shows a program folder's design at any screen size without starting the program.

#include "tool_command.h"

#include "design/apply_design.h"
#include "design/pattern.h"
#include "design/picture_library.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/picture_file.h"
#include "platform/qt_text.h"
#include "platform/random.h"
#include "screen/answer_window_geometry.h"
#include "screen/screen_layout.h"
#include "screen/threefold.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

namespace zv::tool {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

Json rectJson(const PixelRect& r) {
    return Json{{"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}};
}

// Takes exactly "0" or "1"; with any other text `out` keeps its value.
bool parseFlag(const std::string& text, bool& out) {
    if (text != "0" && text != "1")
        return false;
    out = text == "1";
    return true;
}

// A null image counts as success and is not listed, since a design need not have every picture. A
// name joins `files` only after its file was written, so the JSON lists nothing that was not
// saved.
bool savePng(const QImage& image, const fs::path& dir, const std::string& name, Json& files) {
    if (image.isNull())
        return true;
    const fs::path path = dir / (name + ".png");
    if (!savePicture(image, path, "PNG", nullptr))
        return false;
    files.push_back(name + ".png");
    return true;
}

// The window as it looks before any text is drawn: backgrounds, button faces, patterns and four empty
// answer windows.
QImage composePreview(const DesignPictures& d, const ScreenLayout& l) {
    // Works on a copy, so the design's own background stays clean for its other uses. Everything
    // is painted from back to front: strips and question box first, then windows and patterns,
    // with the buttons last.
    QImage preview = d.screenBackground.copy();
    QPainter p(&preview);
    // Drawing into a rectangle stretches the image to fit it. Null images are skipped, so the
    // background shows through there.
    const auto put = [&](const QImage& image, const PixelRect& r) {
        if (!image.isNull())
            p.drawImage(QRect(r.left, r.top, r.width, r.height), image);
    };
    if (!d.topStripPattern3.isNull())
        put(reduceThreefold(d.topStripPattern3), l.topStrip);
    if (!d.bottomStripPattern3.isNull())
        put(reduceThreefold(d.bottomStripPattern3), l.bottomStrip);
    put(d.questionBackground, l.questionBox);
    // The geometry is relative to the answer area, so its corner is added to every window below.
    // Four ordinary windows are assumed, as no test is loaded here.
    const AnswerWindowGeometry g =
        answerWindowGeometry(l.scale, l.answerArea, 4, AnswerWindowKind::Ordinary, 0, AnswerWindowGeometry{});
    for (int k = 1; k <= 4; ++k) {
        const PixelRect w = g.window(k);
        const QRect target(l.answerArea.left + w.left, l.answerArea.top + w.top, w.width, w.height);
        // Every answer window shows the answers background from its top-left corner.
        if (!d.answersBackground.isNull())
            p.drawImage(target.topLeft(), d.answersBackground, QRect(0, 0, w.width, w.height));
        p.setPen(QColor(96, 96, 96));
        p.setBrush(Qt::NoBrush);
        // With a thin pen drawRect reaches one pixel beyond the given width and height. Taking one
        // off keeps the frame inside: a window 100 pixels wide gets an outline over columns 0 to
        // 99.
        p.drawRect(target.adjusted(0, 0, -1, -1));
    }
    // The patterns are used only while a theme is active. A margin of 6 on each side takes 12 off
    // each dimension, so a clock area of 100 by 100 shows a pattern of 88 by 88.
    if (d.themeActive) {
        put(reduceThreefold(d.clockPattern3),
            {l.clock.left + 6, l.clock.top + 6, l.clock.width - 12, l.clock.height - 12});
        put(reduceThreefold(d.diagramPattern3), {l.flowerDiagram.left + 6, l.flowerDiagram.top + 6,
                                                 l.flowerDiagram.width - 12, l.flowerDiagram.height - 12});
    }
    put(d.okActive, l.okButton);
    put(d.skipShown, l.skipButton);
    return preview;
}

// The seven library pictures one under another, with every named piece outlined.
QImage librarySheet() {
    // White space kept below each picture, so that outlines at the edge of one do not run into the
    // next.
    const int gap = 4;
    QImage sheet(kLibraryPictureWidth, kLibraryPictureCount * (kLibraryPictureHeight + gap),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    // Picture n starts n times the picture height plus the gap from the top. Drawing and outlining
    // both use this, so they stay in step.
    const auto top = [&](int n) { return n * (kLibraryPictureHeight + gap); };
    for (int n = 0; n < kLibraryPictureCount; ++n)
        p.drawImage(0, top(n), pictureList()[static_cast<std::size_t>(n)]);
    p.setPen(QColor(255, 0, 0));
    p.setBrush(Qt::NoBrush);
    // Takes a rectangle in the picture's own coordinates and moves it down to that picture's place
    // on the sheet; one is taken off each side because drawRect reaches a pixel further.
    const auto outline = [&](int picture, const PixelRect& r) {
        p.drawRect(r.left, top(picture) + r.top, r.width - 1, r.height - 1);
    };
    // Walks the enum by number from its first named piece to its last, which relies on consecutive
    // values. A piece added outside these two ends would not be outlined.
    for (int piece = static_cast<int>(Piece::RolledTile); piece <= static_cast<int>(Piece::ThemeRain);
         ++piece) {
        const PieceSpec where = pieceSpec(static_cast<Piece>(piece));
        outline(where.picture, where.rect);
    }
    // Twelve more outlines on picture 3, in two rows of six with a step of 41: the last one in a
    // row starts at 5 * 41 = 205 and is 32 wide, so it ends at 237.
    for (int row = 0; row < 2; ++row)
        for (int j = 0; j < 6; ++j)
            outline(3, {41 * j, row == 0 ? 10 : 68, 32, 48});
    return sheet;
}

// Works out the layout and the design for the given screen, writes each picture as a PNG and
// prints the layout as JSON. The JSON comes last, so standard output stays empty when the command
// fails.
int runDesign(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string screen, outDir, fullText, propText, seedText;
    takeOption(args, "--screen", screen);
    takeOption(args, "--out", outDir);
    const bool hasFull = takeOption(args, "--full-screen", fullText);
    const bool hasProp = takeOption(args, "--proportional", propText);
    const bool hasSeed = takeOption(args, "--seed", seedText);
    const bool withLibrary = takeFlag(args, "--library");
    int screenW = 0, screenH = 0;
    char x = 0;
    // With the options removed, only the program folder may remain. The screen size must have its
    // three parts, number, x and number, and lie between 320x240 and 10000x10000.
    if (args.size() != 1 || outDir.empty() ||
        std::sscanf(screen.c_str(), "%d%c%d", &screenW, &x, &screenH) != 3 || (x != 'x' && x != 'X') ||
        screenW < 320 || screenH < 240 || screenW > 10000 || screenH > 10000) {
        err << "usage: zevirud-tool design PROGRAMDIR --screen WxH --out DIR [--full-screen 0|1] "
               "[--proportional 0|1] [--seed N] [--library]\n";
        return 2;
    }
    const fs::path programDir = args[0];
    std::error_code ec;
    // The form with an error code does not throw; a path that cannot be examined counts as no
    // folder.
    if (!fs::is_directory(programDir, ec)) {
        err << "zevirud-tool design: no program folder " << programDir.string() << "\n";
        return 1;
    }
    DesignSettings settings;
    loadDesign(programDir, settings, true);
    // The flags are read after loadDesign so that the command line wins over the folder's stored
    // values; before it, they would be overwritten. Without a flag the loaded value stands.
    if ((hasFull && !parseFlag(fullText, settings.fullScreen)) ||
        (hasProp && !parseFlag(propText, settings.proportional))) {
        err << "zevirud-tool design: --full-screen and --proportional take 0 or 1\n";
        return 2;
    }
    std::uint32_t seed = 1;
    if (hasSeed) {
        // from_chars stops at the first character that is no digit, so the end is compared as
        // well: "12a" is refused. A minus sign is refused because the seed is unsigned, and
        // 4294967296 because it does not fit in 32 bits.
        const auto [end, ec2] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
        if (ec2 != std::errc() || end != seedText.data() + seedText.size()) {
            err << "zevirud-tool design: --seed takes a whole number\n";
            return 2;
        }
    }
    // With the same seed, screen and settings the random choices repeat, so two runs can be
    // compared.
    Random random(seed);
    const ScreenLayout layout =
        computeScreenLayout(screenW, screenH, settings.fullScreen, settings.proportional);
    const DesignPictures d = applyDesign(settings, layout, {programDir, &pictureList(), QImage()}, random);

    const fs::path dir = outDir;
    // A folder that already exists is no error, so the command can be run again into the same
    // place.
    fs::create_directories(dir, ec);
    Json files = Json::array();
    // Each name serves as the file name and, through savePng, as the entry in the JSON, in this
    // order. The pointers refer to images inside `d`, so the table must not outlive it.
    const std::pair<const char*, const QImage*> pictures[] = {{"screenBackground", &d.screenBackground},
                                                              {"topStrip", &d.topStrip},
                                                              {"bottomStrip", &d.bottomStrip},
                                                              {"answerArea", &d.answerArea},
                                                              {"titleImage", &d.titleImage},
                                                              {"pupilStrip", &d.pupilStrip},
                                                              {"clock", &d.clock},
                                                              {"flowerDiagram", &d.flowerDiagram},
                                                              {"questionBox", &d.questionBox},
                                                              {"okButton", &d.okButton},
                                                              {"skipButton", &d.skipButton},
                                                              {"questionBackground", &d.questionBackground},
                                                              {"answersBackground", &d.answersBackground},
                                                              {"clockPattern3", &d.clockPattern3},
                                                              {"diagramPattern3", &d.diagramPattern3},
                                                              {"topStripPattern3", &d.topStripPattern3},
                                                              {"bottomStripPattern3", &d.bottomStripPattern3},
                                                              {"modeIconBackground", &d.modeIconBackground}};
    // Stops at the first picture that cannot be written; those saved before it stay in the folder.
    for (const auto& [name, image] : pictures) {
        if (!savePng(*image, dir, name, files)) {
            err << "zevirud-tool design: cannot write " << (dir / name).string() << ".png\n";
            return 1;
        }
    }
    savePng(composePreview(d, layout), dir, "preview", files);
    // The library pictures do not depend on the design, so they are written only on request: each
    // one by its number from 0, then the outlined sheet.
    if (withLibrary) {
        for (int n = 0; n < kLibraryPictureCount; ++n)
            savePng(pictureList()[static_cast<std::size_t>(n)], dir, "picture" + std::to_string(n), files);
        savePng(librarySheet(), dir, "librarySheet", files);
    }

    Json areas;
    areas["topStrip"] = rectJson(layout.topStrip);
    areas["bottomStrip"] = rectJson(layout.bottomStrip);
    areas["answerArea"] = rectJson(layout.answerArea);
    areas["titleImage"] = rectJson(layout.titleImage);
    areas["pupilStrip"] = rectJson(layout.pupilStrip);
    areas["clock"] = rectJson(layout.clock);
    areas["flowerDiagram"] = rectJson(layout.flowerDiagram);
    areas["questionBox"] = rectJson(layout.questionBox);
    areas["okButton"] = rectJson(layout.okButton);
    areas["skipButton"] = rectJson(layout.skipButton);
    areas["passwordField"] = rectJson(layout.passwordField);
    // The keys count from 1 and the array from 0: inputFields[0] becomes "inputField1".
    for (int i = 0; i < 3; ++i)
        areas["inputField" + std::to_string(i + 1)] = rectJson(layout.inputFields[i]);
    const auto point = [](const PixelPoint& p) { return Json{{"left", p.left}, {"top", p.top}}; };
    Json result;
    result["scale"] = {{"sx", layout.scale.sx}, {"sy", layout.scale.sy}, {"u", layout.scale.u}};
    result["window"] = rectJson(layout.window);
    result["coversScreen"] = layout.coversScreen;
    // All these rectangles come straight from the computed layout and not from the saved images,
    // so an area is listed even when its picture is null.
    result["areas"] = areas;
    result["labels"] = {{"firstMenuItem", point(layout.firstMenuItem)},
                        {"testSetName", point(layout.testSetName)},
                        {"keyboardSelector", point(layout.keyboardSelector)},
                        {"passwordPrompt", point(layout.passwordPrompt)},
                        {"hintLabel", point(layout.hintLabel)}};
    // The names are read from the applied design and not from the settings loaded above, so the
    // JSON describes what the pictures were made with.
    const DesignSettings& n = d.settings;
    result["design"] = {{"screenBackground", cp1251ToUtf8(n.screenBackground)},
                        {"questionBackground", cp1251ToUtf8(n.questionBackground)},
                        {"answersBackground", cp1251ToUtf8(n.answersBackground)},
                        {"theme", cp1251ToUtf8(n.theme)},
                        {"effect", cp1251ToUtf8(n.effect)},
                        {"fullScreen", n.fullScreen},
                        {"proportional", n.proportional},
                        {"themeActive", d.themeActive},
                        {"bottomStripShown", d.bottomStripShown}};
    // Lists the file names without the folder, with the preview and any library sheets after the
    // design's own pictures.
    result["files"] = files;
    out << result.dump(2) << "\n";
    return 0;
}

// Built when the program starts; it ties the command's name and its help text to runDesign.
const CommandRegistration designCommand{
    {"design",
     "design PROGRAMDIR --screen WxH --out DIR [--full-screen 0|1] [--proportional 0|1] [--seed N]: writes "
     "the "
     "design's backgrounds as PNG files and prints the window's layout as JSON",
     runDesign}};

} // namespace

} // namespace zv::tool
