#pragma once

#include "show/announcement.h"
#include "show/card_marks.h"
#include "show/start_panel.h"
#include "show/title_panel.h"
#include "show/title_screen.h"

#include <QImage>
#include <array>
#include <functional>
#include <memory>

namespace zv {

class BackdropWindow;
class MainWindow;

// The start-up animation's pictures on the main window's panels: the title image's frames, the start
// panels A and B with the dissolve between, the announcement picture and the backdrop's user line. The
// pictures are built as the animation reaches them, so the first frame waits for none of them.
class WindowTitleScreen : public TitleScreen {
public:
    explicit WindowTitleScreen(MainWindow& window);
    ~WindowTitleScreen() override;

    // Reads the class lists (the options dialog's, which the card uses in list mode).
    std::function<void()> onLoadClassLists;

    // TitleScreen
    void loadClassLists() override;
    void prepareTitleFrames() override;
    void startFirstTransition() override;
    bool transitionStep() override;
    void buildIdlePicture() override;
    void buildTitlePage(TitlePage page) override;
    void dissolveStep(int i) override;
    void showBackdropUserLine() override;
    void showZoomFrame(int k) override;
    void releaseZoomFrames() override;
    void buildCaptionFrame(int n) override;
    void showRollingCaption(int n) override;
    void showCaptionFrame(int n) override;
    void releaseCaptionFrames() override;
    void showBlinkFrame(TitlePage page) override;
    void releaseFrames() override;

    // The announcement picture rebuilt for the question box (at start, after the design dialog, when a
    // test is opened) and shown there.
    const QImage& buildAnnouncement();
    Announcement& announcement() { return announcement_; }

    // The registration card's picture, its marks for the card's fields.
    QImage cardPicture(const CardFields& fields, CardMarks* marks);
    // The title image's idle picture (built at the animation's step 2 and whenever the design is applied
    // again); null before.
    const QImage& idlePicture() const { return idle_; }
    // The design changed: the idle picture is built again for it.
    void rebuildIdlePicture();
    // What the pictures are drawn from, as the window stands now.
    StartPanelSources startPanelSources() const;
    TitlePanelSources titlePanelSources() const;

private:
    QPoint panelPlace() const;
    // Starts making page `page` a part at a tick, to be ready when the animation shows it.
    void preparePage(TitlePage page, int afterMs);
    // The page, from its preparation where one was started (finished now if need be), else made now.
    QImage takePage(TitlePage page);
    void stopPreparing();
    // The same for the title image's picture of `kind` (buildTitlePanel's).
    void preparePanel(int kind);
    QImage takePanel(int kind);
    void stopPreparingPanel();

    MainWindow& window_;
    Announcement announcement_;
    CalendarDate date_;
    QImage idle_;
    QImage zoom_;
    std::array<QImage, 4> captions_;
    QImage rolling_;
    QImage pageA_, pageB_;
    QImage dissolveFrom_;
    std::unique_ptr<TitlePageJob> job_;
    TitlePage jobPage_ = TitlePage::A;
    std::unique_ptr<TitlePanelJob> panelJob_;
    int panelKind_ = 0;
};

} // namespace zv
