#pragma once

#include "attempt/result_output.h"
#include "attempt/session_screen.h"
#include "attempt/session_state.h"
#include "content/test_model.h"
#include "formats/task_format_logic.h"
#include "results/result_file.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class JournalResend;
class PasswordPrompt;
class Scheduler;

// The review's timer: the six set-up steps, 1 ms apart, so that the screen is redrawn between them.
inline constexpr const char* kReviewSetUpTimer = "reviewSetUp";
inline constexpr int kReviewSetUpSteps = 6;

// What the review shows beyond the session's screen: the diagram of a recorded attempt and its petals.
class ReviewScreen {
public:
    virtual ~ReviewScreen() = default;
    // The diagram for the attempt read: one petal per task, those recorded as answered filled, the result
    // fill of the centre when `resultFill`, the result name (wavy when the tasks were sorted), the grade.
    virtual void showReviewedDiagram(const Test& test, const SessionState& session, const ResultFile& file,
                                     const AttemptScore& score, bool resultFill) = 0;
    // Petals 1 to `reviewed` filled as answered, `chosen` in the review colour, its number shown.
    virtual void markReviewTask(int chosen, int reviewed) = 0;
};

// Result review: a recorded attempt replayed task by task from its result file, either chosen from the
// menu "Результат" (openReview) or the attempt just recorded (attachRecorded). Every task is shown with
// its recorded answer, read-only, as its format shows it. The events return false when refused.
class ResultReview {
public:
    struct Seams {
        Test& test;
        SessionState& session;
        Scheduler& scheduler;
        SessionScreen& screen;
        ReviewScreen& reviewScreen;
        PasswordPrompt* prompt = nullptr; // null: the password counts as given
        JournalResend* resend = nullptr;  // null: End does nothing
        // Shows the monitoring chart of one result (the Insert key).
        std::function<void(const std::string& resultName)> showResultChart;
        // A message box with one of the program's texts (Windows-1251).
        std::function<void(const std::string& text)> showMessage;
    };

    explicit ResultReview(Seams seams);
    ~ResultReview();
    ResultReview(const ResultReview&) = delete;
    ResultReview& operator=(const ResultReview&) = delete;

    // Reads "<name>.rez" of the open test and starts the six set-up steps. A file that cannot be opened
    // shows "Ошибка доступа " and changes nothing.
    bool openReview(const std::string& name);
    // The attempt just recorded (the session's result name) becomes the one under review, without drawing
    // anything again: the grade is on screen already.
    bool attachRecorded();
    // "=>": the next task.
    bool stepReview();
    // A petal: that task.
    bool showReviewTask(int position);
    // End: the result message once more.
    bool resendFromReview();
    // Insert: the chart of this result, behind the password unless it is the default or was given.
    bool showReviewDiagram();
    // The menu "Результат" opens: the password must be given again.
    void resultsMenuOpened() { passwordGiven_ = false; }
    // The test was opened again or closed: nothing is under review any more.
    void reset();
    // The controls of the formats that show more than answer windows, for their recorded answers.
    void setFormatScreens(const FormatScreens& screens) { formatScreens_ = screens; }

    bool active() const { return file_.has_value(); }
    bool settingUp() const;
    const std::optional<ResultFile>& file() const { return file_; }
    // The furthest position shown so far.
    int reviewedSoFar() const { return reviewed_; }

private:
    bool stepsAllowed() const;
    bool passwordIsDefault() const;
    void startSetUp(bool thenChart);
    void setUpStep();
    void present(int position);
    void showRecordedAnswer();
    TaskFormatLogic* formatOf(const Task& task);

    Seams s_;
    std::optional<ResultFile> file_;
    std::array<std::unique_ptr<TaskFormatLogic>, 8> formats_;
    FormatScreens formatScreens_;
    int step_ = 0;
    bool chartAfterSetUp_ = false;
    bool passwordGiven_ = false;
    int reviewed_ = 0;
};

// The task on screen at a position of the attempt under review (its slot is the position's file number).
Task& reviewedTask(Test& test, int position);
TaskOutcome& reviewedOutcome(const Test& test, SessionState& session, int position);

} // namespace zv
