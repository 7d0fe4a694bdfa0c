// zevirud-tool answers: draws the answer area of one task of a test folder as the test window shows it,
// with chosen windows selected or tinted, so that a teacher can look at a task's options without starting
// the program.
#include "tool_command.h"
#include "tool_gui.h"

#include "content/test_loader.h"
#include "design/apply_design.h"
#include "design/picture_library.h"
#include "formats/answer_windows.h"
#include "formats/completion_format.h"
#include "formats/counterparts_picture.h"
#include "formats/direct_input_format.h"
#include "formats/direct_input_screen.h"
#include "formats/matching_format.h"
#include "formats/restoration_drawing.h"
#include "formats/restoration_format.h"
#include "formats/selector_face.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/font_map.h"
#include "platform/picture_file.h"
#include "platform/qt_text.h"
#include "platform/random.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace zv::tool {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: zevirud-tool answers TESTDIR TASK --screen WxH --out FILE.png [--select 1,3] "
    "[--tint 2:255,192,203]... [--program DIR] [--seed N]\n";

// Adds the numbers to `out` without clearing it, so callers pass an empty vector; after a failure
// the numbers read so far stay in it. An empty text gives false, because no item is read. A
// separator at the very end adds no item: "1,3," reads as 1 and 3.
bool parseNumbers(const std::string& text, char separator, std::vector<int>& out) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, separator)) {
        int v = 0;
        if (!parseInt(item, v))
            return false;
        out.push_back(v);
    }
    return !out.empty();
}

// A window counts from 1. Whether the task really shows that window is checked in `run`, once the
// windows exist.
struct Tint {
    int window = 0;
    Rgb colour;
};

// "2:255,192,203": window 2 in RGB(255, 192, 203).
bool parseTint(const std::string& text, Tint& tint) {
    // In "2:255,192,203" the colon is at index 1, so "2" becomes the window and the rest must
    // split into exactly three numbers. A text without a colon fails before substr is reached. On
    // failure tint.window may already be changed, so the caller must drop the tint.
    const auto colon = text.find(':');
    std::vector<int> rgb;
    if (colon == std::string::npos || !parseInt(text.substr(0, colon), tint.window) ||
        !parseNumbers(text.substr(colon + 1), ',', rgb) || rgb.size() != 3)
        return false;
    for (int c : rgb)
        if (c < 0 || c > 255)
            return false;
    tint.colour = Rgb{rgb[0], rgb[1], rgb[2]};
    return true;
}

// The windows a task of each format shows: the matching format shows one window fewer than it has
// concepts and counterparts, the completion format one large window.
int windowCountOf(const Task& task) {
    // A matching task with a count of 5 shows 4 windows. The result may be negative when the count
    // is 0, so `run` clamps it before using it as a loop bound.
    switch (task.taskFormat()) {
    case TaskFormat::Matching:
        return task.count - 1;
    case TaskFormat::Completion:
        return 1;
    case TaskFormat::DirectInput:
        return DirectInputFormat::lineCount(task);
    default:
        return task.count;
    }
}

// The counterparts window's picture goes beside the answer area's: "x.png" gives "x.counterparts.png".
std::string counterpartsFile(const std::string& out) {
    // Only the last dot is cut at, so "a.b.png" gives "a.b.counterparts.png"; a name without a dot
    // keeps its whole text and gets the ending added. Both the JSON and the saving step call this,
    // which keeps the reported name and the written file the same.
    const auto dot = out.rfind('.');
    return (dot == std::string::npos ? out : out.substr(0, dot)) + ".counterparts.png";
}

// Width and height are written rather than the far edges, because QRect::right() and bottom() lie
// one pixel short of left + width and top + height.
Json rectJson(const QRect& r) {
    return {{"left", r.left()}, {"top", r.top()}, {"width", r.width()}, {"height", r.height()}};
}

QColor faceColour() {
    return QColor(kControlFace.r, kControlFace.g, kControlFace.b);
}

