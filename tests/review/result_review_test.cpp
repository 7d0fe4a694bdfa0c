/*
 * Drives the review of a recorded result from opening its file to showing its chart. Each test
 * writes a real result file, opens it by name and then steps or jumps between tasks, while fake
 * screens, a fake password prompt and a fake resend note what the review asks of them. The review
 * shares the test and session objects with the fixture and changes them as it loads a file. Its
 * work is queued on a scheduler, so what the screens show may be checked only after the queue has
 * run.
 */
#include "review/result_review.h"

#include "platform/virtual_scheduler.h"
#include "results/journal_resend.h"
#include "results/result_fixtures.h"
#include "session/session.h"
#include "settings/password_prompt.h"
#include "support/recording_screen.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace zv::fixtures;
using zv::testing::RecordingScreen;

// Keeps the last diagram and the whole list of marks. The grade starts at -1, a value no real
// grade has, so a diagram that was never shown can be told from a grade of 0.
class RecordingReviewScreen : public ReviewScreen {
public:
    void showReviewedDiagram(const Test&, const SessionState&, const ResultFile& file,
                             const AttemptScore& score, bool resultFill) override {
        diagramFor = file.name;
        grade = score.grade;
        filled = resultFill;
    }
    void markReviewTask(int chosen, int reviewed) override { marks.emplace_back(chosen, reviewed); }
    std::string diagramFor;
    int grade = -1;
    bool filled = false;
    std::vector<std::pair<int, int>> marks;
};

// Holds the callback instead of asking, so a test can look at the state between the question and
// the right password. Hiding the prompt drops the callback, and a password entered after that does
// nothing.
class FakePrompt : public PasswordPrompt {
public:
    void ask(PasswordPurpose purpose, std::function<void()> onCorrect) override {
        asked.push_back(purpose);
        pending = std::move(onCorrect);
    }
    void hide() override { pending = nullptr; }
    void enterRight() {
        // The callback is moved out before it runs, because it may ask or hide again, and that
        // would replace or destroy the function being executed.
        auto run = std::move(pending);
        pending = nullptr;
        if (run)
            run();
    }
    std::vector<PasswordPurpose> asked;
    std::function<void()> pending;
};

class FakeResend : public JournalResend {
public:
    void resendFromReview(const Test&, const ResultFile& file) override { sent.push_back(file.name); }
    std::vector<std::string> sent;
};

// Three single-choice tasks given in the order 3, 1, 2 and recorded; the review runs on the test as it
// was loaded from test.txt.
class ReviewTest : public ::testing::Test {
protected:
    // Must return void for the ASSERT macros to compile. They leave this helper only, not the
    // calling test, which goes on to fail at its next check.
    void record(WorkMode mode, const std::string& name = "a123") {
        std::vector<JudgedTask> tasks{
            choiceTask(TaskFormat::SingleChoice, "third", {"x", "y", "z"}, "001", "C", 1),
            choiceTask(TaskFormat::SingleChoice, "first", {"p", "q"}, "10", "A", 0),
            choiceTask(TaskFormat::SingleChoice, "second", {"s", "t", "u", "v"}, "0100", "B", 0),
        };
        // Position 1 of the attempt holds task 3, position 2 task 1 and position 3 task 2. The
        // texts name the place in test.txt, so the text shown tells which of the two orders was
        // followed.
        Attempt a = attemptOf(mode, tasks, {3, 1, 2});
        a.test.folder = folder.testFolder();
        a.session.resultName = name;
        Random random(1);
        std::string written, error;
        ASSERT_TRUE(writeResultFile(a.test, a.session, a.card, random, LocalTime{}, &written, &error))
            << error;
        // The writer reports the name it used; the tests open the file by the name they asked for,
        // so the two must agree.
        ASSERT_EQ(written, name);
        test.folder = folder.testFolder();
        // The fixture's test gets just its folder, task count and element counts. Question texts
        // and chosen answers have to come from the recorded file.
        test.taskCount = 3;
        for (int t = 1; t <= 3; ++t)
            test.tasks[t].elementCount = 1;
    }
    // Runs the queued work. The helpers below call it after each action and return what the action
    // itself answered, so a refusal stays visible.
    void settle() { scheduler.runUntilIdle(1000); }
    bool open(const std::string& name = "a123") {
        const bool opened = review.openReview(name);
        settle();
        return opened;
    }
    bool step() {
        const bool accepted = review.stepReview();
        settle();
        return accepted;
    }
    bool petal(int p) {
        const bool accepted = review.showReviewTask(p);
        settle();
        return accepted;
    }

