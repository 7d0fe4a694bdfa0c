#pragma once

#include "content/test_model.h"
#include "screen/rgb.h"

#include <vector>

namespace zv {

// What the matching format shows besides its conceptNo windows: a letter selector to the left of every
// conceptNo window, and the counterparts window "Відповідники" with the counterparts lettered А, Б, В, ...
// Rows and letters are numbered from 1 ("А" is row 1); texts are Windows-1251.
class MatchingScreen {
public:
    virtual ~MatchingScreen() = default;

    // The counterparts window with the first `rows` counterparts of the task (`Task.rightItems`) in
    // display order, scrolled to the top. `unroll`: the window grows from nothing while the test runs,
    // and the selector faces appear once it has unrolled; otherwise (review) it stands at once.
    virtual void showCounterparts(const Task& task, int rows, bool unroll) = 0;
    // The row letters that some selector shows are underlined, the others not.
    virtual void underlineCounterparts(const std::vector<int>& rows) = 0;

    // Selectors for concepts 1..`concepts`, each offering the letters of rows 1..`rows`, empty, raised and
    // in the control face colour. `afterUnroll`: their faces appear when the counterparts window has
    // unrolled; otherwise at once.
    virtual void showSelectors(int concepts, int rows, bool afterUnroll) = 0;
    // Selector `conceptNo` shows the letter of `row` (0: nothing) on a face of `colour`, lowered or raised.
    virtual void setSelector(int conceptNo, int row, Rgb colour, bool lowered) = 0;
    // Whether the selectors' arrows open their lists.
    virtual void enableSelectorArrows(bool enabled) = 0;
};

} // namespace zv
