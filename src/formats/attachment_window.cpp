/*
 * Shows the attachment of the current task in a small owned window with two views. prepare finds
 * the file, returns the window to the small view and draws the content for both views at once, so
 * that switching later only chooses which ready label is visible. A picture or text line goes to
 * one of four labels, a plain text to the text box; kind_, view_ and portrait_ together decide
 * what showBox reveals. open only shows what prepare left. Title bar buttons arrive as window
 * state changes, which changeEvent turns into switchView.
 */
#include "formats/attachment_window.h"

#include "platform/cp1251.h"
#include "platform/font_map.h"
#include "platform/picture_file.h"
#include "text/text_box.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace zv {

namespace {

const QColor kTextBackground(224, 192, 128);

// View and orientation make the index into boxes_: portrait adds 2 and the large view adds 1, so
// large landscape is 1 and large portrait is 3. The order must match the one given at the array's
// declaration.
std::size_t boxIndex(AttachmentView view, bool portrait) {
    return (portrait ? 2u : 0u) + (view == AttachmentView::Large ? 1u : 0u);
}

// A side of at least one pixel keeps the image from being null, since a painter cannot be started
// on a null image.
QImage whiteBox(const AttachmentBoxSize& size) {
    QImage image(std::max(1, size.width), std::max(1, size.height), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

AttachmentWindow::AttachmentWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("attachment"));
    setWindowTitle(QString::fromUtf8("Додаток"));
    // The window opens beside the task without taking the keyboard focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTitleButtons(AttachmentView::Small);
    for (QLabel*& b : boxes_) {
        b = new QLabel(this);
        b->move(0, 0);
        b->hide();
    }
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("attachmentText"));
    text_->setReadOnly(true);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, kTextBackground);
    palette.setColor(QPalette::Text, Qt::black);
    text_->setPalette(palette);
    // Mouse events over a scroll area go to its viewport, not to the text box itself, so the
    // filter that catches the double click has to sit there.
    text_->viewport()->installEventFilter(this);
    setTextFontSize(attachmentFontSize(AttachmentView::Small));
    text_->hide();
}

void AttachmentWindow::setTitleButtons(AttachmentView view) {
    // Changing the flags of a window hides it in Qt, so its visibility is read first and an open
    // window is shown again afterwards.
    const bool wasShown = isVisible();
    // The small view offers the maximise button, the large one the minimise button in its place.
    setWindowFlags(
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowStaysOnTopHint |
        (view == AttachmentView::Small ? Qt::WindowMaximizeButtonHint : Qt::WindowMinimizeButtonHint));
    if (wasShown)
        show();
}

// Builds the font anew for a view's size and takes the weight from textBold_, so the pupil's
// choice of bold outlives a change of view or task.
void AttachmentWindow::setTextFontSize(int points) {
    QFont font(installedFamily("Courier New"));
    font.setPixelSize(pointsToPixels(points));
    font.setBold(textBold_);
    text_->setFont(font);
}

// Leaves kind_, view_ and the labels' pixmaps as they are; only visibility, the text and the
// orientation are reset. showTextLine relies on portrait_ being false after this.
void AttachmentWindow::hideContent() {
    for (QLabel* b : boxes_)
        b->hide();
    text_->hide();
    text_->clear();
    portrait_ = false;
}

bool AttachmentWindow::prepare(const std::filesystem::path& folder, int fileNumber, const ScreenScale& scale,
                               QPoint mainTopLeft) {
    // Scale and main window corner are kept because switchView computes the new place from them
    // long after this call.
    scale_ = scale;
    main_ = mainTopLeft;
    hideContent();
    if (view_ != AttachmentView::Small) {
        view_ = AttachmentView::Small;
        setTitleButtons(view_);
    }
    setTextFontSize(attachmentFontSize(view_));
    const AttachmentFile file = findAttachment(folder, fileNumber);
    kind_ = file.kind;
    if (kind_ == AttachmentKind::None) {
        hide();
        return false;
    }
    // Every attachment starts at the landscape place; showPicture moves the window again once it
    // knows that the picture is a portrait one.
    place(preparedAttachmentRect(scale_, main_.x(), main_.y(), false));
    // After a failed read kind_ stays set, so a later switchView still reveals a landscape label.
    // Blanking both here keeps the previous task's picture out of it. The portrait labels need no
    // blanking, as they are shown only after showPicture has drawn them anew.
    for (bool large : {false, true}) {
        const AttachmentView v = large ? AttachmentView::Large : AttachmentView::Small;
        boxes_[boxIndex(v, false)]->setPixmap(QPixmap::fromImage(whiteBox(attachmentBox(scale_, v, false))));
    }
    bool shown = false;
    switch (kind_) {
    case AttachmentKind::Picture:
        if (const QImage picture = loadPictureInFolder(folder, file.path); !picture.isNull()) {
            showPicture(picture);
            shown = true;
        }
        break;
    case AttachmentKind::TextLine:
        if (const auto line = readAttachmentLine(folder, file.path)) {
            showTextLine(*line);
            shown = true;
        }
        break;
    case AttachmentKind::PlainText:
        if (const auto lines = readAttachmentText(folder, file.path)) {
            showText(*lines);
            shown = true;
        }
        break;
    case AttachmentKind::None:
        break;
    }
    // A file that was found but could not be read still counts as an attachment: the content is
    // hidden, the message goes out if a receiver is set, and the result is true.
    if (!shown) {
        hideContent();
        if (onMessage)
            onMessage(utf8ToCp1251("Нема даних"));
    }
    return true;
}

