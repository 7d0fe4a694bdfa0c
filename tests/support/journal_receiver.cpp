/*
 * Runs the tool's journal command as a child process and follows it through its two output
 * streams. The constructor blocks until the first line of standard error is in and takes the port
 * from it; messages() reads standard output after the process has ended.
 */
#include "support/journal_receiver.h"

#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace zv::testing {

JournalReceiver::JournalReceiver(int count) {
    process_.start(QString::fromStdString(toolProgram()),
                   {QStringLiteral("journal"), QStringLiteral("--port"), QStringLiteral("0"),
                    QStringLiteral("--count"), QString::number(count), QStringLiteral("--listen"),
                    QStringLiteral("127.0.0.1")});
    // The first line on standard error names the port it listens on.
    process_.setReadChannel(QProcess::StandardError);
    while (err_.find('\n') == std::string::npos && process_.waitForReadyRead(30000))
        err_ += process_.readAllStandardError().toStdString();
    // The last colon of the first line counts: "a:b:4100" gives 4100, as atoi stops at the line's
    // end. With no colon, port_ stays 0.
    const auto colon = err_.rfind(':', err_.find('\n'));
    if (colon != std::string::npos)
        port_ = std::atoi(err_.c_str() + colon + 1);
    process_.setReadChannel(QProcess::StandardOutput);
}

JournalReceiver::~JournalReceiver() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

std::vector<nlohmann::json> JournalReceiver::messages() {
    // waitForFinished also returns false for a process that has already ended, hence the state
    // check first.
    if (process_.state() != QProcess::NotRunning) {
        EXPECT_TRUE(process_.waitForFinished(30000)) << "the receiver is still waiting";
    }
    EXPECT_EQ(process_.exitCode(), 0);
    std::vector<nlohmann::json> lines;
    std::istringstream out(process_.readAllStandardOutput().toStdString());
    // With exceptions off, a line that isn't JSON becomes a discarded value and keeps its place in
    // the list.
    for (std::string line; std::getline(out, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

std::string JournalReceiver::errors() {
    err_ += process_.readAllStandardError().toStdString();
    return err_;
}

} // namespace zv::testing
