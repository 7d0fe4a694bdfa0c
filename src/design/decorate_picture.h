#pragma once

#include "screen/rgb.h"

#include <QImage>
#include <QPainter>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace zv {

class PatternRows;

// The framed-picture composition shared by the start panel, the strips, the diagram's washed background
// and the restoration keyboard's frame. Everything is drawn at three times the result's size and reduced
// by nine samples a pixel, so frames and texts come out smooth.
struct DecorateRequest {
    int width = 0;  // W of the result
    int height = 0; // H of the result
    // 0 no frame, 1 curled corners, 2 hollowed corners, 3 and 4 two rounded corners, 5 a wave at the
    // bottom, 6 a wave at the top.
    int style = 0;
    int pen = 3;              // P: the frame's pen is 3P wide
    Rgb penColour;            // the light colour for the start panel (P = 4), the frame colour otherwise
    bool transparent = false; // a colour theme is active: the face lets the backdrop show inside the frame
    QImage face;              // stretched over the threefold face
    QImage backdrop;          // at least 3W × 3H; shows through the face's transparent colour
    // The backdrop is a tile repeated from (0, 0) over the threefold picture, row by row, instead.
    bool tiledBackdrop = false;
    // In place of a null `backdrop`: a pattern without noise whose rows are made as they are composed,
    // so that a backdrop three times the picture's size is never held whole.
    std::shared_ptr<PatternRows> backdropRows;
    // Draws the texts on the threefold face (of `face3` pixels) after the frame and the flood fill (styles 1
    // to 3 and 6; the painter's background mode is transparent and antialiasing is off). The face is made a
    // band of rows at a time, so the painter may stand for a band of it only, and the texts are drawn once
    // for each band.
    std::function<void(QPainter&, QSize face3)> drawTexts;
};

// The composed picture of W × H (RGB32); null for an empty size.
QImage decoratePicture(const DecorateRequest& request);

class FloodFill;

// decoratePicture a part at a time, for pictures made between the ticks of an animation: each step does
// a part of the work of a millisecond or two (a band of rows outlined, a part of the flood fill, a band of
// rows composed), so that no tick waits for the whole. The picture is the same as decoratePicture's.
//
// The threefold face is never held whole (at a full screen's start panel it would be some 30 MB): it is
// made a band of rows at a time, twice. The first pass draws the frame and notes which pixels are of the
// pen's colour and which the flood fill may enter, a bit each; the fill then runs over those bits; the
// second pass makes each band again from them, draws the texts over it and composes its rows of the
// result.
class DecorateJob {
public:
    explicit DecorateJob(DecorateRequest request);
    // The same with bands of `bandRows` rows of the result (0: as many as make a step's work).
    DecorateJob(DecorateRequest request, int bandRows);
    ~DecorateJob();
    DecorateJob(const DecorateJob&) = delete;
    DecorateJob& operator=(const DecorateJob&) = delete;

    // One part of the work; true once the picture is made.
    bool step();
    // The picture, after whatever work is left; null for an empty size.
    QImage take();

private:
    class Bits;
    class BitFill;
    // Makes `band_` the stretched face's rows from `top` (threefold).
    void stretchFaceBand(int top, int rows);
    // Makes `band_` the face's rows from `top` (threefold) as the first pass leaves them: stretched, with
    // the pen's and the fill's pixels; with `texts`, the texts drawn over them.
    void makeFaceBand(int top, int rows, bool texts);
    void composeRows(int from, int to);

    enum class Stage { Outline, Fill, Key, Composite, Done };
    DecorateRequest r_;
    int bandRows_;
    Stage stage_ = Stage::Outline;
    int row_ = 0;
    QImage band_;
    std::unique_ptr<Bits> pen_, open_, filled_;
    std::unique_ptr<BitFill> fill_;
    QRgb key_ = 0;
    QImage out_;
};

// Steps `job` (a DecorateJob or a job made of them) until it is done or `budget` has passed, at least once:
// what one tick of the window does of it. True once the job is done.
template <typename Job> bool stepWithin(Job& job, std::chrono::microseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    while (!job.step()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
    return true;
}

// The frame of a style drawn on a threefold picture (pen width p, in `colour`).
void drawDecorationFrame(QImage& face3, int style, int p, Rgb colour);
// The part of that frame on a threefold picture of `face3` pixels that falls on `band`, which holds its
// rows from `top` on.
void drawDecorationFrame(QImage& band, QSize face3, int top, int style, int p, Rgb colour);

// Fills with `fill` every pixel 4-connected to (x, y) that is not of the colour `border`.
void floodFillToBorder(QImage& picture, int x, int y, QRgb border, QRgb fill);

// The same fill a part at a time: `run` fills up to about `pixels` pixels and tells whether the fill is
// complete. The picture must not change otherwise until then.
class FloodFill {
public:
    FloodFill(QImage& picture, int x, int y, QRgb border, QRgb fill);
    bool run(long long pixels);

private:
    QImage& picture_;
    QRgb border_;
    QRgb fill_;
    std::vector<QPoint> stack_;
};

// An arc of the ellipse inscribed in the box of the two corners, drawn counter-clockwise from the ray
// through `start` to the ray through `end`, as the Windows arc primitive draws it.
void drawEllipseArc(QPainter& p, QPoint corner1, QPoint corner2, QPoint start, QPoint end);

// Whether anything drawn inside `rect` (the painter's own coordinates) can land on its device: a picture
// painted in bands leaves out what lies wholly beside the band.
bool mayPaint(const QPainter& p, const QRect& rect);

// Text drawn with its cell's top-left at (x, y), as the Windows text output places it.
void drawTextAt(QPainter& p, int x, int y, const QString& text);

// Draws `picture` at (x, y) leaving out the colour of its bottom-left pixel (the emblem, the title
// elements).
void drawKeyedPicture(QPainter& p, int x, int y, const QImage& picture);

} // namespace zv
