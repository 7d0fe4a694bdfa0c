#include "presentation/apply_design.h"

#include "platform/cp1251.h"
#include "platform/file_lookup.h"
#include "presentation/pattern.h"
#include "presentation/picture_library.h"
#include "presentation/threefold.h"

#include <QPainter>
#include <QPainterPath>
#include <system_error>

namespace zv {

namespace {

namespace fs = std::filesystem;

QColor toColor(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// Paths are handed to Qt as UTF-8, whatever the C library's locale says.
QString pathToQString(const fs::path& path) {
    const std::u8string bytes = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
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

// A pattern picture at three times the size of an area.
QImage threefoldPattern(const PixelRect& area, const PatternSpec& spec, Random& random) {
    return patternPicture(3 * area.width, 3 * area.height, spec, random);
}

} // namespace

QImage loadBackgroundPicture(const fs::path& programDir, int folder, std::string_view name) {
    const std::string file = cp1251ToUtf8(name) + ".Bmp";
    if (!isSafeComponent(file))
        return QImage();
    const auto path = resolvePath(programDir, {"Decor", folder == 1 ? "Fon1" : "Fon2", file});
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec))
        return QImage();
    QImage picture(pathToQString(*path));
    if (picture.isNull())
        return QImage();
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
                           const DesignSources& sources, Random& random) {
    static const std::vector<QImage> noPictures;
    const std::vector<QImage>& library = sources.pictures ? *sources.pictures : noPictures;
    const ScreenScale& s = layout.scale;
    DesignPictures d;
    d.settings = settings;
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
    screen.fill(toColor(d.controlColour));
    if (const QImage picture = loadBackgroundPicture(sources.programDir, 1, settings.screenBackground);
        !picture.isNull()) {
        pictureOnto(screen, picture, fillW, fillH);
    } else if (settings.screenBackground == backgroundRolled()) {
        tileOnto(screen, namedPiece(library, Piece::RolledTile), fillW, fillH);
    } else if (settings.screenBackground == backgroundTransparent() && !sources.desktopPicture.isNull()) {
        pictureOnto(screen, sources.desktopPicture, fillW, fillH);
    } else {
        // Without a desktop picture "Прозорий" shows the gradient but keeps its name, so that the choice
        // survives for a machine that has one.
        if (settings.screenBackground != backgroundTransparent())
            names.screenBackground = backgroundGradient();
        QImage gradient = patternPicture(fillW, fillH, theme.gradient, random);
        QPainter(&screen).drawImage(0, 0, gradient);
    }

    names.effect = normaliseEffect(settings.effect);

    // Which question and answers backgrounds will be used decides the outline below.
    const QImage questionPicture = loadBackgroundPicture(sources.programDir, 2, settings.questionBackground);
    const bool questionParchment = settings.questionBackground == backgroundParchment();
    if (questionPicture.isNull() && !questionParchment)
        names.questionBackground = backgroundTransparent();
    const QImage answersPicture = loadBackgroundPicture(sources.programDir, 2, settings.answersBackground);
    const bool answersParchment = settings.answersBackground == backgroundParchment();
    if (answersPicture.isNull() && !answersParchment)
        names.answersBackground = backgroundTransparent();

    // The question box outline, left out where an effect draws the question straight onto the screen.
    const PixelRect& q = layout.questionBox;
    if (!(effectHidesOutline(names.effect) && names.questionBackground == backgroundTransparent()))
        drawRoundFrame(screen, q.left + 1, q.top + 1, q.right() - 1, q.bottom() - 1, 33, Qt::NoBrush);

    d.topStrip = piece(screen, layout.topStrip);
    d.bottomStrip = piece(screen, layout.bottomStrip);
    d.answerArea = piece(screen, layout.answerArea);
    d.titleImage = piece(screen, layout.titleImage);
    d.pupilStrip = piece(screen, layout.pupilStrip);
    d.skipButton = piece(screen, layout.skipButton);
    d.okButton = piece(screen, layout.okButton);
    d.questionBox = piece(screen, layout.questionBox);
    d.clock = piece(screen, layout.clock);
    d.flowerDiagram = piece(screen, layout.flowerDiagram);

    // Theme patterns and the mode icon's background.
    const PixelRect icon{s.x(18), s.y(112), s.x(45), s.y(45)};
    d.modeIconBackground = piece(d.flowerDiagram, icon);
    if (theme.active) {
        d.clockPattern3 = threefoldPattern(layout.clock, theme.clockAndDiagram, random);
        d.diagramPattern3 = threefoldPattern(layout.flowerDiagram, theme.clockAndDiagram, random);
        // The diagram shows its pattern washed one third with white; the icon's eraser matches it.
        QImage washed = reduceThreefold(d.diagramPattern3);
        for (int y = 0; y < washed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(washed.scanLine(y));
            for (int x = 0; x < washed.width(); ++x) {
                const QRgb c = line[x];
                line[x] = qRgb(qRed(c) + (255 - qRed(c)) / 3, qGreen(c) + (255 - qGreen(c)) / 3,
                               qBlue(c) + (255 - qBlue(c)) / 3);
            }
        }
        d.modeIconBackground = piece(washed, icon);
    }

    // Hatched frames round the clock and the diagram.
    for (const PixelRect* r : {&layout.clock, &layout.flowerDiagram})
        drawRoundFrame(screen, r->left + 2, r->top + 2, r->right() - 1, r->bottom() - 1, 35,
                       QBrush(toColor(kFrameColour), Qt::DiagCrossPattern));

    // An unscaled window gets a frame band along its bottom edge and frame lines down both sides.
    if (s.u == 1.0) {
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

    // Strip patterns under the strips' decoration.
    d.bottomStripShown = s.scaled() || layout.coversScreen;
    d.topStripPattern3 = threefoldPattern(layout.topStrip, theme.strip, random);
    if (d.bottomStripShown)
        d.bottomStripPattern3 = threefoldPattern(layout.bottomStrip, theme.strip, random);

    // Question and answers backgrounds.
    const QImage parchment = namedPiece(library, Piece::ParchmentTile);
    if (!questionPicture.isNull())
        d.questionBackground = tilePicture(questionPicture, q.width, q.height);
    else if (questionParchment)
        d.questionBackground = tilePicture(parchment, q.width, q.height);
    else
        d.questionBackground = d.questionBox;
    const int answersW = layout.answerArea.width, answersH = s.y(500);
    if (!answersPicture.isNull())
        d.answersBackground = tilePicture(answersPicture, answersW, answersH);
    else if (answersParchment)
        d.answersBackground = tilePicture(parchment, answersW, answersH);

    d.okInactive = namedPiece(library, Piece::OkInactive);
    d.okActive = namedPiece(library, Piece::OkActive);
    d.okPressed = namedPiece(library, Piece::OkPressed);
    d.skipShown = namedPiece(library, Piece::SkipShown);
    d.skipSecond = namedPiece(library, Piece::SkipSecond);
    d.skipThird = namedPiece(library, Piece::SkipThird);
    return d;
}

} // namespace zv