// The answer area with the format's controls as the window places them, and what the JSON lists of them
// (in window pixels). Matching and sequence put controls left of the area: their picture starts at the
// window's left edge.
struct FormatControls {
    QImage picture;
    int left = 0; // the picture's left edge, in window pixels
    // Filled only for a matching task; otherwise it stays null, and `run` then writes no second
    // file.
    QImage counterparts;
    // Starts as an empty object and not as null, so a format without controls simply adds no keys
    // to the result.
    Json json = Json::object();
};

// Paints the finished answer windows first and the format's own controls over or beside them. Each
// control is worked out in window pixels, which go to the JSON, and shifted only for painting.
// Nothing is saved here: `outFile` serves only to name the counterparts file in the JSON.
FormatControls drawControls(const Task& task, const ScreenLayout& layout, const DesignPictures& design,
                            const AnswerWindows& windows, const fs::path& testDir,
                            const std::string& outFile) {
    FormatControls c;
    const PixelRect& area = layout.answerArea;
    const ScreenScale& scale = layout.scale;
    const TaskFormat format = task.taskFormat();
    const bool leftControls = format == TaskFormat::Matching || format == TaskFormat::Sequence;
    // With a left edge of 0 the picture grows by area.left pixels. If the area starts at 120, a
    // matching picture is 120 pixels wider than the area and has the selectors in that margin.
    c.left = leftControls ? 0 : area.left;
    c.picture = QImage(area.right() - c.left, area.height, QImage::Format_RGB32);
    c.picture.fill(Qt::white);
    QPainter p(&c.picture);
    // Copies the part of the screen background that lies left of the area and at its height, so
    // the margin looks as it does in the window; without a background it stays white.
    if (leftControls && !design.screenBackground.isNull())
        p.drawImage(QPoint(0, 0), design.screenBackground, QRect(0, area.top, area.left, area.height));
    // The answer area lands at x = area.left when the margin is shown and at 0 otherwise.
    p.drawImage(area.left - c.left, 0, windows.area());
    // Window pixels to picture pixels.
    const auto at = [&](const QRect& r) { return r.translated(-c.left, -area.top); };
    // Window numbers count from 1 and the vector from 0. The rectangles are relative to the answer
    // area, hence the added area.top.
    const auto windowTop = [&](int i) {
        return area.top + windows.windowRects()[static_cast<std::size_t>(i - 1)].top;
    };

    if (format == TaskFormat::Matching) {
        // The lower bound of 1 keeps the font size valid when a small scale rounds it down to 0.
        const QFont font = mappedFont("Courier New", std::max(1, scale.uniform(16)), true);
        // The height follows the real font and not the scale, so it is known only after the font
        // has been chosen.
        const int height = QFontMetrics(font).height() + 8;
        Json selectors = Json::array();
        for (int i = 1; i <= windows.windowCount(); ++i) {
            // `r` stays in window pixels for the JSON, while at(r) gives the same place in the
            // picture. Mixing the two would shift the selectors by the area's top.
            const QRect r(scale.x(10), windowTop(i), scale.uniform(36), height);
            ControlFace face;
            face.rect = at(r);
            face.colour = faceColour();
            face.font = font;
            drawControlFace(p, face);
            selectors.push_back(rectJson(r));
        }
        CanvasSlots canvases;
        CounterpartsRequest request;
        // The right-hand items are counted from 1; their number comes from rowCount and may differ
        // from the number of windows.
        for (int r = 1; r <= MatchingFormat::rowCount(task); ++r)
            request.texts.push_back(task.rightItems[r]);
        request.folder = testDir;
        // Nine tenths in whole numbers, multiplied before dividing: an area of 505 pixels gives
        // 4545 / 10 = 454.
        request.width = area.width * 9 / 10;
        request.listHeight = area.height;
        // The colour and weight are those of the answer windows, so both sides of the matching
        // task are drawn alike.
        request.colour = windows.design().answerColour;
        request.bold = windows.design().answersBold;
        request.answersBackground = design.answersBackground;
        const CounterpartsPicture list = drawCounterparts(canvases, request);
        c.counterparts = list.image;
        c.json["selectors"] = selectors;
        // The place is given in window pixels although the list has a picture of its own; the
        // offsets scale with the screen, while width and listHeight are those of the drawn image.
        c.json["counterparts"] = {{"file", counterpartsFile(outFile)},
                                  {"left", scale.x(430)},
                                  {"top", scale.y(25)},
                                  {"width", list.image.width()},
                                  {"listHeight", list.image.height()},
                                  {"rowHeight", list.rowHeight},
                                  {"rows", request.texts.size()}};
    } else if (format == TaskFormat::Sequence) {
        QFont font(QStringLiteral("Comic Sans MS"));
        font.setBold(true);
        // Qt ignores a pixel size of 0 or less, so the scaled size is kept at 1 or more.
        font.setPixelSize(std::max(1, scale.uniform(24)));
        p.setFont(font);
        p.setPen(QColor(0, 128, 128));
        const QFontMetrics metrics(font);
        Json numbers = Json::array();
        for (int i = 1; i <= windows.windowCount(); ++i) {
            const QString digit = QString::number(i);
            // The rectangle is measured from the digit itself, so the text just fits and the JSON
            // gives the true size of each number.
            const QRect r(scale.x(16), windowTop(i), metrics.horizontalAdvance(digit), metrics.height());
            p.drawText(at(r), Qt::AlignLeft | Qt::AlignTop, digit);
            numbers.push_back(rectJson(r));
        }
        c.json["positionNumbers"] = numbers;
    } else if (format == TaskFormat::Completion && windows.windowCount() == 1) {
        // The branch asks for exactly one window because windowRects()[0] is read below; with no
        // window the task adds no fields to the JSON.
        const GapPositions& gaps = windows.gaps();
        const std::vector<std::string> longest = completionGapTexts(task);
        Json fields = Json::array();
        // Stops at whichever is smaller, the gaps found in the drawn text or the fields the format
        // has, so neither list is read past its end.
        for (int k = 1; k <= std::min(gaps.count, kCompletionFields); ++k) {
            // size() counts bytes, which in Windows-1251 is also the number of characters. This
            // length goes into the placing of the field.
            const int length = static_cast<int>(longest[static_cast<std::size_t>(k - 1)].size());
            const CompletionFieldPlace place =
                completionFieldPlace(scale, area.left, windows.windowRects()[0].left,
                                     gaps.at[static_cast<std::size_t>(k - 1)], gaps.cellSize, length);
            const QFont font = mappedFont("Courier New", place.fontSize);
            // The place settles the font size, the font settles the height, and only then is the
            // rectangle complete, so these steps cannot change order.
            const QRect r(place.left, place.top, place.width, QFontMetrics(font).height() + 6);
            ControlFace face;
            face.rect = at(r);
            face.colour = faceColour();
            face.font = font;
            face.lowered = true;
            drawControlFace(p, face);
            Json f = rectJson(r);
            f["field"] = k;
            f["fontSize"] = place.fontSize;
            f["choices"] = Json::array();
            // Choices are asked for by the field's number, counted from 1, and listed in the order
            // completionChoices gives them.
            for (const std::string& choice : completionChoices(task, k))
                f["choices"].push_back(cp1251ToUtf8(choice));
            fields.push_back(f);
        }
        c.json["fields"] = fields;
    } else if (format == TaskFormat::DirectInput) {
        // The edit lines under the windows, empty and in their yellow, as the window shows them before
        // anything is typed.
        Json lines = Json::array();
        // One line for each window shown. inputLineRect takes the area-relative rectangle of the
        // window, and its result is used as window pixels, which at() then shifts for painting.
        for (int i = 1; i <= windows.windowCount(); ++i) {
            const PixelRect place =
                inputLineRect(layout, i, windows.windowRects()[static_cast<std::size_t>(i - 1)]);
            const QRect r(place.left, place.top, place.width, place.height);
            const QRect face = at(r);
            p.fillRect(face, QColor(kLineBackground.r, kLineBackground.g, kLineBackground.b));
            // Grey along the top and left and white along the bottom and right make the line look
            // sunken. White comes second, so it wins in the two corners where the colours meet.
            p.setPen(QColor(128, 128, 128));
            p.drawLine(face.topLeft(), face.topRight());
            p.drawLine(face.topLeft(), face.bottomLeft());
            p.setPen(Qt::white);
            p.drawLine(face.bottomLeft(), face.bottomRight());
            p.drawLine(face.topRight(), face.bottomRight());
            Json line = rectJson(r);
            line["line"] = i;
            lines.push_back(line);
        }
        c.json["inputLines"] = lines;
    }
    return c;
}

