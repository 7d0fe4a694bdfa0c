// zevirud-tool title: the title and greeting pages of a program folder at any screen size, without
// starting the program.

#include "tool_command.h"
#include "tool_gui.h"

#include "content/test_folders.h"
#include "design/apply_design.h"
#include "design/picture_library.h"
#include "design/strip_decoration.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/picture_file.h"
#include "platform/random.h"
#include "screen/screen_layout.h"
#include "show/announcement.h"
#include "show/backdrop_look.h"
#include "show/start_panel.h"
#include "show/title_panel.h"
#include "show/title_texts.h"

#include <QDate>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

namespace zv::tool {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Registration card fields as the card lays them out: class number and letter drop-downs and the name
// line, in the window's scale.
CardFields cardFields(const ScreenScale& s) {
    // The two drop-downs get identical figures; the name line differs from them only in its width,
    // 250 against 45 before scaling.
    CardFields f;
    f.classNumber = {s.uniform(14), s.x(45), s.y(26)};
    f.classLetter = {s.uniform(14), s.x(45), s.y(26)};
    f.name = {s.uniform(14), s.x(250), s.y(26)};
    return f;
}

// Used for the three marks of the card, so that each appears in the result as an object of the
// form {"x": ..., "y": ...}.
Json pointJson(const CardPoint& p) {
    return Json{{"x", p.x}, {"y", p.y}};
}

// Builds one set of sources from the program folder, passes it through the picture builders, saves
// what they return and then prints the measurements. Returns 2 for wrong arguments, 1 when the
// folder is missing or a picture could not be written, and 0 otherwise.
int runTitle(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    // The options are taken out of a copy, so whatever is left afterwards must be PROGRAMDIR
    // alone; an unknown option is left in the list and fails the size test below.
    std::vector<std::string> args = argsIn;
    std::string screen, outDir, dateText, user;
    takeOption(args, "--screen", screen);
    takeOption(args, "--out", outDir);
    const bool hasDate = takeOption(args, "--date", dateText);
    const bool hasUser = takeOption(args, "--user", user);
    int screenW = 0, screenH = 0;
    char x = 0;
    // "1920x1080" gives three conversions: 1920, the letter and 1080. "1920*1080" also converts
    // three times but fails the letter test, and "1920" stops after one. Sizes from 320x240 up to
    // 10000 each way are taken.
    if (args.size() != 1 || outDir.empty() ||
        std::sscanf(screen.c_str(), "%d%c%d", &screenW, &x, &screenH) != 3 || (x != 'x' && x != 'X') ||
        screenW < 320 || screenH < 240 || screenW > 10000 || screenH > 10000) {
        err << "usage: zevirud-tool title PROGRAMDIR --screen WxH --out DIR [--date YYYY-MM-DD] "
               "[--user TEXT]\n";
        return 2;
    }
    // Qt needs its application object before fonts are looked up or text is painted, so this comes
    // ahead of all the picture code.
    ensureGuiApplication();
    const fs::path programDir = utf8Path(args[0]);
    std::error_code ec;
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // folder.
    if (!fs::is_directory(programDir, ec)) {
        err << "zevirud-tool title: no program folder " << args[0] << "\n";
        return 1;
    }
    QDate date = QDate::currentDate();
    if (hasDate) {
        // A date of the right form that is not in the calendar, such as 2024-02-30, also comes
        // back invalid and is refused.
        date = QDate::fromString(QString::fromStdString(dateText), Qt::ISODate);
        if (!date.isValid()) {
            err << "zevirud-tool title: --date takes YYYY-MM-DD\n";
            return 2;
        }
    }

    DesignSettings settings;
    loadDesign(programDir, settings, true);
    // The seed is fixed, so repeated runs start from the same random sequence. The design and the
    // strips share this one generator, which makes the order of the two calls part of the result.
    Random random(1);
    const ScreenLayout layout =
        computeScreenLayout(screenW, screenH, settings.fullScreen, settings.proportional);
    // The theme is read from d.settings from here on, the settings handed back with the pictures,
    // while the test set and the proportional flag still come from the settings loaded above.
    DesignPictures d = applyDesign(settings, layout, {programDir, &pictureList(), QImage()}, random);
    // The command line is UTF-8 and the strips and backdrop take cp1251. Without --user the line
    // is empty, and it is passed on all the same.
    const std::string userLine = hasUser ? utf8ToCp1251(user) : std::string();
    decorateStrips(d, layout, userLine, random);

    // This one object feeds both title pages, the card picture and the size calculation at the
    // end, so the printed sizes belong to the pictures that were saved.
    StartPanelSources panel;
    panel.scale = layout.scale;
    panel.answerArea = layout.answerArea;
    panel.answerAreaBackground = d.answerArea;
    panel.theme = d.settings.theme;
    panel.controlColour = colourTheme(d.settings.theme).control;
    panel.pictures = &pictureList();
    panel.texts = readTitleTexts(programDir);
    panel.date = {date.year(), date.month(), date.day()};
    panel.fontInstalled = [](const std::string& name) { return fontInstalled(name); };
    const TitlePanelSources title{layout.scale, d.titleImage, titleLightColour(d.settings.theme),
                                  &pictureList()};

    const fs::path dir = utf8Path(outDir);
    fs::create_directories(dir, ec);
    Json files = Json::array();
    bool failed = false;
    // A failed write sets the flag and lets the run go on, so one run names every picture that
    // could not be written. A name enters the list only after its file was saved.
    auto save = [&](const QImage& image, const std::string& name) {
        // A builder that returns no image is not an error: the picture is left out of both the
        // folder and the file list.
        if (image.isNull())
            return;
        if (!savePicture(image, dir / (name + ".png"), "PNG", nullptr)) {
            err << "zevirud-tool title: cannot write " << (dir / name).string() << ".png\n";
            failed = true;
            return;
        }
        files.push_back(name + ".png");
    };
    save(buildTitlePage(panel, true), "titlePageA");
    save(buildTitlePage(panel, false), "titlePageB");
    CardMarks marks;
    const CardFields fields = cardFields(layout.scale);
    // The builder also fills in the marks, which are printed further down; the card therefore has
    // to be built before the result is put together.
    save(buildCardPicture(panel, fields, &marks), "cardPicture");
    save(buildTitlePanel(title, 1), "idlePicture");
    for (int k = 1; k <= 9; ++k)
        save(zoomFrame(title, k), "zoomFrame" + std::to_string(k));
    // Translates the caption number into the kind that buildTitlePanel takes: caption 1 is kind 4,
    // 2 is kind 5, 3 is kind 2 and 4 is kind 3. Kind 1 is the idle picture saved above.
    static constexpr int kKindOfCaption[4] = {4, 5, 2, 3};
    // Keeps the frame of the first pass, because the rolling caption is made from it after the
    // loop.
    QImage caption1;
    for (int n = 1; n <= 4; ++n) {
        const QImage frame = buildTitlePanel(title, kKindOfCaption[n - 1]);
        if (n == 1)
            caption1 = frame;
        save(frame, "captionFrame" + std::to_string(n));
    }
    save(rollingCaption(caption1, layout.scale, 21), "rollingCaption21");
    save(d.topStripDecorated, "topStrip");
    save(d.bottomStripDecorated, "bottomStrip");

    Announcement announcement;
    AnnouncementSources anons;
    anons.box = QSize(layout.questionBox.width, layout.questionBox.height);
    const auto sets = listTestSets(programDir);
    // The configured set name is held in cp1251 and is converted before it is compared with the
    // listed folders.
    const auto set = currentTestSet(sets, cp1251ToUtf8(settings.testSet));
    // With no current set, or no folder for it under Base_I, setFolder stays as constructed and
    // the announcement is still built.
    if (set)
        if (const auto folder = resolvePath(programDir, {"Base_I", *set}))
            anons.setFolder = *folder;
    anons.screenPiece = d.questionBox;
    anons.frameColour = kFrameColour;
    save(announcement.build(anons), "announcement");

    BackdropSetting backdrop;
    backdrop.screenWidth = screenW;
    backdrop.screenHeight = screenH;
    backdrop.proportional = settings.proportional;
    backdrop.mainWindow = layout.window;
    backdrop.frameColour = kFrameColour;
    backdrop.cp1251UserLine = userLine;
    BackdropLook look = backdropLook(backdrop);
    // The user line is put into the look before the picture is painted from it; in the opposite
    // order the saved backdrop would lack it.
    showBackdropUserLine(look, userLine);
    save(backdropPicture(look, QImage()), "backdrop");
    // Checked only after every picture was tried. Pictures already written stay in the folder, but
    // no JSON is printed, so output on the standard stream means that no write failed.
    if (failed)
        return 1;

    // The ordered JSON type keeps keys in the order of assignment, so moving these lines changes
    // the printed order.
    Json result;
    result["scale"] = {{"sx", layout.scale.sx}, {"sy", layout.scale.sy}, {"u", layout.scale.u}};
    result["theme"] = cp1251ToUtf8(d.settings.theme);
    result["startPanelStyle"] = startPanelStyle(d.settings.theme);
    // The flag here chooses between the title page (true) and the card (false); in buildTitlePage
    // above, both values give a title page.
    const QSize page = startPanelSize(panel, true), card = startPanelSize(panel, false);
    result["titlePage"] = {{"width", page.width()}, {"height", page.height()}};
    result["cardPicture"] = {{"width", card.width()},
                             {"height", card.height()},
                             {"marks",
                              {{"classMark", pointJson(marks.classMark)},
                               {"letterMark", pointJson(marks.letterMark)},
                               {"nameMark", pointJson(marks.nameMark)}}}};
    result["dateLines"] = {{"titlePage", cp1251ToUtf8(titlePageDateLine(panel.date))},
                           {"card", cp1251ToUtf8(cardDateLine(panel.date))}};
    // Read after build() has run on the same object, so the value is the one that goes with the
    // saved picture.
    result["announcementCounter"] = announcement.counter();
    result["backdrop"] = {{"left", look.geometry.left()},
                          {"top", look.geometry.top()},
                          {"width", look.geometry.width()},
                          {"height", look.geometry.height()},
                          {"visible", look.visible}};
    result["greeting"] = greetingShown(userLine);
    result["files"] = files;
    out << result.dump(2) << "\n";
    return 0;
}

// Ties the command's name and help text to runTitle. Nothing else refers to that function, which
// is local to the file.
const CommandRegistration titleCommand{
    {"title",
     "title PROGRAMDIR --screen WxH --out DIR [--date YYYY-MM-DD] [--user TEXT]: writes the title page, the "
     "card picture, the title image's frames, the strips, the announcement and the backdrop as PNG files "
     "and prints the card's marks and the pages' sizes as JSON",
     runTitle}};

} // namespace

} // namespace zv::tool
