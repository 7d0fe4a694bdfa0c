/*
 * Paints a restoration task into a QImage: the text grid or its picture, the gaps, the symbol
 * keyboard, the hint symbols and the pointer. restorationLook gathers scale, background and
 * colours, and the drawing methods read them from look_. Grid positions are design units passed
 * through s.uniform, with a column every 25 units and a row every 47. Erasing copies the same
 * rectangle back from look_.areaBackground, so that image must share the coordinates of the area
 * being painted. The drawing methods change only the image and keep no state between calls.
 */
#include "formats/restoration_drawing.h"

#include "design/apply_design.h"
#include "design/picture_library.h"
#include "platform/file_lookup.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <numbers>

namespace zv {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kAqua(0, 255, 255);
constexpr unsigned char kEllipsis = 133;

// A symbol of the restoration table: drawn from another font than its code says, and raised.
struct Glyph {
    QString text;
    bool symbolFont = false;
    int raise = 0; // in u
};

// Maps a byte code to the text to draw, its font and a lift. Codes 123 and 125 depend on the
// place: in the grid's printed text they stand for Symbol glyphs, while in gaps and on keys they
// stay braces.
Glyph glyphOf(unsigned char code, bool gridText) {
    auto sym = [](unsigned char g, int raise) {
        return Glyph{QString(QChar(static_cast<char16_t>(symbolToUnicode(g)))), true, raise};
    };
    switch (code) {
    case 96:
        return {toQString("\xB4"), false, 0}; // ґ
    case 126:
        return {toQString("\xA5"), false, 0}; // Ґ
    case 123:
        return gridText ? sym(187, 5) : Glyph{QStringLiteral("{"), false, 0};
    case 125:
        return gridText ? sym(177, 5) : Glyph{QStringLiteral("}"), false, 0};
    case 149:
        return sym(165, 6);
    case 161:
        return sym(163, 5);
    case 162:
        return sym(179, 5);
    case 164:
        return sym(97, 6);
    case 166:
        return sym(185, 5);
    case 176:
        return sym(98, 3);
    case 182:
        return sym(112, 6);
    case 183:
        return {toQString("\xB7"), false, 3};
    case kArrowSymbol:
        return sym(172, 0);
    default:
        return {toQString(std::string(1, static_cast<char>(code))), false, 0};
    }
}

bool shiftedLeft(unsigned char c) {
    return c == '.' || c == ',' || c == ':' || c == ';' || c == '!';
}

} // namespace

RestorationLook restorationLook(const AnswerAreaDesign& design, const DesignPictures& pictures,
                                const QImage& areaBackground) {
    RestorationLook look;
    look.scale = design.scale;
    look.areaBackground = areaBackground;
    look.ownAnswerBackground = !design.answersBackground.isNull();
    look.frameColour = design.frameColour;
    look.keyFace = keyFacePicture(pictureList(), design.scale);
    look.controlColour = QColor(pictures.controlColour.r, pictures.controlColour.g, pictures.controlColour.b);
    return look;
}

// The result is a null image when the task names no picture, the folder is empty, or the file is
// not found or does not load; drawText then draws the grid's characters.
QImage restorationPicture(const Task& task, const std::filesystem::path& testFolder) {
    QImage picture;
    if (!task.options[1].empty() && !testFolder.empty()) {
        if (const auto file = findEntry(testFolder, task.options[1]))
            picture.load(pathToQString(*file));
    }
    return picture;
}

void RestorationDrawing::clearCell(QImage& area, int x, int y, int height) const {
    const ScreenScale& s = look_.scale;
    QPainter p(&area);
    const QRect r(x, y, s.uniform(24), height);
    if (!look_.areaBackground.isNull())
        p.drawImage(r.topLeft(), look_.areaBackground, r);
    else
        p.fillRect(r, Qt::white);
}

