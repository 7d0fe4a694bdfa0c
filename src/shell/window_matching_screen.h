#pragma once

#include "formats/matching_screen.h"
#include "text/text_box.h"

#include <array>
#include <functional>

namespace zv {

class CounterpartsWindow;
class LetterSelector;
class MainWindow;
class Scheduler;
class WindowSessionScreen;

// The matching format's controls on the main window: a letter selector left of every concept window and
// the counterparts window beside the main window.
class WindowMatchingScreen : public MatchingScreen {
public:
    WindowMatchingScreen(MainWindow& window, Scheduler& scheduler, WindowSessionScreen& session);
    ~WindowMatchingScreen() override;

    // The pupil chose a letter: (concept, row); what the format makes of it comes back through this
    // screen's calls.
    std::function<void(int, int)> onLetterChosen;

    LetterSelector* selector(int conceptNo) {
        build();
        return selectors_.at(static_cast<std::size_t>(conceptNo - 1));
    }
    CounterpartsWindow* counterpartsWindow() {
        build();
        return counterparts_;
    }

    // Hides the selectors and the counterparts window (at every presentation of a task).
    void withdraw();
    // The counterparts on screen drawn again in the design's present colours (the hot keys).
    void redrawCounterparts();

    // MatchingScreen
    void showCounterparts(const Task& task, int rows, bool unroll) override;
    void underlineCounterparts(const std::vector<int>& rows) override;
    void showSelectors(int concepts, int rows, bool afterUnroll) override;
    void setSelector(int conceptNo, int row, Rgb colour, bool lowered) override;
    void enableSelectorArrows(bool enabled) override;

private:
    // The selectors and the counterparts window are made when a matching task first needs them: most
    // runs never show one, and the start of the program does not wait for them.
    void build();
    void drawCounterpartsPicture();
    void showFaces();

    MainWindow& window_;
    Scheduler& scheduler_;
    WindowSessionScreen& session_;
    std::array<LetterSelector*, 7> selectors_{};
    CounterpartsWindow* counterparts_ = nullptr;
    CanvasSlots canvases_;
    std::vector<std::string> texts_;
    std::vector<int> underlined_;
    int concepts_ = 0;
};

} // namespace zv
