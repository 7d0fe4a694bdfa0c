/*
 * Builds the two start panels, the title page and the registration card's picture, from one set of
 * sources. panelRequest gathers the size, frame style, face and backdrop into a DecorateRequest
 * and hangs a drawTexts callback on it, which decoratePicture or a DecorateJob then carries out.
 * The callback makes a PanelTexts and draws the header and the date line, then either the title
 * part or the card part. Places are in threefold pixels, and the callback may run for several
 * bands of one picture, so every run has to draw the same things at the same places.
 */
#include "show/start_panel.h"

#include "design/decorate_picture.h"
#include "design/design_theme.h"
#include "design/picture_library.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"
#include "platform/rounding.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <memory>

namespace zv {

namespace {

const QColor kNavy(0, 0, 128);

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Measures in the painter's current font, so setFont has to come first; otherwise the text is
// centred by another font's width.
int textWidth(const QPainter& p, const QString& text) {
    return QFontMetrics(p.font()).horizontalAdvance(text);
}

// Made anew in each call of drawTexts. It only borrows the sources and the emblem, so whatever
// must last from one band to the next lives outside it.
class PanelTexts {
public:
    PanelTexts(const StartPanelSources& s, int w3, int h3, int p, QImage* emblem)
        : s_(s), pen_(qcolor(titleLightColour(s.theme))), W3_(w3), H3_(h3), p_(p), emblem_(emblem) {}

    // The ten header lines, each with a light copy a pixel left and above.
    void header(QPainter& painter) const {
        const ScreenScale& sc = s_.scale;
        painter.setFont(mappedFont("Courier New", 3 * sc.uniform(11), true));
        for (int pass = 0; pass < 2; ++pass) {
            painter.setPen(pass == 0 ? kNavy : pen_);
            // Scaled heights are rounded before they are tripled, which keeps the rows on whole
            // pixels of the finished picture: at scale 1 the navy rows start at 75, 114, 153 and
            // the light ones at 72, 111, 150.
            const int top = 3 * sc.y(pass == 0 ? 25 : 24);
            for (int i = 0; i < 10; ++i) {
                const QString line = toQString(s_.texts.headerLines[static_cast<std::size_t>(i)]);
                const int x = W3_ / 2 - textWidth(painter, line) / 2 - pass;
                drawTextAt(painter, x, top + i * 3 * sc.y(13), line);
            }
        }
    }

    void dateLine(QPainter& painter, bool card) const {
        painter.setFont(mappedFont("Courier New", 3 * s_.scale.uniform(12), true, card));
        const QString line = toQString(card ? cardDateLine(s_.date) : titlePageDateLine(s_.date));
        const int x = W3_ / 2 - textWidth(painter, line) / 2;
        const int y = roundHalfEven((card ? 0.87 : 0.89) * H3_);
        painter.setPen(kNavy);
        drawTextAt(painter, x, y, line);
        // The light copy goes last, one finished pixel to the left, so the navy stays visible as
        // an edge on the right.
        painter.setPen(pen_);
        drawTextAt(painter, x - 3, y, line);
    }