// Moves a rectangle from the answer area's coordinates to window pixels: with the area at left
// 100, a key at 15 is reported at 115.
Json pixelRectJson(const PixelRect& r, const PixelRect& area) {
    return {
        {"left", area.left + r.left}, {"top", area.top + r.top}, {"width", r.width}, {"height", r.height}};
}

// A restoration task as it stands when the pointer has come to its first gap: the text window with the
// gaps' ellipses, the symbol keyboard and the pointer of the test's mode, the first gap's cell cleared.
FormatControls drawRestoration(const Task& task, WorkMode mode, const ScreenLayout& layout,
                               const DesignPictures& design, const AnswerWindows& windows,
                               const fs::path& testDir, std::string* error) {
    // Every early exit leaves `picture` null and sets `error`; `run` recognises the failure by the
    // null picture.
    FormatControls c;
    // For this format the options are not answers: option 2 holds the text of the grid and option
    // 1 the name of a picture. A grid without gaps is refused, because gaps.front() is used below.
    const std::optional<RestorationGrid> grid = parseRestorationGrid(task.options[2]);
    if (!grid || grid->gaps.empty()) {
        *error = "the restoration task has no gaps";
        return c;
    }
    const ScreenScale& s = layout.scale;
    const PixelRect& area = layout.answerArea;
    const RestorationDrawing drawing(restorationLook(windows.design(), design, windows.area()));
    c.left = area.left;
    // The copy has its own pixels, so the drawing below leaves the area held by `windows` as it
    // was.
    c.picture = windows.area().copy();
    // The area is passed with its corner at 0,0, so all places that follow are relative to the
    // answer area, and pixelRectJson adds the corner back for the JSON.
    const AnswerWindowGeometry g =
        answerWindowGeometry(s, {0, 0, area.width, 0}, 1, AnswerWindowKind::Restoration, 0, {});
    QImage picture;
    // The picture is optional: with no name given, or no such entry in the test folder, a null
    // image is handed on and the text is still drawn.
    if (!task.options[1].empty())
        if (const auto file = findEntry(testDir, task.options[1]))
            picture = loadPictureInFolder(testDir, *file, error);
    drawing.drawText(c.picture, g.left, g.top, *grid, picture, nullptr);
    // The keyboard depends on the height of the text window, so the geometry has to be worked out
    // first.
    const SymbolKeyboard keyboard = restorationKeyboard(s, area.width, g.height, task, *grid);
    drawing.drawKeyboard(c.picture, keyboard, design.themeActive);
    const PixelPoint gap = restorationGapPoint(s, g.left, grid->gaps.front().cell);
    // The order matters: the text is drawn first, then the gap's cell is cleared, and the pointer
    // comes last, on top of the emptied cell.
    drawing.clearCell(c.picture, gap.left, gap.top, s.uniform(36));
    const QImage pointer = drawing.pointer(mode, 0, 0);
    // The painter is a temporary and ends with this statement, so nothing is still painting on the
    // picture afterwards.
    QPainter(&c.picture).drawImage(gap.left, gap.top, pointer);

    Json keys = Json::array();
    for (int j = 1; j <= keyboard.keyCount(); ++j) {
        const SymbolKey& key = keyboard.key(j);
        Json k = pixelRectJson(key.face, area);
        k["key"] = j;
        // Code 8 is a control character with nothing to print, so the JSON gives it a word; every
        // other symbol is one Windows-1251 byte turned into UTF-8.
        k["symbol"] = key.symbol == 8 ? std::string("arrow")
                                      : cp1251ToUtf8(std::string(1, static_cast<char>(key.symbol)));
        keys.push_back(k);
    }
    c.json["textWindow"] = pixelRectJson(g.window(1), area);
    c.json["gaps"] = grid->gaps.size();
    c.json["keys"] = keys;
    // The size is that of the pointer's own image, so it follows the drawing for the chosen mode.
    c.json["pointer"] = pixelRectJson({gap.left, gap.top, pointer.width(), pointer.height()}, area);
    return c;
}

