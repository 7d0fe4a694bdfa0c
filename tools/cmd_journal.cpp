// zevirud-tool journal [--port P] [--count N] [--listen ADDRESS] [--show-password]: the journal's side of
// the result message. Listens (by default on 0.0.0.0, port 62) and prints every message received as one JSON
// line; stops after N messages when --count is given. Port 0 takes a free port; the port listened on is told
// on standard error.
#include "tool_command.h"

#include "attempt_json.h"
#include "platform/cp1251.h"
#include "results/journal_client.h"
#include "results/journal_message.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <optional>
#include <ostream>

namespace zv::tool {

namespace {

using json = nlohmann::ordered_json;

// Starts from the attempt header shared with the other commands and adds what only a message
// carries. Percents and answers are parallel arrays: element i of both belongs to the same task.
json messageJson(const ReceivedMessage& m, bool showPassword) {
    json item = attemptHeaderJson(m.attempt, showPassword);
    json percents = json::array();
    json answers = json::array();
    for (const RecordedTask& t : m.attempt.tasks) {
        percents.push_back(t.percent);
        answers.push_back(cp1251ToUtf8(t.letters));
    }
    // The flag of line 7 goes beside the other flag, as the message has them.
    json ordered;
    // The ordered JSON object appends new keys at its end, so placing one in the middle means
    // copying the header key by key. The flag depends on the "sorted" key: if the header stopped
    // having it, atRecording would vanish from the output.
    for (auto& [key, value] : item.items()) {
        ordered[key] = value;
        if (key == "sorted")
            ordered["atRecording"] = m.atRecording;
    }
    ordered["taskPercents"] = percents;
    ordered["answers"] = answers;
    return ordered;
}

// Serves any number of connections from one event loop. Each connection has its own Peer with its
// own buffer, while the message count and the two output streams are shared. The object must stay
// alive while the loop runs, because the signal handlers hold a pointer to it.
class Receiver {
public:
    Receiver(std::ostream& out, std::ostream& err, std::optional<int> count, bool showPassword)
        : out_(out), err_(err), count_(count), showPassword_(showPassword) {}

    bool listen(const QHostAddress& address, int port) {
        // Connected before listening starts, so the handler is in place for the first connection.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
        if (!server_.listen(address, static_cast<quint16>(port))) {
            err_ << "zevirud-tool journal: cannot listen on " << address.toString().toStdString() << ":"
                 << port << ": " << server_.errorString().toStdString() << "\n";
            return false;
        }
        // Flushed at once, so a script that asked for port 0 can read the real port while this
        // process goes on waiting.
        err_ << "zevirud-tool journal: listening on " << address.toString().toStdString() << ":"
             << server_.serverPort() << std::endl;
        return true;
    }

private:
    // The buffer holds only bytes not yet used up by a complete message. The guarded pointer turns
    // null if the socket is destroyed elsewhere.
    struct Peer {
        QPointer<QTcpSocket> socket;
        std::string stream;
        bool skipping = false; // a malformed message: the rest of this connection is dropped
    };

