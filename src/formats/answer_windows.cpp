#include "formats/answer_windows.h"

#include "design/apply_design.h"
#include "text/text_painter.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zv {

namespace {

// The first text slot of the answer windows: window i is drawn in slot 2 + i.
constexpr int kFirstWindowSlot = 3;
constexpr int kMaxWindows = 7;
constexpr int kMeasureLimit = 64; // the size limit every option is measured at

QImage blankPicture(int w, int h) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The rounded shape of the outline and the tint: the rectangle from (1, 1) to (w - 1, h - 1), right and
// bottom edges excluded, with corners of 30 × 30.
void drawWindowShape(QPainter& p, int w, int h) {
    p.drawRoundedRect(QRect(1, 1, w - 3, h - 3), kAnswerWindowCorner / 2.0, kAnswerWindowCorner / 2.0);
}

// Copies `picture` over `canvas` leaving out the colour of the picture's bottom-left pixel: how a text
// slot marked transparent (a picture option with its white frame) is put over the window's backdrop.
void drawKeyedOver(QImage& canvas, const QImage& picture) {
    if (picture.isNull())
        return;
    const QRgb key = picture.pixel(0, picture.height() - 1) & 0xffffff;
    const int w = std::min(canvas.width(), picture.width());
    const int h = std::min(canvas.height(), picture.height());
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < w; ++x)
            if ((s[x] & 0xffffff) != key)
                d[x] = s[x];
    }
}

QColor toColor(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

AnswerAreaDesign answerAreaDesign(const DesignPictures& design, const ScreenLayout& layout) {
    AnswerAreaDesign d;
    d.scale = layout.scale;
    d.answerArea = layout.answerArea;
    d.areaBackground = design.answerArea;
    d.screenBackground = design.screenBackground;
    d.answersBackground = design.answersBackground;
    d.answerColour = toColor(design.answerColour);
    d.answersBold = design.settings.answersBold;
    d.frameColour = toColor(kFrameColour);
    return d;
}

AnswerWindows::AnswerWindows(AnswerAreaDesign design) : design_(std::move(design)) {
    auto rgb32 = [](QImage& img) {
        if (!img.isNull() && img.format() != QImage::Format_RGB32)
            img = img.convertToFormat(QImage::Format_RGB32);
    };
    rgb32(design_.areaBackground);
    rgb32(design_.screenBackground);
    rgb32(design_.answersBackground);
    clear();
}

void AnswerWindows::clear() {
    clearPending_ = true;
    clearTaken_ = false;
    resetWindows();
}

const QImage& AnswerWindows::area() const {
    if (clearPending_)
        paintAreaBackground({});
    return area_;
}

// Gives the area its background wherever the windows about to be drawn will not cover it. Outside the
// windows drawn last the area still holds its background (tints never leave a window), so only the rows of
// those windows that the new ones leave open are copied again: copying the whole background for every
// task would cost as much as drawing all the windows.
namespace {
QRect toQRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}
} // namespace

QRegion AnswerWindows::takeChangedRegion() {
    // An area not made yet is made now, so that it counts as changed once.
    if (area_.isNull())
        area();
    const QRect whole(0, 0, std::max(design_.answerArea.width, 1), std::max(design_.answerArea.height, 1));
    QRegion changed = changedWhole_ ? QRegion(whole) : changed_;
    // A clear still to be painted gives the last windows' places their background again.
    if (clearPending_) {
        for (const PixelRect& r : drawn_)
            changed += toQRect(r);
        clearTaken_ = true;
    }
    changed_ = QRegion();
    changedWhole_ = false;
    return changed & whole;
}

