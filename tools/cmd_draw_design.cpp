// zevirud-tool design: shows a program folder's design at any screen size without starting the program.
// zevirud-tool design-samples: draws the sample backgrounds of the demo program folder.

#include "tool_command.h"

#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/random.h"
#include "presentation/apply_design.h"
#include "presentation/pattern.h"
#include "presentation/picture_library.h"
#include "presentation/screen_layout.h"
#include "presentation/threefold.h"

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

// Paths are handed to Qt as UTF-8, whatever the C library's locale says.
QString pathToQString(const fs::path& path) {
    const std::u8string bytes = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
}

Json rectJson(const PixelRect& r) {
    return Json{{"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}};
}

bool parseFlag(const std::string& text, bool& out) {
    if (text != "0" && text != "1")
        return false;
    out = text == "1";
    return true;
}

bool savePng(const QImage& image, const fs::path& dir, const std::string& name, Json& files) {
    if (image.isNull())
        return true;
    const fs::path path = dir / (name + ".png");
    if (!image.save(pathToQString(path), "PNG"))
        return false;
    files.push_back(name + ".png");
    return true;
}

// The window as it looks before any text is drawn: backgrounds, button faces, patterns and four empty
// answer windows.
QImage composePreview(const DesignPictures& d, const ScreenLayout& l) {
    QImage preview = d.screenBackground.copy();
    QPainter p(&preview);
    const auto put = [&](const QImage& image, const PixelRect& r) {
        if (!image.isNull())
            p.drawImage(QRect(r.left, r.top, r.width, r.height), image);
    };
    if (!d.topStripPattern3.isNull())
        put(reduceThreefold(d.topStripPattern3), l.topStrip);
    if (!d.bottomStripPattern3.isNull())
        put(reduceThreefold(d.bottomStripPattern3), l.bottomStrip);
    put(d.questionBackground, l.questionBox);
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
        p.drawRect(target.adjusted(0, 0, -1, -1));
    }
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
    const int gap = 4;
    QImage sheet(kLibraryPictureWidth, kLibraryPictureCount * (kLibraryPictureHeight + gap),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    const auto top = [&](int n) { return n * (kLibraryPictureHeight + gap); };
    for (int n = 0; n < kLibraryPictureCount; ++n)
        p.drawImage(0, top(n), pictureList()[static_cast<std::size_t>(n)]);
    p.setPen(QColor(255, 0, 0));
    p.setBrush(Qt::NoBrush);
    const auto outline = [&](int picture, const PixelRect& r) {
        p.drawRect(r.left, top(picture) + r.top, r.width - 1, r.height - 1);
    };
    for (int piece = static_cast<int>(Piece::RolledTile); piece <= static_cast<int>(Piece::ThemeRain);
         ++piece) {
        const PieceSpec where = pieceSpec(static_cast<Piece>(piece));
        outline(where.picture, where.rect);
    }
    for (int row = 0; row < 2; ++row)
        for (int j = 0; j < 6; ++j)
            outline(3, {41 * j, row == 0 ? 10 : 68, 32, 48});
    return sheet;
}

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
    if (args.size() != 1 || outDir.empty() ||
        std::sscanf(screen.c_str(), "%d%c%d", &screenW, &x, &screenH) != 3 || (x != 'x' && x != 'X') ||
        screenW < 320 || screenH < 240 || screenW > 10000 || screenH > 10000) {
        err << "usage: zevirud-tool design PROGRAMDIR --screen WxH --out DIR [--full-screen 0|1] "
               "[--proportional 0|1] [--seed N] [--library]\n";
        return 2;
    }
    const fs::path programDir = args[0];
    std::error_code ec;
    if (!fs::is_directory(programDir, ec)) {
        err << "zevirud-tool design: no program folder " << programDir.string() << "\n";
        return 1;
    }
    DesignSettings settings;
    loadDesign(programDir, settings, true);
    if ((hasFull && !parseFlag(fullText, settings.fullScreen)) ||
        (hasProp && !parseFlag(propText, settings.proportional))) {
        err << "zevirud-tool design: --full-screen and --proportional take 0 or 1\n";
        return 2;
    }
    std::uint32_t seed = 1;
    if (hasSeed) {
        const auto [end, ec2] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
        if (ec2 != std::errc() || end != seedText.data() + seedText.size()) {
            err << "zevirud-tool design: --seed takes a whole number\n";
            return 2;
        }
    }
    Random random(seed);
    const ScreenLayout layout =
        computeScreenLayout(screenW, screenH, settings.fullScreen, settings.proportional);
    const DesignPictures d = applyDesign(settings, layout, {programDir, &pictureList(), QImage()}, random);

    const fs::path dir = outDir;
    fs::create_directories(dir, ec);
    Json files = Json::array();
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
    for (const auto& [name, image] : pictures) {
        if (!savePng(*image, dir, name, files)) {
            err << "zevirud-tool design: cannot write " << (dir / name).string() << ".png\n";
            return 1;
        }
    }
    savePng(composePreview(d, layout), dir, "preview", files);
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
    for (int i = 0; i < 3; ++i)
        areas["inputField" + std::to_string(i + 1)] = rectJson(layout.inputFields[i]);
    const auto point = [](const PixelPoint& p) { return Json{{"left", p.left}, {"top", p.top}}; };
    Json result;
    result["scale"] = {{"sx", layout.scale.sx}, {"sy", layout.scale.sy}, {"u", layout.scale.u}};
    result["window"] = rectJson(layout.window);
    result["coversScreen"] = layout.coversScreen;
    result["areas"] = areas;
    result["labels"] = {{"firstMenuItem", point(layout.firstMenuItem)},
                        {"testSetName", point(layout.testSetName)},
                        {"keyboardSelector", point(layout.keyboardSelector)},
                        {"passwordPrompt", point(layout.passwordPrompt)},
                        {"hintLabel", point(layout.hintLabel)}};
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
    result["files"] = files;
    out << result.dump(2) << "\n";
    return 0;
}

// "Світанок": a dawn sky over far hills, quiet enough to read text over; 800 wide, so it is stretched.
// It keeps to fewer than 256 colours (the sky changes every third row, the hills are flat), so that it
// is stored with eight bits a pixel and no dithering.
QImage drawDawn() {
    QImage img(800, 600, QImage::Format_RGB32);
    const auto mix = [](int a, int b, double t) { return static_cast<int>(a + (b - a) * t); };
    for (int y = 0; y < 600; ++y) {
        const double t = (y / 3) * 3 / 600.0;
        const QRgb c = t < 0.55
                           ? qRgb(mix(120, 235, t / 0.55), mix(150, 200, t / 0.55), mix(210, 190, t / 0.55))
                           : qRgb(mix(235, 250, (t - 0.55) / 0.45), mix(200, 230, (t - 0.55) / 0.45),
                                  mix(190, 200, (t - 0.55) / 0.45));
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line, line + 800, c);
    }
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200));
    p.drawEllipse(QPointF(560, 380), 40, 40);
    const QColor hills[3] = {QColor(170, 170, 200), QColor(150, 160, 180), QColor(130, 150, 150)};
    for (int i = 0; i < 3; ++i) {
        QPolygonF hill;
        const double base = 430 + i * 55;
        for (int x = 0; x <= 800; x += 4)
            hill << QPointF(x, base - 30 * std::sin(x / (140.0 + 40 * i) + i * 1.7) -
                                   15 * std::sin(x / 53.0 + i));
        hill << QPointF(800, 600) << QPointF(0, 600);
        p.setBrush(hills[i]);
        p.drawPolygon(hill);
    }
    return img;
}

