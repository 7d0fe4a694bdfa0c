/*
 * Shows a fixed-size modal about box whose title rotates for a moment after it appears. present()
 * takes the position and background, resets the title and starts a timer that calls captionTick()
 * until the count runs out. paintEvent() draws everything by hand from the stored colour, tile and
 * notice.
 */
#include "shell/about_window.h"

#include "platform/scheduler.h"
#include "shell/shell_timers.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {
constexpr int kCaptionMs = 200;
// Equals the length of the caption with its trailing space, 13 characters, so the last tick brings
// the title back to its starting form. A caption of another length needs another count.
constexpr int kCaptionTicks = 13;
// The card's lines, as the card holds them.
const char* const kLines[] = {"     ", "", "", "  "};
} // namespace

AboutWindow::AboutWindow(Scheduler& scheduler, QWidget* parent)
    : QDialog(parent), scheduler_(scheduler), caption_(QString::fromUtf8("Про програму ")) {
    setObjectName(QStringLiteral("about"));
    setFixedSize(kWidth, kHeight);
    setModal(true);
    setWindowTitle(caption_);
}

AboutWindow::~AboutWindow() {
    // The timer's callback holds this, so it must not outlive the window.
    scheduler_.stop(kCaptionAnimationTimer);
}

void AboutWindow::present(QPoint topLeft, Rgb panelColour, const QImage& tile) {
    panel_ = panelColour;
    tile_ = tile;
    caption_ = QString::fromUtf8("Про програму ");
    setWindowTitle(caption_);
    move(topLeft);
    ticksLeft_ = kCaptionTicks;
    scheduler_.start(kCaptionAnimationTimer, kCaptionMs, false, [this] { captionTick(); });
    // Returns at once, unlike exec(); the window is still modal because of setModal(true).
    show();
}

void AboutWindow::setNotice(const QString& notice) {
    notice_ = notice;
    update();
}

void AboutWindow::captionTick() {
    // The caption turns like a drum: its first letter goes to the end.
    caption_ = caption_.mid(1) + caption_.left(1);
    setWindowTitle(caption_);
    if (--ticksLeft_ <= 0)
        scheduler_.stop(kCaptionAnimationTimer);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor panel(panel_.r, panel_.g, panel_.b);
    p.fillRect(rect(), panel);
    // Drawn over the plain colour, which shows through where the tile is transparent.
    if (!tile_.isNull())
        p.fillRect(rect(), QBrush(tile_));
    QPainterPath card;
    card.addRoundedRect(QRectF(3, 3, width() - 6, height() - 6), 16, 16);
    p.setPen(QPen(QColor(64, 32, 32), 2));
    p.setBrush(Qt::white);
    p.drawPath(card);
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSize(14);
    p.setFont(font);
    p.setPen(QColor(128, 0, 0));
    // One top for each entry of kLines; the loop's 4 must fit both arrays. The last line ends at
    // 90 + 24 = 114, just above the foot text's area at 118.
    const int tops[] = {15, 40, 65, 90};
    for (int i = 0; i < 4; ++i)
        p.drawText(QRect(5, tops[i], width() - 10, 24), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8(kLines[i]));
    // The version and the notice in a small font at the card's foot, under the card's own lines.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(64, 32, 32));
    QString foot = QString::fromUtf8("Версія ") + QStringLiteral(ZV_VERSION);
    if (!notice_.isEmpty())
        foot += QLatin1Char('\n') + notice_;
    // Aligned to the bottom, so a notice pushes the version line upwards instead of running off
    // the card.
    p.drawText(QRect(14, 118, width() - 28, height() - 126),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, foot);
}

} // namespace zv
