/*
 * Sends attempts to the journal program and keeps what could not be delivered. JournalOutput
 * decides by mode, network option and registration whether an attempt is sent, formats it and
 * hands it to JournalClient. The client stores the message in the outbox, queues it and has one
 * send under way at a time; the sender's callback leads to finished(), which starts the next job.
 * Messages of the running program and those left from earlier share the queue but differ in what a
 * failure does. For an attempt, record() must come before resultShown().
 */
#include "results/journal_client.h"

#include "platform/cp1251.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "results/journal_message.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace zv {

namespace {

// The whole text must be the number: "80x" is refused because parsing stops before the end, as are
// an empty text and a value outside lo to hi.
std::optional<int> numberIn(std::string_view text, int lo, int hi) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

bool isMode(int code, WorkMode mode) {
    return code == static_cast<int>(mode);
}

} // namespace

std::string journalLostMessage() {
    return utf8ToCp1251("Немає зв'язку з журналом. Результат збережено і буде надіслано пізніше.");
}

int journalPort() {
    const char* text = std::getenv("ZEVIRUD_JOURNAL_PORT");
    if (!text)
        return kJournalPort;
    // A value such as "0", "70000" or "abc" falls back to the default port without a message.
    return numberIn(text, 1, 65535).value_or(kJournalPort);
}

std::optional<std::string> journalHost(const DesignSettings& design) {
    std::string host;
    for (const std::string& part : design.serverAddress) {
        std::string_view text = part;
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        const auto n = numberIn(text, 0, 255);
        if (!n)
            return std::nullopt;
        // Built from the parsed number, not the text, so " 010 " contributes "10".
        host += (host.empty() ? "" : ".") + std::to_string(*n);
    }
    return host;
}

JournalClient::JournalClient(TcpSender& sender, JournalOutbox& outbox, ConnectionLost lost)
    : sender_(sender), outbox_(outbox), lost_(std::move(lost)) {}

bool JournalClient::deliver(const std::string& host, int port, const std::string& message,
                            std::string* error) {
    // put() runs before the job is queued, so the message is on disk before any sending starts. If
    // that fails, `file` stays empty and the job is sent from memory.
    Job job{host, port, message, outbox_.put(message, error), true};
    // Taken before the job is moved away. It tells whether the message was stored, not whether it
    // was delivered.
    const bool kept = job.file.has_value();
    jobs_.push_back(std::move(job));
    next();
    return kept;
}

void JournalClient::resendPending(const std::string& host, int port) {
    for (const auto& file : outbox_.pending()) {
        // A file already being sent or waiting is skipped; otherwise calling this during a
        // delivery would send the same message twice.
        bool queued = current_ && current_->file == file;
        for (const Job& job : jobs_)
            queued = queued || job.file == file;
        if (queued)
            continue;
        // Read when its turn comes: a file that vanished meanwhile was delivered by someone else.
        jobs_.push_back(Job{host, port, {}, file, false});
    }
    next();
}

void JournalClient::next() {
    // Both callers may come here at any time; while a send is under way the job just waits, and
    // finished() calls again.
    if (busy_ || jobs_.empty())
        return;
    current_ = std::move(jobs_.front());
    jobs_.pop_front();
    // Only jobs from resendPending() have lossEnds false, and these always carry a file, so the
    // dereference holds.
    if (!current_->lossEnds) {
        const auto bytes = readWholeFile(*current_->file, FileKind::SmallText);
        if (!bytes) {
            current_.reset();
            next();
            return;
        }
        current_->bytes = *bytes;
    }
    // Set before send(), so the state is already right if the callback comes before send()
    // returns. The callback holds `this`, so the client must outlive a send under way.
    busy_ = true;
    sender_.send(current_->host, current_->port, current_->bytes,
                 [this](bool delivered, const std::string& error) { finished(delivered, error); });
}

void JournalClient::finished(bool delivered, const std::string& error) {
    busy_ = false;
    // The job is taken out and current_ emptied first, so the client is ready for new work when
    // the handler or next() runs.
    Job job = std::move(*current_);
    current_.reset();
    if (delivered) {
        if (job.file)
            outbox_.remove(*job.file);
    } else if (!job.lossEnds) {
        // The server is not there: the other waiting messages stay for another start.
        std::erase_if(jobs_, [](const Job& j) { return !j.lossEnds; });
    } else if (lost_) {
        // Only the queue is emptied; the stored files stay in the outbox. It happens before the
        // handler is called, so idle() is already true there.
        jobs_.clear();
        lost_(error);
        return;
    }
    next();
}

JournalOutput::JournalOutput(JournalClient& client, const DesignSettings& design, Clock clock)
    : client_(client), design_(design), clock_(std::move(clock)) {}

bool JournalOutput::send(const RecordedAttempt& attempt, bool atRecording, std::string* error) {
    const std::optional<std::string> host = journalHost(design_);
    // A server address that is not one cannot be reached: the message waits in the outbox like any other
    // that the server did not take.
    return client_.deliver(host.value_or(std::string()), journalPort(),
                           formatJournalMessage(attempt, atRecording), error);
}

bool JournalOutput::record(const Test& test, const SessionState& session, const PupilCard& card,
                           const AttemptScore& score, std::string* error) {
    // Cleared before the early return, so resultShown() cannot send the previous attempt when this
    // one is not to be sent.
    recorded_.reset();
    const int mode = test.settings.workMode;
    if (!design_.sendToServer || !card.registered() || isMode(mode, WorkMode::Credit))
        return true;
    recorded_ = recordedAttempt(test, session, card, score, clock_(), design_.siteCode,
                                isMode(mode, WorkMode::Hint) ? TaskOrder::Slots : TaskOrder::FileNumbers);
    // These modes send now and keep recorded_, so resultShown() sends them a second time. The
    // other modes wait for resultShown().
    if (isMode(mode, WorkMode::ControlWork) || isMode(mode, WorkMode::Monitoring))
        return send(*recorded_, true, error);
    return true;
}

void JournalOutput::resultShown() {
    if (!recorded_)
        return;
    // Emptied before sending, so a second call without a new record() sends nothing.
    const RecordedAttempt attempt = std::move(*recorded_);
    recorded_.reset();
    send(attempt, true, nullptr);
}

void JournalOutput::resendFromReview(const Test& test, const ResultFile& file) {
    const int mode = file.workMode;
    if (!design_.sendToServer || file.pupilName.empty() ||
        !(isMode(mode, WorkMode::Training) || isMode(mode, WorkMode::ControlWork) ||
          isMode(mode, WorkMode::Monitoring)))
        return;
    // This goes through deliver() as well, so a failed connection during review also calls the
    // connection-lost handler.
    send(recordedAttempt(test, file, design_.siteCode), false, nullptr);
}

} // namespace zv
