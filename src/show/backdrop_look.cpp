/*
 * Works out and paints the backdrop without touching a window. backdropLook makes the state,
 * lockBackdrop, roundBackdrop and showBackdropUserLine change it in place, and paintBackdrop or
 * backdropPicture draws from it. Text widths are measured whenever the user line is set, because
 * placing the texts depends on them. The main window's rectangle is in screen pixels; painting can
 * use it directly only because the proportional and locked backdrops start at (0, 0).
 */
#include "show/backdrop_look.h"

#include "platform/font_map.h"
#include "platform/qt_text.h"

#include <QFontMetrics>

namespace zv {

namespace {

constexpr int kWidth = 824;
constexpr int kHeight = 636;

QColor qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QFont backdropFont(int pixelSize) {
    QFont font = mappedFont("MS Sans Serif", 8);
    font.setPixelSize(pixelSize);
    return font;
}

// Needs the labels and pixel sizes in place already, as it measures all four texts; lockBackdrop
// relies on the widths of texts 0 and 2.
void setUserTexts(BackdropLook& look, const std::string& cp1251UserLine) {
    for (std::size_t i : {2u, 3u})
        look.texts[i].text = toQString(cp1251UserLine);
    for (BackdropText& t : look.texts)
        t.width = QFontMetrics(backdropFont(t.pixelSize)).horizontalAdvance(t.text);
}

// Whether the backdrop shows anything: on an 800-pixel-wide screen the main window covers everything
// it would show, and so does a main window over the whole of the rounded backdrop (a full screen), which
// then needs no window of its own drawn behind it. The locked desktop and the proportional layout's sides
// are shown wherever the screen is wider.
bool backdropVisible(const BackdropLook& look) {
    // Checked before the lock, so a locked backdrop stays hidden on such a screen too.
    if (look.setting.screenWidth == 800)
        return false;
    if (look.locked || look.setting.proportional)
        return true;
    const PixelRect& m = look.setting.mainWindow;
    return !QRect(m.left, m.top, m.width, m.height).contains(look.geometry);
}

} // namespace

BackdropLook backdropLook(const BackdropSetting& setting) {
    BackdropLook look;
    look.setting = setting;
    look.colour = setting.frameColour;
    const QString user = QString::fromUtf8("Користувач:");
    look.texts[0] = {user, {281, 9}, 13, Qt::black, true, 0};
    look.texts[1] = {user, {280, 8}, 13, QColor(120, 190, 120), true, 0};
    look.texts[2] = {QString(), {385, 9}, 12, QColor(0, 0, 128), false, 0};
    look.texts[3] = {QString(), {386, 10}, 12, QColor(192, 192, 192), false, 0};
    setUserTexts(look, setting.cp1251UserLine);
    if (setting.proportional) {
        look.geometry = QRect(0, 0, setting.screenWidth, setting.screenHeight);
        for (BackdropText& t : look.texts)
            t.visible = false;
        return look;
    }
    // On a 1024 × 768 screen this gives (100, 54), while a centred 800 × 600 window starts at
    // (112, 84). The extra 12 upwards turns equal margins of 18 into 30 above and 6 below.
    look.geometry = QRect(setting.screenWidth / 2 - kWidth / 2, setting.screenHeight / 2 - kHeight / 2 - 12,
                          kWidth, kHeight);
    look.shaped = !setting.desktopLock;
    if (setting.desktopLock)
        lockBackdrop(look, setting.desktopLockColour);
    look.visible = backdropVisible(look);
    return look;
}

void lockBackdrop(BackdropLook& look, Rgb colourAtLock) {
    look.locked = true;
    look.lockColour = colourAtLock;
    look.shaped = false;
    look.geometry = QRect(0, 0, look.setting.screenWidth, look.setting.screenHeight);
    // Must follow the setting of `locked`, which decides the answer on screens that are not 800
    // wide.
    look.visible = backdropVisible(look);
    const PixelRect& m = look.setting.mainWindow;
    auto& t = look.texts;
    t[0].at = {m.left + 195, m.top - 22};
    t[1].at = {m.left + 196, m.top - 23};
    // The name starts at the label's right end and moves right by half of what is left to the main
    // window's right edge.
    const int nameLeft = t[0].at.x() + t[0].width;
    // With the label ending at 380, a name 100 wide and the right edge at 912, the name starts at
    // 380 + (912 - 480) / 2 = 596.
    const int left = nameLeft + (m.right() - (nameLeft + t[2].width)) / 2;
    t[2].at = {left, m.top - 22};
    t[3].at = {left + 1, m.top - 23};
    for (BackdropText& text : t)
        text.visible = true;
}

void roundBackdrop(BackdropLook& look, Rgb frameColour) {
    look.colour = frameColour;
    look.shaped = !look.locked;
}

void showBackdropUserLine(BackdropLook& look, const std::string& cp1251UserLine) {
    setUserTexts(look, cp1251UserLine);
    BackdropText& navy = look.texts[2];
    // From 385 with a width of 115, the line moves by (800 - 500) / 2 = 150 to 535. The move
    // starts from the present place, so a second call would shift it again, to 610. Under the lock
    // the place chosen by lockBackdrop is kept.
    if (!look.locked)
        navy.at.rx() += (800 - (navy.at.x() + navy.width)) / 2;
    look.texts[3].at.setX(navy.at.x() + 1);
    navy.visible = true;
    look.texts[3].visible = true;
}

void paintBackdrop(QPainter& p, const BackdropLook& look, const QImage& desktop) {
    const QRect all(0, 0, look.geometry.width(), look.geometry.height());
    if (look.setting.proportional || look.locked) {
        if (desktop.isNull())
            p.fillRect(all, QColor(58, 110, 165));
        else
            p.drawImage(all, desktop);
    } else {
        p.fillRect(all, qcolor(look.colour));
    }
    const PixelRect& m = look.setting.mainWindow;
    if (look.setting.proportional) {
        p.setPen(QPen(qcolor(look.colour), 2));
        p.drawLine(m.left - 1, 0, m.left - 1, all.height());
        p.drawLine(m.right() + 1, 0, m.right() + 1, all.height());
    } else if (look.locked) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(qcolor(look.lockColour));
        // The plate's size is fixed for an 800 × 600 main window: 20 pixels beyond it on the left
        // and right, 30 above and 10 below.
        p.drawRoundedRect(QRect(QPoint(m.left - 20, m.top - 30), QPoint(m.left + 820, m.top + 610)), 17.5,
                          17.5);
    }
    p.setBackgroundMode(Qt::TransparentMode);
    // The array's order matters: each light copy is painted over its dark text, one pixel off.
    for (const BackdropText& t : look.texts) {
        if (!t.visible || t.text.isEmpty())
            continue;
        p.setFont(backdropFont(t.pixelSize));
        p.setPen(t.colour);
        // `at` is the top-left corner while drawText expects the baseline, hence the ascent.
        p.drawText(t.at.x(), t.at.y() + QFontMetrics(p.font()).ascent(), t.text);
    }
}

QImage backdropPicture(const BackdropLook& look, const QImage& desktop) {
    if (look.geometry.isEmpty())
        return QImage();
    QImage picture(look.geometry.size(), QImage::Format_RGB32);
    QPainter p(&picture);
    paintBackdrop(p, look, desktop);
    // The painter has to finish before scanLine hands out the pixels for direct writing.
    p.end();
    if (look.shaped) {
        // Outside the rounded corners the desktop shows; the picture keeps it white.
        QImage mask(picture.size(), QImage::Format_RGB32);
        mask.fill(Qt::white);
        QPainter m(&mask);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawRoundedRect(QRect(QPoint(0, 0), picture.size()), 20, 20);
        m.end();
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            const auto* ml = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            // The mask is drawn without antialiasing, so its pixels are plain black or white and
            // one channel tells inside from outside.
            for (int x = 0; x < picture.width(); ++x)
                if (qRed(ml[x]) == 255)
                    line[x] = qRgb(255, 255, 255);
        }
    }
    return picture;
}

} // namespace zv