// "Зошит": exercise-book paper with faint rules every 15 pixels; a tile of 120 × 90.
QImage drawExerciseBook() {
    QImage img(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool rule = y % 15 == 14 || x % 15 == 14;
            const int grain = ((x * 7 + y * 13) ^ (x * y)) % 5;
            img.setPixel(x, y, rule ? qRgb(196, 214, 238) : qRgb(250 - grain, 250 - grain, 244 - grain));
        }
    return img;
}

int runSamples(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: zevirud-tool design-samples PROGRAMDIR\n";
        return 2;
    }
    const fs::path programDir = args[0];
    std::string error;
    if (!createDesignFolders(programDir, &error)) {
        err << "zevirud-tool design-samples: " << error << "\n";
        return 1;
    }
    const struct {
        const char* folder;
        const char* name;
        QImage picture;
    } samples[] = {{"Fon1", "Світанок.Bmp", drawDawn()}, {"Fon2", "Зошит.Bmp", drawExerciseBook()}};
    for (const auto& s : samples) {
        const auto path = resolvePath(programDir, {"Decor", s.folder, s.name});
        // Eight bits a pixel keep the window-sized picture small in the program folder.
        const QImage picture =
            s.picture.width() > 400 ? s.picture.convertToFormat(QImage::Format_Indexed8) : s.picture;
        if (!path || !picture.save(pathToQString(*path), "BMP")) {
            err << "zevirud-tool design-samples: cannot write " << s.name << "\n";
            return 1;
        }
        out << path->string() << "\n";
    }
    // A program folder without a design file gets one that uses the samples.
    if (!fs::exists(designFilePath(programDir))) {
        DesignSettings settings;
        settings.screenBackground = utf8ToCp1251("Світанок");
        settings.questionBackground = utf8ToCp1251("Зошит");
        settings.theme = utf8ToCp1251("Морська");
        settings.questionColour = 1;
        // The test set the program would choose on its own: the last folder of Base_I.
        if (const auto base = resolvePath(programDir, {"Base_I"})) {
            const auto sets = listEntries(*base, EntryKind::Folder);
            if (!sets.empty())
                settings.testSet = utf8ToCp1251(sets.back());
        }
        if (!saveDesign(programDir, settings, &error)) {
            err << "zevirud-tool design-samples: " << error << "\n";
            return 1;
        }
        out << designFilePath(programDir).string() << "\n";
    }
    return 0;
}

const CommandRegistration designCommand{
    {"design",
     "design PROGRAMDIR --screen WxH --out DIR [--full-screen 0|1] [--proportional 0|1] [--seed N]: writes "
     "the "
     "design's backgrounds as PNG files and prints the window's layout as JSON",
     runDesign}};

const CommandRegistration samplesCommand{
    {"design-samples", "design-samples PROGRAMDIR: draws sample backgrounds into Decor\\Fon1 and Decor\\Fon2",
     runSamples}};

} // namespace

} // namespace zv::tool
