#pragma once

#include "screen/screen_layout.h"
#include "text/text_display_list.h"
#include "text/text_layout.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The numbered off-screen pictures that the boxes of the test window are drawn into: 1 the test title,
// 2 the question box (also its prompts and messages), 3 and up the answer windows in order, 16 the
// counterparts of the matching format. A slot keeps its picture until the caller has shown it and
// released it.
struct CanvasSlot {
    QImage image;             // Format_RGB32; null when released
    bool transparent = false; // shown with the colour of its bottom-left pixel left out
};

class CanvasSlots {
public:
    static constexpr int count = 16;
    CanvasSlot& slot(int number);             // 1..16; throws std::out_of_range otherwise
    const CanvasSlot& slot(int number) const; // 1..16
    // Empties the slot. Its picture's memory is kept aside for the next picture of the same size in it.
    void release(int number);
    // Puts a white w × h picture (sides cut to 1..12000) into the slot and returns it. Presenting a task
    // measures and then draws the same slots at the same sizes, and allocating a full-screen picture
    // anew each time costs more than the text drawn on it. With `white` false the picture is left as it
    // is, for a caller that covers all of it.
    QImage& freshCanvas(int number, int w, int h, bool white = true);

    // Where the gaps of the last drawn text that had gaps lie (read by the completion format).
    GapPositions gaps;

private:
    std::array<CanvasSlot, count> slots_;
    std::array<QImage, count> spare_;
};

// What the design puts behind a text, as the slots need it.
struct TextBoxBackgrounds {
    QImage title;                    // stretched over slot 1
    QImage question;                 // drawn at (0, 0) in slot 2
    QImage answers;                  // drawn at (0, 0) in slots 3 to 16
    bool answersTransparent = false; // the answers background "Прозорий": the screen shows through
    QImage screen;                   // the screen background, for transparent answer windows
    ScreenScale scale;
    int windowCount = 0; // the task's option count (one less for the matching format)
    bool completionFormat = false;
    bool lightTitleLayer = false; // the themes "Морська", "Сланець" and "Дощ": the title's light
                                  // layer is RGB(240, 240, 240) instead of RGB(255, 255, 128)
};

struct TextBoxRequest {
    std::string_view text;        // the markup, Windows-1251
    std::filesystem::path folder; // the test folder, where a text may name a picture
    int width = 0;
    int height = 0;
    bool bold = false;
    bool draw = true; // false: only measure; nothing stays in the slot and no picture is looked up
    int slot = 2;
    QColor colour = Qt::black;
    int maxSize = 64;
    std::vector<std::string> gapTexts; // the current text of each gap's list, gap 1 first
};

enum class TextBoxOutcome {
    Text,              // the text was laid out; cellSize is its g
    Picture,           // the text named a picture, which was drawn; cellSize is 0
    PictureUnreadable, // the text names a file that is no picture we can read; the slot is left empty
};

struct TextBoxResult {
    int cellSize = 0;
    TextBoxOutcome outcome = TextBoxOutcome::Text;
    TextDisplayList ops;      // what was drawn (both layers for slot 1, in drawing order)
    std::string pictureFile;  // the picture's path (UTF-8) for Picture and PictureUnreadable
    std::string pictureError; // why the picture could not be read, naming the file (PictureUnreadable)
    int gapsInUse = 0;        // the gap lists the text uses
};

// Lays `request.text` out in its slot over the slot's background and paints it, or, when the text
// names a picture in the test folder, shows that picture instead.
TextBoxResult renderTextBox(CanvasSlots& canvases, const TextBoxRequest& request,
                            const TextBoxBackgrounds& backgrounds = {});

// renderTextBox of a text that names no picture straight onto `canvas` (the box's size; its background
// as the request's slot has it), without a slot: for boxes drawn into a larger picture in place. False,
// with nothing drawn, where the text names a picture, which renderTextBox shows. With `backgroundPart`,
// the canvas holds its background already outside that region (the box drawn before it, whose text lay
// within it): the background is painted only there, and the text over it.
bool renderTextBoxOnto(QImage& canvas, const TextBoxRequest& request, const TextBoxBackgrounds& backgrounds,
                       TextBoxResult* result = nullptr, const QRegion* backgroundPart = nullptr);

struct DesignPictures;

// The backgrounds of the text slots from an applied design: the title and question pieces, the answers
// background or, where that is "Прозорий", the screen background under the windows.
TextBoxBackgrounds textBoxBackgrounds(const DesignPictures& design, const ScreenScale& scale, int windowCount,
                                      bool completionFormat);

// The layout proper on a picture that already holds its background: lays the text out and paints the
// display list in `colour`.
TextLayout drawTextLayout(QImage& canvas, const TextLayoutRequest& request, const QColor& colour);

// The picture file a text names: a file of `folder` whose name is the text (case-insensitive), or the
// first file matching it when it holds the wildcards * or ?. Never a path outside the folder.
std::optional<std::filesystem::path> findTextPicture(const std::filesystem::path& folder,
                                                     std::string_view text);

struct TitleImage {
    QImage image;
    TextBoxOutcome outcome = TextBoxOutcome::Text;
};

// The test title as a w × h picture: drawn in slot 1 at three times the size (maxSize 192, black) and
// reduced by averaging each 3 × 3 block, which smooths its edges.
TitleImage renderTitleImage(CanvasSlots& canvases, std::string_view title,
                            const std::filesystem::path& folder, int width, int height,
                            const TextBoxBackgrounds& backgrounds = {});

} // namespace zv