void RestorationDrawing::drawSymbol(QImage& area, int x, int y, unsigned char code, CellKind kind,
                                    QColor colour, bool underscore) const {
    const ScreenScale& s = look_.scale;
    // Clearing opens its own painter on the area, so it must finish before p below begins: a
    // QImage takes one painter at a time.
    clearCell(area, x, y, s.uniform(40));
    const bool small = kind != CellKind::Normal;
    Glyph g = glyphOf(code, false);
    int size = s.uniform(small ? 18 : 24);
    // A blank in a gap would be invisible, so the caller may ask for an underscore in its place.
    if (code == ' ') {
        size = s.uniform(22);
        g.text = underscore ? QStringLiteral("_") : QString();
    }
    QFont font = g.symbolFont ? mappedFont("Symbol", code == kArrowSymbol ? 16 : size, true)
                              : mappedFont("Courier New", size, true);
    int dx = 0;
    int dy = 0;
    if (kind == CellKind::Lowered) {
        dx = s.uniform(2);
        dy = s.uniform(13);
    } else if (kind == CellKind::Raised) {
        dx = s.uniform(2);
        dy = -s.uniform(3);
    } else if (shiftedLeft(code)) {
        dx = -s.uniform(5);
    }
    // The lift is added to the cell's own shift: code 149 in a raised cell goes up 3 + 6 = 9
    // units.
    dy -= s.uniform(g.raise);
    QPainter p(&area);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    const QRect cell(x + dx, y + dy, s.uniform(26), s.uniform(44));
    // The light copy goes first, one pixel up and left, so that the real colour covers it except
    // at the edges.
    if (!look_.ownAnswerBackground) {
        p.setPen(kAqua);
        p.drawText(cell.translated(-1, -1), Qt::AlignLeft | Qt::AlignTop, g.text);
    }
    p.setPen(colour);
    p.drawText(cell, Qt::AlignLeft | Qt::AlignTop, g.text);
}

// Paints in layers: the picture or the characters, then the gaps, then the frame. With a record,
// gap k shows the record's character k; a gap the record does not reach keeps the ellipsis.
void RestorationDrawing::drawText(QImage& area, int left, int top, const RestorationGrid& grid,
                                  const QImage& picture, const std::string* record) const {
    const ScreenScale& s = look_.scale;
    const QRect window(left, top, s.uniform(385), s.uniform(310));
    QPainter p(&area);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (!picture.isNull()) {
        p.drawImage(window, picture);
    } else {
        for (int cell = 1; cell <= kGridCells; ++cell) {
            const auto code = static_cast<unsigned char>(grid.cellAt(cell));
            if (code == ' ')
                continue;
            const CellKind kind = grid.kindOf(cell);
            const Glyph g = glyphOf(code, true);
            const int size = s.uniform(kind == CellKind::Normal ? 24 : 18);
            p.setFont(g.symbolFont ? mappedFont("Symbol", size, true)
                                   : mappedFont("Courier New", size, true));
            // Cells count from 1, so the index is lowered before it is split into column and row.
            // Column 2 of row 1, both counted from 0, lies 55 units across and 71 down from the
            // window's corner.
            int x = left + s.uniform(((cell - 1) % kGridColumns) * 25 + 5);
            int y = top + s.uniform(((cell - 1) / kGridColumns) * 47 + 24);
            if (kind == CellKind::Lowered) {
                x += s.uniform(2);
                y += s.uniform(13);
            } else if (kind == CellKind::Raised) {
                x += s.uniform(2);
                y -= s.uniform(3);
            } else if (shiftedLeft(code)) {
                x -= s.uniform(5);
            }
            y -= s.uniform(g.raise);
            const QRect r(x, y, s.uniform(26), s.uniform(44));
            if (!look_.ownAnswerBackground) {
                p.setPen(kAqua);
                p.drawText(r.translated(-1, -1), Qt::AlignLeft | Qt::AlignTop, g.text);
            }
            p.setPen(kNavy);
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop, g.text);
        }
    }
    // clearCell and drawSymbol below open painters of their own on this image.
    p.end();
    for (std::size_t k = 0; k < grid.gaps.size(); ++k) {
        const RestorationGap& gap = grid.gaps[k];
        const int x = left + s.uniform(gap.column() * 25 + 5);
        const int y = top + s.uniform(gap.row() * 47 + 24);
        QPainter q(&area);
        // On a picture the gap's place is blanked in white, starting 2 pixels left of and above
        // the cell, to cover what the picture has there.
        if (!picture.isNull())
            q.fillRect(QRect(x - 2, y - 2, s.uniform(24) + 2, s.uniform(40) + 2), Qt::white);
        q.end();
        if (picture.isNull())
            clearCell(area, x, y, s.uniform(40));
        if (record && k < record->size()) {
            drawSymbol(area, x, y, static_cast<unsigned char>((*record)[k]), gap.kind, kBlue, false);
            continue;
        }
        QPainter e(&area);
        e.setRenderHint(QPainter::TextAntialiasing, false);
        e.setFont(mappedFont("Courier New", s.uniform(24)));
        e.setPen(kBlue);
        // The ellipsis keeps its full size in raised and lowered gaps and has its own offsets, 10
        // up or 7 down, where the smaller symbols use 3 and 13.
        const int dy = gap.kind == CellKind::Lowered  ? s.uniform(7)
                       : gap.kind == CellKind::Raised ? -s.uniform(10)
                                                      : 0;
        e.drawText(QRect(x, y + dy, s.uniform(26), s.uniform(44)), Qt::AlignLeft | Qt::AlignTop,
                   toQString(std::string(1, static_cast<char>(kEllipsis))));
    }
    QPainter o(&area);
    o.setPen(QPen(look_.frameColour, 2));
    o.setBrush(Qt::NoBrush);
    // The pen is 2 pixels wide and centred on the outline; drawing one pixel in keeps it inside
    // the window.
    o.drawRoundedRect(window.adjusted(1, 1, -1, -1), 15, 15);
}

