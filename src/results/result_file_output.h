#pragma once

#include "attempt/result_output.h"
#include "platform/random.h"
#include "results/result_file.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// The interactive result file as an output of the recording step.
class ResultFileOutput : public ResultOutput {
public:
    using Clock = std::function<LocalTime()>;

    // `random` draws a new number when the name is taken; `clock` gives the date and time written.
    explicit ResultFileOutput(Random& random, Clock clock = currentLocalTime);

    bool record(const Test& test, const SessionState& session, const PupilCard& card,
                const AttemptScore& score, std::string* error) override;
    std::string recordedName() const override { return recordedName_; }

private:
    Random& random_;
    Clock clock_;
    std::string recordedName_;
};

// The outputs of a recorded attempt in their order: the interactive result file first, then whatever
// hangs on the same step (general result file, monitoring data, network message). When the first one
// fails nothing else is recorded and the result is false; otherwise every later output runs, sees the
// session under the name the first one used, and a failure among them is reported in `error` while the
// result stays true (the attempt is recorded).
class ResultOutputs : public ResultOutput {
public:
    // `first` writes the interactive result file; it must outlive this object, as must every `then`.
    explicit ResultOutputs(ResultOutput& first);

    // Appends an output run after the ones already there.
    void then(ResultOutput& next);

    bool record(const Test& test, const SessionState& session, const PupilCard& card,
                const AttemptScore& score, std::string* error) override;
    std::string recordedName() const override { return first_.recordedName(); }
    void resultShown() override;

private:
    ResultOutput& first_;
    std::vector<ResultOutput*> next_;
};

} // namespace zv
