#include "show/title_panel.h"

#include "design/decorate_picture.h"
#include "design/picture_library.h"
#include "platform/font_map.h"
#include "platform/rounding.h"
#include "screen/threefold.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zv {

namespace {

// The caption, with the Latin "i" in its last word.
const char32_t kCaption[] = U"Система обробки тестiв";
constexpr double kTheta0 = 1.6689710972195777;

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QString captionChar(int number) {
    const char32_t c = kCaption[number - 1];
    return QString::fromUcs4(&c, 1);
}

// One letter of the caption, turned by `tenths` tenths of a degree counter-clockwise about the top-left
// of its cell at (x, y), as a turned Windows font draws it.
void turnedLetter(QPainter& p, int x, int y, double tenths, const QString& letter) {
    p.save();
    p.translate(x, y);
    p.rotate(-tenths / 10.0);
    p.drawText(0, QFontMetrics(p.font()).ascent(), letter);
    p.restore();
}

// Where the letters of the caption stand on the arc: letter i from the start of the arc (0 the newest).
struct ArcPlace {
    int x, y;
    double tenths;
};
std::vector<ArcPlace> arcPlaces(int count, int width, int height, const ScreenScale& s, bool threefold,
                                double thetaStep) {
    std::vector<ArcPlace> places;
    double theta = kTheta0, a = -45, b = 15;
    for (int i = 0; i < count; ++i) {
        ArcPlace pl;
        pl.tenths = roundHalfEven(a * b);
        if (threefold) {
            pl.x = width / 2 + roundHalfEven(std::sin(theta) * 130 * s.sx * 3);
            pl.y = height + 3 * roundHalfEven(std::cos(theta) * 110 * s.sy) - 3 * s.y(30);
        } else {
            pl.x = width / 2 + roundHalfEven(std::sin(theta) * 130 * s.sx);
            pl.y = height + roundHalfEven(std::cos(theta) * 110 * s.sy) - s.y(30);
        }
        places.push_back(pl);
        a -= 1.3;
        b -= 1.3;
        theta += thetaStep;
    }
    return places;
}

// A rectangle of the picture (1x) that holds everything drawn around the given threefold points, with
// `margin` threefold pixels to spare.
QRect regionAround(const std::vector<QPoint>& points, int margin, QSize size) {
    QRect r;
    for (const QPoint& p : points)
        r |= QRect(p.x() - margin, p.y() - margin, 2 * margin, 2 * margin);
    const QRect single(r.left() / 3 - 1, r.top() / 3 - 1, r.width() / 3 + 3, r.height() / 3 + 3);
    return single & QRect(QPoint(0, 0), size);
}

enum class Offset { None, Sine, Cosine };

struct Layout {
    bool caption = false;
    int row = 0;
    int sizeIndex = 8; // k: elements of 3·(round(22 sx) div (9 - k)) × 3·(round(30 sy) div (9 - k))
    Offset offset = Offset::None;
};

Layout layoutOf(int kind) {
    switch (kind) {
    case 1:
        return {true, 1, 8, Offset::None};
    case 2:
        return {true, 1, 8, Offset::Sine};
    case 3:
        return {true, 1, 8, Offset::Cosine};
    case 4:
        return {false, 0, 8, Offset::None};
    default:
        return {true, 0, 8, Offset::None};
    }
}

} // namespace

// What a title picture draws: its elements and caption letters at their threefold places, and the
// region (of the picture) they lie in.
struct TitlePanelJob::Plan {
    struct Placed {
        QImage picture;
        int x, y;
    };
    std::vector<Placed> elements;
    std::vector<ArcPlace> arc;
    QFont font;
    QColor light;
    QRect region;
};

