#pragma once

#include "screen/rgb.h"
#include "screen/screen_layout.h"

#include <QImage>
#include <memory>

namespace zv {

class PictureList;

// The caption "Система обробки тестiв" (its "i" the Latin letter), 22 characters.
inline constexpr int kCaptionLength = 22;

// What the title image's pictures are drawn from.
struct TitlePanelSources {
    ScreenScale scale;
    QImage background; // the design's piece under the title image (its size is the title image's)
    Rgb lightColour;   // the caption's colour
    const PictureList* pictures = nullptr;
};

// The title image's pictures by kind: 1 the idle picture, 2 to 5 caption frames 3, 4, 1 and 2.
QImage buildTitlePanel(const TitlePanelSources& sources, int kind);

// A title image's picture made a few steps at a time, for pictures made between the ticks of the
// animation: the picture of `kind` (buildTitlePanel's), or with `zoom` zoom frame `kind`. Each step draws
// `lettersPerStep` of the caption's letters (the letters, turned, are what takes the time); the picture
// is the same however many letters a step draws.
class TitlePanelJob {
public:
    TitlePanelJob(const TitlePanelSources& sources, int kind, bool zoom = false,
                  int lettersPerStep = kCaptionLength);
    ~TitlePanelJob();
    TitlePanelJob(const TitlePanelJob&) = delete;
    TitlePanelJob& operator=(const TitlePanelJob&) = delete;

    // One part of the work; true once the picture is made.
    bool step();
    // The picture, after whatever work is left.
    QImage take();

private:
    struct Plan;
    enum class Stage { Canvas, Letters, Elements, Done };
    QImage background_;
    std::unique_ptr<Plan> plan_;
    int lettersPerStep_;
    Stage stage_ = Stage::Canvas;
    int letter_ = 0;
    QImage big_;
    QImage out_;
};

// Zoom frame k (1 to 9) of the start-up animation: the first row of picture elements at size index k - 1,
// growing out of the centre frame by frame.
QImage zoomFrame(const TitlePanelSources& sources, int k);

// The rolling caption of the animation: `captionFrame1` with the last `n` letters (1 to 21) drawn so far
// rolling along the arc, the newest at its start.
QImage rollingCaption(const QImage& captionFrame1, const ScreenScale& scale, int n);
// The same drawn into `out` (of the frame's size), reusing its memory from tick to tick.
void drawRollingCaption(const QImage& captionFrame1, const ScreenScale& scale, int n, QImage& out);

} // namespace zv