void AnswerWindows::paintAreaBackground(const std::vector<PixelRect>& windows) const {
    clearPending_ = false;
    // A window of the last show stays in the area only where one of these stands at its place.
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (i >= windows.size() || !(windows[i] == shown_[i].rect))
            shown_[i].inPlace = false;
    const QSize size(std::max(design_.answerArea.width, 1), std::max(design_.answerArea.height, 1));
    const QImage& bg = design_.areaBackground;
    if (bg.size() != size) {
        area_ = blankPicture(size.width(), size.height());
        if (!bg.isNull()) {
            QPainter p(&area_);
            p.drawImage(0, 0, bg);
        }
        drawn_ = windows;
        changedWhole_ = true;
        shown_.clear();
        return;
    }
    if (area_.size() != size || area_.format() != QImage::Format_RGB32) {
        area_ = bg.copy();
        drawn_ = windows;
        changedWhole_ = true;
        shown_.clear();
        return;
    }
    const int w = size.width();
    const auto coveredAgain = [&](int y, int left, int right) {
        return std::any_of(windows.begin(), windows.end(), [&](const PixelRect& r) {
            return y >= r.top && y < r.bottom() && r.left <= left && r.right() >= right;
        });
    };
    const bool taken = std::exchange(clearTaken_, false);
    for (const PixelRect& old : drawn_) {
        const int left = std::clamp(old.left, 0, w);
        const int right = std::clamp(old.right(), left, w);
        int restoredFrom = -1; // the first row of the run of rows given their background now
        const auto endRun = [&](int y) {
            if (restoredFrom >= 0 && !taken)
                changed_ += QRect(left, restoredFrom, right - left, y - restoredFrom);
            restoredFrom = -1;
        };
        const int bottom = std::min(old.bottom(), size.height());
        for (int y = std::max(old.top, 0); y < bottom; ++y) {
            if (coveredAgain(y, left, right)) {
                endRun(y);
                continue;
            }
            if (restoredFrom < 0)
                restoredFrom = y;
            const auto* s = reinterpret_cast<const QRgb*>(bg.constScanLine(y));
            std::copy(s + left, s + right, reinterpret_cast<QRgb*>(area_.scanLine(y)) + left);
        }
        endRun(bottom);
    }
    drawn_ = windows;
}

void AnswerWindows::resetWindows() {
    rects_.clear();
    saved_.clear();
    drawnCells_.clear();
    unreadable_.clear();
    commonCell_ = 0;
    canvases_.gaps = GapPositions{};
}

void AnswerWindows::checkWindow(int i) const {
    if (i < 1 || i > windowCount())
        throw std::out_of_range("answer window " + std::to_string(i));
}

// What shows through where a window's content leaves it open (a picture's white parts, an unreadable
// picture): the answers background from its top-left corner, or, without one, the piece of the screen
// background behind the window. That piece is found from the window's place in the base layout, each
// product rounded by itself: x = 45 sx, y = (i - 1) × (pitch sy) + (top + 25) sy.
QImage AnswerWindows::backdrop(int i, int width, int height) const {
    QImage img = blankPicture(width, height);
    QPainter p(&img);
    if (!design_.answersBackground.isNull()) {
        p.drawImage(0, 0, design_.answersBackground);
    } else if (!design_.screenBackground.isNull()) {
        const ScreenScale& s = design_.scale;
        const QPoint at(s.x(45), (i - 1) * s.y(baseGeometry_.pitch) + s.y(baseGeometry_.top + 25));
        p.drawImage(QPoint(0, 0), design_.screenBackground, QRect(at, img.size()));
    }
    return img;
}

// The outline is the same for every window of a task: it is rasterised once per window size and then
// set pixel by pixel, which costs a small part of stroking a rounded rectangle seven times.
void AnswerWindows::drawOutline(QImage& window) {
    if (outlineSize_ != window.size()) {
        outlineSize_ = window.size();
        outline_.clear();
        QImage mask(window.size(), QImage::Format_RGB32);
        mask.fill(Qt::white);
        {
            QPainter p(&mask);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            drawWindowShape(p, mask.width(), mask.height());
            // The short stroke on the top edge, from (15, 1) up to (35, 1) without its end.
            p.drawLine(15, 1, 34, 1);
        }
        for (int y = 0; y < mask.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < mask.width(); ++x)
                if ((line[x] & 0xffffff) != 0xffffff)
                    outline_.emplace_back(x, y);
        }
    }
    const QRgb frame = design_.frameColour.rgb();
    uchar* bits = window.bits(); // asked once: scanLine checks at every call whether to copy the picture
    const qsizetype stride = window.bytesPerLine();
    for (const QPoint& pt : outline_)
        reinterpret_cast<QRgb*>(bits + pt.y() * stride)[pt.x()] = frame;
}

void AnswerWindows::compose(int i, const TextBoxResult& result) {
    const int slotNumber = kFirstWindowSlot + i - 1;
    CanvasSlot& slot = canvases_.slot(slotNumber);
    const PixelRect& r = rects_[static_cast<std::size_t>(i - 1)];
    const auto put = [&](QImage& window) {
        drawOutline(window);
        QPainter p(&area_);
        p.drawImage(r.left, r.top, window);
    };
    if (result.outcome == TextBoxOutcome::Text && !slot.transparent &&
        slot.image.size() == QSize(r.width, r.height)) {
        // A text slot already holds the window's backdrop under the text and covers the whole window. It is
        // finished in place and given back, so that the next task draws into the same memory.
        put(slot.image);
    } else {
        QImage window = backdrop(i, r.width, r.height);
        if (result.outcome == TextBoxOutcome::Picture)
            drawKeyedOver(window, slot.image);
        put(window);
    }
    canvases_.release(slotNumber);
}

