#include "platform/qt_tcp_sender.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#include <sys/socket.h>
#endif

namespace zv {

namespace {

// Qt has no half-close and reads a reset as an ordinary end of the stream, so these two steps go to the
// socket itself.
bool closeSendingHalf(qintptr descriptor) {
#ifdef _WIN32
    return ::shutdown(static_cast<SOCKET>(descriptor), SD_SEND) == 0;
#else
    return ::shutdown(static_cast<int>(descriptor), SHUT_WR) == 0;
#endif
}

enum class PeerState { Closed, Reset, Data, Nothing };

// What the server did, looked at without taking anything from the socket.
PeerState peek(qintptr descriptor) {
    char c = 0;
#ifdef _WIN32
    const int r = ::recv(static_cast<SOCKET>(descriptor), &c, 1, MSG_PEEK);
    if (r < 0)
        return WSAGetLastError() == WSAEWOULDBLOCK ? PeerState::Nothing : PeerState::Reset;
#else
    const auto r = ::recv(static_cast<int>(descriptor), &c, 1, MSG_PEEK);
    if (r < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? PeerState::Nothing
                                                                         : PeerState::Reset;
#endif
    return r == 0 ? PeerState::Closed : PeerState::Data;
}

} // namespace

struct QtTcpSender::Transfer {
    QPointer<QTcpSocket> socket;
    Done done;
    bool halfClosed = false;
};

QtTcpSender::QtTcpSender(Scheduler& scheduler, int limitMs) : scheduler_(scheduler), limitMs_(limitMs) {}

QtTcpSender::~QtTcpSender() {
    scheduler_.stop(kJournalTimeoutTimer);
    if (transfer_ && transfer_->socket) {
        transfer_->socket->disconnect();
        transfer_->socket->abort();
        delete transfer_->socket;
    }
}

void QtTcpSender::send(const std::string& host, int port, const std::string& bytes, Done done) {
    if (transfer_) {
        // One block at a time; a caller that did not wait gets its answer on the next turn of the loop.
        QTimer::singleShot(0, [done] { done(false, "busy"); });
        return;
    }
    inSend_ = true;
    struct Leaving {
        bool& flag;
        ~Leaving() { flag = false; }
    } leaving{inSend_};
    transfer_ = std::make_unique<Transfer>();
    transfer_->done = std::move(done);
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(host)) ||
        address.protocol() != QAbstractSocket::IPv4Protocol) {
        finish(false, "no server address");
        return;
    }
    auto* socket = new QTcpSocket;
    transfer_->socket = socket;
    const QByteArray block(bytes.data(), static_cast<qsizetype>(bytes.size()));

    // A write may report an error at once, and that ends the transfer before the next line runs.
    const auto closeWhenWritten = [this, socket] {
        if (!transfer_ || transfer_->halfClosed || socket->bytesToWrite() > 0)
            return;
        transfer_->halfClosed = true;
        if (!closeSendingHalf(socket->socketDescriptor()))
            finish(false, "the connection could not be closed");
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket, block, closeWhenWritten] {
        if (socket->write(block) != block.size()) {
            finish(false, socket->errorString().toStdString());
            return;
        }
        closeWhenWritten();
    });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                     [closeWhenWritten](qint64) { closeWhenWritten(); });
    // Unbuffered, the socket tells of the server's close (or of data) and leaves it in the socket to look at.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        switch (peek(socket->socketDescriptor())) {
        case PeerState::Closed:
            if (transfer_->halfClosed)
                finish(true, {});
            else
                finish(false, "the server closed the connection before the whole message was written");
            return;
        case PeerState::Reset:
            finish(false, "the connection was reset before the server had read the whole message");
            return;
        case PeerState::Data: {
            char sink[512];
            socket->read(sink, sizeof sink); // the journal has nothing to say; what it says is dropped
            return;
        }
        case PeerState::Nothing:
            return;
        }
    });
    QObject::connect(
        socket, &QTcpSocket::errorOccurred, socket,
        [this, socket](QAbstractSocket::SocketError) { finish(false, socket->errorString().toStdString()); });
    scheduler_.start(kJournalTimeoutTimer, limitMs_, true,
                     [this] { finish(false, "the server did not take the message in time"); });
    socket->connectToHost(address, static_cast<quint16>(port), QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void QtTcpSender::finish(bool delivered, const std::string& error) {
    if (!transfer_)
        return;
    scheduler_.stop(kJournalTimeoutTimer);
    std::unique_ptr<Transfer> transfer = std::move(transfer_);
    if (QTcpSocket* socket = transfer->socket) {
        socket->disconnect();
        socket->abort();
        socket->deleteLater(); // this may run inside one of its own signals
    }
    if (!transfer->done)
        return;
    if (inSend_)
        QTimer::singleShot(0,
                           [done = std::move(transfer->done), delivered, error] { done(delivered, error); });
    else
        transfer->done(delivered, error);
}

} // namespace zv
