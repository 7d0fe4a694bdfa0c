// zevirud-tool simulate TESTDIR --script FILE [--seed N]: opens a test as the program does and plays a
// pupil's actions from a script on the virtual scheduler, then prints the state of the attempt as JSON.
#include "tool_command.h"

#include "attempt/quiet_session_screen.h"
#include "attempt/registration_card.h"
#include "content/test_loader.h"
#include "content/test_reader.h"
#include "design/design_settings.h"
#include "formats/completion_format.h"
#include "formats/matching_format.h"
#include "formats/restoration_format.h"
#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/keyboard_layouts.h"
#include "platform/random.h"
#include "platform/sound_log.h"
#include "platform/virtual_scheduler.h"
#include "results/general_result_file.h"
#include "results/journal_resend.h"
#include "results/result_file_output.h"
#include "review/monitoring_data.h"
#include "review/result_review.h"
#include "session/session.h"
#include "settings/class_lists.h"

#ifdef ZV_TOOL_NETWORK
#include "platform/qt_scheduler.h"
#include "platform/qt_tcp_sender.h"
#include "results/journal_client.h"
#include "tool_gui.h"

#include <QCoreApplication>
#endif

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <ostream>
#include <sstream>

namespace zv::tool {

namespace {

using json = nlohmann::ordered_json;

// How long the program's own timers may run after a line before the replay takes the next one; an end
// animation repeats until it is clicked, so it is cut off here.
constexpr std::int64_t kIdleLimitMs = 3000;
constexpr long long kLongestWaitSeconds = 24LL * 60 * 60;

// Shows nothing; keeps the texts of the question box and the answer windows a script can click.
class ReplayScreen : public QuietSessionScreen {
public:
    void showMessage(const std::string& text) override { messages.push_back(cp1251ToUtf8(text)); }
    void showRegistrationCard() override {
        if (onCard)
            onCard();
    }
    void clearAnswerArea() override { windows.clear(); }
    std::vector<PixelRect> showAnswerWindows(const Task&, int n) override {
        windows = baseAnswerWindows(n);
        return windows;
    }
    void showError(const std::string& text) override { errors.push_back(cp1251ToUtf8(text)); }

    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<PixelRect> windows;
    std::function<void()> onCard; // lays the registration card out
};

class ReplayReviewScreen : public ReviewScreen {
public:
    void showReviewedDiagram(const Test&, const SessionState&, const ResultFile&, const AttemptScore&,
                             bool) override {}
    void markReviewTask(int, int) override {}
};

// The completion fields as the window places them: one at each gap mark of the text, ten at most.
class ReplayCompletionScreen : public CompletionScreen {
public:
    explicit ReplayCompletionScreen(const Session& session, const Test& test)
        : session_(session), test_(test) {}
    int showFields(const std::vector<CompletionField>&) override {
        const int p = session_.position;
        if (p < 1 || p > test_.taskCount)
            return 0;
        const std::string& text = test_.tasks[p].options[1];
        const auto marks = std::count(text.begin(), text.end(), '\x8B');
        return static_cast<int>(std::min<std::ptrdiff_t>(marks, kCompletionFields));
    }
    void setFieldText(int, const std::string&, Rgb) override {}
    void setFieldColour(int, Rgb) override {}
    void enableFields(bool) override {}

private:
    const Session& session_;
    const Test& test_;
};

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

struct Replay {
    Test& test;
    RegistrationCard& card;
    Session& session;
    VirtualScheduler& scheduler;
    ReplayScreen& screen;
    ResultReview& review;
    KeyboardLayouts& layouts;

    // The card may be filled in while it is shown, before the attempt starts.
    bool cardOpen() const {
        return session.cardRequested() && session.position == 0 && !session.reviewing && session.inProgress;
    }
    // A change of the card's name reaches the session: it is no longer pending, OK is armed while complete.
    bool cardChanged(bool changed) {
        if (changed)
            session.cardChanged(card.complete());
        return changed;
    }