// A text window that lies wholly inside the area is drawn straight onto its part of the area: the same
// backdrop, text and outline as through its slot, without painting a window-sized slot and copying it over.
// The completion text keeps the slot path, which also records where its gaps fell.
bool AnswerWindows::drawInPlace(int i, const TextBoxRequest& r, const TextBoxBackgrounds& backgrounds,
                                const QRegion* erase) {
    const PixelRect& rect = rects_[static_cast<std::size_t>(i - 1)];
    if (backgrounds.completionFormat || rect.left < 0 || rect.top < 0 || rect.width < 1 || rect.height < 1 ||
        rect.right() > area_.width() || rect.bottom() > area_.height() || rect.width != r.width ||
        rect.height != r.height || area_.format() != QImage::Format_RGB32)
        return false;
    QImage window(area_.bits() + static_cast<qsizetype>(rect.top) * area_.bytesPerLine() +
                      static_cast<qsizetype>(rect.left) * 4,
                  rect.width, rect.height, area_.bytesPerLine(), QImage::Format_RGB32);
    TextBoxResult result;
    if (!renderTextBoxOnto(window, r, backgrounds, &result, erase))
        return false;
    drawnCells_[static_cast<std::size_t>(i - 1)] = result.cellSize;
    drawOutline(window);
    ShownWindow& shown = shown_[static_cast<std::size_t>(i - 1)];
    shown.inPlace = true;
    shown.ink = textOpsBounds(result.ops, r.colour) & window.rect();
    shown.tinted = false;
    return true;
}

const std::vector<PixelRect>& AnswerWindows::show(const AnswerWindowsRequest& request) {
    resetWindows();
    const int n = request.count;
    if (n < 1 || n > kMaxWindows) {
        paintAreaBackground({});
        return rects_;
    }
    const std::string_view first = request.options.empty() ? std::string_view() : request.options[0];
    const int textLength = static_cast<int>(std::min<std::size_t>(first.size(), 1 << 20));
    geometry_ = answerWindowGeometry(design_.scale, design_.answerArea, n, request.kind, textLength, {});
    baseGeometry_ =
        answerWindowGeometry(ScreenScale{}, baseScreenLayout().answerArea, n, request.kind, textLength, {});
    if (geometry_.width < 1 || geometry_.height < 1) {
        paintAreaBackground({});
        return rects_;
    }

    TextBoxBackgrounds backgrounds;
    backgrounds.answers = design_.answersBackground;
    backgrounds.answersTransparent = design_.answersBackground.isNull();
    backgrounds.screen = design_.screenBackground;
    backgrounds.scale = design_.scale;
    backgrounds.windowCount = n;
    backgrounds.completionFormat = request.kind == AnswerWindowKind::Completion;

    static const std::string noText;
    auto option = [&](int i) -> const std::string& {
        return static_cast<std::size_t>(i) <= request.options.size()
                   ? request.options[static_cast<std::size_t>(i - 1)]
                   : noText;
    };
    auto textRequest = [&](int i) {
        TextBoxRequest r;
        r.text = option(i);
        r.folder = request.folder;
        r.width = geometry_.width;
        r.height = geometry_.height;
        r.bold = request.bold;
        r.slot = kFirstWindowSlot + i - 1;
        r.colour = request.colour;
        r.gapTexts = request.gapTexts;
        return r;
    };

    // Every option is measured first; the one that needs the smallest cells sets the size for all.
    int m = 0;
    for (int i = 1; i <= n; ++i) {
        TextBoxRequest r = textRequest(i);
        r.draw = false;
        r.maxSize = kMeasureLimit;
        const int g = renderTextBox(canvases_, r, backgrounds).cellSize;
        m = i == 1 ? g : std::min(m, g);
    }
    commonCell_ = m;

    rects_.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        rects_.push_back(geometry_.window(i));
    paintAreaBackground(rects_);
    // The windows of the last show that stand where these do, over the same backdrop, are drawn over.
    std::vector<ShownWindow> last = std::move(shown_);
    if (n != shownCount_)
        last.clear();
    shown_.assign(static_cast<std::size_t>(n), ShownWindow{});
    shownCount_ = n;
    for (int i = 0; i < n; ++i)
        shown_[static_cast<std::size_t>(i)].rect = rects_[static_cast<std::size_t>(i)];
    saved_.assign(static_cast<std::size_t>(n), QImage());
    drawnCells_.assign(static_cast<std::size_t>(n), 0);
    for (int i = 1; i <= n; ++i) {
        TextBoxRequest r = textRequest(i);
        r.maxSize = m + m / 3;
        const QRect place = toQRect(rects_[static_cast<std::size_t>(i - 1)]);
        const ShownWindow* before =
            static_cast<std::size_t>(i) <= last.size() && last[static_cast<std::size_t>(i - 1)].inPlace
                ? &last[static_cast<std::size_t>(i - 1)]
                : nullptr;
        QRegion erase(before && !before->tinted ? before->ink : QRect(QPoint(0, 0), place.size()));
        // The windows overlap by a few rows: where the last ones drawn reach into this one, their
        // outlines are erased too, as its backdrop covers them when all are drawn afresh.
        for (int j = 1; before && j < i; ++j)
            erase += (toQRect(rects_[static_cast<std::size_t>(j - 1)]) & place).translated(-place.topLeft());
        if (drawInPlace(i, r, backgrounds, before ? &erase : nullptr)) {
            // Only what was erased and the new text changed.
            const ShownWindow& now = shown_[static_cast<std::size_t>(i - 1)];
            changed_ += before ? (erase + now.ink).translated(place.topLeft()) : QRegion(place);
            continue;
        }
        changed_ += place;
        const TextBoxResult result = renderTextBox(canvases_, r, backgrounds);
        drawnCells_[static_cast<std::size_t>(i - 1)] = result.cellSize;
        if (result.outcome == TextBoxOutcome::PictureUnreadable)
            unreadable_.push_back(i);
        compose(i, result);
    }
    return rects_;
}

