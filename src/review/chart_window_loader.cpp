/*
 * Looks up the charts module's entry by name and calls it to make the window, turning a failed
 * load into a null pointer plus an optional reason.
 */
#include "review/chart_window_loader.h"

#include "platform/cp1251.h"
#include "platform/program_module.h"
#include "review/chart_window.h"

namespace zv {

QStringList chartsModuleFiles() {
    return programModuleFiles(QStringLiteral(ZV_CHARTS_MODULE), QStringLiteral(ZV_CHARTS_MODULE_NAME));
}

ChartWindow* makeChartWindow(const QStringList& files, Scheduler& scheduler, QWidget* parent,
                             std::string* why) {
    using Make = ChartWindow* (*)(Scheduler&, QWidget*);
    QString error;
    // The cast must match the exported function's signature exactly: a symbol found by name
    // carries no type to check.
    if (auto make = reinterpret_cast<Make>(loadProgramModule(files, kMakeChartWindow, &error)))
        return make(scheduler, parent);
    if (why)
        *why = error.toStdString();
    return nullptr;
}

std::string chartsModuleMissingMessage() {
    return utf8ToCp1251(
        "Діаграми недоступні: не вдалося завантажити модуль діаграм і друку (" ZV_CHARTS_MODULE_NAME ").");
}

} // namespace zv
