/*
 * Lets tests run typing tasks through a real Session, with the display replaced by a recorder and
 * time supplied by a virtual scheduler. One TypingScreen object serves as the session's screen and
 * as both format screens, so drawing calls turn into public counters and lists that a test reads
 * afterwards. The builders encode gaps and answers into Task fields. A test fills `test` through
 * makeTest(), then calls openAndStart(). After that key(), type() and ok() send input and settle
 * the scheduler before they return.
 */
#pragma once

#include "session/session_fixture.h"

#include "content/restoration_grid.h"
#include "formats/direct_input_format.h"
#include "formats/direct_input_screen.h"
#include "formats/restoration_format.h"
#include "formats/restoration_screen.h"

#include <string>
#include <vector>

namespace zv::testing {

// A symbol drawn at a gap, as asked of the screen.
struct GapSymbol {
    int x = 0;
    int y = 0;
    unsigned char code = 0;
    Rgb colour;
};

// The session's recording screen that also records the restoration and direct-input calls, in the
// unscaled base layout.
class TypingScreen : public RecordingScreen, public RestorationScreen, public DirectInputScreen {
public:
    ScreenScale restorationScale() const override { return {}; }
    int restorationAreaWidth() const override { return 385; }
    // A null `record` is kept as "-", which lets a test tell a missing record from an empty one.
    void showRestorationText(const Task&, const RestorationGrid&, const std::string* record) override {
        ++textsShown;
        shownRecord = record ? *record : std::string("-");
    }
    // Drawing the keyboard clears the pressed key, and the layout is kept because key() later
    // looks up its click rectangles there.
    void showSymbolKeyboard(const SymbolKeyboard& keyboard) override {
        ++keyboardsDrawn;
        pressedKey = 0;
        keys = keyboard;
    }
    void showKeyPressed(const SymbolKeyboard&, int key) override { pressedKey = key; }
    void showPointer(const PointerPose& pose, WorkMode) override { poses.push_back(pose); }
    void hidePointer() override {}
    void clearGapCell(int, int, int) override { ++cellsCleared; }
    void showGapSymbol(int x, int y, unsigned char code, CellKind, Rgb colour, bool) override {
        gapSymbols.push_back({x, y, code, colour});
    }
    // The x of each closed gap is kept whatever the colour, while `redArrows` counts just the red
    // ones.
    void closeGap(int x, int, bool red) override {
        closedAt.push_back(x);
        redArrows += red ? 1 : 0;
    }
    // Records how many gaps the grid has, not which symbols were drawn.
    void showFreeHintSymbols(const RestorationGrid& grid, int) override {
        freeHintSymbols = static_cast<int>(grid.gaps.size());
    }

    // Four slots are reset whatever `count` is, so texts and colours of the previous task cannot
    // satisfy a later expectation. `focused` keeps its old value.
    void showInputLines(int count) override {
        linesShown = count;
        lineTexts.assign(4, std::string());
        lineColours.assign(4, kLineBackground);
        readOnly = false;
    }
    // Lines are numbered 0 to 3 here; at() throws std::out_of_range for another index, which fails
    // the test instead of writing past the list.
    void setLineText(int line, const std::string& text) override { lineTexts.at(line) = text; }
    void focusInputLine(int line) override { focused = line; }
    void colourLine(int line, Rgb colour) override { lineColours.at(line) = colour; }
    void setLinesReadOnly(bool on) override { readOnly = on; }

    // The symbols drawn at gaps in `colour`.
    int symbolsIn(Rgb colour) const {
        // The list is not cleared between drawings, so a gap drawn twice in the same colour counts
        // twice.
        int n = 0;
        for (const GapSymbol& s : gapSymbols)
            n += s.colour == colour ? 1 : 0;
        return n;
    }

    int textsShown = 0;
    std::string shownRecord;
    int keyboardsDrawn = 0;
    int pressedKey = 0;
    SymbolKeyboard keys;
    std::vector<PointerPose> poses;
    int cellsCleared = 0;
    std::vector<GapSymbol> gapSymbols;
    std::vector<int> closedAt;
    int redArrows = 0;
    int freeHintSymbols = 0;

