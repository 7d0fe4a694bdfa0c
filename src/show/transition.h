#pragma once

#include "show/transition_effect.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

namespace zv {

class Random;

// The colours of the white rounded frame that new content of the question box is drawn in.
struct FrameColours {
    QRgb key = qRgb(255, 128, 255); // outside the rounded corners: left out when the picture is drawn
    QRgb pen = qRgb(96, 96, 96);    // the outline
};

// The frame styles: 0 plain, 1 with the bottom-left and top-right corners square (the torn-away page),
// 2 plain with the old picture instead of the key colour outside the corners (the fade).
inline constexpr int kFramePlain = 0;
inline constexpr int kFrameTorn = 1;
inline constexpr int kFrameOverOld = 2;

// The frame picture of w × h (Format_RGB32): the key colour (style 2: `old`) with a white rounded
// rectangle over it, corners 30 × 30, outlined in the pen, and a pen line along the top from x 17 to 21.
// Coordinates are taken as the window toolkit of the original takes them: the rectangle from (1, 1) to
// (w − 2, h − 2) covers the pixels from (1, 1) to (w − 3, h − 3). When drawn over a picture, the frame's
// white (its centre pixel's colour) lets the picture through.
QImage buildFrame(int w, int h, int style, const FrameColours& colours, const QImage& old = QImage());

// `source` onto `target` with its top-left corner at `at`, leaving out every pixel of colour `transparent`.
void drawKeyed(QImage& target, QPoint at, const QImage& source, QRgb transparent);

// What a transition needs besides the question box as it shows now.
struct TransitionSetUp {
    TransitionEffect effect = TransitionEffect::None;
    QImage background;               // the question background, W × H
    QImage content;                  // the new content, W × H, without a frame
    bool contentTransparent = false; // the content's bottom-left colour lets the background through
    // The last transition's kept content: the old picture of the sliding effects. Null: the box as it
    // shows now.
    QImage kept;
    FrameColours frame;
    double sx = 1.0; // the screen scale: the growing rectangle's height and the dissolve's squares
    double sy = 1.0;
};

// For each row of a frame, its columns that are not white: only those draw over a picture.
using FrameInk = std::vector<std::vector<int>>;
// How many rows or columns from each side of a frame hold its pixels that are not white, between its
// corners (17 × 17 pixels).
struct InkMargins {
    int top, bottom, left, right;
};

// What a step draws into the box's picture. Whole: the box as the step shows it. Underneath: the same,
// except the sliding effects' old picture, which then only paint() draws; the box's picture holds what
// lies under it, so a step moves no more than the new picture's strip the old one uncovers.
enum class StepDrawing { Whole, Underneath };

// One transition of the question box: started with the box as it shows now, then stepped, each step
// drawing into the box's picture only what changes.
class Transition {
public:
    // Takes the old picture, builds the new one (the content in its frame over the background) and the
    // kept content, and for the dissolve the order of its squares. `screen` is the box's picture
    // (Format_RGB32, W × H); `random` shuffles the dissolve.
    void start(const TransitionSetUp& setUp, const QImage& screen, Random& random);

    // One step into the box's picture `screen`. True when the transition has ended with this step; then it
    // is no longer active and the next step belongs to the session. `changed` (when given) receives the
    // rectangle of `screen` this step drew into (empty when nothing).
    bool step(QImage& screen, QRect* changed = nullptr, StepDrawing drawing = StepDrawing::Whole);

    // Paints the part `area` of the box as the last step shows it, `screen` being the box's picture the
    // steps drew into: what a step left to paint (StepDrawing::Underneath) is drawn straight from the
    // old picture and its frame, without a box-sized picture in between.
    void paint(QPainter& painter, const QRect& area, const QImage& screen);
    // Draws into the box's picture what the steps left to paint(), so that it shows the box as it is
    // (before another transition takes it as its start, or the box is read).
    void completePicture(QImage& screen);

    bool active() const { return active_; }
    // Ends a running transition where it stands (the box is drawn anew by whoever stops it).
    void stop();
    TransitionEffect effect() const { return effect_; }
    // Steps taken since the start.
    int steps() const { return steps_; }
    // The new content without its frame, which the next sliding transition takes as its old picture.
    const QImage& kept() const { return kept_; }
    // The box as the transition leaves it: the new picture drawn over the box as it was. Made when asked
    // (the steps draw from the content and the frame's band), until release().
    const QImage& finalPicture() const;
    // Lets go of what an ended transition drew from; kept() stays.
    void release();

private:
    QRect slideStep(QImage& screen, int dx, int dy, StepDrawing drawing, bool& ended);
    // The old picture standing at `frameRect` of the box, with a frame of its size over it, drawn into
    // `target`, whose pixel (0, 0) is the box's pixel `origin`, as far as it lies within `clip` (in the
    // box's coordinates).
    void drawFramedOld(QImage& target, QPoint origin, const QRect& clip, const QRect& frameRect, int style);
    // The frame of a style (0 or 1) that frames of every size are read through.
    const QImage& keptFrame(int style);
    // The new picture's rectangle `r` copied to the same place in `to`.
    void copyNew(QImage& to, QRect r) const;
    // The new picture's pixels x0 to x1 of row y, copied to `to`.
    void copyNewRow(QRgb* to, int y, int x0, int x1) const;

    TransitionEffect effect_ = TransitionEffect::None;
    bool active_ = false;
    int width_ = 0;
    int height_ = 0;
    double sx_ = 1.0;
    double sy_ = 1.0;
    int x_ = 0;
    int y_ = 0;
    int k_ = 1;
    int steps_ = 0;
    FrameColours colours_;
    QImage old_; // the old picture (the fade's and the sliding effects')
    QImage kept_;
    // The rows of a picture that is only read, found once.
    struct PixelRows {
        const uchar* bits = nullptr;
        qsizetype stride = 0;
        explicit PixelRows(const QImage& image = QImage())
            : bits(image.constBits()), stride(image.bytesPerLine()) {}
        const QRgb* operator[](int y) const { return reinterpret_cast<const QRgb*>(bits + y * stride); }
    };
    // The new picture: the kept content in its frame over the box as it was. It differs from the
    // content only within kFrameBand of the box's edges, so only that band is held: rows above topRows
    // and from bottomFrom on, and between them the columns left of leftColumns and from rightFrom on.
    struct NewPicture {
        QImage top, bottom, left, right;
        int topRows = 0;
        int bottomFrom = 0;
        int leftColumns = 0;
        int rightFrom = 0;
        // The rows of top, bottom, left, right and the kept content, once they are made.
        PixelRows rowsTop, rowsBottom, rowsLeft, rowsRight, rowsKept;
    } new_;
    QImage final_; // the whole new picture, for the fade only
    mutable QImage finalCache_;
    QRect lastOld_;                      // where the sliding effects drew the old picture at the last step
    int lastStyle_ = kFramePlain;        // and the style of its frame
    bool oldToPaint_ = false;            // the last step left the old picture to paint()
    std::vector<std::uint32_t> scratch_; // the framed edges of the old picture, composed for paint()
    std::vector<QRgb> frameRow_;         // the frame's pixels across a side strip, for paint()
    std::vector<int> cells_;
    std::size_t nextCell_ = 0;
    // Frames of styles 0 and 1, at most 64 × 64, that frames of any size are read through: kept while the
    // box and the colours stay the same.
    QImage frames_[2];
    FrameInk framesInk_[2]; // their columns that are not white, row by row
    InkMargins framesMargins_[2] = {};
    FrameColours framesColours_[2];
};

} // namespace zv
