#pragma once

#include "design/design_theme.h"

#include <QImage>
#include <array>
#include <memory>
#include <vector>

namespace zv {

class Random;
class PatternPainter;

// Paints one of the seven procedural patterns over the whole canvas (which keeps its size). Plain mode
// is a vertical gradient from colour A at the top towards colour B for every style; textured mode gives
// each style its own texture, with noise from `random` where the style has any. Channel values wrap
// modulo 256, which is what makes the textured styles stripe and band.
void paintPattern(QImage& canvas, Rgb a, Rgb b, int style, bool textured, Random& random);

// A new w × h picture painted with a pattern (null when the size is below 1).
QImage patternPicture(int w, int h, const PatternRecipe& pattern, Random& random);

// Whether a pattern draws noise from the generator (textured styles 1 to 4). Such a pattern takes its
// numbers when it is painted, so it must be painted whole, in its turn among the generator's other uses.
bool patternDrawsChance(const PatternRecipe& pattern);

// The rows of a w × h pattern that draws no noise, each made when it is asked for: a large pattern read
// a row at a time (a strip's backdrop, three times the screen's width) then never has to be held whole.
// Row y is line y of patternPicture(w, h, pattern, ...). A pattern that draws noise must not be read
// this way: its rows would come out with other numbers.
class PatternRows {
public:
    PatternRows(int w, int h, const PatternRecipe& pattern);
    ~PatternRows();
    PatternRows(const PatternRows&) = delete;
    PatternRows& operator=(const PatternRows&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Row y (null outside 0 to height - 1), valid until two other rows have been asked for.
    const QRgb* row(int y);

private:
    struct Line {
        int y = -1;
        std::vector<QRgb> row;
    };
    std::unique_ptr<PatternPainter> painter_;
    int width_, height_;
    std::array<Line, 2> lines_;
    int next_ = 0;
};

} // namespace zv
