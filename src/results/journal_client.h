#pragma once

#include "attempt/result_output.h"
#include "design/design_settings.h"
#include "platform/tcp_sender.h"
#include "results/journal_outbox.h"
#include "results/journal_resend.h"
#include "results/recorded_attempt.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zv {

// The journal program's port, unless the environment variable ZEVIRUD_JOURNAL_PORT names another one
// (1 to 65535); the tests' receivers cannot bind port 62.
inline constexpr int kJournalPort = 62;
int journalPort();

// The server's host from the design's four address numbers ("192.168.0.17"); nullopt unless each is a
// number from 0 to 255.
std::optional<std::string> journalHost(const DesignSettings& design);

// What the pupil is told before the program ends because the journal could not be reached (Windows-1251).
std::string journalLostMessage();

// Delivers messages to the journal one after another, oldest first, through the outbox: a message is kept
// on disk before it is sent and forgotten only once the server has taken it.
class JournalClient {
public:
    // A message of the running attempt could not be delivered; the program ends after telling the pupil
    // (the results are on disk, and the message waits in the outbox for the next start).
    using ConnectionLost = std::function<void(const std::string& error)>;

    JournalClient(TcpSender& sender, JournalOutbox& outbox, ConnectionLost lost);

    // Keeps the message in the outbox and sends it after those before it. A failure to deliver it calls
    // the connection-lost handler. False, with the system's message, when the outbox could not keep it (it
    // is sent all the same).
    bool deliver(const std::string& host, int port, const std::string& message, std::string* error);

    // Sends what the outbox holds, oldest first, behind anything already under way. A failure keeps
    // the rest in the outbox for another start and does not end the program.
    void resendPending(const std::string& host, int port);

    bool idle() const { return !busy_ && jobs_.empty(); }

private:
    struct Job {
        std::string host;
        int port = 0;
        std::string bytes;
        std::optional<std::filesystem::path> file;
        bool lossEnds = true;
    };
    void next();
    void finished(bool delivered, const std::string& error);

    TcpSender& sender_;
    JournalOutbox& outbox_;
    ConnectionLost lost_;
    std::deque<Job> jobs_;
    std::optional<Job> current_;
    bool busy_ = false;
};

// The journal message as an output of the recording step: in ControlWork and Monitoring it is sent when
// the attempt is recorded, and in every mode but Credit once more when the result has been shown; always
// only with the network option on and a registered name. From review it is sent again with line 7 "0".
class JournalOutput : public ResultOutput, public JournalResend {
public:
    using Clock = std::function<LocalTime()>;

    // The design is the program's own and outlives the output.
    JournalOutput(JournalClient& client, const DesignSettings& design, Clock clock = currentLocalTime);

    bool record(const Test& test, const SessionState& session, const PupilCard& card,
                const AttemptScore& score, std::string* error) override;
    void resultShown() override;
    void resendFromReview(const Test& test, const ResultFile& file) override;

private:
    bool send(const RecordedAttempt& attempt, bool atRecording, std::string* error);

    JournalClient& client_;
    const DesignSettings& design_;
    Clock clock_;
    std::optional<RecordedAttempt> recorded_; // the attempt whose result is being shown
};

} // namespace zv
