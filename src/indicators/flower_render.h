#pragma once

#include "design/design_theme.h"
#include "indicators/flower_diagram.h"
#include "indicators/flower_end_animation.h"
#include "indicators/flower_geometry.h"
#include "screen/screen_layout.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <optional>
#include <vector>

namespace zv {

// What the diagram and the clock are drawn over: the pieces of the design's backgrounds.
struct IndicatorBackdrop {
    QImage panelBackground;  // the piece of the screen background under the panel, at panel size
    QImage threefoldPattern; // the theme's clock-and-diagram pattern at three times the panel size
    bool themeActive = false; // a colour theme other than "Прозорий": a frame is drawn round the picture
    QColor frameColour = QColor(kFrameColour.r, kFrameColour.g, kFrameColour.b);
};

// The flower picture at three times the panel's size (white is its transparent colour): petals, centre
// disc, the texts written into it, the mode icon and the final grade.
QImage renderFlower(const FlowerDiagram& diagram, const ScreenScale& scale, QSize panelSize);

// Draws the flower picture over the backdrop at threefold size and reduces it to the panel picture.
QImage composeDiagram(const QImage& flowerBig, const IndicatorBackdrop& backdrop);

// renderFlower then composeDiagram.
QImage renderDiagram(const FlowerDiagram& diagram, const ScreenScale& scale, QSize panelSize,
                     const IndicatorBackdrop& backdrop = {});

// A set of tiles of a threefold picture: squares of whole 3 × 3 blocks, the unit in which a changed part of
// the diagram is painted and composed again. Coarser than the blocks, so that a changed part is a few
// rectangles rather than one for every row of an outline.
class PictureTiles {
public:
    static constexpr int kTile = 24;
    PictureTiles() = default;
    explicit PictureTiles(QSize picture);
    // Adds every tile that `r` touches.
    void add(const QRect& r);
    // Adds the tiles of `other` that are not in `except` (a set of the same picture).
    void add(const PictureTiles& other, const PictureTiles& except);
    void addTile(int column, int row) { bits_[static_cast<std::size_t>(row * columns_ + column)] = 1; }
    bool empty() const;
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    QRect tileRect(int column, int row) const;
    // The tiles as a region inside the picture: one rectangle for each run of tiles in a row, rows that
    // are alike taken together.
    QRegion region() const;

private:
    QSize size_;
    int columns_ = 0, rows_ = 0;
    std::vector<unsigned char> bits_;
};

// A run of pixels [left, right) of row y of a threefold picture.
struct PetalRun {
    int y = 0, left = 0, right = 0;
};

// Composes the diagram again and again (after every judged task) keeping its threefold pictures and the
// stretched backgrounds between calls, so that a composition allocates little beyond the result. Over the
// same backdrop, a composition of a diagram redraws only the part of the picture in which the flower
// changed since the last one (the petals marked, the texts written), which is the whole of the work after a
// judged task but a small part of the panel.
class DiagramComposer {
public:
    QImage compose(const FlowerDiagram& diagram, const ScreenScale& scale, QSize panelSize,
                   const IndicatorBackdrop& backdrop = {});
    QImage compose(const QImage& flowerBig, const IndicatorBackdrop& backdrop);
    // The part of the picture (in its own pixels) the last composition changed: the whole picture when it
    // was composed whole, nothing when nothing changed.
    const QRegion& lastChanged() const { return lastChanged_; }

private:
    struct Ground {
        QImage picture;
        qint64 key = 0;
    };
    static const QImage& ground(Ground& g, const QImage& source, int w, int h, bool stretched);
    // The face's ground with the frame drawn on it, for the backdrop now in use.
    const QImage& framedGround(const IndicatorBackdrop& backdrop, int w, int h);
    // Composes the part `area` (threefold pixels, whole blocks) of the last composition again; false
    // where the part cannot be composed alone.
    bool composeArea(const QRect& area, const IndicatorBackdrop& backdrop);
    // Composes all of flower_.
    const QImage& composeWhole(const IndicatorBackdrop& backdrop);
    // The flower's geometry, kept while the petals, the scale and the picture's size stay.
    const FlowerGeometry& geometry(int taskCount, const ScreenScale& scale, QSize size);

    std::optional<FlowerGeometry> geometry_;
    ScreenScale geometryScale_;
    QSize geometrySize_;
    std::vector<PictureTiles> petalAreas_; // the tiles where each outline of the geometry can paint
    // Where each petal's own colour shows in the petal layer.
    std::vector<std::vector<PetalRun>> petalRuns_;
    PictureTiles discInside_; // the tiles that the centre disc covers whole
    // The diagram flower_ shows, painted at paintedScale_.
    std::optional<FlowerDiagram> painted_;
    ScreenScale paintedScale_;
    // The petals alone on white, for painting only changed parts again (made at the first judged task).
    QImage petals_;
    bool petalsValid_ = false;
    QImage flower_, previous_, face_, working_, result_;
    QImage composed_; // the flower as result_ shows it: where flower_ still equals it, nothing is composed
    Ground faceGround_, patternGround_;
    QImage framed_;
    qint64 framedKey_ = 0;
    // What the last composition was made over; a partial composition needs the same.
    struct Made {
        qint64 panelBackground = 0, pattern = 0;
        bool themeActive = false;
        QRgb frameColour = 0;
        QRgb faceKey = 0; // the face's colour that the pattern shows through
        friend bool operator==(const Made&, const Made&) = default;
    } made_;
    bool partial_ = false; // result_ is the composition of previous_ over made_
    QRegion lastChanged_;
};

// The frame of a themed clock or diagram at threefold size: a pen of `pen` pixels in `colour`, rounded at
// the top-left and bottom-right corners by `cornerRadius`, its inside filled white.
void drawIndicatorFrame(QImage& big, const QColor& colour, int pen, int cornerRadius);

// Draws `source` over `target` at (x, y), leaving out the pixels of colour `transparent`.
void drawTransparent(QImage& target, int x, int y, const QImage& source, QRgb transparent);

// One tick of the end-of-test animation on the panel picture: the icon's background (the design's piece
// under the icon) is drawn back and the icon drawn small at the step's angle and fill.
void drawEndAnimationStep(QImage& panel, const QImage& iconBackground, const ScreenScale& scale,
                          WorkMode mode, int hintsUsed, const EndAnimationStep& step);

} // namespace zv
