#pragma once

#include "settings/settings_dialog_model.h"

#include <QImage>
#include <vector>

namespace zv {

// The task strip of "зв`язати завдання": white with a black frame, a box per task shown, linked boxes
// joined by connectors, and, with interval marks, a line after every task that ends an interval.
QImage taskStripPicture(const std::vector<TaskStripBox>& boxes, bool intervalMarks);

} // namespace zv