    bool clickWindow(int window) {
        if (window < 1 || window > static_cast<int>(screen.windows.size()))
            return false;
        const PixelRect& r = screen.windows[static_cast<std::size_t>(window - 1)];
        return session.clickAnswerArea((r.left + r.right()) / 2, (r.top + r.bottom()) / 2);
    }

    bool select(const std::string& what) {
        if (what.size() > 1 && what[0] == '#') {
            long long n = 0;
            return parseInt(what.substr(1), n) && n >= 1 && n <= 7 && clickWindow(static_cast<int>(n));
        }
        if (session.position < 1 || session.position > test.taskCount)
            return false;
        const Task& task = test.tasks[session.position];
        for (int i = 1; i <= std::min(task.count, 7); ++i)
            if (cp1251ToUtf8(task.options[i]) == what)
                return clickWindow(i);
        return false;
    }

    // A click on key `j` of the restoration keyboard on screen.
    bool clickKey(long long j) {
        auto* format = dynamic_cast<RestorationFormat*>(session.formatAt(session.position));
        if (!format || j < 1 || j > format->keyboard().keyCount())
            return false;
        const PixelRect& r = format->keyboard().key(static_cast<int>(j)).hit;
        return session.clickAnswerArea(r.left + r.width / 2, r.top + r.height / 2);
    }

    // Types each character of `text` (UTF-8; "{BS}" is Backspace) on the computer keyboard, letting the
    // program's timers run between the keys as a pupil's pauses do; false when no key was taken.
    bool typeText(const std::string& text) {
        bool any = false;
        for (std::size_t i = 0; i < text.size();) {
            std::string code;
            if (text.compare(i, 4, "{BS}") == 0) {
                code = "\b";
                i += 4;
            } else {
                std::size_t n = 1;
                const auto lead = static_cast<unsigned char>(text[i]);
                if (lead >= 0xF0)
                    n = 4;
                else if (lead >= 0xE0)
                    n = 3;
                else if (lead >= 0xC0)
                    n = 2;
                code = utf8ToCp1251(text.substr(i, n));
                i += n;
            }
            if (code.size() == 1)
                any = session.typeKey(static_cast<unsigned char>(code[0])) || any;
            scheduler.runUntilIdle(kIdleLimitMs, kClockTimer);
        }
        return any;
    }

