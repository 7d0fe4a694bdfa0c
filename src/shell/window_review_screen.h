#pragma once

#include "review/result_review.h"

namespace zv {

class WindowSessionScreen;

// The review's diagram on the main window's flower panel.
class WindowReviewScreen : public ReviewScreen {
public:
    explicit WindowReviewScreen(WindowSessionScreen& screen) : screen_(screen) {}

    void showReviewedDiagram(const Test& test, const SessionState& session, const ResultFile& file,
                             const AttemptScore& score, bool resultFill) override;
    void markReviewTask(int chosen, int reviewed) override;

private:
    WindowSessionScreen& screen_;
};

} // namespace zv
