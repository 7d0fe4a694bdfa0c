#pragma once

#include "attempt/pupil_card.h"
#include "attempt/session_state.h"
#include "content/test_model.h"
#include "platform/random.h"
#include "results/result_names.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The interactive result file: "<letter><three digits>.rez" in the test folder, written when the pupil
// records an attempt and read back when a recorded attempt is reviewed. The layout, byte by byte, is in
// docs/results.md. Texts are Windows-1251 bytes throughout, the error messages below included.

inline constexpr std::string_view kResultExtension = ".rez";

// The local date and time written into the file.
struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The machine's local time now.
LocalTime currentLocalTime();

// "dd.mm.yy" and "hh:mm:ss", as the file holds them.
std::string resultDate(const LocalTime& time);
std::string resultTime(const LocalTime& time);

// The class as the results carry it: the number, then "-" and the letter when a letter was chosen; empty
// when no class was given.
std::string classText(const PupilCard& card);

// The bytes of the file for the attempt under `resultName`.
std::string formatResultFile(const Test& test, const SessionState& session, const PupilCard& card,
                             std::string_view resultName, const LocalTime& time);

// Writes the attempt into the test folder (`test.folder`): picks a free name (keeping the letter of
// `session.resultName`), then creates or replaces the file. On success `writtenName` holds the name
// used; on failure `error` holds the message and nothing was written.
bool writeResultFile(const Test& test, const SessionState& session, const PupilCard& card, Random& random,
                     const LocalTime& time, std::string* writtenName, std::string* error);

// One task record of a file, as read.
struct ResultFileRecord {
    int fileNumber = 0;
    Task task;           // the recorded texts and the pupil's part that the task keeps (see docs/results.md)
    TaskOutcome outcome; // answerErrors, errors, answerText, elements, marks
};

// The whole content of a file, as read.
struct ResultFile {
    std::string name; // the displayed name: the letter and three digit characters
    int workMode = 0;
    int taskCount = 0;
    int answeredCount = 0;
    std::vector<bool> answered; // per position
    int elementsTotal = 0;
    int attempt = 0;
    int bestCorrect = 0;
    int errorsTotal = 0;
    int elapsedSeconds = 0;
    bool sorting = false;
    std::string pupilName;
    std::string classText;
    std::string date;
    std::string time;
    std::vector<ResultFileRecord> records; // Training, ControlWork and Monitoring only, in position order
};

// Reads the bytes of a file. A damaged file (cut short, a number that is not one, a count out of range, a
// task number outside the test) gives nullopt and a message in `error`.
std::optional<ResultFile> parseResultFile(std::string_view bytes, std::string* error);

// Puts a file that was read into the open test and the session for review. Afterwards the task with file
// number f and its outcome are in slot f, and position p shows slot `test.fileNumber[p]`; the tasks'
// `elementCount` and `keyCount`, which the file does not hold, are taken from the test as it was loaded.
void applyResultFile(const ResultFile& file, Test& test, SessionState& session);

// Review: reads "<name>.rez" of the test folder (`test.folder`) and applies it. When the file cannot be
// opened the message is "Ошибка доступа " (with its trailing blank) and nothing changes; a damaged file
// gets its own message and nothing changes either. `file`, when given, receives what was read.
bool readResultFile(Test& test, SessionState& session, std::string_view name, ResultFile* file,
                    std::string* error);

// The messages of reading, Windows-1251.
std::string accessErrorMessage();
std::string damagedFileMessage();

} // namespace zv
