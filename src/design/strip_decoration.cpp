#include "design/strip_decoration.h"

#include "design/decorate_picture.h"
#include "design/design_theme.h"
#include "design/pattern.h"
#include "platform/font_map.h"
#include "platform/qt_text.h"

namespace zv {

namespace {

QImage decorateStrip(const DesignPictures& d, const ScreenScale& scale, const QImage& piece,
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
    r.drawTexts = [&userLine, wb, &scale](QPainter& p, QImage&) {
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
    return decoratePicture(r);
}

} // namespace

void decorateStrips(DesignPictures& d, const ScreenLayout& layout, const std::string& cp1251UserLine,
                    Random& random) {
    const PatternRecipe& stripRecipe = colourTheme(d.settings.theme).strip;
    auto pattern = [&](const QImage& kept, const PixelRect& area) {
        return kept.isNull() ? patternPicture(3 * area.width, 3 * area.height, stripRecipe, random) : kept;
    };
    d.topStripDecorated = QImage();
    d.bottomStripDecorated = QImage();
    if (!d.topStrip.isNull())
        d.topStripDecorated = decorateStrip(d, layout.scale, d.topStrip,
                                            pattern(d.topStripPattern3, layout.topStrip), 5, cp1251UserLine);
    if (d.bottomStripShown && !d.bottomStrip.isNull())
        d.bottomStripDecorated =
            decorateStrip(d, layout.scale, d.bottomStrip, pattern(d.bottomStripPattern3, layout.bottomStrip),
                          6, cp1251UserLine);
}

} // namespace zv
