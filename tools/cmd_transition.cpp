// zevirud-tool transition EFFECT --screen WxH --out DIR [--seed N]: one transition of the question box
// between two sample questions, in the default design at a full screen of W × H. Every step's box is
// written as DIR/step-0001.png, ...; the JSON tells the steps and what each took.
#include "tool_command.h"
#include "tool_gui.h"

#include "design/apply_design.h"
#include "design/design_theme.h"
#include "design/picture_library.h"
#include "platform/cp1251.h"
#include "platform/picture_file.h"
#include "platform/random.h"
#include "screen/screen_layout.h"
#include "show/transition.h"
#include "text/text_box.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

namespace zv::tool {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage = "usage: zevirud-tool transition EFFECT --screen WxH --out DIR [--seed N]\n";

// Splits at the first lowercase x, so "1920x1080" gives w = 1920 and h = 1080, while a second x
// stays in the height text and is left to parseInt. Sizes from 320 by 240 up to 7680 by 4320 pass,
// bounds included. Use w and h only after a true result, since a refused size may already have
// been stored in them.
bool parseScreen(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    return x != std::string::npos && parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) &&
           w >= 320 && h >= 240 && w <= 7680 && h <= 4320;
}

// Both samples go through here with the same box size, colour and backgrounds, so only their text
// differs. The canvases are local; the image is returned by value and outlives them.
QImage sampleQuestion(const DesignPictures& design, const ScreenLayout& layout, const char* text) {
    const std::string markup = utf8ToCp1251(text);
    CanvasSlots canvases;
    TextBoxRequest request;
    request.text = markup;
    request.width = layout.questionBox.width;
    request.height = layout.questionBox.height;
    request.colour = QColor(design.questionColour.r, design.questionColour.g, design.questionColour.b);
    request.slot = 2;
    renderTextBox(canvases, request, textBoxBackgrounds(design, layout.scale, 4, false));
    return canvases.slot(2).image;
}

int run(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = given;
    std::string screenText, dir, seedText = "1";
    int w = 0, h = 0, seed = 1;
    // The options are taken out first, so that the size check sees only the effect name left in
    // args. Without --seed the last parse is skipped and seed stays 1.
    if (!takeOption(args, "--screen", screenText) || !takeOption(args, "--out", dir) ||
        (takeOption(args, "--seed", seedText) && !parseInt(seedText, seed)) || args.size() != 1 ||
        !parseScreen(screenText, w, h)) {
        err << kUsage;
        return 2;
    }
    const std::string effectName = utf8ToCp1251(args[0]);
    ensureGuiApplication();
    const fs::path outDir = utf8Path(dir);
    // The error code overload keeps a failure from throwing. The directory test below decides
    // instead, which accepts a folder that already existed and refuses a path that is a plain
    // file.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (!fs::is_directory(outDir)) {
        err << "zevirud-tool transition: cannot make " << dir << "\n";
        return 1;
    }

    // One generator serves the design and both transitions, so adding or reordering a call that
    // draws from it changes the steps a given seed produces.
    Random random(static_cast<std::uint32_t>(seed));
    DesignSettings settings;
    settings.effect = effectName;
    const ScreenLayout layout = computeScreenLayout(w, h, true, false);
    const DesignPictures design =
        applyDesign(settings, layout, {fs::path(), &pictureList(), QImage()}, random);
    const QImage first = sampleQuestion(design, layout, "Скільки сторін має трикутник?");
    const QImage second = sampleQuestion(design, layout, "Яке з чисел ділиться на 9 без остачі?");

    TransitionSetUp setUp;
    setUp.background = design.questionBackground;
    setUp.frame.pen = qRgb(kFrameColour.r, kFrameColour.g, kFrameColour.b);
    setUp.sx = layout.scale.sx;
    setUp.sy = layout.scale.sy;
    // The box shows the first question as a finished transition leaves it.
    QImage box = design.questionBox.copy();
    Transition transition;
    // This first run still has the default effect of TransitionSetUp and is played to its end
    // unsaved and untimed.
    setUp.content = first;
    transition.start(setUp, box, random);
    while (!transition.step(box)) {
    }
    setUp.effect = transitionEffectOf(effectName);
    setUp.content = second;
    // Taken from the finished first run, so it must be read before start is called again on the
    // same object.
    setUp.kept = transition.kept();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    transition.start(setUp, box, random);
    const double startMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();

    Json stepTimes = Json::array();
    double longest = 0;
    int steps = 0;
    // The step that reports the end is timed and saved too, so at least one picture is attempted.
    for (bool ended = false; !ended;) {
        const Clock::time_point t0 = Clock::now();
        ended = transition.step(box);
        // Measured before the picture is saved, so PNG encoding and disk time stay out of the
        // figures.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        longest = std::max(longest, ms);
        stepTimes.push_back(ms);
        char name[32];
        // Incremented before use: the first file is step-0001.png, and after the loop steps equals
        // the number of pictures. Past 9999 the name simply grows a digit and still fits the
        // buffer.
        std::snprintf(name, sizeof name, "step-%04d.png", ++steps);
        std::string error;
        // A failed write ends the run without JSON; pictures already written stay in the folder.
        if (!savePicture(box, outDir / name, "PNG", &error)) {
            err << "zevirud-tool transition: " << error << "\n";
            return 1;
        }
    }
    Json j;
    // Reports the normalised name, which can differ from the argument as typed.
    j["effect"] = cp1251ToUtf8(normaliseEffect(effectName));
    j["screen"] = {w, h};
    j["box"] = {layout.questionBox.width, layout.questionBox.height};
    j["steps"] = steps;
    j["startMs"] = startMs;
    j["longestStepMs"] = longest;
    j["stepMs"] = stepTimes;
    out << j.dump() << "\n";
    return 0;
}

const CommandRegistration registration{
    {"transition",
     "transition EFFECT --screen WxH --out DIR [--seed N]   write every step of a question-box transition",
     run}};

} // namespace

} // namespace zv::tool
