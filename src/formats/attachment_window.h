#pragma once

#include "formats/task_attachment.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace zv {

// The attachment window "Додаток" (TForm7): a small stay-on-top window beside the task that shows the
// task's picture, its text line drawn by the text engine, or its text in a read-only box. Its maximise
// button switches it to the large view, and then its minimise button back to the small one; neither
// minimises or maximises it. A press anywhere on a picture drags the window.
class AttachmentWindow : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentWindow(QWidget* owner);

    // Made ready for the task whose number in test.txt is `fileNumber`, at its place beside the main
    // window (whose top-left corner on the screen is `mainTopLeft`). Returns whether the task has an
    // attachment; without one the window is hidden. An open window stays open and shows the new
    // attachment; a closed one is opened only by `open`. A file that cannot be read is told through
    // `onMessage` ("Нема даних") and nothing is shown.
    bool prepare(const std::filesystem::path& folder, int fileNumber, const ScreenScale& scale,
                 QPoint mainTopLeft);
    // Shows the window (the pupil clicked the task's caption); nothing when the task has no attachment.
    void open();
    // The maximise (Large) or minimise (Small) button.
    void switchView(AttachmentView to);
    // A double click on the text: bold, then regular again.
    void toggleTextBold();

    AttachmentKind kind() const { return kind_; }
    AttachmentView view() const { return view_; }
    // The box shown now (null for the text and for no attachment) and every box by its kind.
    QLabel* shownBox() const;
    QLabel* box(AttachmentView view, bool portrait) const;
    QPlainTextEdit* textBox() const { return text_; }

    // A message for the pupil (Windows-1251).
    std::function<void(const std::string&)> onMessage;

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideContent();
    void showPicture(const QImage& picture);
    void showTextLine(const std::string& line);
    void showText(const std::vector<std::string>& lines);
    void place(const PixelRect& outer);
    void setTitleButtons(AttachmentView view);
    void setTextFontSize(int points);
    void showBox();

    ScreenScale scale_;
    QPoint main_;
    AttachmentKind kind_ = AttachmentKind::None;
    AttachmentView view_ = AttachmentView::Small;
    bool portrait_ = false; // the picture shown is a portrait one
    bool textBold_ = false;
    bool switching_ = false;
    // Small landscape, large landscape, small portrait, large portrait.
    std::array<QLabel*, 4> boxes_{};
    QPlainTextEdit* text_ = nullptr;
};

} // namespace zv
