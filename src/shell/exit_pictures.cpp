/*
 * Paints the exit confirmation once, so that showing or hiding a word later needs only a small
 * picture. The panel is filled, then receives the element and the shrunken window and desktop; a
 * null source leaves its place in the panel colour. Copies of the areas under the words are taken
 * from the finished panel.
 */
#include "shell/exit_pictures.h"

#include <QFont>
#include <QPainter>

namespace zv {

namespace {

QImage wordPicture(const QString& word, int size, QPoint at, QColor light, const ScreenScale& s) {
    QImage image(s.x(60), s.y(40), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(size);
    font.setBold(true);
    p.setFont(font);
    // drawText expects the baseline, so the font's ascent turns the top of the text into it. The
    // black word is drawn first and the light one a pixel up and left, leaving a shadow.
    const int baseline = at.y() + QFontMetrics(font).ascent();
    p.setPen(Qt::black);
    p.drawText(at.x(), baseline, word);
    p.setPen(light);
    p.drawText(at.x() - 1, baseline - 1, word);
    return image;
}

QRect scaledRect(const ScreenScale& s, int l, int t, int r, int b) {
    // QRect includes both corner points, hence the -1: at scale 1, 82 to 152 gives a width of 70.
    return QRect(QPoint(s.x(l), s.y(t)), QPoint(s.x(r) - 1, s.y(b) - 1));
}

} // namespace

ExitPictures buildExitPictures(const ExitPictureSources& src, const ScreenScale& s) {
    ExitPictures out;
    const QColor panelColour(src.panelColour.r, src.panelColour.g, src.panelColour.b);
    const QSize size =
        src.idlePanel.isNull() ? QSize(src.panelRect.width, src.panelRect.height) : src.idlePanel.size();
    out.panel = QImage(size, QImage::Format_RGB32);
    out.panel.fill(panelColour);
    QPainter p(&out.panel);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!src.element.isNull())
        p.drawImage(QPoint(s.x(75), s.y(15)), src.element);

    // "Stay": the window as it is, with the panel shown idle and the strips in the panel colour.
    QImage stay = src.window.convertToFormat(QImage::Format_RGB32);
    if (!stay.isNull()) {
        QPainter w(&stay);
        if (!src.idlePanel.isNull())
            w.drawImage(QPoint(src.panelRect.left, src.panelRect.top), src.idlePanel);
        // The strips are painted after the idle panel and cover it where they overlap.
        const int band = s.y(20);
        w.fillRect(0, 0, stay.width(), band, panelColour);
        w.fillRect(0, stay.height() - band, stay.width(), band, panelColour);
        // Painting on the copy must end before it is drawn as a source.
        w.end();
        p.drawImage(scaledRect(s, 82, 20, 152, 74), stay);
    }
    if (!src.desktop.isNull())
        p.drawImage(scaledRect(s, 190, 22, 257, 74), src.desktop);
    p.end();

    out.leaveAt = QPoint(s.x(190), s.y(20));
    out.stayAt = QPoint(s.x(90), s.y(20));
    // The same size as the word pictures, so drawing a copy back covers the whole word.
    out.keptLeave = out.panel.copy(QRect(out.leaveAt, QSize(s.x(60), s.y(40))));
    out.keptStay = out.panel.copy(QRect(out.stayAt, QSize(s.x(60), s.y(40))));
    out.tak = wordPicture(QStringLiteral("Tak"), s.uniform(16), QPoint(s.uniform(20), s.uniform(10)),
                          QColor(255, 255, 0), s);
    out.hi = wordPicture(QStringLiteral("Hi"), s.uniform(18), QPoint(s.uniform(5), s.uniform(10)),
                         QColor(255, 160, 128), s);
    return out;
}

} // namespace zv
