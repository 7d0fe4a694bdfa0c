// The journal message over real connections on this machine, against servers that fail in each way a
// classroom's network can: whatever happens, the result file, the general result file and the message in
// the outbox stay whole, and the next start delivers the message.
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/qt_tcp_sender.h"
#include "platform/virtual_scheduler.h"
#include "result_fixtures.h"
#include "results/general_result_file.h"
#include "results/journal_client.h"
#include "results/journal_message.h"
#include "results/result_file_output.h"
#include "results/scoring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace zv::fixtures;
namespace fs = std::filesystem;

// Turns the event loop until `done` holds; false after five seconds of real time (a connection on this
// machine takes microseconds; the limit only keeps a broken test from hanging).
bool turnUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

enum class Fault { Absent, Refusing, HalfThenClose, NeverReads };

const char* faultName(Fault f) {
    switch (f) {
    case Fault::Absent:
        return "Absent";
    case Fault::Refusing:
        return "Refusing";
    case Fault::HalfThenClose:
        return "HalfThenClose";
    case Fault::NeverReads:
        return "NeverReads";
    }
    return "";
}

// A server on this machine that fails as asked; `Good` reads to the end and closes, as the journal does.
class Peer {
public:
    explicit Peer(std::optional<Fault> fault) : fault_(fault) {
        server_.listen(QHostAddress::LocalHost, 0);
        port_ = server_.serverPort();
        if (fault_ == Fault::Refusing)
            server_.close(); // nothing listens there any more
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }
    int port() const { return port_; }
    std::string host() const { return fault_ == Fault::Absent ? "192.0.2.1" : "127.0.0.1"; }
    bool connectionWaiting() const { return accepted_; }
    std::string received;
    bool closed = false;

private:
    void accept() {
        QTcpSocket* socket = server_.nextPendingConnection();
        accepted_ = true;
        if (fault_ == Fault::NeverReads) {
            // One byte fills the buffer, and a full buffer is never read again: the rest and the end of
            // the stream stay unseen.
            socket->setReadBufferSize(1);
            return;
        }
        if (fault_ == Fault::HalfThenClose)
            socket->setReadBufferSize(half_); // the rest stays unread in the connection
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray bytes = socket->read(fault_ == Fault::HalfThenClose ? half_ : 1 << 16);
            received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            if (fault_ == Fault::HalfThenClose && received.size() >= static_cast<std::size_t>(half_)) {
                socket->close();
                closed = true;
            }
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            const QByteArray rest = socket->readAll();
            received.append(rest.constData(), static_cast<std::size_t>(rest.size()));
            socket->close();
            closed = true;
        });
    }
    std::optional<Fault> fault_;
    QTcpServer server_;
    int port_ = 0;
    qint64 half_ = 60;
    bool accepted_ = false;
};

