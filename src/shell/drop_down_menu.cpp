/*
 * Holds the drop-down as plain data, without drawing anything. Opening a menu resets the labels,
 * fills the items, then places the fixed commands below the last visible item and derives the
 * window's size from the lowest label. The results menu keeps its names and scale, so that a later
 * page can be laid out by the same helpers. Widths and heights come from the caller's metrics,
 * since the model knows no font.
 */
#include "shell/drop_down_menu.h"

#include <algorithm>

namespace zv {

namespace {
constexpr const char* kSeparatorLine = "________________";
} // namespace

// Captions, positions and the enabled flag survive a reset, so each opening sets those it relies
// on. The menu counts as closed until the opening has finished.
void DropDownMenu::reset(const ScreenScale& scale) {
    scale_ = scale;
    for (auto& l : labels_) {
        l.visible = false;
        l.yellow = false;
        l.fontSize = scale.uniform(10);
    }
    label(kSeparator).caption = kSeparatorLine;
    shown_ = false;
}

void DropDownMenu::openTests(const std::vector<std::string>& testNames, const ScreenScale& s,
                             const PixelRect& window, const LabelMetrics& metrics) {
    reset(s);
    kind_ = DropDownKind::Tests;
    for (int i = 1; i <= 20; ++i)
        label(i).caption.clear();
    geometry_.left = window.left + 2;
    geometry_.top = window.top + s.y(23);

    DropDownLabel& about = label(kAbout);
    about.caption = "Про програму";
    label(kHelp).caption = "Довідка";
    int lastTop = 0;
    int width = metrics.width(about.caption, about.fontSize) + s.uniform(5) + about.fontSize;
    const int count = std::min<int>(static_cast<int>(testNames.size()), 20);
    // An empty name leaves a gap because the top follows k, not the number of items shown. At
    // scale 1, the names A, empty and C put A at 5 and C at 45; the separator then goes to 55, the
    // help to 75 and the about label to 95.
    for (int k = 0; k < count; ++k) {
        if (testNames[k].empty())
            continue;
        DropDownLabel& item = label(k + 1);
        item.caption = testNames[k];
        item.top = s.uniform(5) + k * s.uniform(20);
        item.left = s.uniform(5);
        item.visible = true;
        lastTop = item.top;
        width = std::max(width, metrics.width(item.caption, item.fontSize) + s.uniform(5) + about.fontSize);
    }
    // Label 17 is an ordinary test item here, but openResults may have disabled it as the
    // monitoring command, so it is enabled again.
    label(kMonitoring).enabled = true;
    label(kHelp).left = about.left = s.uniform(5);
    label(kSeparator).left = s.uniform(5);
    label(kSeparator).top = lastTop + s.uniform(10);
    label(kHelp).top = lastTop + s.uniform(30);
    about.top = lastTop + s.uniform(10) + s.uniform(40);
    label(kSeparator).visible = label(kHelp).visible = about.visible = true;
    geometry_.width = width;
    geometry_.height = roundHalfEven(1.7 * metrics.height(about.fontSize)) + about.top;
    shown_ = true;
}

void DropDownMenu::openResults(const std::vector<std::string>& resultNames, int resultCount,
                               bool monitoringData, const ScreenScale& s, const PixelRect& window,
                               int titleLeft, const LabelMetrics& metrics) {
    reset(s);
    kind_ = DropDownKind::Results;
    resultNames_ = resultNames;
    if (resultNames_.size() > kMaxResultNames)
        resultNames_.resize(kMaxResultNames);
    resultsPage_ = 0;
    geometry_.left = window.left + titleLeft;
    geometry_.top = window.top + s.uniform(21);
    label(kClear).caption = "Очистка ";
    label(kMonitoring).caption = "Моніторинг";
    label(kMonitoring).enabled = monitoringData;
    label(kNextPage).caption = "      ---->";
    showResultPage(0);
    // Must be settled before the commands are placed, because the window's height depends on
    // whether the arrow is the lowest label. It goes by the title's count, while later pages go by
    // the names held.
    label(kNextPage).visible = resultCount > kResultsPerPage;
    placeResultCommands(lastResultTop(), metrics);
    shown_ = true;
}

// Gives 0 when no item is visible, which moves the commands up to the top of the window.
int DropDownMenu::lastResultTop() const {
    int lastTop = 0;
    for (int k = 1; k <= kResultsPerPage; ++k)
        if (label(k).visible)
            lastTop = label(k).top;
    return lastTop;
}

// Touches labels 1 to 15 only, so the commands from 16 on keep their state. Places beyond the last
// name get an empty caption and are hidden.
void DropDownMenu::showResultPage(int page) {
    const ScreenScale& s = scale_;
    int previousTop = 0;
    for (int k = 0; k < kResultsPerPage; ++k) {
        DropDownLabel& item = label(k + 1);
        const std::size_t n = static_cast<std::size_t>(kResultsPerPage * page + k);
        item.caption = n < resultNames_.size() ? resultNames_[n] : std::string();
        item.left = s.uniform(10);
        item.fontSize = s.uniform(10);
        item.yellow = false;
        item.visible = !item.caption.empty();
        // The whole offset is scaled and rounded once, so rounding errors do not add up down the
        // list. A hidden item takes the top of the one before it.
        item.top = item.visible ? roundHalfEven((20 * k + 5) * s.u) : previousTop;
        previousTop = item.top;
    }
}

void DropDownMenu::placeResultCommands(int lastTop, const LabelMetrics& metrics) {
    const ScreenScale& s = scale_;
    for (int i : {kClear, kMonitoring, kNextPage}) {
        label(i).fontSize = s.uniform(10);
        label(i).left = s.uniform(6);
    }
    label(kClear).visible = label(kMonitoring).visible = label(kSeparator).visible = true;
    label(kSeparator).left = s.uniform(6);
    label(kSeparator).top = lastTop + s.uniform(10);
    label(kClear).top = lastTop + s.uniform(30);
    label(kMonitoring).top = lastTop + s.uniform(10) + s.uniform(40);
    label(kNextPage).top = lastTop + s.uniform(10) + s.uniform(60);
    const DropDownLabel& monitoring = label(kMonitoring);
    geometry_.width =
        s.uniform(10) + metrics.width(monitoring.caption, monitoring.fontSize) + monitoring.fontSize;
    const DropDownLabel& last = label(kNextPage).visible ? label(kNextPage) : monitoring;
    geometry_.height = roundHalfEven(1.7 * metrics.height(last.fontSize)) + last.top;
}

// Pages only go forward; opening the menu again returns to the first one. With 61 names, page 3
// still offers the arrow because 61 > 60, and page 4 shows the last name and hides it. The
// commands are placed anew since a shorter page ends higher up.
void DropDownMenu::nextPage(const LabelMetrics& metrics) {
    if (kind_ != DropDownKind::Results || !label(kNextPage).visible)
        return;
    label(kNextPage).yellow = false;
    showResultPage(resultsPage_ + 1);
    ++resultsPage_;
    const std::size_t beyond = static_cast<std::size_t>(kResultsPerPage * (resultsPage_ + 1));
    label(kNextPage).visible = resultNames_.size() > beyond;
    placeResultCommands(lastResultTop(), metrics);
}

void DropDownMenu::pointerOver(int i) {
    for (int k = 1; k <= kLabelCount; ++k)
        label(k).yellow = k == i;
}

std::vector<std::string> DropDownMenu::visibleCaptions() const {
    std::vector<std::pair<int, int>> order; // top, label
    for (int i = 1; i <= kLabelCount; ++i)
        if (i != kSeparator && i != kChosen && label(i).visible)
            order.emplace_back(label(i).top, i);
    // Pairs compare by top first and then by label number, so labels at the same height come out
    // in number order.
    std::stable_sort(order.begin(), order.end());
    std::vector<std::string> captions;
    for (const auto& [top, i] : order)
        captions.push_back(label(i).caption);
    return captions;
}

} // namespace zv
