#pragma once

#include "design/decorate_picture.h"
#include "screen/rgb.h"
#include "screen/screen_layout.h"
#include "show/card_marks.h"
#include "show/title_texts.h"

#include <QImage>
#include <functional>
#include <string>

namespace zv {

class PictureList;

// What the start panel (the title page or the registration card's picture) is built from.
struct StartPanelSources {
    ScreenScale scale;
    PixelRect answerArea;        // the answer area's place and size in the window
    QImage answerAreaBackground; // the design's piece under the answer area
    std::string theme;           // Windows-1251 theme name
    Rgb controlColour;           // the theme's control colour: the card's field boxes
    const PictureList* pictures = nullptr;
    TitleTexts texts;
    CalendarDate date;
    // Whether a font of the system's list is installed (the subtitle's "Monotype Corsiva").
    std::function<bool(const std::string&)> fontInstalled;
};

// The start panel's size for the answer area: W = width - round(50 sx); H = height - round(150 sy) on the
// title page, - round(220 sy) on the card.
QSize startPanelSize(const StartPanelSources& sources, bool titlePage);

// The title page: header lines, the date line, the title, the subtitle with its dashed line and the small
// emblem, in a frame of the theme's style over the theme picture. `pulse` builds the page the start-up
// animation shows first (its dashed line thinner and two pixels higher), so that alternating the two
// pages makes the line pulse.
QImage buildTitlePage(const StartPanelSources& sources, bool pulse = false);

// The same title page made a part at a time (see DecorateJob), from its own copy of the sources.
class TitlePageJob {
public:
    TitlePageJob(StartPanelSources sources, bool pulse);
    // One part of the work; true once the page is made.
    bool step() { return job_.step(); }
    // The page, after whatever work is left.
    QImage take() { return job_.take(); }

private:
    StartPanelSources sources_;
    DecorateJob job_;
};

// The registration card's picture: the header, "Клас", "Прізвище, ім`я", the date line and the three
// boxes behind the card's entry fields; `marks` receives where the fields go (threefold picture).
QImage buildCardPicture(const StartPanelSources& sources, const CardFields& fields, CardMarks* marks);

// True when the system's list of fonts holds exactly this name (case-sensitive). The description's
// Windows fonts count as installed when the font that stands in for them is.
bool fontInstalled(const std::string& name);

} // namespace zv
