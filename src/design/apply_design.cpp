#include "design/apply_design.h"

#include "design/pattern.h"
#include "design/picture_library.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "platform/picture_file.h"
#include "platform/qt_text.h"
#include "screen/threefold.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <system_error>
#include <utility>

namespace zv {

namespace {

namespace fs = std::filesystem;

QColor toColor(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

QImage piece(const QImage& source, const PixelRect& r) {
    return cutPiece(r.left, r.top, r.width, r.height, source);
}

// A picture tiled from (0, 0) over w × h of the canvas (the rest keeps what it had).
void tileOnto(QImage& canvas, const QImage& tile, int w, int h) {
    if (tile.isNull())
        return;
    QPainter p(&canvas);
    p.setClipRect(0, 0, w, h);
    for (int y = 0; y < h; y += tile.height())
        for (int x = 0; x < w; x += tile.width())
            p.drawImage(x, y, tile);
}

// Pictures from 800 pixels wide on are made for the whole window and are stretched over it; smaller ones
// are tiles.
void pictureOnto(QImage& canvas, const QImage& picture, int w, int h) {
    if (picture.width() > 799) {
        QPainter p(&canvas);
        p.drawImage(0, 0, stretchPlain(picture, canvas.width(), canvas.height()));
    } else {
        tileOnto(canvas, picture, w, h);
    }
}

void drawRoundFrame(QImage& canvas, int x1, int y1, int x2, int y2, double corner, const QBrush& brush) {
    QPainter p(&canvas);
    p.setPen(QPen(toColor(kFrameColour), 2));
    p.setBrush(brush);
    p.drawRoundedRect(QRect(x1, y1, x2 - x1, y2 - y1), corner / 2, corner / 2);
}

bool effectHidesOutline(const std::string& effect) {
    for (const char* name : {"Поява", "Жалюзі", "Розчинення"})
        if (effect == utf8ToCp1251(name))
            return true;
    return false;
}

// The rectangle `r` of `source` sharing its pixels (see DesignPictures); a copy where the rectangle does
// not lie inside the source.
QImage sharedPiece(const QImage& source, const PixelRect& r) {
    return zv::sharedPiece(r.left, r.top, r.width, r.height, source);
}

// The diagram's mode icon eraser over a theme: the icon's rectangle of the diagram pattern reduced and
// washed one third with white, as the diagram shows the pattern. Only the icon's part is reduced.
QImage washedIconBackground(const QImage& pattern3, const PixelRect& icon) {
    const QRect big(3 * icon.left, 3 * icon.top, 3 * icon.width, 3 * icon.height);
    QImage washed = pattern3.rect().contains(big) ? reduceThreefold(pattern3.copy(big)) : QImage();
    const bool whole = washed.isNull();
    if (whole)
        washed = reduceThreefold(pattern3);
    for (int y = 0; y < washed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(washed.scanLine(y));
        for (int x = 0; x < washed.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgb(qRed(c) + (255 - qRed(c)) / 3, qGreen(c) + (255 - qGreen(c)) / 3,
                           qBlue(c) + (255 - qBlue(c)) / 3);
        }
    }
    return whole ? piece(washed, icon) : washed;
}

// A button face of the library drawn to fill its area: the faces are made for the areas of a large screen,
// and a smaller area shows the whole face reduced instead of its top-left part.
QImage buttonFace(const PictureList& library, Piece face, const PixelRect& area) {
    const QImage picture = namedPiece(library, face);
    if (picture.isNull() || area.width < 1 || area.height < 1 ||
        (picture.width() == area.width && picture.height() == area.height))
        return picture;
    return picture.scaled(area.width, area.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A pattern picture at three times the size of an area.
QImage threefoldPattern(const PixelRect& area, const PatternRecipe& pattern, Random& random) {
    return patternPicture(3 * area.width, 3 * area.height, pattern, random);
}

} // namespace

QImage loadBackgroundPicture(const fs::path& programDir, int folder, std::string_view name,
                             bool keep256Colours) {
    const std::string file = cp1251ToUtf8(name) + ".Bmp";
    if (!isSafeComponent(file))
        return QImage();
    const auto path = resolvePath(programDir, {"Decor", folder == 1 ? "Fon1" : "Fon2", file});
    if (!path)
        return QImage();
    // The pictures are BMP files: reading them as such spares looking through every image format the
    // system knows (and loading their plug-ins) at start. A file in another format is still read.
    const QImage picture = loadPicture(*path, nullptr, "bmp");
    if (picture.isNull() || (keep256Colours && picture.format() == QImage::Format_Indexed8))
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

std::vector<std::string> backgroundNames(const fs::path& programDir, int folder) {
    std::vector<std::string> names;
    if (const auto dir = resolvePath(programDir, {"Decor", folder == 1 ? "Fon1" : "Fon2"})) {
        for (const std::string& entry : listEntries(*dir, EntryKind::File)) {
            if (entry.size() > 4 && sameFileName(entry.substr(entry.size() - 4), ".bmp"))
                names.push_back(utf8ToCp1251(entry.substr(0, entry.size() - 4)));
        }
    }
    if (folder == 1) {
        names.push_back(backgroundGradient());
        names.push_back(backgroundRolled());
        names.push_back(backgroundTransparent());
    } else {
        names.push_back(backgroundTransparent());
        names.push_back(backgroundParchment());
    }
    return names;
}

DesignPictures applyDesign(const DesignSettings& settings, const ScreenLayout& layout,
                           const DesignSources& sources, Random& random, DesignExtent extent) {
    static const PictureList noPictures;
    const PictureList& library = sources.pictures ? *sources.pictures : noPictures;
    const ScreenScale& s = layout.scale;
    DesignPictures d;
    d.settings = settings;
    d.rest.layout = layout;
    DesignSettings& names = d.settings;

    // Text colours and theme.
    d.questionColour = textColour(settings.questionColour);
    d.answerColour = textColour(settings.answerColour);
    const ColourTheme& theme = colourTheme(settings.theme);
    names.theme = colourThemeName(theme);
    d.controlColour = theme.control;
    d.themeActive = theme.active;

    // The screen background over 800 sx × 600 sy, on the window's own colour where that leaves a margin.
    const int w = layout.window.width, h = layout.window.height;
    const int fillW = s.x(800), fillH = s.y(600);
    QImage screen(w, h, QImage::Format_RGB32);
    // A picture or pattern that covers the whole window is made as the background itself.
    const bool filled = fillW == w && fillH == h;
    // A screen-wide picture is only stretched, which reads a 256-colour one as it is.
    if (const QImage picture = loadBackgroundPicture(sources.programDir, 1, settings.screenBackground, true);
        !picture.isNull()) {
        if (filled && picture.width() > 799) {
            screen = stretchPlain(picture, w, h);
        } else {
            screen.fill(toColor(d.controlColour));
            pictureOnto(screen,
                        picture.width() > 799 ? picture : picture.convertToFormat(QImage::Format_RGB32),
                        fillW, fillH);
        }
    } else if (settings.screenBackground == backgroundRolled()) {
        screen.fill(toColor(d.controlColour));
        tileOnto(screen, namedPiece(library, Piece::RolledTile), fillW, fillH);
    } else if (settings.screenBackground == backgroundTransparent() && !sources.desktopPicture.isNull()) {
        screen.fill(toColor(d.controlColour));
        pictureOnto(screen, sources.desktopPicture, fillW, fillH);
    } else {
        // Without a desktop picture "Прозорий" shows the gradient but keeps its name, so that the choice
        // survives for a machine that has one.
        if (settings.screenBackground != backgroundTransparent())
            names.screenBackground = backgroundGradient();
        if (filled) {
            screen = patternPicture(w, h, theme.gradient, random);
        } else {
            screen.fill(toColor(d.controlColour));
            QImage gradient = patternPicture(fillW, fillH, theme.gradient, random);
            QPainter(&screen).drawImage(0, 0, gradient);
        }
    }

    names.effect = normaliseEffect(settings.effect);

    // Which question and answers backgrounds will be used decides the outline below.
    const QImage questionPicture = loadBackgroundPicture(sources.programDir, 2, settings.questionBackground);
    const bool questionParchment = settings.questionBackground == backgroundParchment();
    if (questionPicture.isNull() && !questionParchment)
        names.questionBackground = backgroundTransparent();
    d.rest.answersPicture = loadBackgroundPicture(sources.programDir, 2, settings.answersBackground);
    if (d.rest.answersPicture.isNull() && settings.answersBackground != backgroundParchment())
        names.answersBackground = backgroundTransparent();

    // The question box outline, left out where an effect draws the question straight onto the screen.
    const PixelRect& q = layout.questionBox;
    if (!(effectHidesOutline(names.effect) && names.questionBackground == backgroundTransparent()))
        drawRoundFrame(screen, q.left + 1, q.top + 1, q.right() - 1, q.bottom() - 1, 33, Qt::NoBrush);

    // The pieces show the background as it is before the frames below are drawn. Where a piece lies
    // clear of them it shares the finished background's pixels; where a frame crosses it, it is a copy
    // taken now.
    const bool unscaled = s.u == 1.0;
    std::vector<PixelRect> framed = {layout.clock, layout.flowerDiagram};
    if (unscaled) {
        // The frame band below the rounded bottom edge (y 590 on) and its corners (17.5 round), and the
        // frame lines down both sides; each taken a little larger.
        framed.push_back({0, 588, w, h - 588});
        framed.push_back({0, 571, 20, 20});
        framed.push_back({w - 20, 571, 20, 20});
        framed.push_back({0, 0, 1, h});
        framed.push_back({w - 1, 0, 1, h});
    }
    const auto crossed = [&framed](const PixelRect& r) {
        const QRect rect(r.left, r.top, r.width, r.height);
        return std::any_of(framed.begin(), framed.end(), [&rect](const PixelRect& f) {
            return QRect(f.left, f.top, f.width, f.height).intersects(rect);
        });
    };
    const std::pair<QImage*, const PixelRect*> pieces[] = {
        {&d.topStrip, &layout.topStrip},     {&d.bottomStrip, &layout.bottomStrip},
        {&d.answerArea, &layout.answerArea}, {&d.titleImage, &layout.titleImage},
        {&d.pupilStrip, &layout.pupilStrip}, {&d.skipButton, &layout.skipButton},
        {&d.okButton, &layout.okButton},     {&d.questionBox, &layout.questionBox},
        {&d.clock, &layout.clock},           {&d.flowerDiagram, &layout.flowerDiagram}};
    for (const auto& [image, rect] : pieces)
        if (crossed(*rect))
            *image = piece(screen, *rect);

    // Hatched frames round the clock and the diagram.
    for (const PixelRect* r : {&layout.clock, &layout.flowerDiagram})
        drawRoundFrame(screen, r->left + 2, r->top + 2, r->right() - 1, r->bottom() - 1, 35,
                       QBrush(toColor(kFrameColour), Qt::DiagCrossPattern));

    // An unscaled window gets a frame band along its bottom edge and frame lines down both sides.
    if (unscaled) {
        QPainterPath band;
        band.addRect(1, 0, w - 1, h);
        QPainterPath rounded, upper;
        rounded.addRoundedRect(QRectF(0, 0, w, 590), 17.5, 17.5);
        upper.addRect(0, 0, w, 450);
        band = band.subtracted(rounded.united(upper));
        QPainter p(&screen);
        p.setPen(Qt::NoPen);
        p.setBrush(toColor(kFrameColour));
        p.drawPath(band);
        p.setPen(toColor(kFrameColour));
        p.drawLine(0, 0, 0, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    }
    d.screenBackground = screen;
    for (const auto& [image, rect] : pieces)
        if (!crossed(*rect))
            *image = sharedPiece(d.screenBackground, *rect);

    d.bottomStripShown = s.scaled() || layout.coversScreen;

    // The question box background.
    if (!questionPicture.isNull())
        d.questionBackground = tilePicture(questionPicture, q.width, q.height);
    else if (questionParchment)
        d.questionBackground = tilePicture(namedPiece(library, Piece::ParchmentTile), q.width, q.height);
    else
        d.questionBackground = d.questionBox;

    d.okInactive = buttonFace(library, Piece::OkInactive, layout.okButton);
    d.complete = false;
    if (extent == DesignExtent::Complete)
        completeDesign(d, sources, random);
    return d;
}

void completeDesign(DesignPictures& d, const DesignSources& sources, Random& random) {
    if (d.complete)
        return;
    static const PictureList noPictures;
    const PictureList& library = sources.pictures ? *sources.pictures : noPictures;
    const ScreenLayout& layout = d.rest.layout;
    const ScreenScale& s = layout.scale;
    const ColourTheme& theme = colourTheme(d.settings.theme);

    // Theme patterns and the mode icon's background.
    const PixelRect icon{s.x(18), s.y(112), s.x(45), s.y(45)};
    d.modeIconBackground = piece(d.flowerDiagram, icon);
    if (theme.active) {
        d.clockPattern3 = threefoldPattern(layout.clock, theme.clockAndDiagram, random);
        d.diagramPattern3 = threefoldPattern(layout.flowerDiagram, theme.clockAndDiagram, random);
        d.modeIconBackground = washedIconBackground(d.diagramPattern3, icon);
    }

    // Strip patterns under the strips' decoration. One with noise takes its numbers now; one without
    // is made a row at a time whenever the strips are decorated, and not kept here.
    if (patternDrawsChance(theme.strip)) {
        d.topStripPattern3 = threefoldPattern(layout.topStrip, theme.strip, random);
        if (d.bottomStripShown)
            d.bottomStripPattern3 = threefoldPattern(layout.bottomStrip, theme.strip, random);
    }

    // The answers background.
    const int answersW = layout.answerArea.width, answersH = s.y(500);
    if (!d.rest.answersPicture.isNull())
        d.answersBackground = tilePicture(d.rest.answersPicture, answersW, answersH);
    else if (d.settings.answersBackground == backgroundParchment())
        d.answersBackground = tilePicture(namedPiece(library, Piece::ParchmentTile), answersW, answersH);

    d.okActive = buttonFace(library, Piece::OkActive, layout.okButton);
    d.okPressed = buttonFace(library, Piece::OkPressed, layout.okButton);
    d.skipShown = buttonFace(library, Piece::SkipShown, layout.skipButton);
    d.skipSecond = buttonFace(library, Piece::SkipSecond, layout.skipButton);
    d.skipThird = buttonFace(library, Piece::SkipThird, layout.skipButton);
    d.rest = {};
    d.complete = true;
}

} // namespace zv
