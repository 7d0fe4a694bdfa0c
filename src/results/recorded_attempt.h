#pragma once

#include "attempt/pupil_card.h"
#include "attempt/result_output.h"
#include "attempt/session_state.h"
#include "content/test_model.h"
#include "results/result_file.h"

#include <string>
#include <vector>

namespace zv {

// One task of a recorded attempt as the general result file and the journal message carry it.
struct RecordedTask {
    int percent = 0;     // per cent of the task's elements answered right
    std::string letters; // the pupil's answer (`TaskOutcome.answerText`), Windows-1251
    friend bool operator==(const RecordedTask&, const RecordedTask&) = default;
};

// What the general result file and the journal message say about one recorded attempt. Texts are
// Windows-1251 bytes, as they travel.
struct RecordedAttempt {
    std::string resultName; // the letter and three digit characters
    std::string siteCode;   // the installation's three-character code
    std::string password;   // Monitoring: the test's settings password in decimal; otherwise empty
    int elapsedSeconds = 0;
    std::string time; // "hh:mm:ss"
    int workMode = 0;
    bool sorted = false;
    std::string name;      // short form, one trailing blank removed
    std::string className; // as registered, " -" when no class was given
    std::string date;      // "dd.mm.yy"
    std::string testName;
    int percentCorrect = 0; // 100 - error per cent
    int score = 0;
    std::vector<RecordedTask> tasks; // in the order they are written
    friend bool operator==(const RecordedAttempt&, const RecordedAttempt&) = default;
};

// How the per-task entries are ordered: by the task's number in test.txt, or by the task slots as they
// stand (the journal message of a Hint attempt).
enum class TaskOrder { FileNumbers, Slots };

// The per cent of a task answered right: (J - E) x 100 / J over the elements judged, or over the task's
// own elements when none was judged; 100 for a task that has neither (it has nothing to get wrong).
int taskPercentCorrect(int elementsJudged, int errors, int elementCount);

// The test's name: the name of its folder, Windows-1251.
std::string testNameOf(const Test& test);

// The attempt as it is recorded now: the session under its recorded name, the pupil's card, the score and
// the moment of recording.
RecordedAttempt recordedAttempt(const Test& test, const SessionState& session, const PupilCard& card,
                                const AttemptScore& score, const LocalTime& time, const std::string& siteCode,
                                TaskOrder order);

// The attempt of a result file shown in review (`test` as the review holds it: slot f is the task with
// file number f). The score is computed again as the review does.
RecordedAttempt recordedAttempt(const Test& test, const ResultFile& file, const std::string& siteCode);

} // namespace zv
