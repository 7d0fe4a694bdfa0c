/*
 * Links the running test's attachment window with the caption above the answer area.
 * showAttachment prepares the window for the task presented, and captionShown decides from the
 * caption's ending whether the caption is coloured and blinks. The event filter turns a left press
 * on the caption label into captionClicked, which opens the window. attachedCaption_ gates that
 * click, and navy_ holds the colour last painted so that the timer can flip it.
 */
#include "shell/task_attachments.h"

#include "formats/attachment_window.h"
#include "formats/task_attachment.h"
#include "platform/qt_text.h"
#include "platform/scheduler.h"
#include "shell/main_window.h"
#include "shell/window_session_screen.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>

namespace zv {

namespace {

constexpr int kBlinkInterval = 1000;
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TaskAttachments::TaskAttachments(MainWindow& window, WindowSessionScreen& screen, Scheduler& scheduler)
    : window_(window), screen_(screen), scheduler_(scheduler) {
    if (QLabel* caption = window_.testSetLabel())
        caption->installEventFilter(this);
}

// The attachment window (with its text view) is made when a task first has an attachment to show, not at
// the program's start.
AttachmentWindow& TaskAttachments::attachment() const {
    // Callers that must not create the window test attachment_ themselves instead of calling this;
    // the member is mutable because this const accessor fills it.
    if (!attachment_) {
        attachment_ = std::make_unique<AttachmentWindow>(&window_);
        attachment_->onMessage = [this](const std::string& text) {
            auto* box = new QMessageBox(QMessageBox::Information, window_.windowTitle(), toQString(text),
                                        QMessageBox::Ok, &window_);
            // open() returns at once, so the box has to delete itself when it is closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setObjectName(QStringLiteral("attachmentNoData"));
            box->open();
        };
    }
    return *attachment_;
}

TaskAttachments::~TaskAttachments() {
    // The timer's callback captures this, so it must not fire once the object is gone.
    scheduler_.stop(kAttachmentCaptionTimer);
}

// The folder is searched here only while no window exists. Once there is one, prepare runs for a
// task without an attachment too, and its result is the answer.
bool TaskAttachments::showAttachment(int fileNumber) {
    // A task without an attachment file leaves the window unmade.
    if (!attachment_ && findAttachment(screen_.testFolder(), fileNumber).kind == AttachmentKind::None)
        return false;
    return attachment().prepare(screen_.testFolder(), fileNumber, window_.state().scale,
                                window_.geometry().topLeft());
}

void TaskAttachments::captionShown(const std::string& cp1251Caption) {
    attachedCaption_ = !cp1251Caption.empty() && endsWith(cp1251Caption, attachmentCaption({}));
    // Stopped ahead of every return, so the blinking of the previous task's caption cannot
    // recolour the new one.
    scheduler_.stop(kAttachmentCaptionTimer);
    if (cp1251Caption.empty()) {
        // No task on screen (the test has ended, or none is open): no attachment beside it.
        if (attachment_)
            attachment_->hide();
        return;
    }
    if (!attachedCaption_)
        return; // the window's own maroon
    colourCaption(false);
    // Blue at first, navy after 1 s, blue after 2 s, and so on. While the attachment window is
    // visible each tick paints blue, so the blinking rests and resumes after the window is closed.
    scheduler_.start(kAttachmentCaptionTimer, kBlinkInterval, false, [this] {
        if (attachment_ && attachment_->isVisible())
            colourCaption(false);
        else
            colourCaption(!navy_);
    });
}

void TaskAttachments::captionClicked() {
    if (!attachedCaption_)
        return;
    attachment().open();
    colourCaption(false);
}

void TaskAttachments::colourCaption(bool navy) {
    navy_ = navy;
    QLabel* caption = window_.testSetLabel();
    if (!caption)
        return;
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, navy ? kNavy : kBlue);
    caption->setPalette(palette);
}

bool TaskAttachments::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.testSetLabel() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        captionClicked();
    // The base class returns false, so the press still reaches the label after the click has been
    // handled.
    return QObject::eventFilter(watched, event);
}

} // namespace zv