// Reads the options, loads the test and the design, builds the answer windows, marks the chosen
// ones, adds the format's controls, then saves the pictures and prints the JSON. A wrong command
// line or window number gives 2, a failure in reading or writing gives 1.
int run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string screen, outFile, selectText, programText, seedText, tintText;
    takeOption(args, "--screen", screen);
    takeOption(args, "--out", outFile);
    takeOption(args, "--select", selectText);
    takeOption(args, "--program", programText);
    const bool hasSeed = takeOption(args, "--seed", seedText);
    std::vector<Tint> tints;
    // Each call takes one --tint out of the arguments, so the option may be repeated, and the loop
    // ends when none is left.
    while (takeOption(args, "--tint", tintText)) {
        Tint t;
        if (!parseTint(tintText, t)) {
            err << "zevirud-tool answers: --tint takes WINDOW:R,G,B with channels 0 to 255\n";
            return 2;
        }
        tints.push_back(t);
    }
    std::vector<int> selected;
    int screenW = 0, screenH = 0, position = 0, seed = 1;
    char x = 0;
    // The tests also fill the variables: position, the screen size, the selected windows and the
    // seed are usable only after the whole condition has been false. The options are already gone,
    // so exactly the test folder and the task number must remain.
    if (args.size() != 2 || outFile.empty() || !parseInt(args[1], position) ||
        std::sscanf(screen.c_str(), "%d%c%d", &screenW, &x, &screenH) != 3 || (x != 'x' && x != 'X') ||
        screenW < 320 || screenH < 240 || screenW > 10000 || screenH > 10000 ||
        (!selectText.empty() && !parseNumbers(selectText, ',', selected)) ||
        (hasSeed && !parseInt(seedText, seed))) {
        err << kUsage;
        return 2;
    }

    // Qt needs its application object before fonts can be measured or drawn, so this precedes all
    // the drawing below.
    ensureGuiApplication();

    const fs::path testDir = utf8Path(args[0]);
    // The seed is 1 unless --seed is given, so the same command gives the same picture. The one
    // generator serves the loading of the test first and the design after it; swapping those steps
    // would change what each draws from it.
    Random random(static_cast<std::uint32_t>(seed));
    Test test;
    const TestReadResult read = loadTest(testDir, test, random);
    if (!read.loaded()) {
        err << "zevirud-tool answers: the test cannot be read"
            << (read.message.empty() ? std::string() : ": " + cp1251ToUtf8(read.message)) << "\n";
        return 1;
    }
    // Tasks count from 1 in the command, in the message and in test.tasks, so `position` is used
    // as the index unchanged.
    if (position < 1 || position > test.taskCount) {
        err << "zevirud-tool answers: the test has tasks 1 to " << test.taskCount << "\n";
        return 1;
    }
    const Task& task = test.tasks[position];
    const bool restoration = task.taskFormat() == TaskFormat::Restoration;

    // --program wins over the folder worked out from the test's own place. If neither gives a
    // folder, the design is not loaded and the settings keep their defaults.
    const fs::path programDir = programText.empty() ? programFolderOf(testDir) : utf8Path(programText);
    DesignSettings settings;
    if (!programDir.empty())
        loadDesign(programDir, settings, true);
    const ScreenLayout layout =
        computeScreenLayout(screenW, screenH, settings.fullScreen, settings.proportional);
    const DesignPictures design =
        applyDesign(settings, layout, {programDir, &pictureList(), QImage()}, random);

    AnswerWindows windows(answerAreaDesign(design, layout));
    // A restoration task is drawn as one text window, so window numbers mean nothing for it; this
    // is refused before anything is drawn or saved.
    if (restoration && (!selected.empty() || !tints.empty())) {
        err << "zevirud-tool answers: a restoration task has no answer windows to select or tint\n";
        return 2;
    }
    AnswerWindowsRequest request;
    request.count = windowCountOf(task);
    // The clamp keeps the options within the places a task has and turns a negative count into no
    // options: a matching task with a count of 0 asks for -1 windows and adds none.
    for (int i = 1; i <= std::clamp(request.count, 0, kPlaces); ++i)
        request.options.push_back(task.options[i]);
    request.folder = testDir;
    request.kind = task.taskFormat() == TaskFormat::Completion ? AnswerWindowKind::Completion
                                                               : AnswerWindowKind::Ordinary;
    request.colour = windows.design().answerColour;
    request.bold = windows.design().answersBold;
    // Only the completion format has gaps in its text, so the field stays empty for the others.
    if (request.kind == AnswerWindowKind::Completion)
        request.gapTexts = completionGapTexts(task);
    // Clearing leaves an area without windows, which drawRestoration copies as the ground for its
    // own drawing.
    if (restoration)
        windows.clear();
    else
        windows.show(request);

    // Asks the windows how many are shown rather than the task, so it is valid only after show or
    // clear has run.
    const auto inRange = [&](int i) { return i >= 1 && i <= windows.windowCount(); };
    for (int i : selected) {
        if (!inRange(i)) {
            err << "zevirud-tool answers: the task shows windows 1 to " << windows.windowCount() << "\n";
            return 2;
        }
        windows.selectWindow(i);
    }
    // Tints come after the selection and in the order given on the command line.
    for (const Tint& t : tints) {
        if (!inRange(t.window)) {
            err << "zevirud-tool answers: the task shows windows 1 to " << windows.windowCount() << "\n";
            return 2;
        }
        windows.tintWindow(t.window, t.colour);
    }
    std::string error;
    const FormatControls controls = restoration
                                        ? drawRestoration(task, static_cast<WorkMode>(test.settings.workMode),
                                                          layout, design, windows, testDir, &error)
                                        : drawControls(task, layout, design, windows, testDir, outFile);
    // Only drawRestoration can return a null picture on purpose, and it has then filled `error`.
    if (controls.picture.isNull()) {
        err << "zevirud-tool answers: " << error << "\n";
        return 1;
    }
    // The counterparts are saved only after the main picture has been written, and only if the
    // format has any.
    if (!savePicture(controls.picture, utf8Path(outFile), "PNG", &error) ||
        (!controls.counterparts.isNull() &&
         !savePicture(controls.counterparts, utf8Path(counterpartsFile(outFile)), "PNG", &error))) {
        err << "zevirud-tool answers: cannot write " << outFile << ": " << error << "\n";
        return 1;
    }

    // These rectangles are relative to the answer area, unlike those of the controls, which are in
    // window pixels. A reader of the JSON adds the corner in "answerArea" to compare them.
    Json rects = Json::array();
    for (const PixelRect& r : windows.windowRects())
        rects.push_back({{"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}});
    Json result;
    result["format"] = cp1251ToUtf8(formatCaption(task));
    result["answerArea"] = {{"left", layout.answerArea.left},
                            {"top", layout.answerArea.top},
                            {"width", layout.answerArea.width},
                            {"height", layout.answerArea.height}};
    result["commonCellSize"] = windows.commonCellSize();
    result["drawnCellSizes"] = windows.drawnCellSizes();
    result["windows"] = rects;
    result["unreadablePictures"] = windows.unreadablePictures();
    // The picture's corner in window pixels. Subtracting it from a control's place gives the spot
    // in the PNG; for matching and sequence tasks the left value is 0.
    result["picture"] = {{"left", controls.left}, {"top", layout.answerArea.top}};
    // The controls' keys join the top level of the result, so they must not repeat a name used
    // above, which they would overwrite.
    for (const auto& [name, value] : controls.json.items())
        result[name] = value;
    out << result.dump(2) << "\n";
    // An unreadable picture gives exit code 1 although the PNG and the JSON have been written; the
    // JSON names the pictures concerned.
    return windows.unreadablePictures().empty() ? 0 : 1;
}

const CommandRegistration registration{
    {"answers",
     "answers TESTDIR TASK --screen WxH --out FILE.png [--select 1,3] [--tint 2:255,192,203]... [--program "
     "DIR] [--seed N]: draws the answer area of a task as PNG and prints its windows as JSON",
     run}};

} // namespace

} // namespace zv::tool
