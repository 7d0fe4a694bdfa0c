#pragma once

// The screens the window tests show the program on: each work mode on 800 × 600, 1024 × 768 and
// 1920 × 1080, full screen and not, and what the window must then look like.

#include "attempt/session_state.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"

#include <QSize>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zv::testing {

// How the window is shown and the test is taken: the mode, the screen, full screen or not.
struct View {
    WorkMode mode;
    QSize screen;
    bool fullScreen;

    std::string name() const {
        return std::string(mode == WorkMode::Hint ? "Hint" : "Training") + "_" +
               std::to_string(screen.width()) + "x" + std::to_string(screen.height()) +
               (fullScreen ? "_FullScreen" : "_Window");
    }
};

// Both modes on each screen the window is laid out for, full screen and not (an 800 × 600 screen is
// always covered, so it is shown once).
inline std::vector<View> views() {
    std::vector<View> all;
    for (WorkMode mode : {WorkMode::Training, WorkMode::Hint})
        for (const auto& [screen, fullScreen] : {std::pair{QSize(800, 600), true},
                                                 {QSize(1024, 768), true},
                                                 {QSize(1024, 768), false},
                                                 {QSize(1920, 1080), true},
                                                 {QSize(1920, 1080), false}})
            all.push_back(View{mode, screen, fullScreen});
    return all;
}

// The window covers the screen in full screen (and on an 800 × 600 screen), scaled by the screen's size;
// otherwise it is the 800 × 600 base layout in the middle of the screen.
inline void expectWindowAsTheLayoutSays(MainWindow& window, const View& view) {
    const ShellState& s = window.state();
    const bool covers = view.fullScreen || view.screen.width() == 800;
    EXPECT_EQ(s.layout.coversScreen, covers);
    EXPECT_DOUBLE_EQ(s.scale.sx, covers ? view.screen.width() / 800.0 : 1.0);
    EXPECT_DOUBLE_EQ(s.scale.sy, covers ? view.screen.height() / 600.0 : 1.0);
    EXPECT_EQ(window.size(), covers ? view.screen : QSize(800, 600));
    const PixelRect& area = s.layout.answerArea;
    EXPECT_EQ(window.answerArea()->geometry(), QRect(area.left, area.top, area.width, area.height));
}

} // namespace zv::testing
