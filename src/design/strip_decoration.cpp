#include "design/strip_decoration.h"

#include "design/decorate_picture.h"
#include "design/design_theme.h"
#include "design/pattern.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"

#include <utility>

namespace zv {

namespace {

// The strip's composition; its texts are drawn from `userLine` and `scale`, which must stay while the
// request is used.
DecorateRequest stripRequest(const DesignPictures& d, const ScreenScale& scale, const QImage& piece,
                             const QImage& pattern3, int style, const std::string& userLine) {
    DecorateRequest r;
    r.width = piece.width();
    r.height = piece.height();
    r.style = style;
    r.pen = 3;
    r.penColour = kFrameColour;
    r.transparent = d.themeActive;
    r.face = piece;
    r.backdrop = pattern3;
    const int wb = r.width;
    r.drawTexts = [&userLine, wb, &scale](QPainter& p, QSize) {
        const int s9 = 3 * scale.uniform(9), s8 = 3 * scale.uniform(8);
        p.setFont(mappedFont("Arial Narrow", s9));
        p.setPen(QColor(0, 0, 160));
        drawTextAt(p, 3 * (wb / 4), s9 / 2, QString::fromUtf8("Користувач:"));
        p.setPen(QColor(160, 0, 0));
        drawTextAt(p, 3 * (wb / 3), s9 / 2, toQString(userLine));
        if (greetingShown(userLine)) {
            p.setFont(mappedFont("Arial Narrow", s8, false, true));
            p.setPen(QColor(0, 0, 160));
            drawTextAt(p, 3 * (8 * wb / 9), 3 * s8 / 5, QString::fromUtf8("Бажаємо успіхів!"));
        }
    };
    return r;
}

} // namespace

StripDecorationJob::StripDecorationJob(const DesignPictures& d, const ScreenLayout& layout,
                                       std::string cp1251UserLine, Random& random)
    : scale_(layout.scale), userLine_(std::move(cp1251UserLine)) {
    const PatternRecipe& stripRecipe = colourTheme(d.settings.theme).strip;
    // A pattern with noise is drawn here, the top strip's first, as the decoration at once draws them:
    // the generator gives the same noise whatever else asks it for numbers meanwhile. One without noise
    // (every theme's strip) is made a row at a time as the strip is composed, and only where a theme lets
    // it show: whole, both would take some 5 MB at a full screen.
    auto request = [&](const QImage& piece, const QImage& kept, const PixelRect& area, int style) {
        DecorateRequest r = stripRequest(d, scale_, piece, kept, style, userLine_);
        if (kept.isNull()) {
            if (patternDrawsChance(stripRecipe))
                r.backdrop = patternPicture(3 * area.width, 3 * area.height, stripRecipe, random);
            else if (r.transparent)
                r.backdropRows = std::make_shared<PatternRows>(3 * area.width, 3 * area.height, stripRecipe);
        }
        return r;
    };
    if (!d.topStrip.isNull())
        top_ = std::make_unique<DecorateJob>(request(d.topStrip, d.topStripPattern3, layout.topStrip, 5));
    if (d.bottomStripShown && !d.bottomStrip.isNull())
        bottom_ = std::make_unique<DecorateJob>(
            request(d.bottomStrip, d.bottomStripPattern3, layout.bottomStrip, 6));
}

StripDecorationJob::~StripDecorationJob() = default;

bool StripDecorationJob::step() {
    if (top_ && topPicture_.isNull()) {
        if (top_->step()) {
            topPicture_ = top_->take();
            top_.reset();
        }
        return false;
    }
    if (bottom_ && bottomPicture_.isNull()) {
        if (bottom_->step()) {
            bottomPicture_ = bottom_->take();
            bottom_.reset();
        }
        return false;
    }
    return true;
}

void StripDecorationJob::finish(DesignPictures& d) {
    while (!step()) {
    }
    d.topStripDecorated = std::exchange(topPicture_, QImage());
    d.bottomStripDecorated = std::exchange(bottomPicture_, QImage());
}

void decorateStrips(DesignPictures& d, const ScreenLayout& layout, const std::string& cp1251UserLine,
                    Random& random) {
    StripDecorationJob(d, layout, cp1251UserLine, random).finish(d);
}

} // namespace zv
