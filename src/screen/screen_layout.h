#pragma once

#include "platform/rounding.h"

namespace zv {

// A rectangle in window pixels (or, for the pieces of an area, in that area's own pixels).
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }  // first column past the rectangle
    int bottom() const { return top + height; } // first row past the rectangle
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    bool operator==(const PixelRect&) const = default;
};

// The factors that turn the 800 × 600 base layout into window pixels: sx for x, sy for y and u for
// sizes that keep their proportions (fonts, icons, round shapes).
struct ScreenScale {
    double sx = 1.0;
    double sy = 1.0;
    double u = 1.0;

    int x(double base) const { return roundHalfEven(base * sx); }
    int y(double base) const { return roundHalfEven(base * sy); }
    int uniform(double base) const { return roundHalfEven(base * u); }
    bool scaled() const { return sx != 1.0 || sy != 1.0 || u != 1.0; }
    bool operator==(const ScreenScale&) const = default;
};

// A position of a label whose size follows from its text.
struct PixelPoint {
    int left = 0;
    int top = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Where everything of the test window lies, in window pixels.
struct ScreenLayout {
    ScreenScale scale;
    PixelRect window;          // on the screen
    bool coversScreen = false; // full-screen treatment: task bar hidden, screen saver held off

    PixelRect topStrip;
    PixelRect bottomStrip;
    PixelRect answerArea;
    PixelRect titleImage;
    PixelRect pupilStrip;
    PixelRect clock;
    PixelRect flowerDiagram;
    PixelRect questionBox;
    PixelRect okButton;
    PixelRect skipButton;
    PixelRect passwordField;
    PixelRect inputFields[3]; // direct input fields 1 to 3

    PixelPoint firstMenuItem;
    PixelPoint testSetName;
    PixelPoint keyboardSelector;
    PixelPoint passwordPrompt;
    PixelPoint hintLabel;      // "Натисніть -->"
    int answerNumberLeft = 16; // left of the answer window numbers "1" to "7"

    // Menu item gaps: each item starts this far after the previous one's right edge ("?" uses the
    // second).
    int menuGap = 20;
    int menuGapLast = 18;

    // Font sizes in points.
    int menuFont = 12;
    int testSetFont = 13;
    int keyboardFont = 8;
    int passwordPromptFont = 12;
    int passwordFieldFont = 8;
    int answerNumberFont = 20;
};

// The base layout at 800 × 600 (all factors 1).
ScreenLayout baseScreenLayout();

// Sizes the window for a screen of screenWidth × screenHeight and places every area. With fullScreen,
// or on a screen exactly 800 pixels wide, the window covers the screen and the factors follow the
// screen; proportional then keeps sx = sy = u and centres a window of 800u × 600u at the top. Otherwise
// the window keeps the base size, centred.
ScreenLayout computeScreenLayout(int screenWidth, int screenHeight, bool fullScreen, bool proportional);

// Places every area for the layout's factors and window size (the bottom strip hugs the window's bottom).
void placeAreas(ScreenLayout& layout);

} // namespace zv