    void titleAndSubtitle(QPainter& painter, bool pulse, bool corsiva) const {
        const ScreenScale& sc = s_.scale;
        // The title's size is rounded once from the threefold size, unlike the other texts.
        painter.setFont(mappedFont("Courier New", sc.uniform(51), true));
        const QString title = toQString(s_.texts.titleText);
        const int x = W3_ / 2 - textWidth(painter, title) / 2, y = 4 * H3_ / 9;
        // The order of the three copies makes the relief: blue goes last and covers most of the
        // others, leaving a pale edge at the upper left and a black one at the lower right.
        painter.setPen(QColor(255, 255, 200));
        drawTextAt(painter, x, y, title);
        painter.setPen(Qt::black);
        drawTextAt(painter, x + 3, y + 3, title);
        painter.setPen(QColor(0, 160, 255));
        drawTextAt(painter, x + 2, y + 2, title);

        const QString subtitle = toQString(s_.texts.subtitleText);
        int sy = H3_ / 2;
        if (corsiva) {
            painter.setFont(mappedFont("Monotype Corsiva", 3 * sc.uniform(15), false, true));
        } else {
            painter.setFont(mappedFont("Calibri", 3 * sc.uniform(12), false, true));
            sy += 3 * sc.uniform(3);
        }
        const int tw = textWidth(painter, subtitle);
        const int x0 = W3_ / 2 - tw / 2;
        painter.setPen(pen_);
        drawTextAt(painter, x0, sy, subtitle);

        // The dashed line under the subtitle; a subtitle too short for a dash has none.
        const int dash = tw / 40;
        // With H3_ = 1800 the row is 1008 for the pulse page and 1010 otherwise.
        const int dashRow = pulse ? 14 * H3_ / 25 : 14 * H3_ / 25 + 2;
        // A dash of 0 would also keep the loop below from ever advancing. The rectangle is widened
        // by the pen for the round caps and by two dashes for a last dash that runs past the text.
        if (dash > 0 && mayPaint(painter, QRect(x0 - p_, dashRow - p_, tw + 2 * p_ + 2 * dash, 2 * p_ + 1))) {
            painter.setPen(QPen(pen_, pulse ? p_ - 3 : p_, Qt::SolidLine, Qt::RoundCap));
            // Dashes and gaps are equally long: a subtitle 800 wide has dashes of 20, the first at
            // x0 + 5 and the last at x0 + 765.
            for (int t = x0 + tw / 160; t <= W3_ / 2 + tw / 2; t += 2 * dash)
                painter.drawLine(t, dashRow, t + dash, dashRow);
        }

        // The emblem is made once, for the first band it reaches.
        const QSize size = emblemPictureSize(sc);
        const QRect place(W3_ / 2 - size.width() / 2, 5 * H3_ / 8, size.width(), size.height());
        if (s_.pictures && emblem_ && mayPaint(painter, place)) {
            // A null image means not made yet; later bands find the picture already here.
            if (emblem_->isNull())
                *emblem_ = emblemPicture(*s_.pictures, sc);
            drawKeyedPicture(painter, place.x(), place.y(), *emblem_);
        }
    }

