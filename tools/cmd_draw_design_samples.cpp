// zevirud-tool design-samples: draws the sample backgrounds of the demo program folder.

#include "tool_command.h"

#include "design/design_settings.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/picture_file.h"
#include "platform/qt_text.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

namespace zv::tool {

namespace {

namespace fs = std::filesystem;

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
        std::string error = "no such folder";
        if (!path || !savePicture(picture, *path, "BMP", &error)) {
            err << "zevirud-tool design-samples: cannot write " << s.name << ": " << error << "\n";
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

const CommandRegistration samplesCommand{
    {"design-samples", "design-samples PROGRAMDIR: draws sample backgrounds into Decor\\Fon1 and Decor\\Fon2",
     runSamples}};

} // namespace

} // namespace zv::tool
