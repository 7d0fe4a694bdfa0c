#include "shell/main_window.h"

#include "platform/font_map.h"
#include "platform/rounding.h"

#include <QFontMetrics>
#include <QPainter>

namespace zv {

// A plain card: the answer area's own background with the three rounded boxes the entry fields lie in.
// The decorated card of the start panel takes its place once it is drawn.
QImage MainWindow::cardPicture(const CardFields& fields, CardMarks* marks) {
    const ShellState& s = state_;
    const PixelRect& area = s.layout.answerArea;
    const int w = std::max(1, area.width - s.scale.x(50));
    const int h = std::max(1, area.height - s.scale.y(220));
    const DesignPictures& design = designPictures();
    QImage card(w, h, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter p(&card);
    p.drawImage(QPoint(0, 0), design.answerArea, QRect(s.scale.x(25), s.scale.y(100), w, h));

    // The captions of the fields, where the card puts them in its threefold picture.
    p.setFont(mappedFont("Courier New", std::max(1, s.scale.uniform(12)), true));
    p.setPen(QColor(0, 0, 128));
    const QFontMetrics metrics(p.font());
    p.drawText(QPoint(w / 20, roundHalfEven(0.72 * h) + metrics.ascent()), QString::fromUtf8("Клас"));
    p.drawText(QPoint(w / 20, roundHalfEven(0.46 * h) + metrics.ascent()),
               QString::fromUtf8("Прізвище, ім`я"));

    const CardMarks m = cardMarks(w, h, fields.classNumber.width);
    if (marks)
        *marks = m;
    // The boxes are given in the threefold card: a field's box reaches five font sizes and three field
    // sizes beyond its mark.
    const auto box = [&](CardPoint mark, int above, const CardFieldSize& f) {
        return QRect(QPoint(mark.x / 3, (mark.y - above) / 3),
                     QPoint((mark.x + 5 * f.fontSize + 3 * f.width) / 3, (mark.y + 3 * f.height) / 3));
    };
    const Rgb c = design.controlColour;
    p.setBrush(QColor(c.r, c.g, c.b));
    p.setPen(QPen(QColor(80, 80, 80), 1));
    for (const QRect& r :
         {box(m.classMark, 20, fields.classNumber),
          box({m.letterMark.x, m.classMark.y}, 20, fields.classLetter), box(m.nameMark, 15, fields.name)})
        p.drawRoundedRect(r, 12, 12);
    return card;
}

} // namespace zv