    int linesShown = 0;
    // Four entries exist from the start, so a call that arrives before showInputLines() still
    // finds its slot.
    std::vector<std::string> lineTexts = std::vector<std::string>(4);
    std::vector<Rgb> lineColours = std::vector<Rgb>(4);
    int focused = 0;
    bool readOnly = false;
};

// One gap of a grid line built in a test.
struct GapSpec {
    int cell;
    unsigned char symbol;
    char digit = '0';
};

// A grid line of `cells` (padded with blanks to 90), normal kinds, and the gaps.
inline std::string gridLine(std::string cells, const std::vector<GapSpec>& gaps, char flag = '-') {
    // resize() pads a short text and also cuts one longer than 90, so the parts that follow start
    // at fixed positions.
    cells.resize(90, ' ');
    // Layout: 90 cells, 90 kind digits, the flag at index 180, then three bytes for each gap from
    // index 181. The cell is stored as its number plus 40: cell 5 with symbol 'a' and digit '0'
    // becomes the bytes "-a0", since 45 is '-'.
    std::string line = cells + std::string(90, '0') + flag;
    for (const GapSpec& g : gaps)
        line += std::string{static_cast<char>(g.cell + 40), static_cast<char>(g.symbol), g.digit};
    return line;
}

// The grid line goes into option 2 and the keyboard into right item 1. The element count equals
// the number of gaps.
inline Task restorationTask(const std::vector<GapSpec>& gaps, std::string keyboard = "abc", char flag = '-') {
    Task t;
    t.format = static_cast<unsigned char>(TaskFormat::Restoration);
    t.text = "restore";
    t.options[2] = gridLine("", gaps, flag);
    // The keyboard is brought to 18 characters: "abc" gets 15 underscores, and a longer string is
    // cut.
    keyboard.resize(18, '_');
    t.rightItems[1] = keyboard;
    t.elementCount = static_cast<int>(gaps.size());
    return t;
}

// Fields and their accepted answers are numbered from 1 in the task but from 0 in `answers`, so
// answers[0][1] becomes variants[1][2].
inline Task directInputTask(const std::vector<std::vector<std::string>>& answers) {
    Task t;
    t.format = static_cast<unsigned char>(TaskFormat::DirectInput);
    t.text = "type";
    t.count = static_cast<int>(answers.size());
    t.elementCount = t.count;
    for (int f = 1; f <= t.count; ++f) {
        t.options[f] = "prompt " + std::to_string(f);
        const auto& list = answers[static_cast<std::size_t>(f - 1)];
        for (std::size_t j = 0; j < list.size(); ++j)
            t.variants[f][static_cast<int>(j) + 1] = list[j];
        t.fieldVariantCounts[f] = static_cast<int>(list.size());
    }
    return t;
}

// A session over typing tasks, on the recording screen above.
class TypingFixture : public ::testing::Test {
protected:
    // Tasks are stored from position 1, so tasks[0] is task 1. Call this before openAndStart(), as
    // the session is built on this same `test` object.
    void makeTest(WorkMode mode, std::vector<Task> tasks) {
        test.taskCount = static_cast<int>(tasks.size());
        test.title = "title";
        test.settings.workMode = static_cast<int>(mode);
        test.settings.timeLimit = 30;
        test.settings.personification = false;
        for (std::size_t i = 0; i < tasks.size(); ++i)
            test.tasks[static_cast<int>(i) + 1] = tasks[i];
    }
    // The input helpers call this after acting, so expectations see the state after the steps that
    // the input scheduled.
    void settle() { scheduler.runUntilIdle(5000, kClockTimer); }
    // The format screens are set before the session opens. A failed ASSERT_TRUE leaves just this
    // helper, not the calling test, which goes on with its next statement.
    void openAndStart() {
        session.setFormatScreens(screens());
        session.openSession();
        settle();
        ASSERT_TRUE(session.pressOk());
        settle();
        scheduler.advance(1000);
        settle();
    }
    FormatScreens screens() {
        FormatScreens s;
        s.restoration = &screen;
        s.directInput = &screen;
        return s;
    }
    // The task at the current position must be a restoration task: for another format the cast
    // gives null, and there is no object to refer to.
    RestorationFormat& restoration() {
        return *dynamic_cast<RestorationFormat*>(session.formatAt(session.position));
    }
    // Clicks key `j` of the symbol keyboard on screen and lets the evaluation step run.
    bool key(int j) {
        // Aims at the middle of the key in the keyboard last drawn, so the screen must have shown
        // one before.
        const PixelRect& r = screen.keys.key(j).hit;
        const bool accepted = session.clickAnswerArea(r.left + r.width / 2, r.top + r.height / 2);
        settle();
        return accepted;
    }
    bool type(const std::string& text) {
        bool all = true;
        for (char c : text) {
            // typeKey() stands on the left of && so that later characters are still sent after one
            // is refused. The result is true if the session accepted the whole text, and also for
            // an empty text.
            all = session.typeKey(static_cast<unsigned char>(c)) && all;
            settle();
        }
        return all;
    }
    bool ok() {
        const bool accepted = session.pressOk();
        settle();
        return accepted;
    }
    const TaskOutcome& outcome(int p = 1) const { return session.outcomes[p]; }

    VirtualScheduler scheduler;
    TypingScreen screen;
    RecordingSound sound;
    RecordingOutput output;
    // The fixed seed makes each run draw the same random sequence.
    Random random{7};
    zv::Test test;
    PupilCard card;
    // Declared last because it is built from the members above; they are constructed before it and
    // destroyed after it.
    Session session{test, card, scheduler, screen, sound, random, output};
};

} // namespace zv::testing
