#pragma once

#include "design/design_settings.h"
#include "design/design_theme.h"
#include "screen/screen_layout.h"

#include <QImage>
#include <filesystem>
#include <vector>

namespace zv {

class PictureList;
class Random;

// How much of a design applyDesign builds. The start screen shows the screen background, the areas'
// pieces, the question box background and the inactive OK face; the theme patterns, the answers
// background, the other button faces and the mode icon's eraser are first needed when a test is opened,
// and completeDesign adds them then, so that the window appears without waiting for them.
enum class DesignExtent { Complete, StartScreen };

// Every picture a design gives the test window. The window only puts them on screen; each is rebuilt
// when the design is applied again.
//
// The pieces of the screen background that no frame crosses share the background's pixels instead of
// holding a copy (a full screen's pieces would otherwise cost nearly as much as the background itself).
// They are ordinary read-only pictures: painting on one makes it a copy of its own. Their lines are as
// long as the background's (bytesPerLine), so they are read line by line, never as one block.
struct DesignPictures {
    // The design as applied: background, theme and effect names after their fallbacks, which the
    // design dialog shows and the design file keeps.
    DesignSettings settings;

    Rgb questionColour;
    Rgb answerColour;
    Rgb controlColour;
    bool themeActive = false;
    bool bottomStripShown = false; // the window is scaled or the screen is 800 pixels wide

    // The whole window's background with the question box outline, the hatched frames round the clock
    // and the diagram and, in an unscaled window, the frame band along the bottom.
    QImage screenBackground;

    // The pieces of the screen background under each area, cut before the frames were drawn.
    QImage topStrip, bottomStrip, answerArea, titleImage, pupilStrip, clock, flowerDiagram, questionBox,
        okButton, skipButton;

    // Threefold theme patterns for the clock and the diagram (null when no theme is active).
    QImage clockPattern3, diagramPattern3;
    // Threefold strip patterns under the decoration of the top strip and, when shown, the bottom strip,
    // kept only for a pattern that draws noise (none of the themes' strips does); the decoration makes
    // the others a row at a time.
    QImage topStripPattern3, bottomStripPattern3;
    // The strips with their decoration over those patterns (decorateStrips); null until it has run.
    QImage topStripDecorated, bottomStripDecorated;
    // What erases the diagram's mode icon: the diagram piece at (18 sx, 112 sy), 45 sx × 45 sy.
    QImage modeIconBackground;

    // The question box background (always present) and the answers background (the answer area's width,
    // 500 sy high; null when the answer windows show the screen background).
    QImage questionBackground;
    QImage answersBackground;

    // Button faces.
    QImage okInactive, okActive, okPressed, skipShown, skipSecond, skipThird;

    // False for a start-screen design until completeDesign has added the rest.
    bool complete = true;
    // What completeDesign works from.
    struct Rest {
        ScreenLayout layout;
        QImage answersPicture; // the answers background's own picture from Decor\Fon2, if any
    } rest;
};

// Where the pictures of a design come from besides the library.
struct DesignSources {
    std::filesystem::path programDir; // Decor\Fon1 and Decor\Fon2 are looked up here
    const PictureList* pictures;      // the picture library (pictureList())
    QImage desktopPicture;            // "Прозорий" screen background; null where there is none
};

// Builds the backgrounds of a design for a window laid out as `layout`: all of them, or what the start
// screen shows. Textured theme patterns draw their noise from `random`.
DesignPictures applyDesign(const DesignSettings& settings, const ScreenLayout& layout,
                           const DesignSources& sources, Random& random,
                           DesignExtent extent = DesignExtent::Complete);

// Adds what a start-screen design left out; a complete design stays as it is. The noise comes from
// `random` in the same order as in a complete applyDesign, so a start-screen design completed before
// anything else draws from `random` is the complete design, pixel for pixel.
void completeDesign(DesignPictures& design, const DesignSources& sources, Random& random);

// A background picture of Decor\Fon1 (folder 1) or Decor\Fon2 (folder 2) named by a Windows-1251 name
// with the extension ".Bmp"; null when there is none or it cannot be read. It comes in full colour
// (RGB32), or with keep256Colours a 256-colour picture keeps its colour table.
QImage loadBackgroundPicture(const std::filesystem::path& programDir, int folder, std::string_view name,
                             bool keep256Colours = false);

// The names the design dialog lists for the screen (folder 1) or for questions and answers (folder 2):
// every *.bmp of the folder without its extension, then the built-in names (Windows-1251).
std::vector<std::string> backgroundNames(const std::filesystem::path& programDir, int folder);

} // namespace zv
