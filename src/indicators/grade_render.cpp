/*
 * Draws the end of a test with QPainter: the final picture in the threefold image, and the single
 * animation frames in the panel image. Both share drawCentred and markText, so the mark takes its
 * character and font from the same choice in either picture. Positions and point sizes from the
 * panel layout are multiplied by 3 for the large image, whereas a GradeFrame is already at panel
 * size and is used as it stands.
 */
#include "indicators/grade_render.h"

#include "indicators/flower_colours.h"
#include "indicators/mode_icon_render.h"
#include "platform/font_map.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace zv {

namespace {

// The final grade and mark, in points before the tripling.
constexpr int kGradePoints = 48, kGradeTwoDigitPoints = 32, kGradeThreeDigitPoints = 28;
constexpr int kMarkPoints = 48, kMarkFallbackPoints = 32;
constexpr int kShadowOffset = 2;
// The grading scale over the mode icon: smaller in the control work and for wide scales.
constexpr int kScalePoints = 10, kScaleControlPoints = 9, kScaleWideControlPoints = 7,
              kScaleWideTrainingPoints = 9;
constexpr int kWideScale = 100;
constexpr char16_t kWingdingsCheck = 0xFC;

// From 100 up, control work takes 7 points and training 9; the other modes fall through to the
// usual 10. Below 100 only control work differs, with 9.
int scalePoints(WorkMode mode, int scale) {
    if (scale >= kWideScale) {
        if (mode == WorkMode::ControlWork)
            return kScaleWideControlPoints;
        if (mode == WorkMode::Training)
            return kScaleWideTrainingPoints;
    }
    return mode == WorkMode::ControlWork ? kScaleControlPoints : kScalePoints;
}

QRect textBoxCentredOn(const QFont& font, const QString& text, int cx, int cy) {
    const QFontMetrics m(font);
    const int w = m.horizontalAdvance(text), h = m.height();
    // The box is as wide as the text's advance and one line high. Integer halves put an odd
    // remainder to the right and below: a width of 31 starts 15 pixels left of cx.
    return {cx - w / 2, cy - h / 2, w, h};
}

void drawCentred(QPainter& p, const QFont& font, const QString& text, int cx, int cy) {
    p.setFont(font);
    // The box is measured with the same font that draws. TextDontClip keeps glyph parts that reach
    // beyond the advance width.
    p.drawText(textBoxCentredOn(font, text, cx, cy), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// The mark's text and font at a size: the check of "Wingdings", or "X".
std::pair<QString, QFont> markText(int points, int fallbackPoints) {
    // Character and font are chosen together, because 0xFC is a check mark only in Wingdings.
    if (wingdingsInstalled())
        return {QString(QChar(kWingdingsCheck)), mappedFont("Wingdings", points)};
    return {QStringLiteral("X"), mappedFont("Comic Sans MS", fallbackPoints)};
}

} // namespace

// The answer is worked out at the first call and kept for the life of the program, so that call
// must come after the QGuiApplication exists, and fonts added later go unnoticed.
bool wingdingsInstalled() {
    // Only the font itself has the check at 0xFC; a stand-in for it does not.
    static const bool installed =
        installedFamily("Wingdings").compare(QStringLiteral("Wingdings"), Qt::CaseInsensitive) == 0 &&
        QFontDatabase::families().contains(QStringLiteral("Wingdings"), Qt::CaseInsensitive);
    return installed;
}

void drawFinalGrade(QImage& big, const FlowerDiagram& d, const ScreenScale& s, const FlowerGeometry& g) {
    if (d.gradeScale <= 0 && d.finalMark == FinalMark::None)
        return;
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (d.gradeScale > 0) {
        // The scale stands over the mode icon, whose centre is in panel pixels and so is tripled;
        // g.cx and g.cy below are used without a factor.
        const PixelPoint icon = modeIconCentre(s);
        p.setPen(toQColor(kGradeScale));
        drawCentred(p, mappedFont("MS Sans Serif", s.uniform(scalePoints(d.mode, d.gradeScale)) * 3),
                    QString::number(d.gradeScale), icon.left * 3, icon.top * 3);
    }
    const int cx = roundHalfEven(g.cx), cy = roundHalfEven(g.cy);
    if (d.finalMark == FinalMark::Grade) {
        // More digits get a smaller font: 9 is drawn from 48 points, 10 from 32 and 100 from 28,
        // before scaling and tripling.
        const int points = d.finalGrade <= 9    ? kGradePoints
                           : d.finalGrade < 100 ? kGradeTwoDigitPoints
                                                : kGradeThreeDigitPoints;
        const QFont font = mappedFont("Arial", s.uniform(points) * 3);
        const QString text = QString::number(d.finalGrade);
        // The shadow goes first, so that the yellow figure covers it except for an edge 2 pixels
        // to the right and below.
        p.setPen(toQColor(kGradeShadow));
        drawCentred(p, font, text, cx + kShadowOffset, cy + kShadowOffset);
        p.setPen(toQColor(kGradeYellow));
        drawCentred(p, font, text, cx, cy);
    } else if (d.finalMark == FinalMark::Mark) {
        const auto [text, font] = markText(s.uniform(kMarkPoints) * 3, s.uniform(kMarkFallbackPoints) * 3);
        p.setPen(toQColor(kGradeYellow));
        drawCentred(p, font, text, cx, cy);
    }
}

void drawGradeFrame(QImage& panel, const QImage& savedPanel, const GradeFrame& f) {
    QPainter p(&panel);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Drawing the saved copy wipes out the previous frame. It has to come before the translate and
    // rotate below, which would move and turn it too.
    p.drawImage(0, 0, savedPanel);
    p.setPen(toQColor(kGradeYellow));
    switch (f.figure) {
    case GradeFigure::Grade: {
        p.setFont(mappedFont("Arial", f.fontSize));
        // Moving the origin first makes the figure's top-left corner the pivot. QPainter turns
        // clockwise for positive angles, hence the minus: 53 tenths become -5.3 degrees.
        p.translate(f.at.left, f.at.top);
        // Turned counter-clockwise about its top-left corner, as a font's escapement turns it.
        p.rotate(-f.rotationTenths / 10.0);
        p.drawText(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::number(f.grade));
        break;
    }
    case GradeFigure::LargeGrade:
        drawCentred(p, mappedFont("Arial", f.fontSize), QString::number(f.grade), f.at.left, f.at.top);
        break;
    case GradeFigure::Mark: {
        const auto [text, font] = markText(f.fontSize, f.markFallbackSize);
        drawCentred(p, font, text, f.at.left, f.at.top);
        break;
    }
    }
}

} // namespace zv
