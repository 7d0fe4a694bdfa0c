#pragma once

#include "platform/scheduler.h"
#include "platform/tcp_sender.h"

#include <memory>

namespace zv {

// The name of the sender's time limit on the scheduler.
inline constexpr const char* kJournalTimeoutTimer = "journalTimeout";
// How long one block may take from connecting to the server's close before it counts as not delivered:
// a server that accepts and never reads must not keep the message (or the program) waiting.
inline constexpr int kJournalTimeoutMs = 10'000;

// The program's TCP client on the event loop (QTcpSocket). It writes the block, closes its own sending
// half, and waits for the server to close the connection: a clean close means the server has read
// everything, a reset that it stopped before the end.
class QtTcpSender : public TcpSender {
public:
    explicit QtTcpSender(Scheduler& scheduler, int limitMs = kJournalTimeoutMs);
    ~QtTcpSender() override;
    QtTcpSender(const QtTcpSender&) = delete;
    QtTcpSender& operator=(const QtTcpSender&) = delete;

    void send(const std::string& host, int port, const std::string& bytes, Done done) override;

private:
    struct Transfer;
    void finish(bool delivered, const std::string& error);

    Scheduler& scheduler_;
    int limitMs_;
    bool inSend_ = false;
    std::unique_ptr<Transfer> transfer_;
};

} // namespace zv
