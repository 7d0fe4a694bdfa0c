// zevirud-tool diagram: draws the flower diagram panel as it stands at a moment of a test, for a look.

#include "design/apply_design.h"
#include "design/picture_library.h"
#include "indicators/flower_render.h"
#include "indicators/grade_render.h"
#include "platform/cp1251.h"
#include "platform/picture_file.h"
#include "platform/qt_text.h"
#include "platform/random.h"
#include "platform/virtual_scheduler.h"
#include "screen/screen_layout.h"
#include "tool_command.h"
#include "tool_gui.h"

#include <QImage>
#include <memory>
#include <ostream>
#include <sstream>

namespace zv::tool {
namespace {

// Builds one flower diagram from command-line options and saves it as a PNG. The options are taken
// out of the argument list first; then a single FlowerDiagram goes through its flower, the
// answers, the current task and the grade before anything is rendered. The last stage renders the
// panel as it stands, or draws one animation moment over it: a virtual scheduler is advanced to
// that moment and a small view object keeps the last state reported. Bad arguments end with 2, a
// failed save with 1.
bool parseList(const std::string& text, std::vector<int>& values) {
    std::istringstream in(text);
    std::string item;
    // "1,3,5" gives 1, 3 and 5. Empty text gives no values and still succeeds, and a comma at the
    // very end adds no item. Values read before a bad item stay in the list, so the caller has to
    // stop on false.
    while (std::getline(in, item, ',')) {
        int v = 0;
        if (!parseInt(item, v))
            return false;
        values.push_back(v);
    }
    return true;
}

// "800x600" is cut at index 3 into "800" and "600". Either number may already be stored when the
// answer is false, so w and h count only after true.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    return x != std::string::npos && parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) &&
           w > 0 && h > 0;
}

// Each step overwrites the one before, so after the scheduler has been advanced the view holds the
// step to draw.
struct LastEndStep : EndAnimationView {
    EndAnimationStep step;
    void showStep(const EndAnimationStep& s) override { step = s; }
};

struct LastGradeFrame : GradeAnimationView {
    GradeFrame frame;
    bool finished = false;
    void showFrame(const GradeFrame& f) override { frame = f; }
    void finish(const AttemptScore&) override { finished = true; }
};

int run(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    std::string value;
    // -1 means that no animation moment was asked for; 0 could not serve for gradeTick, where it
    // is the first frame.
    int endTick = -1, gradeTick = -1;
    // A grade of -1 means none given, since 0 is the finishing mark; a current task of 0 means
    // none is marked.
    int tasks = 0, current = 0, mode = 1, grade = -1, errors = 0, hints = 0, width = 0, height = 0;
    std::vector<int> answered;
    std::string outFile, resultName;
    if (!takeOption(args, "--tasks", value) || !parseInt(value, tasks) || tasks < 1 || tasks > 50) {
        err << "diagram: --tasks N (1 to 50) is required\n";
        return 2;
    }
    if (takeOption(args, "--answered", value) && !parseList(value, answered)) {
        err << "diagram: --answered takes task numbers separated by commas\n";
        return 2;
    }
    if (takeOption(args, "--current", value) && !parseInt(value, current)) {
        err << "diagram: --current takes a task number\n";
        return 2;
    }
    if (takeOption(args, "--mode", value) && (!parseInt(value, mode) || mode < 0 || mode > 4)) {
        err << "diagram: --mode takes 0 (hint) to 4 (monitoring)\n";
        return 2;
    }
    if (takeOption(args, "--grade", value) && (!parseInt(value, grade) || grade < 0)) {
        err << "diagram: --grade takes a grade (0 for the finishing mark)\n";
        return 2;
    }
    if (takeOption(args, "--errors", value) && (!parseInt(value, errors) || errors < 0)) {
        err << "diagram: --errors takes a number of wrong answers\n";
        return 2;
    }
    if (takeOption(args, "--hints", value) && (!parseInt(value, hints) || hints < 0 || hints > 2)) {
        err << "diagram: --hints takes 0 to 2\n";
        return 2;
    }
    if (takeOption(args, "--end-tick", value) && (!parseInt(value, endTick) || endTick < 1)) {
        err << "diagram: --end-tick takes a tick of the end-of-test animation (from 1)\n";
        return 2;
    }
    if (takeOption(args, "--grade-frame", value) &&
        (!parseInt(value, gradeTick) || gradeTick < 0 || gradeTick > 68)) {
        err << "diagram: --grade-frame takes a frame of the grade animation (0 to 68)\n";
        return 2;
    }
    std::string theme;
    takeOption(args, "--theme", theme);
    takeOption(args, "--result", resultName);
    const bool wavy = takeFlag(args, "--sorted");
    if (!takeOption(args, "--screen", value) || !parseSize(value, width, height)) {
        err << "diagram: --screen WxH is required\n";
        return 2;
    }
    if (!takeOption(args, "--out", outFile)) {
        err << "diagram: --out FILE.png is required\n";
        return 2;
    }
    // This test must follow every takeOption and takeFlag call: they remove what they recognise,
    // so whatever is left is unknown.
    if (!args.empty()) {
        err << "diagram: unknown argument '" << args.front() << "'\n";
        return 2;
    }
    ensureGuiApplication();

    const ScreenLayout layout = computeScreenLayout(width, height, true, false);
    // The diagram over a colour theme's backgrounds, as the design puts them under the panel.
    IndicatorBackdrop backdrop;
    if (!theme.empty()) {
        DesignSettings settings;
        settings.theme = utf8ToCp1251(theme);
        // The constant start value does not change from run to run, unlike a clock-based one.
        Random random(1);
        const DesignPictures pictures = applyDesign(settings, layout, {{}, &pictureList(), QImage()}, random);
        backdrop.panelBackground = pictures.flowerDiagram;
        backdrop.threefoldPattern = pictures.diagramPattern3;
        backdrop.themeActive = pictures.themeActive;
    }
    FlowerDiagram d;
    // The cast relies on the 0 to 4 check made when --mode was read.
    d.mode = static_cast<WorkMode>(mode);
    d.hintsUsed = hints;
    d.transparentTheme = false; // a white ground shows the dark number only
    // The flower has to be drawn before the task checks below, which ask it for its petals.
    d.drawFlower(tasks, 0, true);
    TaskDoneContext context;
    context.clockRunning = true;
    int judged = 0;
    // The wrong answers are counted first: with --answered 1,3,5 and --errors 2 the calls pass 1
    // judged and 1 wrong, then 2 and 2, then 3 and 2. The minimum keeps the wrong answers from
    // exceeding those judged so far. A task listed twice is counted twice.
    for (int task : answered) {
        if (!d.hasPetal(task)) {
            err << "diagram: there is no task " << task << "\n";
            return 2;
        }
        context.petal = task;
        ++judged;
        d.markTaskDone(judged, std::min(errors, judged), context);
    }
    if (grade >= 0 && judged > 0) {
        // A grade is shown once the test clock has stopped, which brings the control work's disc out.
        context.clockRunning = false;
        // context.petal still holds the last task of the loop, which has been marked already; this
        // repeated call is for the stopped clock, with the same counts.
        context.markPetal = false;
        d.markTaskDone(judged, std::min(errors, judged), context);
    }
    if (current > 0) {
        if (!d.hasPetal(current)) {
            err << "diagram: there is no task " << current << "\n";
            return 2;
        }
        d.markCurrentTask(current);
        d.showTaskNumber(current);
    }
    if (!resultName.empty()) {
        d.resultName = utf8ToCp1251(resultName);
        d.resultNameWavy = wavy;
    }
    const PixelRect& area = layout.flowerDiagram;
    const QSize panelSize(area.width, area.height);
    AttemptScore decision;
    decision.grade = grade;
    // Grade 0 is the finishing mark: no grade is shown and its sound is "Last", while grade 5 has
    // the sound "5".
    decision.gradeShown = grade > 0;
    decision.gradeSound = grade > 0 ? std::to_string(grade) : "Last";
    if (grade >= 0)
        d.showGrade(decision, 12);
    QImage panel;
    // The end-of-test moment wins over a grade frame, and a grade frame counts only together with
    // --grade. In all other cases the panel is drawn in its settled state.
    if (endTick > 0) {
        // The spinning icon at a tick of the end of the test, over the panel without its still icon.
        d.iconShown = false;
        panel = renderDiagram(d, layout.scale, panelSize, backdrop);
        VirtualScheduler scheduler;
        LastEndStep view;
        EndAnimation animation(scheduler, view);
        animation.start(d.mode);
        // Tick 1 is reached after one interval. The cast comes before the multiplication because
        // the tick has no upper limit and the product could overflow an int.
        scheduler.advance(static_cast<std::int64_t>(endTick) * EndAnimation::kIntervalMs);
        const PixelRect icon = modeIconBackgroundRect(layout.scale);
        // copy() takes the icon's ground from the panel before the step is drawn, so the step gets
        // a picture of its own that the drawing cannot alter.
        drawEndAnimationStep(panel, panel.copy(icon.left, icon.top, icon.width, icon.height), layout.scale,
                             d.mode, hints, view.step);
    } else if (grade >= 0 && gradeTick >= 0) {
        // A frame of the grade animation over the panel as it stood after the click.
        const QImage saved = renderDiagram(d, layout.scale, panelSize, backdrop);
        // The two images share pixels only until one is written to, so drawing on panel leaves
        // saved as the untouched ground for the frame.
        panel = saved;
        VirtualScheduler scheduler;
        LastGradeFrame view;
        GradeAnimation animation(scheduler, view);
        animation.start(decision, layout.scale);
        // Frames count from 0, so frame 0 needs one interval and frame 68 needs 69.
        scheduler.advance(static_cast<std::int64_t>(gradeTick + 1) * GradeAnimation::kIntervalMs);
        drawGradeFrame(panel, saved, view.frame);
    } else {
        // The final picture belongs to the settled state, so it is set just before rendering and
        // stays out of both animation branches.
        if (grade >= 0)
            d.showFinalPicture(decision);
        panel = renderDiagram(d, layout.scale, panelSize, backdrop);
    }
    std::string error;
    if (!savePicture(panel, utf8Path(outFile), "PNG", &error)) {
        err << "diagram: cannot write " << outFile << ": " << error << "\n";
        return 1;
    }
    out << outFile << ": " << panel.width() << " x " << panel.height() << "\n";
    return 0;
}

// Constructing this static object registers the command before it can be looked up. The lambda
// takes a constant list, while run gets its own copy to remove options from.
const CommandRegistration registration{
    {"diagram",
     "diagram --tasks N [--answered 1,3,5] [--errors E] [--current I] [--mode 0-4] [--hints H] [--grade G] "
     "[--end-tick T | --grade-frame K] [--result NAME [--sorted]] [--theme NAME] --screen WxH --out FILE.png",
     [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
         return run(args, out, err);
     }}};

} // namespace
} // namespace zv::tool