    void cardTexts(QPainter& painter, const CardFields& fields, CardMarks* marks) const {
        painter.setFont(mappedFont("Courier New", 3 * s_.scale.uniform(12), true));
        painter.setPen(pen_);
        drawTextAt(painter, W3_ / 20, roundHalfEven(0.72 * H3_), QString::fromUtf8("Клас"));
        // The apostrophe of "ім`я" is a grave accent, as the card has always written it.
        drawTextAt(painter, W3_ / 20, roundHalfEven(0.46 * H3_), QString::fromUtf8("Прізвище, ім`я"));
        // cardMarks takes the single size and triples it itself, hence the division by 3.
        const CardMarks m = cardMarks(W3_ / 3, H3_ / 3, fields.classNumber.width);
        if (marks)
            *marks = m;
        painter.setBrush(qcolor(s_.controlColour));
        painter.setPen(QPen(pen_, std::max(1, p_ - 3)));
        auto roundBox = [&painter](int x1, int y1, int x2, int y2) {
            painter.drawRoundedRect(QRect(x1, y1, x2 - x1, y2 - y1), 17.5, 17.5);
        };
        const CardFieldSize& c = fields.classNumber;
        const CardFieldSize& l = fields.classLetter;
        const CardFieldSize& n = fields.name;
        // The field starts one font size right of the mark, which is three here, so 5 * fontSize
        // leaves two beyond its end. With font size 12 and width 40 the field covers 36 to 156 and
        // the box ends at 180.
        roundBox(m.classMark.x, m.classMark.y - 20, m.classMark.x + 5 * c.fontSize + 3 * c.width,
                 m.classMark.y + 3 * c.height);
        roundBox(m.letterMark.x, m.classMark.y - 20, m.letterMark.x + 5 * l.fontSize + 3 * l.width,
                 m.classMark.y + 3 * l.height);
        roundBox(m.nameMark.x, m.nameMark.y - 15, m.nameMark.x + 5 * n.fontSize + 3 * n.width,
                 m.nameMark.y + 3 * n.height);
    }

private:
    const StartPanelSources& s_;
    QColor pen_;
    int W3_, H3_, p_;
    QImage* emblem_;
};

// The panel's composition; its texts are drawn from `s`, which must stay while the request is used.
DecorateRequest panelRequest(const StartPanelSources& s, bool titlePage, bool pulse, const CardFields* fields,
                             CardMarks* marks) {
    const QSize size = startPanelSize(s, titlePage);
    // An answer area no larger than the margins gives a default request, without any drawTexts.
    if (size.width() < 1 || size.height() < 1)
        return DecorateRequest();
    const ScreenScale& sc = s.scale;
    constexpr int kPen = 4; // the light pen of the start panel
    DecorateRequest r;
    r.width = size.width();
    r.height = size.height();
    r.style = startPanelStyle(s.theme);
    r.pen = kPen;
    r.penColour = titleLightColour(s.theme);
    r.transparent = colourTheme(s.theme).active;
    // The face is read a band at a time while the page is made: it shares the design's pixels rather
    // than holding a copy of them, where it lies inside them.
    const QRect faceRect(sc.x(25), sc.y(100), r.width, r.height);
    const QImage& area = s.answerAreaBackground;
    // Only a rectangle wholly inside an RGB32 background is shared; copy() also accepts one that
    // reaches over the edge.
    r.face = area.format() == QImage::Format_RGB32 && area.rect().contains(faceRect)
                 ? sharedPiece(faceRect.left(), faceRect.top(), r.width, r.height, area)
                 : area.copy(faceRect);
    // The theme picture is tiled from (0, 0) under the face, row by row.
    static const PictureList noPictures;
    if (r.transparent) {
        r.backdrop = themePicture(s.pictures ? *s.pictures : noPictures, s.theme);
        r.tiledBackdrop = true;
    }
    // Asked once per request, so that all bands use the same subtitle font; an empty fontInstalled
    // counts as not installed.
    const bool corsiva = titlePage && s.fontInstalled && s.fontInstalled("Monotype Corsiva");
    // Held by shared pointer because the callback may be copied: the copies then share one emblem,
    // which lives as long as they do.
    auto emblem = std::make_shared<QImage>();
    r.drawTexts = [&s, titlePage, pulse, corsiva, fields, marks, emblem](QPainter& painter, QSize face3) {
        const PanelTexts texts(s, face3.width(), face3.height(), 3 * kPen, emblem.get());
        texts.header(painter);
        texts.dateLine(painter, !titlePage);
        if (titlePage)
            texts.titleAndSubtitle(painter, pulse, corsiva);
        else
            texts.cardTexts(painter, *fields, marks);
    };
    return r;
}

} // namespace

// May come out zero or negative for a small answer area; panelRequest checks for that. At scale 1
// an area of 800 x 600 gives 750 x 450 for the title page and 750 x 380 for the card.
QSize startPanelSize(const StartPanelSources& s, bool titlePage) {
    const ScreenScale& sc = s.scale;
    return QSize(s.answerArea.width - sc.x(50), s.answerArea.height - sc.y(titlePage ? 150 : 220));
}

QImage buildTitlePage(const StartPanelSources& sources, bool pulse) {
    return decoratePicture(panelRequest(sources, true, pulse, nullptr, nullptr));
}

// The request must be built from the member sources_, not from the parameter, since its callback
// keeps a reference to it. This relies on sources_ being declared before job_.
TitlePageJob::TitlePageJob(StartPanelSources sources, bool pulse)
    : sources_(std::move(sources)), job_(panelRequest(sources_, true, pulse, nullptr, nullptr)) {}

// The marks are written while the texts are drawn, so they stay untouched when the panel has no
// size.
QImage buildCardPicture(const StartPanelSources& sources, const CardFields& fields, CardMarks* marks) {
    return decoratePicture(panelRequest(sources, false, false, &fields, marks));
}

// The name is first mapped to the family that stands for it, and that family is then looked up.
bool fontInstalled(const std::string& name) {
    const QString family = installedFamily(name);
    return QFontDatabase::families().contains(family, Qt::CaseSensitive);
}

} // namespace zv
