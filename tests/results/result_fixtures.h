/*
 * Builds whole attempts in memory, so that a test can write or score one without running the
 * program. A JudgedTask pairs a Task with the TaskOutcome that judging would leave; choiceTask and
 * outcomeOf fill the repetitive parts, and everyFormat sets the rest by hand. attemptOf then
 * copies such pairs into a Test and a SessionState under the same position and adds up the
 * session's totals, so the two halves agree. Positions, options, right items and marks count from
 * 1, while the vectors and strings they come from count from 0.
 */
#pragma once

// Attempts built in code for the result file tests: one task of every format, judged as the formats
// leave them, and a temporary test folder.

#include "attempt/pupil_card.h"
#include "attempt/session_state.h"
#include "content/test_model.h"
#include "platform/cp1251.h"
#include "platform/random.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zv::fixtures {

// Draws the numbers it was given, in turn (clamped to the range asked for), then always the lowest value;
// remembers every range asked for.
class ScriptedRandom : public Random {
public:
    // With no arguments the script is empty, so every draw returns the low end of its range.
    ScriptedRandom(std::initializer_list<int> values = {}) : values_(values) {}
    explicit ScriptedRandom(const std::vector<int>& values) : values_(values.begin(), values.end()) {}
    int uniform(int lo, int hi) override {
        // Recorded before the script is looked at, so draws answered by the fallback are
        // remembered too.
        ranges.emplace_back(lo, hi);
        if (values_.empty())
            return lo;
        const int v = values_.front();
        values_.pop_front();
        // A clamped number is still used up: a scripted 9 for the range 1 to 4 gives 4, and the
        // next draw takes the next number.
        return std::clamp(v, lo, hi);
    }
    std::vector<std::pair<int, int>> ranges;

private:
    std::deque<int> values_;
};

// Literals here are UTF-8, while the program's texts are CP1251 with one byte per character;
// Cyrillic text has to pass through this before it goes into a task or card.
inline std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

inline void setTexts(TextList& list, std::initializer_list<std::string> texts) {
    // Filling starts at slot 1. Slot 0 and the slots past the given texts keep what they had.
    int i = 1;
    for (const std::string& t : texts)
        list[i++] = t;
}

// Mind the order of the two counts: answerErrors comes first, then errors. They can differ, as in
// outcomeOf(0, 1, ...). Marks and elements keep their defaults.
inline TaskOutcome outcomeOf(int answerErrors, int errors, std::string answerText) {
    TaskOutcome outcome;
    outcome.answerErrors = answerErrors;
    outcome.errors = errors;
    outcome.answered = true;
    outcome.answerText = std::move(answerText);
    return outcome;
}

struct JudgedTask {
    Task task;
    TaskOutcome outcome;
};

// `marks` has one character per option, and the characters themselves are stored: "010" puts '1'
// into marks[2]. `errors` serves for both error counts.
inline JudgedTask choiceTask(TaskFormat format, std::string question,
                             std::initializer_list<std::string> options, std::string marks,
                             std::string answer, int errors) {
    JudgedTask j;
    j.task.format = static_cast<unsigned char>(format);
    j.task.text = std::move(question);
    j.task.count = static_cast<int>(options.size());
    // One point for a single choice and two for the other choice formats, so the options passed in
    // must have two right answers there.
    j.task.elementCount = format == TaskFormat::SingleChoice ? 1 : 2;
    j.task.keyCount = j.task.elementCount;
    setTexts(j.task.options, options);
    for (int i = 1; i <= static_cast<int>(marks.size()); ++i)
        j.outcome.marks[i] = marks[static_cast<std::size_t>(i - 1)];
    j.outcome.answered = true;
    j.outcome.answerText = std::move(answer);
    j.outcome.errors = errors;
    j.outcome.answerErrors = errors;
    // Scoring divides a task's loss by the judged elements when they are set, so this 3
    // deliberately differs from the elementCount of 2.
    if (format == TaskFormat::MultipleChoice)
        j.outcome.elements = 3;
    return j;
}

