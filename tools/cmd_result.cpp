// zevirud-tool result TESTDIR NAME: reads the interactive result file NAME.rez of a test folder as the
// review does (with the test's own test.txt and config.ini loaded) and prints what it holds, with the
// score and grade computed from it, as one JSON object.
#include "tool_command.h"

#include "content/test_loader.h"
#include "platform/cp1251.h"
#include "platform/random.h"
#include "results/result_file.h"
#include "results/scoring.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace zv::tool {

namespace {

using json = nlohmann::ordered_json;

json text(const std::string& bytes) {
    return cp1251ToUtf8(bytes);
}

json fileJson(const ResultFile& file, const AttemptScore& score) {
    json answered = json::array();
    for (bool a : file.answered)
        answered.push_back(a);
    json tasks = json::array();
    for (const ResultFileRecord& record : file.records) {
        tasks.push_back({
            {"fileNumber", record.fileNumber},
            {"format", record.task.format},
            {"answerErrors", record.outcome.answerErrors},
            {"errors", record.outcome.errors},
            {"answerText", text(record.outcome.answerText)},
        });
    }
    return {
        {"workMode", file.workMode},
        {"taskCount", file.taskCount},
        {"answeredCount", file.answeredCount},
        {"answered", answered},
        {"elementsTotal", file.elementsTotal},
        {"attempt", file.attempt},
        {"bestCorrect", file.bestCorrect},
        {"errorsTotal", file.errorsTotal},
        {"elapsedSeconds", file.elapsedSeconds},
        {"sorting", file.sorting},
        {"name", text(file.pupilName)},
        {"class", text(file.classText)},
        {"date", text(file.date)},
        {"time", text(file.time)},
        {"score", score.score},
        {"grade", score.grade},
        {"errorPercent", score.errorPercent},
        {"tasks", tasks},
    };
}

int result(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: zevirud-tool result TESTDIR NAME\n";
        return 2;
    }
    const std::filesystem::path folder(std::u8string(args[0].begin(), args[0].end()));
    Test test;
    Random random(1); // the order of options does not matter here: the file holds what was shown
    const TestReadResult loaded = loadTest(folder, test, random);
    if (!loaded.loaded()) {
        if (!loaded.message.empty())
            err << cp1251ToUtf8(loaded.message) << "\n";
        else
            err << "zevirud-tool result: test.txt holds no task\n";
        return 1;
    }
    SessionState session;
    ResultFile file;
    std::string error;
    if (!readResultFile(test, session, args[1], &file, &error)) {
        err << cp1251ToUtf8(error) << "\n";
        return 1;
    }
    // As the review sets up: outside Credit the best run counts as 1, so that the grade is shown.
    if (file.workMode != static_cast<int>(WorkMode::Credit))
        session.bestCorrect = 1;
    out << fileJson(file, scoreAttempt(test, session)).dump(2, ' ', false, json::error_handler_t::replace)
        << "\n";
    return 0;
}

const CommandRegistration registration{
    {"result", "result TESTDIR NAME          print the result file NAME.rez of a test as JSON", result}};

} // namespace

} // namespace zv::tool
