#pragma once

#include <QObject>
#include <memory>
#include <string>

class QLabel;

namespace zv {

class AttachmentWindow;
class MainWindow;
class Scheduler;
class WindowSessionScreen;

inline constexpr const char* kAttachmentCaptionTimer = "attachmentCaption"; // 1 s while the caption blinks

// The attachments of the running test on the main window: the attachment window, made ready for every task
// presented; the task's caption, blue when the task has an attachment (blinking blue and navy every second
// while the window is closed); a click on the caption opens the window.
class TaskAttachments : public QObject {
    Q_OBJECT
public:
    TaskAttachments(MainWindow& window, WindowSessionScreen& screen, Scheduler& scheduler);
    ~TaskAttachments() override;

    // The session presents the task with this number in test.txt; true when it has an attachment.
    bool showAttachment(int fileNumber);
    // The caption above the answer area now shows `cp1251Caption` (empty: the test set's name).
    void captionShown(const std::string& cp1251Caption);
    // A click on the caption.
    void captionClicked();

    AttachmentWindow& window() const { return attachment(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colourCaption(bool navy);

    MainWindow& window_;
    WindowSessionScreen& screen_;
    Scheduler& scheduler_;
    AttachmentWindow& attachment() const;
    mutable std::unique_ptr<AttachmentWindow> attachment_;
    bool attachedCaption_ = false; // the caption shows ":додаток"
    bool navy_ = false;
};

} // namespace zv