void RestorationDrawing::drawKeyboard(QImage& area, const SymbolKeyboard& keyboard, bool themeFrame) const {
    if (themeFrame) {
        QPainter p(&area);
        QColor c = look_.controlColour;
        // Alpha 96 of 255 tints the frame at about 38% and lets the background show through; the
        // keys must be painted after it.
        c.setAlpha(96);
        p.fillRect(
            QRect(keyboard.frame.left, keyboard.frame.top, keyboard.frame.width, keyboard.frame.height), c);
    }
    for (int j = 1; j <= keyboard.keyCount(); ++j)
        drawKey(area, keyboard, j, false);
}

void RestorationDrawing::drawKey(QImage& area, const SymbolKeyboard& keyboard, int j, bool pressed) const {
    const ScreenScale& s = look_.scale;
    const SymbolKey& key = keyboard.key(j);
    // The plate reaches one unit past the face at the right and below, which leaves a dark edge; a
    // pressed face moves one pixel onto that edge.
    const QRect plate(key.face.left, key.face.top, key.face.width + s.uniform(1),
                      key.face.height + s.uniform(1));
    QPainter p(&area);
    // Back to the background first: a pressed face moves, an unpressed one comes back.
    if (!look_.areaBackground.isNull())
        p.drawImage(plate.topLeft(), look_.areaBackground, plate.adjusted(0, 0, 1, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 0, 0));
    p.drawRoundedRect(plate, 7, 7);
    const QRect face(key.face.left + (pressed ? 1 : 0), key.face.top + (pressed ? 1 : 0), key.face.width,
                     key.face.height);
    if (!look_.keyFace.isNull()) {
        p.setClipRect(face);
        p.drawImage(face, look_.keyFace);
        p.setClipping(false);
    } else {
        p.setBrush(look_.controlColour);
        p.drawRoundedRect(face, 7, 7);
    }
    p.setPen(QPen(look_.controlColour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face, 7, 7);
    Glyph g;
    if (key.symbol == ' ')
        return;
    // Code 8, Backspace, has no printable glyph and is shown as the arrow. The glyph's raise is
    // not used on keys.
    g = key.symbol == 8 ? glyphOf(kArrowSymbol, false) : glyphOf(key.symbol, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const int size = s.uniform(24);
    p.setFont(g.symbolFont ? mappedFont("Symbol", size, true) : mappedFont("Courier New", size, true));
    const QPoint at = face.topLeft() + (g.symbolFont ? QPoint(s.uniform(8), -s.uniform(5))
                                                     : QPoint(s.uniform(7), s.uniform(1)));
    const QRect r(at, QSize(face.width(), face.height() + s.uniform(10)));
    // Three overlapping copies give a relief: the light one at the back, navy shifted by 4 and 3
    // pixels, and blue between them on top.
    p.setPen(QColor(200, 150, 240));
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, g.text);
    p.setPen(kNavy);
    p.drawText(r.translated(4, 3), Qt::AlignLeft | Qt::AlignTop, g.text);
    p.setPen(QColor(50, 80, 190));
    p.drawText(r.translated(2, 1), Qt::AlignLeft | Qt::AlignTop, g.text);
}

// Takes the cell at x out of the row by sliding what follows, up to rowEnd, one column to the
// left. When rowEnd does not lie beyond the cell, nothing moves and only the arrow can be drawn.
void RestorationDrawing::closeGap(QImage& area, int x, int y, int rowEnd, bool redArrow) const {
    const ScreenScale& s = look_.scale;
    const int from = x + s.uniform(24);
    const int cellHeight = s.uniform(40);
    if (rowEnd > from) {
        // The copy must be taken before the background goes over the same pixels.
        const QImage rest = area.copy(from, y, rowEnd - from, cellHeight);
        QPainter p(&area);
        const QRect old(x, y, rowEnd - x, cellHeight);
        if (!look_.areaBackground.isNull())
            p.drawImage(old.topLeft(), look_.areaBackground, old);
        // At scale 1 with x = 100, the strip from 124 lands at 99, a shift of 25, so a letter at
        // 125 ends up at 100.
        p.drawImage(from - s.uniform(25), y, rest);
    }
    if (redArrow) {
        QPainter p(&area);
        p.setPen(QPen(QColor(255, 0, 0), std::max(1, s.uniform(2))));
        const int ay = y + s.uniform(36);
        p.drawLine(x, ay, x - s.uniform(12), ay);
        p.drawLine(x - s.uniform(12), ay, x - s.uniform(9), y + s.uniform(34));
        p.drawLine(x - s.uniform(12), ay, x - s.uniform(9), y + s.uniform(38));
    }
}

void RestorationDrawing::drawFreeHint(QImage& area, int windowLeft, const RestorationGrid& grid) const {
    const ScreenScale& s = look_.scale;
    for (const RestorationGap& gap : grid.gaps) {
        const int x = s.uniform(gap.column() * 25 + 5) + windowLeft;
        // 54 less the 5 taken off below is 49, so row 1 starts at 96 units. That matches
        // drawText's offset of 24 for a window whose top is at 25 units.
        const int y = s.uniform(gap.row() * 47 + 54);
        const auto code = static_cast<unsigned char>(gap.symbol);
        drawSymbol(area, x, y - s.uniform(5), code, gap.kind, kBlue, true);
    }
}

// Draws one frame of the pointer on a transparent image the size of a cell. The Hint and Training
// shapes turn with angle, the Credit shape uses angle and phase, and the default shape uses phase
// alone.
QImage RestorationDrawing::pointer(WorkMode mode, int phase, double angle) const {
    const ScreenScale& s = look_.scale;
    QImage img(s.uniform(24), s.uniform(40), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor fill(255, 128, 128);
    // The distance from the centre is 2 * r, and phi starts straight down because y grows
    // downwards: centre 12, 20 with phi 0 and r 5 gives 12, 30.
    auto vertex = [&](double cx, double cy, double phi, double r) {
        return QPoint(static_cast<int>(std::lround(cx + 2 * r * std::sin(phi))),
                      static_cast<int>(std::lround(cy + 2 * r * std::cos(phi))));
    };
    const double pi = std::numbers::pi;
    switch (mode) {
    case WorkMode::Hint: {
        const int c = s.uniform(6);
        QPolygon star;
        // Eighteen points 20 degrees apart alternate between a short and a long radius and make
        // nine rays; with c = 6 the integer division gives 3 against 6.
        for (int j = 1; j <= 18; ++j)
            star << vertex(s.uniform(12), s.uniform(20), angle + (j - 1) * pi / 9, j % 2 ? (11 * c) / 20 : c);
        p.setPen(QColor(255, 0, 0));
        p.setBrush(fill);
        p.drawPolygon(star);
        p.setBrush(QColor(255, 255, 0));
        p.drawEllipse(QRect(QPoint(s.uniform(6), s.uniform(14)), QPoint(s.uniform(19), s.uniform(27))));
        break;
    }
    case WorkMode::Training: {
        const double c = s.uniform(5);
        QPolygon apple;
        double phi = angle;
        double stemAngle = 0;
        // Fifteen steps of pi / 8 and two of pi / 16 make a full turn, so the outline closes
        // evenly. The shorter radii around j = 9 form the dent where the stem starts.
        for (int j = 1; j <= 17; ++j) {
            double r = c;
            if (j == 1 || j == 8 || j == 10 || j == 11)
                r = c - 1;
            else if (j == 7 || j == 12)
                r = c - 0.5;
            else if (j == 9)
                r = c - 2;
            apple << vertex(s.uniform(12), s.uniform(20), phi, r);
            if (j == 9)
                stemAngle = phi;
            phi += (j == 10 || j == 11) ? pi / 16 : pi / 8;
        }
        p.setPen(Qt::black);
        p.setBrush(fill);
        p.drawPolygon(apple);
        const double sphi = stemAngle - pi / 64;
        // point(8) is the vertex of j = 9, since QPolygon counts from 0.
        p.drawLine(apple.point(8),
                   QPoint(s.uniform(12) + static_cast<int>(std::lround(2 * (c + 3) * std::sin(sphi))),
                          s.uniform(20) + static_cast<int>(std::lround(2 * (c + 1) * std::cos(sphi)))));
        break;
    }
    case WorkMode::Credit: {
        const int c = s.uniform(6);
        QPolygon outer;
        QPolygon inner;
        for (int j = 1; j <= 6; ++j) {
            outer << vertex(s.uniform(11), s.uniform(14), angle + (j - 1) * pi / 3, c);
            inner << vertex(s.uniform(11), s.uniform(14), angle + (j - 1) * pi / 3, c / 2);
        }
        // The two colours change places at phase 10, so the figure blinks as phase advances.
        const QColor a = phase < 10 ? fill : QColor(255, 100, 100);
        const QColor b = phase < 10 ? QColor(255, 100, 100) : fill;
        p.setPen(QColor(200, 0, 0));
        p.setBrush(a);
        p.drawPolygon(outer);
        p.setBrush(b);
        p.drawPolygon(inner);
        // The brush still holds b, so three alternate sides of the ring take the inner hexagon's
        // colour.
        for (int j = 0; j < 6; j += 2)
            p.drawPolygon(QPolygon(
                {inner.point(j), outer.point(j), outer.point((j + 1) % 6), inner.point((j + 1) % 6)}));
        break;
    }
    default: {
        const QPen pen(QColor(200, 10, 100), 2);
        p.setPen(pen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(QPoint(s.uniform(3), s.uniform(10)), QPoint(s.uniform(22), s.uniform(29))));
        p.drawLine(0, s.uniform(19), s.uniform(8), s.uniform(19));
        p.drawLine(s.uniform(15), s.uniform(19), s.uniform(24), s.uniform(19));
        p.drawLine(s.uniform(12), s.uniform(15), s.uniform(12), s.uniform(7));
        p.drawLine(s.uniform(12), s.uniform(23), s.uniform(12), s.uniform(31));
        // The small square in the centre appears from phase 11 on.
        if (phase >= 11)
            p.drawRect(QRect(QPoint(s.uniform(11), s.uniform(18)), QPoint(s.uniform(14), s.uniform(21))));
        break;
    }
    }
    return img;
}

} // namespace zv
