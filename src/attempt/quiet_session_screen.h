#pragma once

#include "attempt/session_screen.h"

namespace zv {

// A session screen that shows nothing: for front ends that run the session or a format without a window
// (the command-line tools, the fuzzers). Override what is to be kept or looked at.
class QuietSessionScreen : public SessionScreen {
public:
    void showTitle(const Test&) override {}
    void showDiagram(const Test&, WorkMode) override {}
    void completeStartScreen() override {}
    void showQuestion(const Task&, int) override {}
    void showMessage(const std::string&) override {}
    void startTransition() override {}
    bool transitionStep() override { return true; }
    void showRegistrationCard() override {}
    void showCaption(const std::string&) override {}
    void clearAnswerArea() override {}
    std::vector<PixelRect> showAnswerWindows(const Task&, int) override { return {}; }
    void tintWindow(int, Rgb) override {}
    void untintWindow(int) override {}
    void greyAnswerArea() override {}
    void showOk(OkLook) override {}
    void showSkip(SkipLook) override {}
    void markPetal(int, PetalMark) override {}
    void colourPetals(const std::vector<int>&, Rgb) override {}
    void updateIndicators(int, int) override {}
    void showFreeHints(int) override {}
    void showClock(int, int) override {}
    void greyMenuForAttempt() override {}
    void menuAfterInterruption() override {}
    void endAnimationFrame(int) override {}
    void resultAnimationFrame(int) override {}
    void showGrade(const AttemptScore&) override {}
    void showError(const std::string&) override {}
};

} // namespace zv
