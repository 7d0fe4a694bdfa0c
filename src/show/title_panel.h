#pragma once

#include "screen/rgb.h"
#include "screen/screen_layout.h"

#include <QImage>
#include <memory>
#include <vector>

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
//
// The threefold drawing is made a band of rows at a time (`bandRows` rows of the picture; 0: a band of
// about a megabyte), never whole: around the caption it would be some 8 MB at a full screen. Each band
// is the background stretched threefold, the letters and elements that reach into it, reduced into the
// picture; the picture is the same however it is cut.
class TitlePanelJob {
public:
    TitlePanelJob(const TitlePanelSources& sources, int kind, bool zoom = false,
                  int lettersPerStep = kCaptionLength, int bandRows = 0);
    ~TitlePanelJob();
    TitlePanelJob(const TitlePanelJob&) = delete;
    TitlePanelJob& operator=(const TitlePanelJob&) = delete;

    // One part of the work; true once the picture is made.
    bool step();
    // The picture, after whatever work is left.
    QImage take();

private:
    struct Plan;
    enum class Stage { Canvas, Band, Letters, Elements, Done };
    QImage background_;
    std::unique_ptr<Plan> plan_;
    int lettersPerStep_;
    int bandRows_;
    Stage stage_ = Stage::Canvas;
    QImage source_;                // the background under the drawn region
    int bandTop_ = 0;              // the band's first row in the region
    std::vector<int> bandLetters_; // the letters reaching into the band, in the caption's order
    std::size_t letter_ = 0;
    QImage big_; // the band, threefold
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
