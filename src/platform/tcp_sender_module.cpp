// The network module (libzevirud_net.so): the program's TCP client and Qt Network behind one entry.
#include "platform/module_tcp_sender.h"
#include "platform/qt_tcp_sender.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT zv::TcpSender* zvMakeTcpSender(zv::Scheduler& scheduler) {
    return new zv::QtTcpSender(scheduler);
}
