#pragma once

#include <QProcess>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zv::testing {

// zevirud-tool journal on a free port of this machine, until it has received `count` messages.
class JournalReceiver {
public:
    explicit JournalReceiver(int count);
    ~JournalReceiver();
    JournalReceiver(const JournalReceiver&) = delete;
    JournalReceiver& operator=(const JournalReceiver&) = delete;

    // The port it listens on; 0 when it did not start.
    int port() const { return port_; }
    // Its JSON lines, once it has ended by itself.
    std::vector<nlohmann::json> messages();
    // What it said on standard error.
    std::string errors();

private:
    QProcess process_;
    std::string err_;
    int port_ = 0;
};

} // namespace zv::testing