// Draws the picture for the small and the large view, each scaled from the original rather than
// from the other, so the large one loses no detail. kind_ must already be set, as showBox reads it
// at the end.
void AttachmentWindow::showPicture(const QImage& picture) {
    portrait_ = isPortraitPicture(picture.width(), picture.height());
    if (portrait_)
        place(preparedAttachmentRect(scale_, main_.x(), main_.y(), true));
    for (bool large : {false, true}) {
        const AttachmentView v = large ? AttachmentView::Large : AttachmentView::Small;
        const AttachmentBoxSize size = attachmentBox(scale_, v, portrait_);
        const PictureFit fit =
            portrait_ ? fitPortraitPicture(size.width, size.height, picture.width(), picture.height())
                      : fitLandscapePicture(size.width, size.height, picture.width(), picture.height());
        QImage canvas = whiteBox(size);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(fit.left, fit.top, fit.width, fit.height), picture);
        // Painting has to be finished before the canvas is copied into a pixmap.
        painter.end();
        QLabel* b = boxes_[boxIndex(v, portrait_)];
        b->setPixmap(QPixmap::fromImage(canvas));
        b->resize(canvas.size());
    }
    showBox();
}

// Lays the line out separately for each view, in its own box and with the same size limit, instead
// of enlarging the small drawing. Text lines use the landscape labels only.
void AttachmentWindow::showTextLine(const std::string& line) {
    for (bool large : {false, true}) {
        const AttachmentView v = large ? AttachmentView::Large : AttachmentView::Small;
        const AttachmentBoxSize size = attachmentBox(scale_, v, false);
        QImage canvas = whiteBox(size);
        TextLayoutRequest request;
        request.text = line;
        request.width = canvas.width();
        request.height = canvas.height();
        request.maxSize = 64;
        drawTextLayout(canvas, request, Qt::black);
        QLabel* b = boxes_[boxIndex(v, false)];
        b->setPixmap(QPixmap::fromImage(canvas));
        b->resize(canvas.size());
    }
    showBox();
}

// The lines come in Windows-1251 and are converted one by one before being joined. The box is
// fitted to the window here because a closed window gets its resize event only when it is shown.
void AttachmentWindow::showText(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(cp1251ToUtf8(line));
    text_->setPlainText(text.join(QLatin1Char('\n')));
    text_->setGeometry(rect());
    text_->show();
}

// Hides all four labels before showing one, so that two never overlap at the corner. For a plain
// text none is shown and the text box stays as it is, which lets switchView call this for every
// kind.
void AttachmentWindow::showBox() {
    for (QLabel* b : boxes_)
        b->hide();
    if (kind_ == AttachmentKind::Picture || kind_ == AttachmentKind::TextLine)
        boxes_[boxIndex(view_, portrait_)]->show();
}

// Asks isHidden rather than isVisible: a label chosen while the window is still closed is not
// visible yet, but it is the one that will appear.
QLabel* AttachmentWindow::shownBox() const {
    for (QLabel* b : boxes_)
        if (!b->isHidden())
            return b;
    return nullptr;
}

QLabel* AttachmentWindow::box(AttachmentView view, bool portrait) const {
    return boxes_[boxIndex(view, portrait)];
}

// For a top-level window move sets the corner of the frame while resize sets the client area,
// hence the title bar is taken off the height only.
void AttachmentWindow::place(const PixelRect& outer) {
    move(outer.left, outer.top);
    // The outer heights count the title bar; the window's client area is the image boxes' size.
    resize(outer.width, std::max(1, outer.height - kAttachmentTitleBar));
}

void AttachmentWindow::open() {
    if (kind_ == AttachmentKind::None)
        return;
    show();
    raise();
}

void AttachmentWindow::switchView(AttachmentView to) {
    if (to == view_)
        return;
    // The orientation is read from the window as it stands, so this must come before place changes
    // its size.
    const bool tall = height() > width();
    place(switchedAttachmentRect(scale_, main_.x(), main_.y(), to, tall));
    view_ = to;
    setTitleButtons(view_);
    setTextFontSize(attachmentFontSize(view_));
    showBox();
}

void AttachmentWindow::toggleTextBold() {
    textBold_ = !textBold_;
    QFont font = text_->font();
    font.setBold(textBold_);
    text_->setFont(font);
}

void AttachmentWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // switching_ stays set until the posted step below has run, so the state changes which that
    // step causes do not start another switch.
    if (event->type() != QEvent::WindowStateChange || switching_)
        return;
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    switching_ = true;
    const AttachmentView to = state & Qt::WindowMaximized ? AttachmentView::Large : AttachmentView::Small;
    // The button only switches the view: the window is never minimised or maximised itself.
    QTimer::singleShot(0, this, [this, to] {
        setWindowState(Qt::WindowNoState);
        showNormal();
        switchView(to);
        switching_ = false;
    });
}

// Labels pass mouse presses on to their parent, so a press on a picture arrives here. The native
// handle is null until the window has been created, hence the check.
void AttachmentWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void AttachmentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the text box follows the window's size; the labels keep the size of the canvas drawn
    // for them.
    text_->setGeometry(rect());
}

bool AttachmentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        toggleTextBold();
        // Swallows the double click, which would otherwise also select the word under the pointer.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
