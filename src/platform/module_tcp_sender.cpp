/*
 * Passes each block on to a sender made by the network module, which is loaded on the first send.
 * The load is tried once, and its outcome, either the sender or an error text, serves the later
 * sends too.
 */
#include "platform/module_tcp_sender.h"

#include "platform/program_module.h"

#include <utility>

namespace zv {

QStringList networkModuleFiles() {
    return programModuleFiles(QStringLiteral(ZV_NET_MODULE), QStringLiteral(ZV_NET_MODULE_NAME));
}

ModuleTcpSender::ModuleTcpSender(Scheduler& scheduler, QStringList files)
    : scheduler_(scheduler), files_(std::move(files)) {}

ModuleTcpSender::~ModuleTcpSender() {
    // A failure report still waiting on the timer is dropped here.
    scheduler_.stop(kNetworkModuleTimer);
}

void ModuleTcpSender::send(const std::string& host, int port, const std::string& bytes, Done done) {
    if (!tried_) {
        // Set before the load, so a failed load is not repeated.
        tried_ = true;
        using Make = TcpSender* (*)(Scheduler&);
        QString why;
        if (auto make = reinterpret_cast<Make>(loadProgramModule(files_, kMakeTcpSender, &why)))
            sender_.reset(make(scheduler_));
        if (!sender_)
            error_ = "the network module could not be loaded: " + why.toStdString();
    }
    if (sender_) {
        sender_->send(host, port, bytes, std::move(done));
        return;
    }
    // Reported later, from the event loop, as every sender reports.
    scheduler_.start(kNetworkModuleTimer, 0, true,
                     [done = std::move(done), error = error_] { done(false, error); });
}

} // namespace zv
