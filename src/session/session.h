#pragma once

#include "attempt/pupil_card.h"
#include "attempt/result_output.h"
#include "attempt/session_screen.h"
#include "attempt/session_state.h"
#include "content/test_model.h"
#include "formats/format_options.h"
#include "formats/task_format_logic.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zv {

class Random;
class Scheduler;
class SoundPlayer;

// The names of the session's timers on the scheduler.
inline constexpr const char* kJudgeTimer = "judge";                     // 200 ms after OK or skip, once
inline constexpr const char* kSetUpTimer = "setup";                     // every 1 ms while a transition runs
inline constexpr const char* kClockTimer = "clock";                     // every second of the attempt
inline constexpr const char* kStartTimer = "start";                     // 1 ms after the OK that starts
inline constexpr const char* kStartScreenTimer = "startScreen";         // 1 ms after opening
inline constexpr const char* kEndAnimationTimer = "endAnimation";       // 50 ms, the blinking mode icon
inline constexpr const char* kResultAnimationTimer = "resultAnimation"; // 10 ms, 69 frames

inline constexpr int kModeIcon = 0; // `clickPetal` with this position is a click on the mode icon
inline constexpr int kResultAnimationFrames = 69;

// One pupil's attempt at the open test, from opening to recording, in every work mode. Its public
// methods are the pupil's and the clock's events; what they cause is asked of the screen, the sound
// player and the result output. Events that the program refuses return false and change nothing.
class Session : public SessionState {
public:
    // Reads test.txt again into the test (a repeated credit attempt gets fresh shuffles); false when it
    // could not be read, and the attempt then goes on with the tasks as they are.
    using TaskReader = std::function<bool(Test&)>;

    Session(Test& test, PupilCard& card, Scheduler& scheduler, SessionScreen& screen, SoundPlayer& sound,
            Random& random, ResultOutput& output);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void setTaskReader(TaskReader reader) { taskReader_ = std::move(reader); }
    // Seconds that must pass between two moves by petal: 1, or more for the slow transition effects.
    void setMoveGapSeconds(int seconds) { moveGapSeconds_ = seconds; }
    // The controls of the formats that show more than answer windows (none: those formats only judge).
    void setFormatScreens(const FormatScreens& screens) { formatScreens_ = screens; }
    // Makes the attachment of each task it presents ready, by the task's number in test.txt; true when the
    // task has one, and its caption then says so.
    using AttachmentShower = std::function<bool(int fileNumber)>;
    void setAttachmentShower(AttachmentShower shower) { showAttachment_ = std::move(shower); }

    // Events.
    void openSession();
    bool pressOk();
    bool pressSkip();
    bool clickPetal(int position); // a petal 1 to taskCount, or kModeIcon
    bool clickAnswerArea(int x, int y);
    // A character typed on the computer keyboard (Windows-1251, 8 for Backspace), and a click into input
    // line `line`: the typing formats take them.
    bool typeKey(unsigned char code);
    bool focusLine(int line);
    // A matching selector chose the letter of counterpart row `row`; a completion field chose `text`
    // (Windows-1251). False when the task on screen takes no such choice now.
    bool chooseLetter(int conceptNo, int row);
    bool chooseFieldText(int field, const std::string& text);
    bool interrupt();
    void clockTick();
    // The registration card was filled in with a name: the test no longer asks for one, OK starts.
    bool cardFilled();
    // The card's name changed (the card holds it): the test no longer brings the card back by itself,
    // and OK is armed exactly while the name is long enough to complete the card.
    bool cardNameChanged();
    // The same for a card that decides itself whether it is complete (a name picked from a class list).
    bool cardChanged(bool complete);

    // The position shown after `p`: the next one when it is unanswered, else the lowest unanswered, else
    // taskCount + 1.
    int next(int p) const;

    // What the shell and the replay ask.
    WorkMode mode() const;
    bool clockRunning() const;
    bool transitionRunning() const;
    bool judging() const;
    bool endAnimationRunning() const;
    bool cardRequested() const { return cardRequested_; }
    bool answerAreaOpen() const { return answerAreaOpen_; }
    char monitoringLetter() const { return monitoringLetter_; }
    // The design's options for the formats (pointer speed, typing in restoration); the shell keeps them.
    FormatOptions& formatOptions() { return formatOptions_; }
    // The logic of the format of the task at `p`, or nullptr.
    TaskFormatLogic* formatAt(int p);
    // Score and grade once the attempt has been recorded.
    const std::optional<AttemptScore>& recordedScore() const { return score_; }

private:
    int limitSeconds() const { return test_.settings.timeLimit * 60; }
    bool modeHasSkip() const;
    bool positionInTest() const { return position >= 1 && position <= test_.taskCount; }
    FormatContext contextAt(int p);
    void leaveFormats();
    bool answerEvent(AnswerClick click);
    bool anyHintMark(int p) const;
    bool answerAreaTakesInput() const;

    void startAttempt();
    void present(int p);
    void startTransition();
    void setUp();
    void confirm();
    void judge();
    void goOn();
    bool freeHint();
    bool record();
    void endWhenIdle();

    void endByTimeOut();
    void failAttempt();
    void endByInterruption();
    void complete();
    void startEndAnimation();

    Test& test_;
    PupilCard& card_;
    Scheduler& scheduler_;
    SessionScreen& screen_;
    SoundPlayer& sound_;
    Random& random_;
    ResultOutput& output_;
    TaskReader taskReader_;
    AttachmentShower showAttachment_;
    FormatScreens formatScreens_;
    std::array<std::unique_ptr<TaskFormatLogic>, 8> formats_;
    FormatOptions formatOptions_;

    int moveGapSeconds_ = 1;
    char monitoringLetter_ = 'A';
    bool cardRequested_ = false;
    bool answerAreaOpen_ = false;
    bool skipping_ = false;       // the judge step counts a skip
    bool presentingTask_ = false; // the running transition brings in a task, not an end message
    bool endPending_ = false;     // the time ran out during a task's transition
    int endFrame_ = 0;
    int resultFrame_ = 0;
    OneBased<int, kTaskSlots> fileOrderWeights_;
    std::optional<AttemptScore> score_;
};

} // namespace zv