    // Plays one line; false when the program refused it or the line means nothing.
    bool play(const std::string& line) {
        const auto space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : trimmed(line.substr(space + 1));
        const bool bare = rest.empty();
        if (verb == "ok" && bare)
            return session.pressOk();
        if (verb == "skip" && bare)
            return session.reviewing ? review.stepReview() : session.pressSkip();
        if (verb == "exit" && bare)
            return session.interrupt();
        if (verb == "hint" && bare)
            return !session.endAnimationRunning() && session.clickPetal(kModeIcon);
        if (verb == "record" && bare)
            return session.endAnimationRunning() && session.clickPetal(kModeIcon);
        if (verb == "select" && !bare)
            return select(rest);
        if (verb == "letter" || verb == "gap") {
            // "letter C L": selector C chooses display letter L; "gap K TEXT": field K chooses TEXT.
            const auto blank = rest.find(' ');
            long long n = 0;
            if (blank == std::string::npos || !parseInt(rest.substr(0, blank), n) || n < 1 || n > kPlaces)
                return false;
            const std::string what = utf8ToCp1251(trimmed(rest.substr(blank + 1)));
            if (verb == "gap")
                return session.chooseFieldText(static_cast<int>(n), what);
            const std::string letters = matchingDisplayLetters();
            const auto row = what.size() == 1 ? letters.find(what[0]) : std::string::npos;
            return row != std::string::npos &&
                   session.chooseLetter(static_cast<int>(n), static_cast<int>(row) + 1);
        }
        if (verb == "key") {
            long long n = 0;
            return parseInt(rest, n) && clickKey(n);
        }
        if (verb == "press" && !bare)
            return typeText(line.substr(space + 1));
        if (verb == "type") {
            // "type F TEXT": input line F takes the focus, then TEXT is typed into it.
            const auto blank = rest.find(' ');
            long long f = 0;
            if (blank == std::string::npos || !parseInt(rest.substr(0, blank), f) || f < 1 || f > 3 ||
                !session.focusLine(static_cast<int>(f)))
                return false;
            return typeText(rest.substr(blank + 1));
        }
        if (verb == "layout") {
            const auto layout = layoutFromItem(rest);
            if (layout)
                layouts.activateLayout(*layout);
            return layout.has_value();
        }
        if (verb == "petal") {
            long long n = 0;
            if (!parseInt(rest, n) || n < 1 || n > kTaskSlots)
                return false;
            return session.reviewing ? review.showReviewTask(static_cast<int>(n))
                                     : session.clickPetal(static_cast<int>(n));
        }
        if (verb == "wait") {
            long long seconds = 0;
            if (!parseInt(rest, seconds) || seconds < 0 || seconds > kLongestWaitSeconds)
                return false;
            scheduler.advance(seconds * 1000);
            return true;
        }
        if (verb == "name" && !bare) {
            // Typed into the card's name entry key by key: its refusals and its limit apply.
            if (!cardOpen())
                return false;
            bool any = false;
            for (char c : utf8ToCp1251(line.substr(space + 1)))
                any = card.nameTyped(c) || any;
            return cardChanged(any);
        }
        if (verb == "pick") {
            long long n = 0;
            return cardOpen() && parseInt(rest, n) && n >= 1 && n <= std::numeric_limits<int>::max() &&
                   cardChanged(card.listNameChosen(static_cast<int>(n)));
        }
        if (verb == "class" && !bare) {
            // "class N" chooses the number in its drop-down, "class N L" the letter too ("class N -": the
            // blank, no letter).
            std::istringstream words(rest);
            std::string number, letter, extra;
            words >> number >> letter >> extra;
            if (!cardOpen() || !extra.empty() || !card.classChosen(number))
                return false;
            return letter.empty() ||
                   card.letterChosen(letter == "-" ? std::string(" ") : utf8ToCp1251(letter));
        }
        return false;
    }
};

json textOf(const std::string& bytes) {
    return cp1251ToUtf8(bytes);
}

json sessionJson(const Session& s, int taskCount) {
    json answered = json::array();
    for (int p = 1; p <= taskCount; ++p)
        answered.push_back(s.answered(p));
    return {
        {"position", s.position},
        {"inProgress", s.inProgress},
        {"elapsedSeconds", s.elapsedSeconds},
        {"answered", answered},
        {"elementsTotal", s.elementsTotal},
        {"errorsTotal", s.errorsTotal},
        {"answeredCount", s.answeredCount},
        {"attempt", s.attempt},
        {"bestCorrect", s.bestCorrect},
        {"freeHintsUsed", s.freeHintsUsed},
        {"confirmArmed", s.confirmArmed},
        {"answerReady", s.answerReady},
        {"skipOffered", s.skipOffered},
        {"feedbackPending", s.feedbackPending},
        {"reviewing", s.reviewing},
        {"lastMoveSecond", s.lastMoveSecond},
        {"resultName", s.resultName},
        {"timedOut", s.timedOut},
        {"canRecord", s.canRecord},
        {"reopenSecond", s.reopenSecond},
    };
}

json outcomesJson(const Session& s, const Test& test) {
    json all = json::array();
    for (int p = 1; p <= test.taskCount; ++p) {
        const TaskOutcome& o = s.outcomes[p];
        json marks = json::array();
        for (char m : o.marks)
            marks.push_back(static_cast<int>(static_cast<unsigned char>(m)));
        json selected = json::array();
        for (bool b : o.selected)
            selected.push_back(b);
        json hintMark = json::array();
        for (bool b : o.hintMark)
            hintMark.push_back(b);
        json typed = nullptr;
        const Task& task = test.tasks[p];
        if (task.taskFormat() == TaskFormat::Restoration) {
            typed = textOf(task.correct[1]);
        } else if (task.taskFormat() == TaskFormat::DirectInput) {
            typed = json::array();
            for (int f = 1; f <= std::clamp(task.count, 0, 3); ++f)
                typed.push_back(textOf(task.rightItems[f]));
        }
        all.push_back({
            {"fileNumber", test.fileNumber[p]},
            {"answerErrors", o.answerErrors},
            {"errors", o.errors},
            {"elements", o.elements},
            {"answered", o.answered},
            {"answerText", textOf(o.answerText)},
            {"marks", marks},
            {"selected", selected},
            {"hintMark", hintMark},
            {"typed", typed}, // restoration: the typed-symbol record; direct input: the lines
        });
    }
    return all;
}

// The task shown in review: where it stands, what it is and the answer recorded for it.
json reviewJson(const ResultReview& review, const Session& s, Test& test) {
    if (!review.active() || s.position < 1 || s.position > test.taskCount)
        return nullptr;
    const Task& task = reviewedTask(test, s.position);
    const TaskOutcome& o = s.outcomes[test.fileNumber[s.position]];
    json marks = json::array();
    for (char m : o.marks)
        marks.push_back(static_cast<int>(static_cast<unsigned char>(m)));
    json selected = json::array();
    for (bool b : o.selected)
        selected.push_back(b);
    return {
        {"position", s.position},
        {"fileNumber", test.fileNumber[s.position]},
        {"format", static_cast<int>(task.format)},
        {"answerText", textOf(o.answerText)},
        {"marks", marks},
        {"selected", selected},
    };
}

#ifdef ZV_TOOL_NETWORK
// The journal message as the program sends it, on real connections beside the virtual clock of the replay;
// what it could not deliver stays in the program folder's outbox, as in the program.
struct ReplayNetwork {
    QtScheduler clock;
    QtTcpSender sender{clock};
    JournalOutbox outbox;
    std::optional<std::string> lost;
    JournalClient client;
    JournalOutput output;

