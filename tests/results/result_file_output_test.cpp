/*
 * Checks the chain that records an attempt: the result file goes first, then the added outputs in
 * turn, all through one record() call. The result file settles the final name, and the outputs
 * after it receive the session under that name. If the result file fails, the chain stops there;
 * if a later output fails, the rest still run. A scripted random source and a fixed clock make the
 * names and dates predictable.
 */
#include "results/result_file_output.h"

#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "result_fixtures.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace zv::fixtures;

// An output that remembers what it was handed, standing for the general result file and the others.
class RecordingOutput : public ResultOutput {
public:
    // With false, record() still notes what it was handed, then reports "disk full".
    explicit RecordingOutput(bool succeed = true) : succeed_(succeed) {}
    bool record(const Test&, const SessionState& session, const PupilCard&, const AttemptScore& score,
                std::string* error) override {
        names.push_back(session.resultName);
        scores.push_back(score.score);
        if (!succeed_ && error)
            *error = "disk full";
        return succeed_;
    }
    std::vector<std::string> names;
    std::vector<int> scores;

private:
    bool succeed_;
};

// The fixture has the same name as the class under test, so the test bodies must write
// zv::ResultOutputs to reach the class.
class ResultOutputs : public ::testing::Test {
protected:
    TempFolder folder;
    Attempt attempt = [this] {
        Attempt a = attemptOf(WorkMode::ControlWork, everyFormat());
        a.test.folder = folder.testFolder();
        a.session.resultName = "k417";
        return a;
    }();
    // 611 is the number drawn when k417 is taken. The member stands before the output that is
    // built with it.
    ScriptedRandom random{611};
    ResultFileOutput file{random, [] { return LocalTime{2026, 12, 21, 8, 30, 0}; }};
};

TEST_F(ResultOutputs, TheResultFileIsWrittenWithTheClocksDateAndTime) {
    std::string error;
    ASSERT_TRUE(file.record(attempt.test, attempt.session, attempt.card, {}, &error)) << error;
    EXPECT_EQ(file.recordedName(), "k417");
    const auto bytes = readWholeFile(folder.path() / "k417.rez", FileKind::Result);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("21.12.26\r\n08:30:00\r\n"), std::string::npos);
}

TEST_F(ResultOutputs, LaterOutputsSeeTheNameTheFileWasWrittenUnder) {
    // An existing k417.rez forces a new number while the letter stays, which gives k611.
    folder.write("k417.rez");
    RecordingOutput general, monitoring;
    zv::ResultOutputs outputs(file);
    outputs.then(general);
    outputs.then(monitoring);
    AttemptScore score;
    score.score = 77;
    std::string error;
    ASSERT_TRUE(outputs.record(attempt.test, attempt.session, attempt.card, score, &error)) << error;
    EXPECT_EQ(outputs.recordedName(), "k611");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "k611.rez"));
    EXPECT_EQ(general.names, std::vector<std::string>{"k611"});
    EXPECT_EQ(monitoring.names, std::vector<std::string>{"k611"});
    EXPECT_EQ(general.scores, std::vector<int>{77});
}

TEST_F(ResultOutputs, NothingElseIsRecordedWhenTheResultFileFails) {
    attempt.test.folder = (folder.path() / "missing" / "").string();
    RecordingOutput general;
    zv::ResultOutputs outputs(file);
    outputs.then(general);
    std::string error;
    EXPECT_FALSE(outputs.record(attempt.test, attempt.session, attempt.card, {}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(general.names.empty());
    EXPECT_TRUE(outputs.recordedName().empty());
}

TEST_F(ResultOutputs, AFailingLaterOutputIsReportedButTheAttemptStaysRecorded) {
    RecordingOutput failing(false), monitoring;
    zv::ResultOutputs outputs(file);
    outputs.then(failing);
    outputs.then(monitoring);
    std::string error;
    // True together with a filled error: callers must not take a non-empty error for a lost
    // attempt.
    EXPECT_TRUE(outputs.record(attempt.test, attempt.session, attempt.card, {}, &error));
    EXPECT_EQ(outputs.recordedName(), "k417");
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(monitoring.names.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "k417.rez"));
}

} // namespace
} // namespace zv