    TempFolder folder;
    zv::Test test;
    SessionState session;
    VirtualScheduler scheduler;
    RecordingScreen screen;
    RecordingReviewScreen reviewScreen;
    FakePrompt prompt;
    FakeResend resend;
    std::vector<std::string> charts;
    std::vector<std::string> messages;
    // Declared last so that everything named in its initializer is built before it and destroyed
    // after it.
    ResultReview review{{test, session, scheduler, screen, reviewScreen, &prompt, &resend,
                         [this](const std::string& name) { charts.push_back(name); },
                         [this](const std::string& text) { messages.push_back(cp1251ToUtf8(text)); }}};
};

TEST_F(ReviewTest, OpeningRunsTheSetUpAndSteppingShowsEachRecordedAnswer) {
    record(WorkMode::Training);
    ASSERT_TRUE(open());
    EXPECT_FALSE(review.settingUp());
    // Opening shows the diagram but no task yet; the first step brings the task at position 1.
    EXPECT_EQ(screen.ok, OkLook::Hidden);
    EXPECT_EQ(screen.skip, SkipLook::Active);
    EXPECT_EQ(reviewScreen.diagramFor, "a123");
    EXPECT_TRUE(reviewScreen.filled);
    EXPECT_TRUE(session.reviewing);

    ASSERT_TRUE(step());
    EXPECT_EQ(screen.lastQuestion, "third");
    EXPECT_EQ(screen.windows.size(), 3u);
    // The recorded answer C is the third of three options. Windows and selections count from 1
    // here.
    EXPECT_EQ(screen.tintsOf(3), std::vector<Rgb>{kSelectedTint}) << "the chosen option in yellow";
    EXPECT_TRUE(screen.tintsOf(1).empty());
    EXPECT_TRUE(reviewedOutcome(test, session, 1).selected[3]);
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.lastQuestion, "first");
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.lastQuestion, "second");
    EXPECT_EQ(screen.tintsOf(2), std::vector<Rgb>{kSelectedTint});
    EXPECT_EQ(screen.skip, SkipLook::Inactive) << "the last task: nothing more to step to";
    // A refused step leaves the last task in place, so the jump below starts from position 3.
    EXPECT_FALSE(step());

    ASSERT_TRUE(petal(2));
    EXPECT_EQ(screen.lastQuestion, "first");
    // The pair is the position jumped to and the one the review had reached before. Going back
    // also makes stepping possible again, since position 3 lies ahead once more.
    EXPECT_EQ(reviewScreen.marks.back(), std::make_pair(2, 3));
    EXPECT_EQ(screen.skip, SkipLook::Active);
    // Positions run from 1 to 3, so both neighbours of the range are refused.
    EXPECT_FALSE(petal(4));
    EXPECT_FALSE(petal(0));
    // The answer area takes no clicks: the review's tasks are shown, never worked.
    EXPECT_EQ(screen.ok, OkLook::Hidden);
}

TEST_F(ReviewTest, WithReviewByFileOrderTheStepsFollowTestTxt) {
    record(WorkMode::ControlWork);
    test.settings.reviewByFileOrder = true;
    ASSERT_TRUE(open());
    std::vector<std::string> shown;
    // Ends when a step is refused after the third task. Without the setting the order would be
    // third, first, second, as in the attempt.
    while (step())
        shown.push_back(screen.lastQuestion);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ReviewTest, HintAndCreditFilesShowTheDiagramButOfferNoStepping) {
    for (WorkMode mode : {WorkMode::Hint, WorkMode::Credit}) {
        const std::string name = mode == WorkMode::Hint ? "X100" : "Z100";
        record(mode, name);
        // The second round opens its file while the first review is still open, so opening must
        // also replace a running review.
        ASSERT_TRUE(open(name));
        EXPECT_EQ(reviewScreen.diagramFor, name);
        EXPECT_EQ(screen.skip, SkipLook::Neutral);
        EXPECT_FALSE(step());
        EXPECT_FALSE(petal(1));
        // Resending and the chart are refused along with the stepping: for these two modes the
        // review ends at the diagram.
        EXPECT_FALSE(review.resendFromReview());
        EXPECT_FALSE(review.showReviewDiagram());
    }
}

