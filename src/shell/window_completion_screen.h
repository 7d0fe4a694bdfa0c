#pragma once

#include "formats/completion_screen.h"

#include <array>
#include <functional>

namespace zv {

class GapField;
class MainWindow;
class WindowSessionScreen;

// The completion format's fields on the main window: a drop-down list at each gap of the text as the
// answer window drew it.
class WindowCompletionScreen : public CompletionScreen {
public:
    WindowCompletionScreen(MainWindow& window, WindowSessionScreen& session);

    // The pupil chose a text in a field: (field, Windows-1251 text); false when the task refused it, and
    // the field then shows what it showed before.
    std::function<bool(int, const std::string&)> onFieldChosen;

    GapField* field(int k) {
        build();
        return fields_.at(static_cast<std::size_t>(k - 1));
    }
    void withdraw();

    // CompletionScreen
    int showFields(const std::vector<CompletionField>& fields) override;
    void setFieldText(int field, const std::string& text, Rgb colour) override;
    void setFieldColour(int field, Rgb colour) override;
    void enableFields(bool enabled) override;

private:
    // The fields are made when a completion task first needs them, not at the start of the program.
    void build();

    MainWindow& window_;
    WindowSessionScreen& session_;
    std::array<GapField*, 10> fields_{};
    std::array<int, 10> shownIndex_{};
};

} // namespace zv