TitlePanelJob::TitlePanelJob(const TitlePanelSources& s, int kind, bool zoom, int lettersPerStep)
    : background_(s.background), plan_(std::make_unique<Plan>()),
      lettersPerStep_(std::max(1, lettersPerStep)) {
    const Layout l = zoom ? Layout{false, 0, kind - 1, Offset::None} : layoutOf(kind);
    const int W = s.background.width(), H = s.background.height();
    if (W < 1 || H < 1) {
        stage_ = Stage::Done;
        return;
    }
    const int W3 = 3 * W, H3 = 3 * H;
    const ScreenScale& sc = s.scale;
    Plan& plan = *plan_;
    plan.font = mappedFont("Tahoma", 3 * sc.uniform(18));
    plan.light = qcolor(s.lightColour);
    const int fontPixels = pointsToPixels(3 * sc.uniform(18));

    // The elements' places.
    static const PictureList noPictures;
    const PictureList& library = s.pictures ? *s.pictures : noPictures;
    const int ew = 3 * (sc.x(22) / (9 - l.sizeIndex)), eh = 3 * (sc.y(30) / (9 - l.sizeIndex));
    std::vector<QPoint> corners;
    if (ew > 0 && eh > 0) {
        for (int j = 0; j < 6; ++j) {
            int offset = 0;
            if (l.offset == Offset::Sine)
                offset = 3 * roundHalfEven(std::sin(j + 1) * 3 * sc.sy);
            else if (l.offset == Offset::Cosine)
                offset = 3 * roundHalfEven(std::cos(j + 1) * 1.5 * sc.sy);
            const int x = W3 / 2 - (ew + ew / 4) * (3 - j);
            const int y = 5 * H3 / 8 + offset;
            plan.elements.push_back({stretchPlain(titleElement(library, l.row, j), ew, eh), x, y});
            corners.push_back({x, y});
            corners.push_back({x + ew, y + eh});
        }
    }
    if (l.caption) {
        plan.arc = arcPlaces(kCaptionLength, W3, H3, sc, true, M_PI / 16 - M_PI / 64);
        for (const ArcPlace& a : plan.arc)
            corners.push_back({a.x, a.y});
    }
    plan.region = regionAround(corners, l.caption ? 2 * fontPixels : 3, QSize(W, H));
}

TitlePanelJob::~TitlePanelJob() = default;

// The threefold drawing of a title picture is done only inside its region: the background stretched
// threefold and reduced again is the background itself, so everything outside the drawn parts stays as
// it is. The caption's letters are drawn a few at a step, then the elements, each step with a painter of
// its own set up the same way.
bool TitlePanelJob::step() {
    const Plan& plan = *plan_;
    const QRect& region = plan.region;
    auto painter = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setBackgroundMode(Qt::TransparentMode);
        p.translate(-3 * region.left(), -3 * region.top());
    };
    switch (stage_) {
    case Stage::Canvas:
        out_ = background_.convertToFormat(QImage::Format_RGB32);
        if (region.isEmpty()) {
            stage_ = Stage::Done;
            return true;
        }
        big_ = stretchPlain(background_.copy(region), 3 * region.width(), 3 * region.height());
        stage_ = plan.arc.empty() ? Stage::Elements : Stage::Letters;
        return false;
    case Stage::Letters: {
        QPainter p(&big_);
        painter(p);
        p.setFont(plan.font);
        p.setPen(plan.light);
        const int end = std::min(kCaptionLength, letter_ + lettersPerStep_);
        for (; letter_ < end; ++letter_) {
            const ArcPlace& a = plan.arc[static_cast<std::size_t>(letter_)];
            turnedLetter(p, a.x, a.y, a.tenths, captionChar(kCaptionLength - letter_));
        }
        if (letter_ >= kCaptionLength)
            stage_ = Stage::Elements;
        return false;
    }
    case Stage::Elements: {
        {
            QPainter p(&big_);
            painter(p);
            for (const Plan::Placed& e : plan.elements)
                drawKeyedPicture(p, e.x, e.y, e.picture);
        }
        const QImage small = reduceThreefold(big_);
        big_ = QImage();
        QPainter p(&out_);
        p.drawImage(region.topLeft(), small);
        stage_ = Stage::Done;
        return true;
    }
    case Stage::Done:
        return true;
    }
    return true;
}

QImage TitlePanelJob::take() {
    while (!step()) {
    }
    return std::exchange(out_, QImage());
}

QImage buildTitlePanel(const TitlePanelSources& sources, int kind) {
    if (kind < 1 || kind > 5)
        return QImage();
    return TitlePanelJob(sources, kind).take();
}

QImage zoomFrame(const TitlePanelSources& sources, int k) {
    if (k < 1 || k > 9)
        return QImage();
    return TitlePanelJob(sources, k, true).take();
}

void drawRollingCaption(const QImage& captionFrame1, const ScreenScale& scale, int n, QImage& out) {
    if (captionFrame1.isNull())
        return;
    if (out.size() != captionFrame1.size() || out.format() != captionFrame1.format())
        out = QImage(captionFrame1.size(), captionFrame1.format());
    std::copy_n(captionFrame1.constBits(), captionFrame1.sizeInBytes(), out.bits());
    n = std::clamp(n, 0, kCaptionLength - 1);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(mappedFont("Tahoma", scale.uniform(18)));
    p.setPen(QColor(80, 200, 224));
    const auto places = arcPlaces(n, out.width(), out.height(), scale, false, 3 * M_PI / 64);
    for (int i = 0; i < n; ++i) {
        const ArcPlace& a = places[static_cast<std::size_t>(i)];
        turnedLetter(p, a.x, a.y, a.tenths, captionChar(n - i));
    }
}

QImage rollingCaption(const QImage& captionFrame1, const ScreenScale& scale, int n) {
    QImage out;
    drawRollingCaption(captionFrame1, scale, n, out);
    return out;
}

} // namespace zv
