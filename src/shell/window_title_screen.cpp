#include "shell/window_title_screen.h"

#include "design/decorate_picture.h"
#include "design/picture_library.h"
#include "platform/file_lookup.h"
#include "platform/memory_release.h"
#include "platform/scheduler.h"
#include "shell/image_panel.h"
#include "shell/main_window.h"
#include "show/backdrop_window.h"
#include "show/cross_fade.h"

#include <QDate>

namespace zv {

namespace {

// Makes the start panel's next page a part at a tick between the animation's steps (its pictures are
// the start-up's largest: made at once, one step would hold the window for tens of milliseconds).
constexpr const char* kTitlePagesTimer = "titlePages";
// Page A is begun right after step 2 (its parts need most of the time until step 3), page B as soon as A
// is shown.
constexpr int kPagePartMs = 1;
// How much of a tick the page's parts may take.
constexpr std::chrono::microseconds kPageTickBudget{3000};
// The title image's pictures with a caption (the idle picture, the caption frames) are made the same
// way before the step that shows them, a few turned letters at a part.
constexpr const char* kTitlePanelTimer = "titlePanel";
// Caption frames 1 to 4 are kinds 4, 5, 2 and 3 of the title image's pictures.
constexpr int kCaptionKind[4] = {4, 5, 2, 3};
constexpr int kLettersPerPart = 3;

} // namespace

WindowTitleScreen::WindowTitleScreen(MainWindow& window) : window_(window) {
    // The pages show the date the program was started on.
    const QDate today = QDate::currentDate();
    date_ = {today.year(), today.month(), today.day()};
}

WindowTitleScreen::~WindowTitleScreen() {
    stopPreparing();
    stopPreparingPanel();
}

void WindowTitleScreen::loadClassLists() {
    if (onLoadClassLists)
        onLoadClassLists();
    // The idle picture comes with the next step.
    preparePanel(1);
}

void WindowTitleScreen::preparePanel(int kind) {
    stopPreparingPanel();
    Scheduler& scheduler = window_.scheduler();
    panelKind_ = kind;
    panelJob_ = std::make_unique<TitlePanelJob>(titlePanelSources(), kind, false, kLettersPerPart);
    scheduler.start(kTitlePanelTimer, kPagePartMs, false, [this, &scheduler] {
        if (panelJob_ && stepWithin(*panelJob_, kPageTickBudget)) {
            scheduler.stop(kTitlePanelTimer);
            // The job's threefold bands were freed into the heap, where no later picture of the same
            // size may come for a while.
            releaseFreedMemory();
        }
    });
}

QImage WindowTitleScreen::takePanel(int kind) {
    if (panelJob_ && panelKind_ == kind) {
        QImage picture = panelJob_->take();
        stopPreparingPanel();
        return picture;
    }
    return buildTitlePanel(titlePanelSources(), kind);
}

void WindowTitleScreen::stopPreparingPanel() {
    window_.scheduler().stop(kTitlePanelTimer);
    panelJob_.reset();
}

void WindowTitleScreen::preparePage(TitlePage page, int afterMs) {
    stopPreparing();
    Scheduler& scheduler = window_.scheduler();
    jobPage_ = page;
    scheduler.start(kTitlePagesTimer, afterMs, true, [this, &scheduler] {
        job_ = std::make_unique<TitlePageJob>(startPanelSources(), jobPage_ == TitlePage::A);
        scheduler.start(kTitlePagesTimer, kPagePartMs, false, [this, &scheduler] {
            if (job_ && stepWithin(*job_, kPageTickBudget)) {
                scheduler.stop(kTitlePagesTimer);
                // So were the page's bits and bands.
                releaseFreedMemory();
            }
        });
    });
}

QImage WindowTitleScreen::takePage(TitlePage page) {
    const bool prepared = job_ && jobPage_ == page;
    QImage picture = prepared ? job_->take() : zv::buildTitlePage(startPanelSources(), page == TitlePage::A);
    if (prepared || jobPage_ == page)
        stopPreparing();
    return picture;
}

void WindowTitleScreen::stopPreparing() {
    window_.scheduler().stop(kTitlePagesTimer);
    job_.reset();
}

StartPanelSources WindowTitleScreen::startPanelSources() const {
    const ShellState& s = window_.state();
    const DesignPictures& d = window_.startDesign();
    StartPanelSources src;
    src.scale = s.scale;
    src.answerArea = s.layout.answerArea;
    src.answerAreaBackground = d.answerArea;
    src.theme = d.settings.theme;
    src.controlColour = colourTheme(d.settings.theme).control;
    src.pictures = &pictureList();
    src.texts = s.titleTexts;
    src.date = date_;
    src.fontInstalled = [](const std::string& name) { return fontInstalled(name); };
    return src;
}

TitlePanelSources WindowTitleScreen::titlePanelSources() const {
    const ShellState& s = window_.state();
    const DesignPictures& d = window_.startDesign();
    return {s.scale, d.titleImage, titleLightColour(d.settings.theme), &pictureList()};
}

QPoint WindowTitleScreen::panelPlace() const {
    const ScreenScale& s = window_.state().scale;
    return {s.x(25), s.y(100)};
}

void WindowTitleScreen::prepareTitleFrames() {
    zoom_ = zoomFrame(titlePanelSources(), 1);
    window_.titlePanel()->setImage(zoom_);
}

const QImage& WindowTitleScreen::buildAnnouncement() {
    const ShellState& s = window_.state();
    AnnouncementSources src;
    src.box = QSize(s.layout.questionBox.width, s.layout.questionBox.height);
    if (window_.shell().testOpen())
        src.testFolder = window_.shell().openTestFolder();
    if (const auto set = resolvePath(s.programFolder, {"Base_I", s.testSet}))
        src.setFolder = *set;
    src.screenPiece = window_.startDesign().questionBox;
    src.frameColour = s.frameColour;
    return announcement_.build(src);
}

void WindowTitleScreen::startFirstTransition() {
    window_.showAnnouncementPicture(buildAnnouncement());
}

bool WindowTitleScreen::transitionStep() {
    const bool ended = window_.questionTransitionStep();
    // The first transition ends the start-up's first burst of pictures.
    if (ended)
        releaseFreedMemory();
    return ended;
}

void WindowTitleScreen::buildIdlePicture() {
    idle_ = takePanel(1);
    // Page A comes with the next step.
    preparePage(TitlePage::A, kPagePartMs);
}

void WindowTitleScreen::rebuildIdlePicture() {
    idle_ = buildTitlePanel(titlePanelSources(), 1);
}

void WindowTitleScreen::buildTitlePage(TitlePage page) {
    if (page == TitlePage::A) {
        window_.answerArea()->setImage(window_.startDesign().answerArea);
        pageA_ = takePage(TitlePage::A);
        // Page B comes with the step after the dissolve.
        preparePage(TitlePage::B, kPagePartMs);
    } else {
        pageB_ = takePage(TitlePage::B);
        releaseFreedMemory();
    }
}

void WindowTitleScreen::dissolveStep(int i) {
    if (pageA_.isNull())
        return;
    ImagePanel* area = window_.answerArea();
    const QPoint at = panelPlace();
    if (i >= 100) {
        area->drawAt(at, pageA_);
        return;
    }
    const PixelRect& areaRect = window_.state().layout.answerArea;
    QImage& picture = area->canvas(QSize(areaRect.width, areaRect.height));
    const QRect place(at, pageA_.size());
    if (picture.format() != QImage::Format_RGB32 || !picture.rect().contains(place)) {
        area->drawAt(at, pageA_);
        return;
    }
    if (i <= 1 || dissolveFrom_.size() != pageA_.size())
        dissolveFrom_ = picture.copy(place);
    // Each frame is blended straight into the answer area's picture at the panel's place.
    // bits() makes the picture the panel's own first (a design piece shares a wider one), so the line
    // length is read after it.
    uchar* bits = picture.bits();
    const qsizetype line = picture.bytesPerLine();
    QImage view(bits + at.y() * line + 4 * at.x(), place.width(), place.height(), line, QImage::Format_RGB32);
    crossFade(dissolveFrom_, pageA_, i, view);
    area->update(place);
    if (i >= 99) {
        dissolveFrom_ = QImage();
        releaseFreedMemory();
    }
}

void WindowTitleScreen::showBackdropUserLine() {
    if (BackdropWindow* b = window_.backdrop())
        b->showUserLine(window_.state().userLine);
}

void WindowTitleScreen::showZoomFrame(int k) {
    zoom_ = zoomFrame(titlePanelSources(), k);
    window_.titlePanel()->setImage(zoom_);
    // Caption frame 1 comes with the step after the last zoom frame.
    if (k == 9)
        preparePanel(kCaptionKind[0]);
}

void WindowTitleScreen::releaseZoomFrames() {
    zoom_ = QImage();
    releaseFreedMemory();
}

void WindowTitleScreen::buildCaptionFrame(int n) {
    if (n < 1 || n > 4)
        return;
    captions_[static_cast<std::size_t>(n - 1)] = takePanel(kCaptionKind[n - 1]);
    // Frames 1 and 2, and 3 and 4, are built on consecutive steps.
    if (n == 1 || n == 3)
        preparePanel(kCaptionKind[n]);
}

void WindowTitleScreen::showRollingCaption(int n) {
    drawRollingCaption(captions_[0], window_.state().scale, n, rolling_);
    window_.titlePanel()->setImage(rolling_);
}

void WindowTitleScreen::showCaptionFrame(int n) {
    if (n >= 1 && n <= 4 && !captions_[static_cast<std::size_t>(n - 1)].isNull())
        window_.titlePanel()->setImage(captions_[static_cast<std::size_t>(n - 1)]);
}

void WindowTitleScreen::releaseCaptionFrames() {
    captions_[0] = QImage();
    captions_[1] = QImage();
    rolling_ = QImage();
    releaseFreedMemory();
    // Caption frame 3 comes two steps later.
    preparePanel(kCaptionKind[2]);
}

void WindowTitleScreen::showBlinkFrame(TitlePage page) {
    const QImage& panel = page == TitlePage::A ? pageA_ : pageB_;
    if (!panel.isNull())
        window_.answerArea()->drawAt(panelPlace(), panel);
    showCaptionFrame(page == TitlePage::A ? 3 : 4);
}

void WindowTitleScreen::releaseFrames() {
    stopPreparing();
    stopPreparingPanel();
    zoom_ = QImage();
    captions_ = {};
    rolling_ = QImage();
    pageA_ = QImage();
    pageB_ = QImage();
    dissolveFrom_ = QImage();
    releaseFreedMemory();
}

QImage WindowTitleScreen::cardPicture(const CardFields& fields, CardMarks* marks) {
    return buildCardPicture(startPanelSources(), fields, marks);
}

} // namespace zv
