#include "show/title_panel.h"

#include "design/decorate_picture.h"
#include "design/picture_library.h"
#include "platform/font_map.h"
#include "platform/rounding.h"
#include "screen/threefold.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>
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
    // The threefold rows each letter may reach, from its first to past its last.
    std::vector<std::pair<int, int>> letterRows;
    QFont font;
    QColor light;
    QRect region;
};

namespace {

// A band of about a megabyte of threefold pixels: a few bands over the caption's region, so that a
// letter is drawn into two or three of them rather than into one of many.
constexpr int kBandPixels = 1 << 18;

// The threefold rows letter `a` may paint, from the first to past the last: its cell turned about its
// top-left, with a margin for what the font's ink bounds leave out.
std::pair<int, int> letterRowsOf(const QFont& font, const ArcPlace& a, const QString& letter) {
    const QFontMetrics metrics(font);
    const QRect cell = metrics.boundingRect(letter).translated(0, metrics.ascent()) |
                       QRect(0, 0, metrics.horizontalAdvance(letter), metrics.height());
    QTransform turn;
    turn.translate(a.x, a.y);
    turn.rotate(-a.tenths / 10.0);
    const QRect r = turn.mapRect(cell);
    const int margin = 4 + metrics.height() / 8;
    return {r.top() - margin, r.bottom() + 1 + margin};
}

} // namespace

TitlePanelJob::TitlePanelJob(const TitlePanelSources& s, int kind, bool zoom, int lettersPerStep,
                             int bandRows)
    : background_(s.background), plan_(std::make_unique<Plan>()),
      lettersPerStep_(std::max(1, lettersPerStep)), bandRows_(bandRows) {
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
        for (std::size_t i = 0; i < plan.arc.size(); ++i) {
            const ArcPlace& a = plan.arc[i];
            corners.push_back({a.x, a.y});
            plan.letterRows.push_back(
                letterRowsOf(plan.font, a, captionChar(kCaptionLength - static_cast<int>(i))));
        }
    }
    plan.region = regionAround(corners, l.caption ? 2 * fontPixels : 3, QSize(W, H));
    if (bandRows_ <= 0)
        bandRows_ = std::max(1, kBandPixels / std::max(1, 9 * plan.region.width()));
}

TitlePanelJob::~TitlePanelJob() = default;

// The threefold drawing of a title picture is done only inside its region: the background stretched
// threefold and reduced again is the background itself, so everything outside the drawn parts stays as
// it is. The region is drawn a band of rows at a time: the band's background stretched threefold, then
// the caption's letters that reach into it a few at a step, then the elements that do, and the band is
// reduced into the picture. Each step has a painter of its own, set up the same way and moved by whole
// threefold pixels, so that what it draws lands on the same pixels as in one picture of the region.
bool TitlePanelJob::step() {
    const Plan& plan = *plan_;
    const QRect& region = plan.region;
    const int top3 = 3 * region.top() + 3 * bandTop_;
    const int bottom3 = top3 + big_.height();
    auto painter = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setBackgroundMode(Qt::TransparentMode);
        p.translate(-3 * region.left(), -top3);
    };
    // With one band for the whole region everything is drawn, as into one picture.
    const bool banded = bandRows_ < region.height();
    switch (stage_) {
    case Stage::Canvas:
        out_ = background_.convertToFormat(QImage::Format_RGB32);
        if (region.isEmpty()) {
            stage_ = Stage::Done;
            return true;
        }
        source_ = background_.copy(region);
        bandTop_ = 0;
        stage_ = Stage::Band;
        return false;
    case Stage::Band: {
        const int rows = std::min(bandRows_, region.height() - bandTop_);
        big_ = QImage(3 * region.width(), 3 * rows, QImage::Format_RGB32);
        stretchPlainBand(source_, 3 * region.width(), 3 * region.height(), 3 * bandTop_, big_);
        const int from = 3 * region.top() + 3 * bandTop_, to = from + big_.height();
        bandLetters_.clear();
        for (std::size_t i = 0; i < plan.arc.size(); ++i) {
            const auto [first, past] = plan.letterRows[i];
            if (!banded || (first < to && past > from))
                bandLetters_.push_back(static_cast<int>(i));
        }
        letter_ = 0;
        stage_ = bandLetters_.empty() ? Stage::Elements : Stage::Letters;
        return false;
    }
    case Stage::Letters: {
        QPainter p(&big_);
        painter(p);
        p.setFont(plan.font);
        p.setPen(plan.light);
        const std::size_t end =
            std::min(bandLetters_.size(), letter_ + static_cast<std::size_t>(lettersPerStep_));
        for (; letter_ < end; ++letter_) {
            const int i = bandLetters_[letter_];
            const ArcPlace& a = plan.arc[static_cast<std::size_t>(i)];
            turnedLetter(p, a.x, a.y, a.tenths, captionChar(kCaptionLength - i));
        }
        if (letter_ >= bandLetters_.size())
            stage_ = Stage::Elements;
        return false;
    }
    case Stage::Elements: {
        {
            QPainter p(&big_);
            painter(p);
            for (const Plan::Placed& e : plan.elements)
                if (!banded || (e.y < bottom3 && e.y + e.picture.height() > top3))
                    drawKeyedPicture(p, e.x, e.y, e.picture);
        }
        const QImage small = reduceThreefold(big_);
        {
            QPainter p(&out_);
            p.drawImage(region.topLeft() + QPoint(0, bandTop_), small);
        }
        bandTop_ += small.height();
        if (bandTop_ < region.height()) {
            stage_ = Stage::Band;
            return false;
        }
        big_ = QImage();
        source_ = QImage();
        bandLetters_.clear();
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
