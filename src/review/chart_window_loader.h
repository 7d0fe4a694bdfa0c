#pragma once

#include <QStringList>
#include <string>

class QWidget;

namespace zv {

class ChartWindow;
class Scheduler;

// Where the program looks for the charts module.
QStringList chartsModuleFiles();

// A new chart window from the charts module of `files`, which is loaded the first time; null when the
// module cannot be loaded (missing, damaged, or without its entry), and `why` then says why.
ChartWindow* makeChartWindow(const QStringList& files, Scheduler& scheduler, QWidget* parent,
                             std::string* why = nullptr);

// What the user is told when the charts cannot be shown or printed for want of the module
// (Windows-1251).
std::string chartsModuleMissingMessage();

} // namespace zv