TEST_F(ReviewTest, AMonitoringFileShowsNoResultFill) {
    record(WorkMode::Monitoring, "B200");
    ASSERT_TRUE(open("B200"));
    EXPECT_FALSE(reviewScreen.filled);
}

TEST_F(ReviewTest, AMissingFileSaysSoAndChangesNothing) {
    record(WorkMode::Training);
    const zv::Test before = test;
    EXPECT_FALSE(open("a999"));
    // A valid a123 is on disk, so the failure comes from the name alone. The messages are compared
    // before the second attempt below, which may add its own.
    EXPECT_EQ(messages, std::vector<std::string>{"Ошибка доступа "});
    EXPECT_FALSE(review.active());
    EXPECT_EQ(test.tasks[1], before.tasks[1]);
    // A name that contains a path is refused, so a result can't be opened from outside the test's
    // folder.
    EXPECT_FALSE(open("../a123"));
}

TEST_F(ReviewTest, EndResendsAndInsertShowsTheChartBehindThePassword) {
    record(WorkMode::Monitoring, "C300");
    ASSERT_TRUE(open("C300"));
    EXPECT_TRUE(review.resendFromReview());
    EXPECT_EQ(resend.sent, std::vector<std::string>{"C300"});

    // The default password: the chart at once.
    EXPECT_TRUE(review.showReviewDiagram());
    EXPECT_EQ(charts, std::vector<std::string>{"C300"});
    EXPECT_TRUE(prompt.asked.empty());

    // Another password: asked first; the result is shown again as control work, then its chart.
    test.settings.password = 1234;
    // Emptied so that the chart shown without a password isn't taken for the one that must wait
    // for it.
    charts.clear();
    EXPECT_TRUE(review.showReviewDiagram());
    // The call returns true although no chart is up yet: the request was accepted and waits for
    // the password.
    EXPECT_EQ(prompt.asked, std::vector<PasswordPurpose>{PasswordPurpose::ReviewDiagram});
    EXPECT_TRUE(charts.empty());
    prompt.enterRight();
    // The right password starts the set-up again, and the chart follows when that is done.
    // Checking before settle proves that the review is reloaded and not just drawn over.
    EXPECT_TRUE(review.settingUp());
    settle();
    EXPECT_EQ(test.settings.workMode, static_cast<int>(WorkMode::ControlWork));
    // The file was recorded in Monitoring mode, which shows no result fill; the fill appears
    // because the reload treats it as control work.
    EXPECT_TRUE(reviewScreen.filled);
    EXPECT_EQ(charts, std::vector<std::string>{"C300"});
    // Given once, the password holds for this review until the menu "Результат" opens again.
    EXPECT_TRUE(review.showReviewDiagram());
    EXPECT_EQ(prompt.asked.size(), 1u);
    // Opening the menu takes back the permission, so the next chart is asked for again and the
    // count of questions goes from 1 to 2.
    review.resultsMenuOpened();
    EXPECT_TRUE(review.showReviewDiagram());
    EXPECT_EQ(prompt.asked.size(), 2u);
}

TEST_F(ReviewTest, TheAttemptJustRecordedIsReviewedFromItsFile) {
    record(WorkMode::Training, "Y321");
    // As the session leaves it after recording: the tasks in the order given, under review.
    session.reviewing = true;
    session.resultName = "Y321";
    session.elapsedSeconds = 10;
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.lastQuestion, "third");
    // Position 3 of the attempt is task 2 of test.txt, so the jump follows the order given, as it
    // does for a review opened by name.
    ASSERT_TRUE(petal(3));
    EXPECT_EQ(screen.lastQuestion, "second");
}

} // namespace
} // namespace zv