// One judged task of each of the eight formats, in format-code order.
inline std::vector<JudgedTask> everyFormat() {
    std::vector<JudgedTask> tasks;
    tasks.push_back(choiceTask(TaskFormat::SingleChoice, cp("Столиця України?"),
                               {cp("Львів"), cp("Київ"), cp("Харків")}, "010", "A", 0));
    tasks.push_back(
        choiceTask(TaskFormat::MultipleChoice, "Even numbers?", {"1", "2", "3", "4"}, "1100", "AC", 2));

    JudgedTask direct;
    direct.task.format = static_cast<unsigned char>(TaskFormat::DirectInput);
    direct.task.text = "Type two words";
    direct.task.count = 2;
    direct.task.elementCount = 2;
    setTexts(direct.task.options, {"first:", "second:"});
    // The second right item is empty, and the answer text below has "_" in its place.
    setTexts(direct.task.rightItems, {"cat", ""});
    direct.outcome = outcomeOf(0, 1, "cat|_");
    tasks.push_back(direct);

    JudgedTask sequence;
    sequence.task.format = static_cast<unsigned char>(TaskFormat::Sequence);
    sequence.task.text = "Order them";
    sequence.task.count = 3;
    sequence.task.elementCount = 3;
    setTexts(sequence.task.options, {"one", "two", "three"}); // the right order after judging
    // The order the pupil gave. The letters of "BAC" name the options: B is two, A is one, C is
    // three. The first two places differ from the right order, hence 2 errors.
    setTexts(sequence.task.rightItems, {"two", "one", "three"});
    sequence.outcome = outcomeOf(2, 2, "BAC");
    tasks.push_back(sequence);

    JudgedTask matching;
    matching.task.format = static_cast<unsigned char>(TaskFormat::Matching);
    matching.task.text = "Match";
    // Counts the right-hand lines, "--" included; elementCount counts the three concepts on the
    // left.
    matching.task.count = 4;
    matching.task.elementCount = 3;
    setTexts(matching.task.options, {"dog", "cat", "cow"});
    setTexts(matching.task.rightItems, {"moo", "woof", "--", "meow"});
    matching.task.noExtraRight = true;
    // A mark is the number of the chosen right-hand line plus 13, so a bare 13 means no choice.
    // The one error is cat, left without a pair.
    matching.outcome.marks[1] = 2 + 13; // dog: woof
    matching.outcome.marks[2] = 13;     // cat: none
    matching.outcome.marks[3] = 1 + 13; // cow: moo
    matching.outcome.answered = true;
    matching.outcome.errors = 1;
    matching.outcome.answerText = "AC";
    tasks.push_back(matching);

    JudgedTask restoration;
    restoration.task.format = static_cast<unsigned char>(TaskFormat::Restoration);
    restoration.task.text = "Restore";
    restoration.task.count = 5;
    restoration.task.elementCount = 2;
    restoration.task.options[1] = "P5-1.bmp";
    // The literal is split because a hex escape takes in every hex digit after it: "\x2b" joined
    // to "a1" would be read as one oversized escape.
    restoration.task.options[2] = std::string(90, 'x') + std::string(90, '0') + "+" +
                                  "\x2b"
                                  "a1"
                                  "\x2c"
                                  "b0";
    // Byte 0x98 has no character assigned in CP1251; the answer text has "_" in that place.
    restoration.task.correct[1] = "a\x98";
    restoration.outcome = outcomeOf(1, 1, "a_");
    tasks.push_back(restoration);

    tasks.push_back(
        choiceTask(TaskFormat::MultipleChoiceCounted, "Pick two", {"x", "y", "z"}, "011", "BC", 1));

    JudgedTask completion;
    completion.task.format = static_cast<unsigned char>(TaskFormat::Completion);
    completion.task.text = "Fill in";
    completion.task.count = 1;
    // Must equal the number of \x8b bytes in the sentence below, each of which marks a gap.
    completion.task.gapCount = 2;
    completion.task.elementCount = 2;
    completion.task.options[1] = "The \x8b sat on the \x8b.";
    setTexts(completion.task.rightItems, {"cat", ""});
    completion.outcome = outcomeOf(0, 1, "A_");
    tasks.push_back(completion);
    return tasks;
}

struct Attempt {
    Test test;
    SessionState session;
    PupilCard card;
};

// An attempt over `tasks` at positions 1, 2, ...; `fileNumbers` (when given) tells where each came from.
inline Attempt attemptOf(WorkMode mode, const std::vector<JudgedTask>& tasks,
                         std::vector<int> fileNumbers = {}) {
    Attempt a;
    a.test.settings.workMode = static_cast<int>(mode);
    a.test.taskCount = static_cast<int>(tasks.size());
    for (int p = 1; p <= a.test.taskCount; ++p) {
        a.test.tasks[p] = tasks[static_cast<std::size_t>(p - 1)].task;
        a.session.outcomes[p] = tasks[static_cast<std::size_t>(p - 1)].outcome;
        // A given list needs a number for every task, since it is indexed without a check.
        a.test.fileNumber[p] = fileNumbers.empty() ? p : fileNumbers[static_cast<std::size_t>(p - 1)];
        // For everyFormat() the sums come to 17 elements and 9 errors.
        a.session.elementsTotal += a.test.tasks[p].elementCount;
        a.session.errorsTotal += a.session.outcomes[p].errors;
    }
    a.session.answeredCount = a.test.taskCount;
    // Must not be 0: scoring takes that as no best run yet and hides the grade.
    a.session.bestCorrect = 1;
    a.session.elapsedSeconds = 312;
    a.session.resultName = "a123";
    a.card.name = cp("Коваль І.П.");
    a.card.classNumber = 7;
    a.card.classLetter = cp("Б");
    return a;
}

using TempFolder = zv::testing::TempFolder;

// Counts CR LF pairs. A lone LF does not count, nor does text after the last pair: "a\r\nb" gives
// 1.
inline int lineCount(const std::string& bytes) {
    int n = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        ++n;
    return n;
}

} // namespace zv::fixtures
