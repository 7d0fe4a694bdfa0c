#pragma once

#include "attempt/feedback_colours.h"
#include "screen/answer_window_geometry.h"
#include "screen/screen_layout.h"
#include "text/text_box.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <filesystem>
#include <string>
#include <vector>

namespace zv {

struct DesignPictures;

// Corner size of the windows' rounded outline and of the tint shape.
inline constexpr int kAnswerWindowCorner = 30;

// What the answer area is drawn on, taken from the applied design.
struct AnswerAreaDesign {
    ScreenScale scale;
    PixelRect answerArea;     // in window pixels; the pictures here are of its size
    QImage areaBackground;    // the piece of the screen background under the answer area
    QImage screenBackground;  // the whole window's background: the backdrop of each window
    QImage answersBackground; // the answer windows' own background; null for "Прозорий"
    QColor answerColour = QColor(8, 8, 8);
    bool answersBold = false;
    QColor frameColour = QColor(96, 96, 96);
};

AnswerAreaDesign answerAreaDesign(const DesignPictures& design, const ScreenLayout& layout);

// One call of ShowAnswerWindows: the texts of the windows and how they are drawn.
struct AnswerWindowsRequest {
    std::vector<std::string> options; // Windows-1251 markup (or a picture file name), window 1 first
    int count = 0;                    // n, the windows to show (1 to 7); options past n are not shown
    std::filesystem::path folder;     // the test folder, where an option may name a picture
    AnswerWindowKind kind = AnswerWindowKind::Ordinary; // Completion: the one large window
    std::vector<std::string> gapTexts;                  // the completion window's gap lists
    // The answer text colour and style; the hot keys change them while a test runs.
    QColor colour = QColor(8, 8, 8);
    bool bold = false;
};

// The answer area of the test window and the answer windows drawn in it. All coordinates are relative to
// the answer area. The area keeps its picture between calls: tints change it in place and a deselection
// puts back what was there before the selection tint.
class AnswerWindows {
public:
    explicit AnswerWindows(AnswerAreaDesign design);

    // The area's background alone, no windows (also what the area shows between tasks).
    void clear();

    // ShowAnswerWindows: lays every option out at one common text size, composes the windows over their
    // backdrops with their outlines and draws them into the area; returns the window rectangles. Earlier
    // tints and saved pictures are dropped. With a count outside 1 to 7 the area is cleared and no window
    // is shown.
    const std::vector<PixelRect>& show(const AnswerWindowsRequest& request);

    // Combines window i (from 1) with its tint shape in `colour`: a rounded rectangle filled with the
    // colour and outlined in the frame colour on white, ANDed with the area's pixels, so that white parts
    // of the window take the colour and dark text stays dark. Tints add up: a selected window judged
    // wrong turns RGB(255, 100, 0). The first tint after the windows were shown keeps the window's
    // picture, so that untintWindow can put it back.
    void tintWindow(int i, Rgb colour);
    void selectWindow(int i) { tintWindow(i, kSelectedTint); }
    // Puts back the picture window i had before it was first tinted (a deselection); nothing when it was
    // not tinted.
    void untintWindow(int i);
    // Forgets the kept pictures (at evaluation the tints stay for good).
    void releaseSavedPictures();

    // The area as it now stands.
    const QImage& area() const;
    // The part of the area that changed (or, for a clear still to be painted, will change when the area is
    // next looked at) since the last call; the whole area the first time. Whoever shows the area paints
    // only that part again.
    QRegion takeChangedRegion();
    // Window i as it now stands in the area (tints included).
    QImage windowPicture(int i) const;

    int windowCount() const { return static_cast<int>(rects_.size()); }
    const std::vector<PixelRect>& windowRects() const { return rects_; }
    const AnswerWindowGeometry& geometry() const { return geometry_; }

    // The common cell size m of the last show (the smallest over the options measured); options were drawn
    // with the size limit m + m / 3 points.
    int commonCellSize() const { return commonCell_; }
    // The cell size each option was drawn at (0 for a picture).
    const std::vector<int>& drawnCellSizes() const { return drawnCells_; }
    // Windows whose option names a file of the test folder that is no readable picture: they show their
    // backdrop and outline only, and the caller reports the file.
    const std::vector<int>& unreadablePictures() const { return unreadable_; }
    // Where the gaps of the completion window lie, in the window's own pixels.
    const GapPositions& gaps() const { return canvases_.gaps; }

    const AnswerAreaDesign& design() const { return design_; }

private:
    void checkWindow(int i) const;
    void paintAreaBackground(const std::vector<PixelRect>& windows) const;
    void resetWindows();
    QImage backdrop(int i, int width, int height) const;
    void compose(int i, const TextBoxResult& result);
    bool drawInPlace(int i, const TextBoxRequest& request, const TextBoxBackgrounds& backgrounds,
                     const QRegion* erase);
    void drawOutline(QImage& window);

    AnswerAreaDesign design_;
    // A cleared area gets its background when it is next looked at or drawn into: when the next windows
    // follow at once, as they do from one task to the next, they paint it along with themselves.
    mutable QImage area_;
    mutable bool clearPending_ = false;
    CanvasSlots canvases_;
    AnswerWindowGeometry geometry_;
    AnswerWindowGeometry baseGeometry_; // the same windows in the 800 × 600 layout
    std::vector<PixelRect> rects_;
    mutable std::vector<PixelRect> drawn_; // where the area shows something else than its background
    mutable QRegion changed_;              // what changed since takeChangedRegion
    mutable bool changedWhole_ = true;
    mutable bool clearTaken_ = false; // the pending clear's part is in what takeChangedRegion gave
    // What the area holds of each window of the last show while it stands unchanged: a window of the next
    // show at the same place, of the same count, over the same backdrop, need only erase that window's
    // text (or, once tinted, all of it) before drawing its own.
    struct ShownWindow {
        PixelRect rect;
        bool inPlace = false; // drawn as text in place: its backdrop and outline, and its text in `ink`
        QRect ink;            // where its text lies, in the window's pixels
        bool tinted = false;  // a tint changed all of it
    };
    mutable std::vector<ShownWindow> shown_;
    int shownCount_ = 0;
    std::vector<QImage> saved_; // null where the window is not tinted
    std::vector<int> drawnCells_;
    std::vector<int> unreadable_;
    int commonCell_ = 0;
    struct TintRun {
        int from = 0, to = 0; // columns [from, to) of a row of the window
        bool outline = false; // the outline's pixels, else the fill's
    };
    QSize tintShapeSize_;                         // the window size the tint shape below was made for
    std::vector<std::vector<TintRun>> tintShape_; // each row's runs of the tint shape
    QSize outlineSize_;                           // the window size the outline below was made for
    std::vector<QPoint> outline_;                 // the pixels of the rounded outline
};

} // namespace zv