    void accept() {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Both handlers below share the peer, which therefore lives until the socket and its
            // connections are gone.
            auto peer = std::make_shared<Peer>();
            peer->socket = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, peer] { take(*peer, false); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, peer] { take(*peer, true); });
        }
    }

    // Reads what arrived; at the end of the connection (the sender closed its half) closes it in turn,
    // which tells the sender that everything was read.
    void take(Peer& peer, bool ended) {
        // Null once the end of the connection has been handled; a later signal for the same peer
        // then does nothing.
        QTcpSocket* socket = peer.socket;
        if (!socket)
            return;
        const QByteArray bytes = socket->readAll();
        // The state is checked too, since data can be announced when the connection has already
        // begun to close.
        ended = ended || socket->state() != QAbstractSocket::ConnectedState;
        // After a malformed message bytes are still read from the socket but no longer kept, so
        // the buffer does not grow.
        if (!peer.skipping)
            peer.stream.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // TCP keeps no message borders: one read may bring two and a half messages. The two are
        // printed and removed, and the half waits in the buffer for the next read.
        while (!peer.skipping && !peer.stream.empty()) {
            const MessageRead read = readJournalMessage(peer.stream, false);
            if (read.status == MessageRead::Status::NeedMore)
                break;
            if (read.status == MessageRead::Status::Malformed) {
                report(socket, read.error);
                peer.skipping = true;
                break;
            }
            peer.stream.erase(0, read.used);
            out_ << messageJson(read.message, showPassword_)
                        .dump(-1, ' ', false, json::error_handler_t::replace)
                 << std::endl;
            ++received_;
        }
        if (!ended)
            return;
        // The second argument says that no more bytes will come, so what was merely incomplete
        // before now yields an error text to report.
        if (!peer.skipping && !peer.stream.empty())
            report(socket, readJournalMessage(peer.stream, true).error);
        // Cleared before disconnecting, because that call can emit disconnected and enter this
        // function again; with an empty buffer the inner call has nothing to report.
        peer.stream.clear();
        socket->disconnectFromHost();
        // Deletion is put off to the event loop, as this code runs inside one of the socket's own
        // signals.
        socket->deleteLater();
        peer.socket = nullptr;
        // The count is compared only when a connection ends. With --count 2, a connection bringing
        // three messages has all three printed before the loop stops. Malformed messages do not
        // count.
        if (count_ && received_ >= *count_)
            QCoreApplication::quit();
    }

    void report(QTcpSocket* socket, const std::string& why) {
        err_ << "zevirud-tool journal: malformed message from "
             << socket->peerAddress().toString().toStdString() << ": " << why << std::endl;
    }

    std::ostream& out_;
    std::ostream& err_;
    std::optional<int> count_;
    bool showPassword_ = false;
    int received_ = 0;
    // Declared last and so destroyed first: the accepted sockets are its children, and their
    // handlers use the members above.
    QTcpServer server_;
};

int journal(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string portText, countText, listenText = "0.0.0.0";
    const bool havePort = takeOption(args, "--port", portText);
    const bool haveCount = takeOption(args, "--count", countText);
    takeOption(args, "--listen", listenText);
    const bool showPassword = takeFlag(args, kShowPasswordFlag);
    int port = kJournalPort;
    int count = 0;
    QHostAddress address;
    // A number is parsed only if its option was given, so the port otherwise stays at
    // kJournalPort. The port range checked here is what makes the cast to 16 bits in listen()
    // lossless.
    if (!args.empty() || (havePort && (!parseInt(portText, port) || port < 0 || port > 65535)) ||
        (haveCount && (!parseInt(countText, count) || count < 1)) ||
        !address.setAddress(QString::fromStdString(listenText))) {
        err << "usage: zevirud-tool journal [--port P] [--count N] [--listen ADDRESS] [--show-password]\n";
        return 2;
    }
    std::unique_ptr<QCoreApplication> ownApp;
    // Qt allows one application object per process, so an existing one is used and a new one is
    // made only when there is none.
    if (!QCoreApplication::instance()) {
        // Static because QCoreApplication keeps references to argc and argv, which have to remain
        // valid as long as it exists.
        static int argc = 1;
        static char name[] = "zevirud-tool";
        static char* argv[] = {name, nullptr};
        ownApp = std::make_unique<QCoreApplication>(argc, argv);
    }
    Receiver receiver(out, err, haveCount ? std::optional<int>(count) : std::nullopt, showPassword);
    if (!receiver.listen(address, port))
        return 1;
    // Blocks until quit() is called by the receiver. Without --count that call never comes, and
    // the command runs until the process is ended.
    QCoreApplication::exec();
    return 0;
}

const CommandRegistration registration{
    {"journal",
     "journal [--port P] [--count N] [--listen ADDRESS] [--show-password]  receive result messages and "
     "print each as a JSON line",
     journal}};

} // namespace

} // namespace zv::tool
