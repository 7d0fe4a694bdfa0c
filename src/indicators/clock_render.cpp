/*
 * Paints the clock in two stages. The slow stage draws the dial on a threefold canvas, lays it
 * over the theme's pattern if there is one, and reduces it to panel size. The quick stage copies
 * that dial and adds the countdown and the second hand at panel size. Both take their numbers from
 * clockReading, so the minute on the dial and the seconds above it follow the same inputs.
 */
#include "indicators/clock_render.h"

#include "indicators/mode_icon_render.h"
#include "platform/font_map.h"
#include "screen/threefold.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace zv {

namespace {

constexpr double kPi = std::numbers::pi;

constexpr int kFramePen = 6;
constexpr int kHandPen = 6;
constexpr int kCentreDisc = 5, kHourDisc = 2, kQuarterSquare = 3; // radii and half side, scaled by u
constexpr int kMinutesPoints = 17;
constexpr double kMinutesTop = 57;
constexpr int kCountdownPoints = 12;
constexpr QColor kMinutesColour{32, 32, 32};
constexpr QColor kCountdownColour{128, 0, 0};   // maroon
constexpr QColor kCountdownShadow{255, 255, 0}; // yellow under "Прозорий"

// Anchors text by its top left corner, where drawing at a point would place the baseline. The
// rectangle is oversized so that its far edges play no part.
void drawTop(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

} // namespace

QImage renderDial(const DialInputs& in) {
    const int w = in.panelSize.width(), h = in.panelSize.height();
    const ScreenScale& s = in.scale;
    QImage big = threefoldCanvas(w, h, in.backdrop.panelBackground);
    // Without a canvas there is nothing to paint on, and the caller receives a null image.
    if (big.isNull())
        return QImage();
    const int W = big.width(), H = big.height();
    if (in.themeBackground)
        drawIndicatorFrame(big, in.backdrop.frameColour, kFramePen, W / 6);
    // The countdown is not asked for, because the dial is reused for a whole minute and may hold
    // nothing that changes by the second.
    const ClockReading reading = clockReading(in.timeLimitMinutes, in.elapsedSeconds, false);
    const QColor dial = toQColor(dialColour(in.tint));
    {
        // The inner block ends this painter before the pixels are read and the image is passed on
        // below.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        const int W2 = W / 2, H2 = H / 2;
        p.setPen(QPen(in.textColour, 1));
        p.setBrush(dial);
        const int rc = s.uniform(kCentreDisc) * 3;
        p.drawEllipse(W2 - rc, H2 - rc, 2 * rc, 2 * rc);
        // Separate radii for the two axes put the marks on an ellipse when the panel is not
        // square.
        const double ax = 7.0 * W2 / 9.0, ay = 7.0 * H2 / 9.0;
        const int rd = s.uniform(kHourDisc) * 3;
        for (int j = 0; j < 12; ++j) {
            const double a = j * kPi / 6.0;
            const int x = roundHalfEven(W2 + ax * std::cos(a)), y = roundHalfEven(H2 + ay * std::sin(a));
            p.drawEllipse(x - rd, y - rd, 2 * rd, 2 * rd);
        }
        // The squares come after the discs, so they are painted over every third one, at 3, 6, 9
        // and 12 o'clock.
        const int hs = s.uniform(kQuarterSquare) * 3;
        for (int j = 0; j < 4; ++j) {
            const double a = j * kPi / 2.0;
            const int x = roundHalfEven(W2 + ax * std::cos(a)), y = roundHalfEven(H2 + ay * std::sin(a));
            p.drawRect(x - hs, y - hs, 2 * hs, 2 * hs);
        }
        p.setPen(QPen(dial, kHandPen));
        // The hand is 0.6 of the half width: on a canvas 300 wide, W2 is 150 and the hand is 90
        // long. Its vertical part is scaled by H2 / W2 to follow the same ellipse as the marks.
        const double hand = (W2 * 4.0 / 5.0 * 3.0) / 4.0;
        p.drawLine(W2, H2, roundHalfEven(W2 + hand * std::cos(reading.minuteAngle)),
                   roundHalfEven(H2 + hand * (static_cast<double>(H2) / W2) * std::sin(reading.minuteAngle)));

        const QString minutes = QString::number(reading.remainingMinutes);
        const QFont font = mappedFont("Courier New", s.uniform(kMinutesPoints) * 3, reading.remainingBold);
        p.setFont(font);
        const int x = W2 - QFontMetrics(font).horizontalAdvance(minutes) / 2;
        const int y = s.y(kMinutesTop) * 3;
        p.setPen(reading.remainingBold ? in.textColour : kMinutesColour);
        drawTop(p, x, y, minutes);
        // Without the theme's background a second copy in a tinted colour goes over the first,
        // shifted 1 left and 3 up on the canvas, which is a third of a pixel and one pixel on the
        // panel.
        if (!in.themeBackground) {
            p.setPen(QColor(192, in.tint, 255));
            drawTop(p, x - 1, y - 3, minutes);
        }
    }
    // The dial's own ground becomes transparent over the theme's pattern.
    const QRgb ground = big.pixel(W / 3, H / 2);
    if (in.themeBackground && !in.backdrop.threefoldPattern.isNull()) {
        // The pattern is brought to the canvas size first, so that both pictures share one pixel
        // grid when they are combined; the reduction comes last.
        QImage working = stretchPlain(in.backdrop.threefoldPattern, W, H);
        drawTransparent(working, 0, 0, big, ground);
        return reduceThreefold(working);
    }
    return reduceThreefold(big);
}

QImage renderClock(const QImage& dial, const DialInputs& in, bool showCountdown) {
    // Painting on a copy leaves the cached dial without a second hand, so the next tick does not
    // show the old one as well.
    QImage panel = dial.copy();
    const ScreenScale& s = in.scale;
    const ClockReading reading = clockReading(in.timeLimitMinutes, in.elapsedSeconds, showCountdown);
    QPainter p(&panel);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (reading.countdownSeconds) {
        const int seconds = *reading.countdownSeconds;
        const PixelPoint at = countdownPosition(s, seconds);
        p.setFont(mappedFont("Arial", s.uniform(kCountdownPoints)));
        p.setPen(kCountdownColour);
        drawTop(p, at.left, at.top, QString::number(seconds));
        if (in.transparentTheme) {
            p.setPen(kCountdownShadow);
            drawTop(p, at.left - 1, at.top - 1, QString::number(seconds));
        }
    }
    const int w = panel.width(), h = panel.height();
    // The steps up to the division by 7.0 are whole-number ones and their order matters. For a
    // width of 98 they give 49, 196, 39 and 234, so rx is about 33.43 and a hand pointing right
    // ends at 82; in floating point it would be 33.6 and end at 83.
    const double rx = (w / 2 * 4 / 5 * 6) / 7.0, ry = (h / 2 * 4 / 5 * 6) / 7.0;
    p.setPen(QPen(toQColor(dialColour(in.tint)), 1));
    p.drawLine(w / 2, h / 2, roundHalfEven(w / 2 + rx * std::cos(reading.secondAngle)),
               roundHalfEven(h / 2 + ry * std::sin(reading.secondAngle)));
    return panel;
}

} // namespace zv
