#pragma once

#include "screen/rgb.h"
#include "shell/help_guide.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QTextEdit;

namespace zv {

class MainWindow;
class Scheduler;

inline constexpr const char* kHelpCaptionTimer = "helpCaption"; // 200 ms, the caption's first 8 turns

// The help window "Довідка" (TForm9): a picture, five section links and the user guide, read-only and
// formatted afresh at every opening. Its minimise and maximise buttons change its height in steps of 95
// pixels (`helpSize` 0 to 2, kept between openings); the window itself is never minimised or maximised.
// Shown modally, without stopping the event loop.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(Scheduler& scheduler, QWidget* owner);
    ~HelpWindow() override;

    // Loads and formats the guide, colours the window for the theme's colours and shows it at `topLeft`.
    void present(QPoint topLeft, const HelpColours& colours);
    // Opens the window over the main window's answer area, with "?" pressed and the other titles
    // released; closing it releases "?".
    void openOver(MainWindow& window);
    // A section link was clicked: the text scrolls so that the section's heading is near the top.
    void showSection(HelpSection section);
    // The minimise (false) or maximise (true) request; false when it is not allowed.
    bool resizeStep(bool grow);
    // The pointer over a link: it turns blue, the others navy.
    void pointerOverLink(HelpSection section);

    int helpSize() const { return helpSize_; }
    QTextEdit* text() const { return text_; }
    QLabel* link(HelpSection section) const { return links_[static_cast<std::size_t>(section)]; }
    QLabel* picture() const { return picture_; }
    // The window was closed.
    std::function<void()> onClosed;

    static constexpr int kWidth = 294;
    static constexpr int kHeight = 369;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadGuide();
    void applyFormatting();
    void captionTick();

    Scheduler& scheduler_;
    QLabel* picture_ = nullptr;
    QFrame* linkPanel_ = nullptr;
    QFrame* textPanel_ = nullptr;
    QTextEdit* text_ = nullptr;
    std::array<QLabel*, kHelpSections> links_{};
    int helpSize_ = 0;
    int captionTicks_ = 0;
    QString caption_;
    bool resizing_ = false;
};

// The guide as the resource holds it (UTF-8 lines).
QString helpGuideText();
// The picture at the top left of the window, drawn by the program: a book with a question mark.
QImage helpPicture(int width, int height);

} // namespace zv