    ReplayNetwork(const std::filesystem::path& programFolder, const DesignSettings& design)
        : outbox(programFolder), client(sender, outbox,
                                        [this](const std::string& e) {
                                            if (!lost)
                                                lost = e;
                                        }),
          output(client, design) {}

    // Lets the connections run until every message was taken or lost (each within the sender's limit).
    json finish() {
        while (!client.idle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return {{"lost", lost ? json(*lost) : json(nullptr)}, {"pending", outbox.pending().size()}};
    }
};
#endif

int simulate(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string scriptPath, seedText;
    const bool haveScript = takeOption(args, "--script", scriptPath);
    const bool haveSeed = takeOption(args, "--seed", seedText);
    // The design's "keyboard" option: restoration symbols may also be typed.
    const auto typing = std::find(args.begin(), args.end(), "--typing");
    const bool typingAllowed = typing != args.end();
    if (typingAllowed)
        args.erase(typing);
    long long seed = 1;
    if (args.size() != 1 || !haveScript || (haveSeed && (!parseInt(seedText, seed) || seed < 0))) {
        err << "usage: zevirud-tool simulate TESTDIR --script FILE [--seed N] [--typing]\n";
        return 2;
    }
    std::string scriptError;
    const auto scriptBytes = readWholeFile(utf8Path(scriptPath), FileKind::SmallText, &scriptError);
    if (!scriptBytes) {
        err << "zevirud-tool simulate: cannot read " << scriptError << "\n";
        return 1;
    }
    std::istringstream script(*scriptBytes);

    Random random(static_cast<std::uint32_t>(seed));
    const std::filesystem::path folder(std::u8string(args[0].begin(), args[0].end()));
    Test test;
    const TestReadResult loaded = loadTest(folder, test, random);
    if (!loaded.loaded()) {
        err << (loaded.message.empty() ? std::string("zevirud-tool simulate: test.txt holds no task")
                                       : cp1251ToUtf8(loaded.message))
            << "\n";
        return 1;
    }

    VirtualScheduler scheduler;
    ReplayScreen screen;
    SoundLog sound;
    ResultFileOutput resultFile(random);
    MonitoringOutput monitoring;
    ResultOutputs output(resultFile);
    // The outputs of the program folder that holds the test, in the program's order.
    const std::filesystem::path programFolder = programFolderOf(folder);
    DesignSettings design;
    if (!programFolder.empty())
        loadDesign(programFolder, design, true);
    GeneralResultOutput general(programFolder, design);
    if (!programFolder.empty())
        output.then(general);
    output.then(monitoring);
    JournalResend* resend = nullptr;
#ifdef ZV_TOOL_NETWORK
    std::optional<ReplayNetwork> network;
    if (!programFolder.empty() && design.sendToServer) {
        ensureGuiApplication();
        network.emplace(programFolder, design);
        output.then(network->output);
        resend = &network->output;
    }
#endif
    PupilCard card;
    Session session(test, card, scheduler, screen, sound, random, output);
    // The card offers the names of the program folder's class list when the design asks for list mode.
    std::vector<ClassList> classLists;
    if (!programFolder.empty()) {
        std::string listsError;
        if (loadClassLists(programFolder, classLists, &listsError) == ClassListsLoad::Failed)
            err << "zevirud-tool simulate: " << listsError << "\n";
    }
    RegistrationCard registration(card);
    screen.onCard = [&] { registration.show(cardListFor(design, classLists)); };
    ReplayCompletionScreen fields(session, test);
    FormatScreens controls;
    controls.completion = &fields;
    session.setFormatScreens(controls);
    session.formatOptions().keyboardTyping = typingAllowed;
    RememberedKeyboardLayouts layouts;
    ReplayReviewScreen reviewScreen;
    ResultReview review({test, session, scheduler, screen, reviewScreen, nullptr, resend, nullptr,
                         [&screen](const std::string& text) { screen.showError(text); }});
    review.setFormatScreens(controls);
    session.setTaskReader([&random, folder](Test& t) {
        const auto file = findEntry(folder, "test.txt");
        return file && readTestFile(*file, t, random).loaded();
    });
    session.openSession();
    scheduler.runUntilIdle(kIdleLimitMs, kClockTimer);

    json refused = json::array();
    Replay replay{test, registration, session, scheduler, screen, review, layouts};
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (!replay.play(line))
            refused.push_back(number);
        scheduler.runUntilIdle(kIdleLimitMs, kClockTimer);
    }

    const auto& score = session.recordedScore();
    json result = {
        {"session", sessionJson(session, test.taskCount)},
        {"outcomes", outcomesJson(session, test)},
        {"score", score ? json(score->score) : json(nullptr)},
        {"grade", score ? json(score->grade) : json(nullptr)},
        {"resultName", session.resultName},
        {"sounds", sound.played},
        {"messages", screen.messages},
        {"refused", refused},
        {"layout", layoutItem(layouts.activeLayout())},
    };
    if (review.active())
        result["review"] = reviewJson(review, session, test);
    if (!screen.errors.empty())
        result["errors"] = screen.errors;
#ifdef ZV_TOOL_NETWORK
    if (network)
        result["journal"] = network->finish();
#endif
    out << result.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    // A file of the attempt that could not be written is a failure of the run, whatever else went well.
    for (const std::string& error : screen.errors)
        err << "zevirud-tool simulate: " << error << "\n";
    return screen.errors.empty() ? 0 : 1;
}

const CommandRegistration registration{
    {"simulate",
     "simulate TESTDIR --script FILE [--seed N] [--typing]  play a pupil's actions and "
     "print the attempt as JSON",
     simulate}};

} // namespace

} // namespace zv::tool
