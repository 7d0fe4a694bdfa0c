#include "results/result_file_output.h"

#include <utility>

namespace zv {

ResultFileOutput::ResultFileOutput(Random& random, Clock clock) : random_(random), clock_(std::move(clock)) {}

bool ResultFileOutput::record(const Test& test, const SessionState& session, const PupilCard& card,
                              const AttemptScore&, std::string* error) {
    std::string name;
    if (!writeResultFile(test, session, card, random_, clock_(), &name, error))
        return false;
    recordedName_ = name;
    return true;
}

ResultOutputs::ResultOutputs(ResultOutput& first) : first_(first) {}

void ResultOutputs::then(ResultOutput& next) {
    next_.push_back(&next);
}

bool ResultOutputs::record(const Test& test, const SessionState& session, const PupilCard& card,
                           const AttemptScore& score, std::string* error) {
    if (!first_.record(test, session, card, score, error))
        return false;
    if (next_.empty())
        return true;
    SessionState recorded = session;
    if (const std::string name = first_.recordedName(); !name.empty())
        recorded.resultName = name;
    // The attempt is recorded once its file is written: a later failure is reported, and the outputs
    // after it still run, but recording again would only write the file a second time.
    std::string firstFailure;
    for (ResultOutput* output : next_) {
        std::string failure;
        if (!output->record(test, recorded, card, score, &failure) && firstFailure.empty())
            firstFailure = failure.empty() ? std::string("?") : failure;
    }
    if (error && !firstFailure.empty())
        *error = firstFailure;
    return true;
}

void ResultOutputs::resultShown() {
    first_.resultShown();
    for (ResultOutput* output : next_)
        output->resultShown();
}

} // namespace zv
