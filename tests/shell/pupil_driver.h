#pragma once

// A pupil at the real window: the demo program folder copied aside with one of its choice tests set to a
// mode, and the clicks that open the test, answer its tasks and record the attempt.

#include "content/config_file.h"
#include "content/test_loader.h"
#include "formats/choice_format.h"
#include "indicators/flower_geometry.h"
#include "platform/cp1251.h"
#include "program_folder.h"
#include "session/session.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"
#include "shell/session_commands.h"
#include "shell/window_registration_card.h"
#include "shell/window_session_screen.h"
#include "window_driver.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace zv::testing {

namespace fs = std::filesystem;

// The demo program folder copied aside, one of its choice tests set to a mode.
struct DemoProgram {
    ProgramFolder folder;
    fs::path testDir;

    // `effect` (UTF-8) is the design's transition effect, the default one when empty; `delay` -1 lets
    // Training wait for OK after each answer and the other modes not.
    DemoProgram(const std::string& name, WorkMode mode, bool personification, const std::string& effect = {},
                int delay = -1)
        : folder(name) {
        fs::copy(fs::path(ZV_DEMO) / "Base_I", folder.path() / "Base_I", fs::copy_options::recursive);
        testDir = folder.path() / "Base_I" / fs::u8path("Математика") / fs::u8path("Геометрія");
        Random random(1);
        zv::Test test;
        EXPECT_TRUE(loadTest(testDir, test, random).loaded());
        TestSettings settings = readConfig(testDir, test.taskCount);
        settings.workMode = static_cast<int>(mode);
        settings.personification = personification;
        // Training waits for OK after each answer, so that its colours stay on screen.
        settings.delay = delay < 0 ? mode == WorkMode::Training : delay == 1;
        const ConfigWriteResult written = writeConfig(testDir, settings, test.taskCount);
        EXPECT_TRUE(written.ok) << written.error;
        DesignSettings design;
        design.fullScreen = false;
        design.testSet = utf8ToCp1251("Математика");
        if (!effect.empty())
            design.effect = utf8ToCp1251(effect);
        folder.design(design);
    }
};

struct Pupil : testing::TestProgram {
    MainWindow* window = nullptr;

    // `network`, when given, stands in for the program's own TCP client.
    explicit Pupil(const fs::path& programFolder, bool realSound = false, TcpSender* network = nullptr)
        : TestProgram(programFolder, options(network), realSound), window(&program->window()) {}

    static Program::Options options(TcpSender* network = nullptr) {
        Program::Options options;
        options.screenSize = QSize(1024, 768);
        options.seed = 11;
        options.network = network;
        return options;
    }

    Session* session() const { return program->sessionCommands()->session(); }
    WindowSessionScreen& screen() const { return program->sessionCommands()->screen(); }
    WindowRegistrationCard& card() const { return program->sessionCommands()->registrationCardWindow(); }
    // Waits for the registration card; its name entry (free mode), null when it did not come.
    QLineEdit* waitForCard() {
        if (!waitUntil([&] { return card().shown(); }))
            return nullptr;
        return card().nameEntry();
    }

    void clickTitle(MenuTitle t) { testing::clickTitle(*window, t); }

    bool openTest(const QString& name) {
        clickTitle(MenuTitle::Test);
        if (!testing::clickItem(*window, name))
            return false;
        // An interrupted test is closed ("c"), so an open test is the one just chosen.
        return waitUntil(
            [&] { return window->shell().testOpen() && session() != nullptr && session()->inProgress; });
    }

    void clickOk() { QTest::mouseClick(window->okButton(), Qt::LeftButton, {}, QPoint(5, 5)); }

    // Clicks the centre of answer window i.
    void clickWindow(int i) {
        const PixelRect& r = screen().windowRects().at(static_cast<std::size_t>(i - 1));
        QTest::mouseClick(window->answerArea(), Qt::LeftButton, {},
                          QPoint((r.left + r.right()) / 2, (r.top + r.bottom()) / 2));
    }

    // OK starts the attempt; the answer windows take clicks once the clock has passed its first second.
    bool start() {
        clickOk();
        return waitUntil([&] { return session()->answerAreaOpen() && session()->elapsedSeconds >= 1; });
    }

    // Answers every task: the right windows, except on the tasks in `wrongAt`, where the first wrong
    // window is chosen. Returns false when the session stops taking the answers. `beforeAnswering` sees
    // each task shown, `afterJudging` each task judged with its feedback on screen.
    bool answerAll(const std::vector<int>& wrongAt, const std::function<void(int)>& afterJudging = {},
                   const std::function<void(int)>& beforeAnswering = {}) {
        zv::Test& test = program->test();
        for (int guard = 0; guard < 4 * test.taskCount; ++guard) {
            Session& s = *session();
            if (s.endAnimationRunning())
                return true;
            if (!waitUntil([&] { return s.answerAreaOpen() || s.endAnimationRunning(); }))
                return false;
            if (s.endAnimationRunning())
                return true;
            const int p = s.position;
            if (beforeAnswering)
                beforeAnswering(p);
            const Task& task = test.tasks[p];
            const bool wrong = std::find(wrongAt.begin(), wrongAt.end(), p) != wrongAt.end();
            const int n = std::min(task.count, 7);
            std::vector<int> chosen;
            for (int i = 1; i <= n; ++i)
                if (ChoiceFormat::isRight(task, i) != wrong)
                    chosen.push_back(i);
            if (task.taskFormat() == TaskFormat::MultipleChoiceCounted)
                chosen.resize(std::min<std::size_t>(chosen.size(), static_cast<std::size_t>(task.keyCount)));
            else if (task.taskFormat() == TaskFormat::SingleChoice || wrong)
                chosen.resize(1);
            // A counted choice answered wrong may still lack windows: fill up with right ones.
            for (int i = 1; task.taskFormat() == TaskFormat::MultipleChoiceCounted &&
                            static_cast<int>(chosen.size()) < task.keyCount && i <= n;
                 ++i)
                if (std::find(chosen.begin(), chosen.end(), i) == chosen.end())
                    chosen.push_back(i);
            for (int i : chosen)
                clickWindow(i);
            if (!waitUntil([&] { return screen().okLook() == OkLook::Active; }))
                return false;
            selectedLooks.clear();
            for (int i : chosen)
                selectedLooks[i] = screen().answerWindows()->windowPicture(i);
            clickOk();
            if (!waitUntil([&] { return s.answered(p); }))
                return false;
            // Feedback waiting for OK (Training with the delay, Hint after a wrong answer) stays on screen
            // until another OK.
            if (s.feedbackPending) {
                if (afterJudging)
                    afterJudging(p);
                clickOk();
            }
        }
        return false;
    }

    // The chosen windows of the task just confirmed, as they looked selected before OK.
    std::map<int, QImage> selectedLooks;

    void clickModeIcon() {
        const PixelPoint c = modeIconCentre(window->state().scale);
        QTest::mouseClick(window->diagramPanel(), Qt::LeftButton, {}, QPoint(c.left, c.top));
    }
};

} // namespace zv::testing
