/*
 * Places the parts of the test window for a given screen. computeScreenLayout first settles the
 * scale factors and the window rectangle, then placeAreas derives every position from them;
 * baseScreenLayout does the same with factors of 1. Most areas are scaled base rectangles, but the
 * OK and skip buttons are placed from the clock and question box, so those must be set first.
 */
#include "screen/screen_layout.h"

#include <cmath>
#include <cstdlib>

namespace zv {

namespace {

// The base rectangles of the areas.
constexpr PixelRect kAnswerArea{15, 25, 385, 545};
constexpr PixelRect kTitleImage{408, 30, 370, 140};
constexpr PixelRect kPupilStrip{532, 164, 245, 30};
constexpr PixelRect kClock{424, 201, 100, 100};
constexpr PixelRect kFlowerDiagram{545, 194, 227, 165};
constexpr PixelRect kQuestionBox{423, 374, 352, 192};
constexpr PixelRect kOkButton{442, 306, 76, 59};
constexpr PixelRect kSkipButton{455, 172, 40, 20};
constexpr PixelRect kPasswordField{658, 166, 60, 21};
constexpr int kInputFieldTops[3] = {200, 232, 264};
// The top of 0 is not used for placing; each field takes its own from kInputFieldTops.
constexpr PixelRect kInputField{56, 0, 295, 30};

// The button faces are 100 × 78; a scaled button close to that size takes it exactly.
constexpr int kOkFaceWidth = 100;
constexpr int kOkFaceHeight = 78;
constexpr int kSkipFaceWidth = 64;
constexpr int kSkipFaceHeight = 27;

// x and width by sx, y and height by sy, each rounded by itself.
PixelRect scaleRect(const ScreenScale& s, const PixelRect& r) {
    return {s.x(r.left), s.y(r.top), s.x(r.width), s.y(r.height)};
}

} // namespace

ScreenLayout baseScreenLayout() {
    ScreenLayout layout;
    layout.window = {0, 0, 800, 600};
    placeAreas(layout);
    return layout;
}

void placeAreas(ScreenLayout& l) {
    const ScreenScale& s = l.scale;
    const int windowHeight = l.window.height;
    l.topStrip = {0, 0, s.x(800), s.y(24)};
    const int bottomHeight = s.y(20);
    // Measured up from the real window height, so rounding leaves no gap below the strip.
    l.bottomStrip = {0, windowHeight - bottomHeight, s.x(800), bottomHeight};
    l.answerArea = scaleRect(s, kAnswerArea);
    l.titleImage = scaleRect(s, kTitleImage);
    l.pupilStrip = scaleRect(s, kPupilStrip);
    l.clock = scaleRect(s, kClock);
    l.flowerDiagram = scaleRect(s, kFlowerDiagram);
    l.questionBox = scaleRect(s, kQuestionBox);

    int okWidth = s.uniform(kOkButton.width);
    int okHeight = s.uniform(kOkButton.height);
    // Height and width snap separately, and neither ends above the face size. At u = 1.25 the
    // button is 95 x 74 and becomes 100 x 78; at 1.2 it stays 91 x 71; at 1.24 only the height
    // snaps, giving 94 x 78.
    if (std::abs(okHeight - kOkFaceHeight) <= 5 || okHeight > 75)
        okHeight = kOkFaceHeight;
    if (std::abs(okWidth - kOkFaceWidth) <= 5 || okWidth > 95)
        okWidth = kOkFaceWidth;
    const int clockMiddle = l.clock.left + l.clock.width / 2;
    // Centred under the clock, midway between it and the question box. At scale 1 that is left 474
    // - 38 = 436 and top (301 + 374) / 2 - 29 = 308.
    l.okButton = {clockMiddle - okWidth / 2, (l.clock.bottom() + l.questionBox.top) / 2 - okHeight / 2,
                  okWidth, okHeight};

    int skipWidth = s.x(kSkipButton.width);
    int skipHeight = s.y(kSkipButton.height);
    // The skip button takes its full face size only when both OK dimensions have snapped, so the
    // two change together.
    if (okWidth == kOkFaceWidth && okHeight == kOkFaceHeight) {
        skipWidth = kSkipFaceWidth;
        skipHeight = kSkipFaceHeight;
    }
    l.skipButton = {clockMiddle - skipWidth / 2, s.y(kSkipButton.top), skipWidth, skipHeight};

    l.passwordPrompt = {s.x(580), s.y(166)};
    // The position follows sx and sy, but the size follows u, as its font does.
    l.passwordField = {s.x(kPasswordField.left), s.y(kPasswordField.top), s.uniform(kPasswordField.width),
                       s.uniform(kPasswordField.height)};
    for (int i = 0; i < 3; ++i)
        l.inputFields[i] = {s.x(kInputField.left), s.y(kInputFieldTops[i]), s.x(kInputField.width),
                            s.y(kInputField.height)};

    l.firstMenuItem = {s.x(7), s.y(1)};
    l.testSetName = {s.x(528), s.y(1)};
    l.keyboardSelector = {s.x(480), 0};
    l.hintLabel = {l.okButton.right() + 5, l.okButton.top};
    l.answerNumberLeft = s.x(16);
    l.menuGap = s.x(20);
    l.menuGapLast = s.x(18);

    l.menuFont = s.uniform(12);
    l.testSetFont = s.uniform(13);
    l.keyboardFont = s.uniform(8);
    l.passwordPromptFont = s.uniform(12);
    l.passwordFieldFont = s.uniform(8);
    l.answerNumberFont = s.uniform(20);
}

ScreenLayout computeScreenLayout(int screenWidth, int screenHeight, bool fullScreen, bool proportional) {
    ScreenLayout l;
    if (fullScreen || screenWidth == 800) {
        l.coversScreen = true;
        l.scale.sx = screenWidth / 800.0;
        l.scale.sy = screenHeight / 600.0;
        // The smaller factor, so that shapes sized by u fit in both directions.
        l.scale.u = l.scale.sx >= l.scale.sy ? l.scale.sy : l.scale.sx;
        l.window = {0, 0, screenWidth, screenHeight};
        if (proportional) {
            // On a 1920 x 1080 screen sx is 2.4 and sy 1.8, so all become 1.8; the window is 1440
            // x 1080 with left (1920 - 1440) / 2 = 240. This has to be settled before placeAreas
            // reads the scale.
            l.scale.sx = l.scale.sy = l.scale.u;
            const int width = roundHalfEven(800 * l.scale.u);
            l.window = {std::abs(screenWidth - width) / 2, 0, width, roundHalfEven(600 * l.scale.u)};
        }
    } else {
        // The factors stay 1 here. A 1280 x 1024 screen puts the window at 240, 212; a screen
        // narrower than 800 gives a negative left.
        l.window = {screenWidth / 2 - 400, screenHeight / 2 - 300, 800, 600};
    }
    placeAreas(l);
    return l;
}

} // namespace zv
