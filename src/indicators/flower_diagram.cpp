/*
 * Holds what the flower picture shows and changes it as the session reports events; nothing is
 * painted here. drawFlower sizes the petals and resets the centre and the texts, and the other
 * calls then alter single parts of that state. Petals count from 1 while the vector counts from 0,
 * and writes go through setPetal, which checks the range.
 */
#include "indicators/flower_diagram.h"

#include "results/scoring.h"

namespace zv {

Rgb petalColour(PetalState state) {
    switch (state) {
    case PetalState::NotAnswered:
        return kPetalNotAnswered;
    case PetalState::Answered:
        return kPetalAnswered;
    case PetalState::Current:
        return kPetalCurrent;
    case PetalState::Reviewed:
        return kPetalReviewed;
    case PetalState::LastSeconds:
        return kPetalLastSeconds;
    }
    return kPetalNotAnswered;
}

// Searches by running petalColour over the states, so the two cannot drift apart. The answer is
// unique only as long as the five petal colours differ.
std::optional<PetalState> petalStateOf(Rgb colour) {
    for (PetalState s : {PetalState::NotAnswered, PetalState::Answered, PetalState::Current,
                         PetalState::Reviewed, PetalState::LastSeconds}) {
        if (petalColour(s) == colour)
            return s;
    }
    return std::nullopt;
}

bool FlowerDiagram::addHintBite() {
    if (hintsUsed >= kFreeHints)
        return false;
    ++hintsUsed;
    return true;
}

void FlowerDiagram::setPetal(int i, PetalState state) {
    // The check is made against `taskCount`, not the vector, so the two must keep the same length,
    // as drawFlower sets them.
    if (hasPetal(i))
        petals[static_cast<std::size_t>(i - 1)] = state;
}

void FlowerDiagram::drawFlower(int n, int k, bool allUnanswered, int round) {
    taskCount = n < 0 ? 0 : n;
    petals.assign(static_cast<std::size_t>(taskCount), PetalState::NotAnswered);
    for (int i = 1; i <= taskCount; ++i) {
        if (!allUnanswered && (i <= k || k == taskCount))
            setPetal(i, PetalState::Answered);
    }
    disc = DiscFill::Start;
    pieErrors = pieTotal = 0;
    creditRounds = 0;
    creditAllPassed = false;
    // `mode` is read here, so it has to be set before the flower is drawn or the round number is
    // lost.
    roundNumber = mode == WorkMode::Credit && round > 0 ? round : 0;
    // A new flower is a clean picture: what was written into the old one goes with it.
    taskNumber = 0;
    score.reset();
    resultName.clear();
    gradeScale = 0;
    finalMark = FinalMark::None;
    finalGrade = 0;
}

void FlowerDiagram::markCurrentTask(int i) {
    setPetal(i, PetalState::Current);
}

void FlowerDiagram::refillUnanswered(const std::vector<bool>& answered) {
    for (int i = 1; i <= taskCount; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        // A list shorter than the flower is allowed: tasks beyond its end count as unanswered.
        // Petals of answered tasks keep whatever state they had.
        if (index >= answered.size() || !answered[index])
            setPetal(i, PetalState::NotAnswered);
    }
}

void FlowerDiagram::markLastSeconds(const std::vector<bool>& answered, int current) {
    for (int i = 1; i <= taskCount; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        if (i != current && (index >= answered.size() || !answered[index]))
            setPetal(i, PetalState::LastSeconds);
    }
}

std::optional<int> FlowerDiagram::markTaskDone(int total, int errors, const TaskDoneContext& context) {
    const int i = context.petal;
    // The first petal waits for the clock: before the start it is the opening screen's, not an answer's.
    const bool firstReady = i != 1 || context.clockRunning || context.resultMenuEnabled;
    // In the credit mode one error in the attempt so far is enough to leave the petal as it is.
    if (context.markPetal && hasPetal(i) && firstReady && (mode != WorkMode::Credit || errors == 0))
        setPetal(i, context.reviewing ? PetalState::Reviewed : PetalState::Answered);

    // The credit mode's centre shows its round number, never the running share.
    const bool discShown =
        context.creditRound == 0 &&
        runningIndicatorShown(static_cast<int>(mode), context.reviewing, context.clockRunning);
    if (!discShown || total <= 0)
        return std::nullopt;
    pieErrors = errors;
    pieTotal = total;
    // Only a mixed result reaches the score. With 0 or 8 errors out of 8 the disc takes a single
    // colour and the function returns before showScore.
    if (errors <= 0) {
        disc = DiscFill::Right;
        return std::nullopt;
    }
    if (errors >= total) {
        disc = DiscFill::Errors;
        return std::nullopt;
    }
    disc = DiscFill::Pie;
    // showScore uses the same percentage function, so a score in per cent and the returned error
    // share add up to 100.
    const int errorPercent = errorPercentOf(total, errors);
    showScore(context.showPercent, errors, total);
    return errorPercent;
}

void FlowerDiagram::showCreditResult(int rounds, bool allPassed) {
    disc = DiscFill::CreditRounds;
    creditRounds = rounds;
    creditAllPassed = allPassed;
    roundNumber = 0;
}

void FlowerDiagram::showTaskNumber(int i) {
    taskNumber = i;
}

void FlowerDiagram::showScore(bool percent, int errors, int total) {
    if (total <= 0)
        return;
    // With 10 elements and 3 errors the plain score is 7.
    score = Score{percent ? 100 - errorPercentOf(total, errors) : total - errors, percent, false};
}

void FlowerDiagram::showBestScore(int best, int totalWeight, bool percent) {
    if (best >= totalWeight || totalWeight <= 0)
        return;
    // The division cuts off: 5 of 8 gives 62. As `best` is below the total here, the result stays
    // under 100.
    score = Score{percent ? best * 100 / totalWeight : best, percent, true};
}

void FlowerDiagram::markReviewTask(int chosen, int reviewed) {
    for (int i = 1; i <= reviewed && i <= taskCount; ++i)
        setPetal(i, PetalState::Answered);
    // Set last, because the chosen task may lie within 1 to `reviewed` and the loop would
    // otherwise paint over it.
    setPetal(chosen, PetalState::Reviewed);
}

void FlowerDiagram::showGrade(const AttemptScore& result, int gradingScale) {
    gradeScale = result.gradeShown ? gradingScale : 0;
}

void FlowerDiagram::showFinalPicture(const AttemptScore& result) {
    finalMark = result.gradeShown ? FinalMark::Grade : FinalMark::Mark;
    finalGrade = result.grade;
}

} // namespace zv
