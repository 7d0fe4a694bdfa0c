#pragma once

#include <functional>
#include <string>

namespace zv {

// One outgoing TCP connection that hands a block of bytes to a server which sends nothing back. The
// program's client runs on the event loop (QtTcpSender); the tests put a recording one in its place.
class TcpSender {
public:
    // `delivered` is true when the server took the whole block: every byte was written, this side then
    // closed its sending half, and the server closed the connection in turn without resetting it. An
    // unreachable or refusing server, a connection broken or reset before that, or a server that does not
    // close within the sender's time limit gives false and the reason in `error`.
    using Done = std::function<void(bool delivered, const std::string& error)>;

    virtual ~TcpSender() = default;

    // Connects to `host` (four numbers joined by ".") on `port`, writes `bytes` once the connection is
    // established, and calls `done` once, later, from the event loop (never from inside `send`). One
    // block at a time: the next `send` comes after `done`.
    virtual void send(const std::string& host, int port, const std::string& bytes, Done done) = 0;
};

} // namespace zv
