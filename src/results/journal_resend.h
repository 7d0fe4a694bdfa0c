#pragma once
#include "content/test_model.h"
#include "results/result_file.h"
namespace zv {
// Sends the message of a reviewed result to the journal again (line 7 of the message is "0").
class JournalResend {
public:
    virtual ~JournalResend() = default;
    virtual void resendFromReview(const Test& test, const ResultFile& file) = 0;
};
} // namespace zv
