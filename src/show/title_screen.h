#pragma once

namespace zv {

// The two start panels the start-up animation alternates: A, built first (its dashed line the thin, higher
// one), and B.
enum class TitlePage { A, B };

// What the start-up title animation asks of the window. The window builds and shows the pictures; the
// shell's animation decides which, at which step.
class TitleScreen {
public:
    virtual ~TitleScreen() = default;

    // Start-up: the first zoom frame drawn into the title image (the others are built at their steps).
    virtual void prepareTitleFrames() = 0;
    // Start-up: the announcement picture built and the transition to it begun; `transitionStep` then
    // runs one frame of it per tick of the set-up timer and is true once it has finished.
    virtual void startFirstTransition() = 0;
    virtual bool transitionStep() = 0;
    // Step 1: the class lists are loaded when the program folder holds them.
    virtual void loadClassLists() {}
    // Step 2: the idle picture of the title image is built (nothing is drawn).
    virtual void buildIdlePicture() = 0;
    // Step 3: the answer area's background is drawn and start panel A built; step 4: B.
    virtual void buildTitlePage(TitlePage page) = 0;
    // Step 3: the start panel's place passes from its old look to panel A: dissolve frame i (1 to 99)
    // or, with `i` 100, the panel at once.
    virtual void dissolveStep(int i) = 0;
    // Step 5: the user line shown in the backdrop window.
    virtual void showBackdropUserLine() = 0;
    // Steps 6 to 14: zoom frame k (1 to 9) drawn into the title image.
    virtual void showZoomFrame(int k) = 0;
    // Step 15: the zoom frames go; caption frames 1 to 4 are built at steps 15, 16, 44 and 45.
    virtual void releaseZoomFrames() = 0;
    virtual void buildCaptionFrame(int n) = 0;
    // Steps 19 to 39: the rolling caption with its first n letters.
    virtual void showRollingCaption(int n) = 0;
    // Step 40: caption frame 2 drawn into the title image.
    virtual void showCaptionFrame(int n) = 0;
    // Step 42: caption frames 1 and 2 go.
    virtual void releaseCaptionFrames() = 0;
    // Steps 50 to 57: start panel A with caption frame 3, or B with caption frame 4.
    virtual void showBlinkFrame(TitlePage page) = 0;
    // The animation was stopped: its frames are no longer needed (the idle picture stays).
    virtual void releaseFrames() {}
};

} // namespace zv