void AnswerWindows::tintWindow(int i, Rgb colour) {
    checkWindow(i);
    const PixelRect& r = rects_[static_cast<std::size_t>(i - 1)];
    QImage& saved = saved_[static_cast<std::size_t>(i - 1)];
    if (saved.isNull())
        saved = windowPicture(i);

    // The shape is the same for every window of a task: rasterised once per window size, as runs of its
    // fill and of its outline in each row; the white around it changes nothing.
    if (tintShapeSize_ != QSize(r.width, r.height)) {
        tintShapeSize_ = QSize(r.width, r.height);
        tintShape_.assign(static_cast<std::size_t>(std::max(r.height, 0)), {});
        constexpr QRgb fill = 0xffff0000u, pen = 0xff0000ffu;
        QImage shape = blankPicture(r.width, r.height);
        {
            QPainter p(&shape);
            p.setPen(QPen(QColor::fromRgb(pen), 1));
            p.setBrush(QColor::fromRgb(fill));
            drawWindowShape(p, r.width, r.height);
        }
        for (int y = 0; y < r.height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
            auto& runs = tintShape_[static_cast<std::size_t>(y)];
            for (int x = 0; x < r.width;) {
                const QRgb c = line[x];
                int end = x + 1;
                while (end < r.width && line[end] == c)
                    ++end;
                if (c == fill || c == pen)
                    runs.push_back(TintRun{x, end, c == pen});
                x = end;
            }
        }
    }
    changed_ += toQRect(r);
    shown_[static_cast<std::size_t>(i - 1)].tinted = true;
    const QRgb fill = toColor(colour).rgb(), pen = design_.frameColour.rgb();
    const int x0 = std::max(r.left, 0);
    const int x1 = std::min(r.right(), area_.width());
    const int y0 = std::max(r.top, 0);
    const int y1 = std::min(r.bottom(), area_.height());
    uchar* bits = area_.bits();
    const qsizetype stride = area_.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        auto* d = reinterpret_cast<QRgb*>(bits + y * stride);
        for (const TintRun& run : tintShape_[static_cast<std::size_t>(y - r.top)]) {
            const QRgb with = run.outline ? pen : fill;
            for (int x = std::max(x0, r.left + run.from); x < std::min(x1, r.left + run.to); ++x)
                d[x] &= with;
        }
    }
}

void AnswerWindows::untintWindow(int i) {
    checkWindow(i);
    QImage& saved = saved_[static_cast<std::size_t>(i - 1)];
    if (saved.isNull())
        return;
    const PixelRect& r = rects_[static_cast<std::size_t>(i - 1)];
    changed_ += toQRect(r);
    QPainter p(&area_);
    p.drawImage(r.left, r.top, saved);
    p.end();
    saved = QImage();
}

void AnswerWindows::releaseSavedPictures() {
    for (QImage& s : saved_)
        s = QImage();
}

QImage AnswerWindows::windowPicture(int i) const {
    checkWindow(i);
    const PixelRect& r = rects_[static_cast<std::size_t>(i - 1)];
    return area_.copy(r.left, r.top, r.width, r.height);
}

} // namespace zv