class JournalFaults : public ::testing::TestWithParam<Fault> {
protected:
    TempFolder program;
    fs::path programFolder = program.path();
    DesignSettings design = [] {
        DesignSettings d;
        d.sendToServer = true;
        d.resultsFile = "all";
        const char* parts[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            d.serverAddress[i] = parts[i];
        return d;
    }();
    Attempt attempt = [this] {
        Attempt a = attemptOf(WorkMode::ControlWork, everyFormat());
        a.test.folder = (programFolder / "Base_I" / "Set" / "T" / "").string();
        fs::create_directories(a.test.folder);
        a.session.resultName = "k417";
        return a;
    }();
};

TEST_P(JournalFaults, NothingIsLostAndTheNextStartDelivers) {
    Peer peer(GetParam());
    design.serverAddress[0] = peer.host() == "127.0.0.1" ? "127" : "192";
    if (peer.host() != "127.0.0.1") {
        design.serverAddress[1] = "0";
        design.serverAddress[2] = "2";
    }
    qputenv("ZEVIRUD_JOURNAL_PORT", QByteArray::number(peer.port()));

    VirtualScheduler clock;
    QtTcpSender sender(clock);
    JournalOutbox outbox(programFolder);
    std::vector<std::string> lost;
    JournalClient client(sender, outbox, [&](const std::string& e) { lost.push_back(e); });
    ScriptedRandom random;
    ResultFileOutput file(random);
    GeneralResultOutput general(programFolder, design);
    JournalOutput journal(client, design);
    ResultOutputs outputs(file);
    outputs.then(general);
    outputs.then(journal);

    std::string error;
    ASSERT_TRUE(outputs.record(attempt.test, attempt.session, attempt.card,
                               scoreAttempt(attempt.test, attempt.session), &error))
        << error;
    if (GetParam() == Fault::NeverReads || GetParam() == Fault::Absent) {
        // The server takes the connection and then nothing; or nothing answers at all.
        if (GetParam() == Fault::NeverReads) {
            ASSERT_TRUE(turnUntil([&] { return peer.connectionWaiting(); }));
        }
        EXPECT_TRUE(lost.empty());
        clock.advance(kJournalTimeoutMs);
    }
    ASSERT_TRUE(turnUntil([&] { return !lost.empty(); }));
    EXPECT_EQ(lost.size(), 1u);

    // Everything is on disk as it was recorded.
    const auto rez = findEntry(fs::path(attempt.test.folder), "k417.rez");
    ASSERT_TRUE(rez);
    EXPECT_TRUE(parseResultFile(*readWholeFile(*rez, FileKind::Result), nullptr));
    const auto db = readWholeFile(programFolder / "REZULT" / "all.Db", FileKind::Result);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->size(), (1u + 2 * 8) * kGeneralRecordSize);
    const auto pending = outbox.pending();
    ASSERT_EQ(pending.size(), 1u);
    const std::string message = *readWholeFile(pending[0], FileKind::Result);
    EXPECT_EQ(readJournalMessage(message, true).status, MessageRead::Status::Complete);
    EXPECT_EQ(readJournalMessage(message, true).message.attempt.resultName, "k417");

    // The next start, with the journal listening again.
    Peer journalBack(std::nullopt);
    qputenv("ZEVIRUD_JOURNAL_PORT", QByteArray::number(journalBack.port()));
    QtTcpSender nextSender(clock);
    JournalOutbox nextOutbox(programFolder);
    JournalClient next(nextSender, nextOutbox, [&](const std::string& e) { lost.push_back(e); });
    next.resendPending("127.0.0.1", journalPort());
    ASSERT_TRUE(turnUntil([&] { return next.idle(); }));
    EXPECT_EQ(journalBack.received, message);
    EXPECT_TRUE(nextOutbox.pending().empty());
    EXPECT_EQ(lost.size(), 1u);
    qunsetenv("ZEVIRUD_JOURNAL_PORT");
}

INSTANTIATE_TEST_SUITE_P(Servers, JournalFaults,
                         ::testing::Values(Fault::Absent, Fault::Refusing, Fault::HalfThenClose,
                                           Fault::NeverReads),
                         [](const auto& info) { return std::string(faultName(info.param)); });

TEST(JournalSender, AServerThatReadsEverythingTakesTheMessage) {
    Peer peer(std::nullopt);
    VirtualScheduler clock;
    QtTcpSender sender(clock);
    std::optional<bool> delivered;
    const std::string block(5000, 'x'); // more than one write may take
    sender.send("127.0.0.1", peer.port(), block, [&](bool ok, const std::string&) { delivered = ok; });
    EXPECT_FALSE(delivered) << "the answer comes from the event loop";
    ASSERT_TRUE(turnUntil([&] { return delivered.has_value(); }));
    EXPECT_TRUE(*delivered);
    EXPECT_EQ(peer.received, block);
    EXPECT_FALSE(clock.isActive(kJournalTimeoutTimer));
}

TEST(JournalSender, AnAddressThatIsNoAddressFailsWithoutConnecting) {
    VirtualScheduler clock;
    QtTcpSender sender(clock);
    std::optional<bool> delivered;
    sender.send("", 62, "x", [&](bool ok, const std::string&) { delivered = ok; });
    ASSERT_TRUE(turnUntil([&] { return delivered.has_value(); }));
    EXPECT_FALSE(*delivered);
}

} // namespace
} // namespace zv
