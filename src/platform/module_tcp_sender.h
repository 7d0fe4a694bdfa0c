#pragma once

#include "platform/scheduler.h"
#include "platform/tcp_sender.h"

#include <QStringList>
#include <memory>

namespace zv {

// The network module's one entry: `TcpSender* zvMakeTcpSender(Scheduler&)`, the program's TCP client
// (QtTcpSender) with its time limit on the scheduler given.
inline constexpr char kMakeTcpSender[] = "zvMakeTcpSender";

// The name of the one-shot timer on which a send without the network module reports its failure.
inline constexpr const char* kNetworkModuleTimer = "networkModuleMissing";

// Where the program looks for the network module.
QStringList networkModuleFiles();

// The program's TCP client as it is used: Qt Network lives in the network module (libzevirud_net.so),
// loaded with the first block sent, so the program starts without it. Without a working module every
// block counts as not delivered, exactly as with an unreachable server: the journal keeps the message in
// its outbox for the next start.
class ModuleTcpSender : public TcpSender {
public:
    explicit ModuleTcpSender(Scheduler& scheduler, QStringList files = networkModuleFiles());
    ~ModuleTcpSender() override;
    ModuleTcpSender(const ModuleTcpSender&) = delete;
    ModuleTcpSender& operator=(const ModuleTcpSender&) = delete;

    void send(const std::string& host, int port, const std::string& bytes, Done done) override;

    // Whether the module has been loaded (it is, from the first send on, when it can be).
    bool loaded() const { return sender_ != nullptr; }

private:
    Scheduler& scheduler_;
    QStringList files_;
    bool tried_ = false;
    std::string error_; // why the module could not be loaded
    std::unique_ptr<TcpSender> sender_;
};

} // namespace zv
