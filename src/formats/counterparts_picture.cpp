#include "formats/counterparts_picture.h"

#include "formats/matching_format.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace zv {

namespace {

constexpr int kSlot = 16;
constexpr int kMeasureLimit = 64;
constexpr int kDividerHeight = 4; // the sunken line between two rows

// Lines are set pixel by pixel, clipped to the picture, with both ends included as a one-pixel pen
// draws them: stroking them through a painter cost more than the whole letter column.
void horizontalLine(QImage& img, int left, int right, int y, QRgb colour) {
    if (y < 0 || y >= img.height())
        return;
    left = std::max(left, 0);
    right = std::min(right, img.width() - 1);
    if (left > right)
        return;
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    std::fill(line + left, line + right + 1, colour);
}

void fillColumns(QImage& img, int left, int right, int top, int bottom, QRgb colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, img.height()); ++y)
        horizontalLine(img, left, right - 1, y, colour);
}

void sunkenLine(QImage& img, int left, int right, int top) {
    horizontalLine(img, left, right, top + 1, qRgb(128, 128, 128));
    horizontalLine(img, left, right, top + 2, qRgb(64, 64, 64));
    horizontalLine(img, left, right, top + 3, qRgb(255, 255, 255));
}

} // namespace

CounterpartsPicture drawCounterparts(CanvasSlots& canvases, const CounterpartsRequest& request) {
    CounterpartsPicture out;
    const int rows = static_cast<int>(request.texts.size());
    const int w = std::max(request.width, 24);
    out.letterColumn = w / 12;
    out.listWidth = std::max(1, w - w / 12 - 20);
    if (rows < 1) {
        out.image = QImage(w, 1, QImage::Format_RGB32);
        out.image.fill(kCounterpartsBackground);
        return out;
    }
    // The rows are laid out on the starting height first; the list then shrinks to whole rows, and
    // the texts take the rows of that height.
    const int h = std::max(request.listHeight / rows, 2);
    const int listHeight = rows * (h - 1) + 1;
    const int pitch = std::max(listHeight / rows, 1);
    out.rowHeight = pitch;

    TextBoxBackgrounds backgrounds;
    QImage plain(out.listWidth - 1 > 0 ? out.listWidth - 1 : 1, pitch, QImage::Format_RGB32);
    plain.fill(kCounterpartsBackground);
    backgrounds.answers = request.answersBackground.isNull() ? plain : request.answersBackground;
    auto textRequest = [&](int r) {
        TextBoxRequest t;
        t.text = request.texts[static_cast<std::size_t>(r - 1)];
        t.folder = request.folder;
        t.width = std::max(out.listWidth - 1, 1);
        t.height = pitch;
        t.bold = request.bold;
        t.colour = request.colour;
        t.slot = kSlot;
        return t;
    };
    int m = 0;
    for (int r = 1; r <= rows; ++r) {
        TextBoxRequest t = textRequest(r);
        t.draw = false;
        t.maxSize = kMeasureLimit;
        const int g = renderTextBox(canvases, t, backgrounds).cellSize;
        m = r == 1 ? g : std::min(m, g);
    }
    out.cellSize = m;

    out.image = QImage(w, rows * pitch, QImage::Format_RGB32);
    const int listLeft = out.letterColumn + 1;
    const QRgb plainColour = kCounterpartsBackground.rgb();
    // Only what the rows leave open is filled with the window's colour: a text row paints all of its part.
    fillColumns(out.image, 0, listLeft, 0, out.image.height(), plainColour);
    fillColumns(out.image, listLeft + textRequest(1).width, w, 0, out.image.height(), plainColour);
    for (int r = 1; r <= rows; ++r) {
        TextBoxRequest t = textRequest(r);
        t.maxSize = m + m / 3;
        // A text row is drawn in place, on the part of the picture it takes; a row that names a picture
        // goes through its slot.
        QImage row(out.image.bits() + static_cast<qsizetype>((r - 1) * pitch) * out.image.bytesPerLine() +
                       static_cast<qsizetype>(listLeft) * 4,
                   t.width, t.height, out.image.bytesPerLine(), QImage::Format_RGB32);
        if (renderTextBoxOnto(row, t, backgrounds))
            continue;
        fillColumns(out.image, listLeft, listLeft + t.width, (r - 1) * pitch, r * pitch, plainColour);
        const TextBoxResult result = renderTextBox(canvases, t, backgrounds);
        if (result.outcome != TextBoxOutcome::PictureUnreadable && !canvases.slot(kSlot).image.isNull())
            QPainter(&out.image).drawImage(listLeft, (r - 1) * pitch, canvases.slot(kSlot).image);
        canvases.release(kSlot);
    }
    // The letter column: the matching slice of the answer-area picture when it is wide enough, the letters
    // then in the answer text colour.
    const bool pictured =
        !request.answersBackground.isNull() && request.answersBackground.width() >= out.letterColumn;
    if (pictured)
        QPainter(&out.image)
            .drawImage(QPoint(0, 0), request.answersBackground,
                       QRect(0, 0, out.letterColumn, out.image.height()));
    for (int y = 0; y < out.image.height(); ++y)
        horizontalLine(out.image, out.letterColumn, out.letterColumn, y, qRgb(64, 64, 64));
    for (int r = 1; r < rows; ++r)
        sunkenLine(out.image, 0, w - 21, (r - 1) * (h - 1) + h - kDividerHeight);

    QPainter p(&out.image);

    const std::string letters = matchingDisplayLetters();
    const int letterSize = std::max(1, out.listWidth / 16);
    for (int r = 1; r <= rows; ++r) {
        const bool under =
            std::find(request.underlined.begin(), request.underlined.end(), r) != request.underlined.end();
        const QFont font = mappedFont("Courier New", letterSize, true, false, under);
        p.setFont(font);
        p.setPen(pictured ? request.colour : QColor(Qt::black));
        const QString letter =
            r <= static_cast<int>(letters.size())
                ? toQString(std::string_view(letters).substr(static_cast<std::size_t>(r - 1), 1))
                : QString();
        const QFontMetrics metrics(font);
        const int top = (r - 1) * (h - 1) + h / 5;
        const int advance = metrics.horizontalAdvance(letter);
        const int left = out.listWidth / 24 - advance / 2;
        p.drawText(QRect(left, top, advance + 2, metrics.height()), Qt::AlignLeft | Qt::AlignTop, letter);
        out.letterTops.push_back(top);
    }
    return out;
}

} // namespace zv
