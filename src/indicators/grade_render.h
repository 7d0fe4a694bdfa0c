#pragma once

#include "indicators/flower_diagram.h"
#include "indicators/flower_geometry.h"
#include "indicators/grade_animation.h"

#include <QImage>

namespace zv {

// Whether the "Wingdings" font itself, whose character 0xFC is the finishing check mark, is what the font
// map uses for it; otherwise the mark is an "X" in "Comic Sans MS".
bool wingdingsInstalled();

// The end of a test in the threefold flower picture: the grading scale over the mode icon and the grade
// (or the finishing mark) in the centre, as the diagram says.
void drawFinalGrade(QImage& flowerBig, const FlowerDiagram& diagram, const ScreenScale& scale,
                    const FlowerGeometry& geometry);

// One frame of the grade animation on the panel picture: the saved copy drawn back and the figure over it.
void drawGradeFrame(QImage& panel, const QImage& savedPanel, const GradeFrame& frame);

} // namespace zv
