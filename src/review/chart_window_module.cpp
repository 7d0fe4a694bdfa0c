// The charts module (libzevirud_charts.so): the chart window, Qt Charts and Qt Print Support behind one
// entry.
#include "review/monitoring_window.h"

extern "C" Q_DECL_EXPORT zv::ChartWindow* zvMakeChartWindow(zv::Scheduler& scheduler, QWidget* parent) {
    return new zv::MonitoringWindow(scheduler, parent);
}
