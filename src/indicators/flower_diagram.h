#pragma once

#include "attempt/result_output.h"
#include "content/test_model.h"
#include "indicators/flower_colours.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

// What a petal shows.
enum class PetalState : unsigned char {
    NotAnswered,
    Answered,
    Current,
    Reviewed,    // the task chosen in result review
    LastSeconds, // not answered while the last seconds of the time limit run
};

Rgb petalColour(PetalState state);
// The state whose colour `colour` is, for callers that speak in colours; nothing for another colour.
std::optional<PetalState> petalStateOf(Rgb colour);

inline constexpr int kFreeHints = 2; // bites the hint mode's apple can take

// What the centre disc shows.
enum class DiscFill : unsigned char {
    Start,        // the pink disc of a fresh flower
    Right,        // no errors: all green
    Errors,       // every answer wrong: all orange
    Pie,          // the share of errors in orange, the rest green
    CreditRounds, // credit results: the disc split into one sector per round
};

// The finishing picture in the flower's centre after the grade animation.
enum class FinalMark : unsigned char { None, Grade, Mark };

// The session's view of the moment a task has been judged, for `markTaskDone`.
struct TaskDoneContext {
    int petal = 0; // the task just answered (the current one, or the previous when the session moved on)
    bool markPetal = true;  // colour its petal
    bool reviewing = false; // result review: the petal takes the review colour and the disc stays
    int creditRound = 0;    // the credit round number; 0 outside the credit mode
    bool clockRunning = false;
    bool resultMenuEnabled = false;
    bool showPercent = false; // the score is shown in per cent of right answers
};

// The state of the flower diagram: everything its picture shows, changed by the events of the session
// and drawn by renderFlower (zevirud_draw). Petals are numbered from 1.
struct FlowerDiagram {
    struct Score {
        int value = 0;
        bool percent = false;
        bool best = false; // the credit mode's best score (cleared from one base pixel further left)
        bool operator==(const Score&) const = default;
    };

    WorkMode mode = WorkMode::Training;
    int taskCount = 0;
    std::vector<PetalState> petals; // index i − 1 for petal i

    DiscFill disc = DiscFill::Start;
    int pieErrors = 0; // the pie's share: pieErrors of pieTotal
    int pieTotal = 0;
    int creditRounds = 0; // sectors of the credit results disc
    bool creditAllPassed = false;
    int roundNumber = 0; // the credit round written in the centre; 0 for none

    int taskNumber = 0; // top right; 0 for none
    bool transparentTheme = true;
    std::optional<Score> score;
    int scoreTint = 0;      // v of the score's colour RGB(0, v + 125, v)
    std::string resultName; // top left, Windows-1251; empty for none
    bool resultNameWavy = false;

    bool iconShown = true; // the mode icon drawn large and still
    int hintsUsed = 0;     // bites out of the hint mode's apple
    int gradeScale = 0;    // the grading scale written over the icon once the grade is shown; 0 for none
    FinalMark finalMark = FinalMark::None;
    int finalGrade = 0;

    // A fresh flower of n petals: petals 1 to k (all when k = n) answered, the others not; with
    // allUnanswered every petal not answered. The disc starts pink; the round number is written into it
    // in the credit mode. What was written into the old flower (task number, score, result name, grade)
    // goes with it; the mode icon and its bites stay.
    void drawFlower(int n, int k, bool allUnanswered, int round = 0);

    // The petal of task i becomes the current one.
    void markCurrentTask(int i);

    // Every petal of a task that is not answered goes back to the not-answered colour (before a move by
    // petal). answered[i − 1] tells whether task i is answered.
    void refillUnanswered(const std::vector<bool>& answered);

    // Nine seconds before the limit: the petals of unanswered tasks other than the one on screen.
    void markLastSeconds(const std::vector<bool>& answered, int current);

    // A task has been judged: its petal and the centre disc follow. total and errors are the attempt's
    // judged and wrong elements. Returns the error per cent when the score indicator was updated.
    std::optional<int> markTaskDone(int total, int errors, const TaskDoneContext& context);

    // A free hint is spent: the apple takes one more bite. False (and nothing changes) once both are spent.
    bool addHintBite();

    // The credit mode's results disc: one sector per round, green when every task was passed.
    void showCreditResult(int rounds, bool allPassed);

    void showTaskNumber(int i);

    // The score in the upper left: the right elements, or their per cent.
    void showScore(bool percent, int errors, int total);
    // The credit mode's best score; nothing once it has reached the total weight.
    void showBestScore(int best, int totalWeight, bool percent);

    // The review colour for the chosen task, the answered colour for tasks 1 to reviewed.
    void markReviewTask(int chosen, int reviewed);

    // The grade is known (the click on the icon): the grading scale goes over the icon when it is shown.
    void showGrade(const AttemptScore& result, int gradingScale);
    // The grade animation has ended: the grade, or the finishing mark, stays in the centre.
    void showFinalPicture(const AttemptScore& result);

    // One petal in a state (a petal that does not exist is left alone).
    void setPetal(int i, PetalState state);

    bool hasPetal(int i) const { return i >= 1 && i <= taskCount; }
    PetalState petal(int i) const { return petals.at(static_cast<std::size_t>(i - 1)); }
};

} // namespace zv
