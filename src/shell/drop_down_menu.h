#pragma once

#include "screen/screen_layout.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The measure of a label as the window's font draws it: width and height in pixels of `text` (UTF-8)
// in the drop-down's font at `fontSize` points.
struct LabelMetrics {
    std::function<int(std::string_view text, int fontSize)> width;
    std::function<int(int fontSize)> height;
};

// One label of the drop-down window.
struct DropDownLabel {
    std::string caption; // UTF-8: test names are folder names, the rest fixed captions
    int left = 0;
    int top = 0;
    int fontSize = 10;
    bool visible = false;
    bool enabled = true;
    bool yellow = false; // under the pointer; otherwise navy
};

enum class DropDownKind { None, Tests, Results };

// The drop-down window (TForm6): 24 labels filled anew each time a title opens it. Labels 1 to 20 are
// items, 16 to 18 in the results menu the commands "Очистка ", "Моніторинг" and "      ---->", 21 and
// 22 "Довідка" and "Про програму", 23 the chosen command (never shown), 24 the separator line.
class DropDownMenu {
public:
    static constexpr int kLabelCount = 24;
    static constexpr int kClear = 16, kMonitoring = 17, kNextPage = 18, kHelp = 21, kAbout = 22, kChosen = 23,
                         kSeparator = 24;
    static constexpr int kResultsPerPage = 15;
    static constexpr int kMaxResultNames = 61;

    DropDownLabel& label(int i) { return labels_.at(static_cast<std::size_t>(i - 1)); }
    const DropDownLabel& label(int i) const { return labels_.at(static_cast<std::size_t>(i - 1)); }

    DropDownKind kind() const { return kind_; }
    bool shown() const { return shown_; }
    PixelRect geometry() const { return geometry_; }
    int resultsPage() const { return resultsPage_; }

    // Fills the menu "Тест" with the test names (empty names are skipped but keep their place) and
    // places it under the strip of a window at `window`.
    void openTests(const std::vector<std::string>& testNames, const ScreenScale& scale,
                   const PixelRect& window, const LabelMetrics& metrics);
    // Fills the menu "Результат" with the first page of result names; the arrow is offered when the
    // title counts more than 15 files. `titleLeft` is the left of the title "Результат" in the window.
    void openResults(const std::vector<std::string>& resultNames, int resultCount, bool monitoringData,
                     const ScreenScale& scale, const PixelRect& window, int titleLeft,
                     const LabelMetrics& metrics);
    // The arrow "      ---->": the next page of result names.
    void nextPage(const LabelMetrics& metrics);

    // Pointer over label i: it turns yellow and every other label navy.
    void pointerOver(int i);
    void close() { shown_ = false; }

    // The item captions as shown, top to bottom (visible labels only, separator left out).
    std::vector<std::string> visibleCaptions() const;

private:
    void reset(const ScreenScale& scale);
    void showResultPage(int page);
    void placeResultCommands(int lastTop, const LabelMetrics& metrics);
    int lastResultTop() const;

    std::array<DropDownLabel, kLabelCount> labels_{};
    DropDownKind kind_ = DropDownKind::None;
    bool shown_ = false;
    PixelRect geometry_;
    ScreenScale scale_;
    std::vector<std::string> resultNames_;
    int resultsPage_ = 0;
};

} // namespace zv
