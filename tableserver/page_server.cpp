/*
 * Answers page requests over plain HTTP and passes live-channel handshakes to the `upgrade`
 * callback. A socket enters in accept(), which sets up its timer and signals; readHead() runs as
 * bytes arrive until the head is complete, then answers with a file or a status or hands the
 * socket on. drop() ends a socket that timed out, disconnected or had to make room. pending_ and
 * arrival_ hold the same sockets and must change together.
 */
#include "tableserver/page_server.h"

#include "table/http_request.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kampf {

using namespace table;

namespace {

QByteArray statusText(HttpStatus status) {
    const std::string_view line = statusLine(status);
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
}

} // namespace

PageServer::PageServer(std::filesystem::path root, std::function<void(QTcpSocket*)> upgrade,
                       QObject* parent)
    : QObject(parent), root_(std::move(root)), upgrade_(std::move(upgrade)),
      server_(new QTcpServer(this)) {
    server_->setMaxPendingConnections(64);
    connect(server_, &QTcpServer::newConnection, this, &PageServer::accept);
}

PageServer::~PageServer() {
    close();
}

bool PageServer::listen(const QHostAddress& address, quint16 port, int tries) {
    // With `port` 8000 and `tries` 3 this tries 8000, 8001 and 8002. Any failure moves on to the
    // next port, not just a taken one.
    for (int i = 0; i < tries; ++i) {
        if (server_->listen(address, static_cast<quint16>(port + i)))
            return true;
    }
    return false;
}

void PageServer::close() {
    server_->close();
    // The keys are copied first, because drop() removes entries from pending_.
    const auto sockets = pending_.keys();
    for (QTcpSocket* socket : sockets)
        drop(socket);
}

bool PageServer::isListening() const {
    return server_->isListening();
}

QHostAddress PageServer::address() const {
    return server_->serverAddress();
}

quint16 PageServer::port() const {
    return server_->serverPort();
}

void PageServer::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Room is made before the insert: at 256 pending sockets the oldest goes, so the count is
        // 256 again afterwards.
        while (pending_.size() >= kMaxConnections && !arrival_.empty())
            drop(arrival_.front());
        // Each answer and each frame goes out whole at once: with Nagle's algorithm a second
        // frame waited for the phone's delayed acknowledgement, 40 ms on Linux. The live
        // channel keeps this socket, and with it the option.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Nothing read yet may grow beyond a head: the socket's own buffer stays small.
        socket->setReadBufferSize(static_cast<qint64>(kMaxHeadBytes) + 1);
        // The timer is the socket's child and is deleted along with it after drop().
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] { drop(socket); });
        timer->start(headTimeout_);
        pending_.insert(socket, timer);
        arrival_.push_back(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
    }
}

void PageServer::readHead(QTcpSocket* socket) {
    if (!pending_.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Peeked, not read: a handshake goes on to the WebSocket server with its head unread.
    const QByteArray received = socket->peek(static_cast<qint64>(kMaxHeadBytes) + 1);
    const std::string_view text(received.constData(), static_cast<std::size_t>(received.size()));
    const std::size_t end = headEnd(text);
    if (end == std::string_view::npos) {
        // The peek asks for one byte more than a head may have, so a longer text here means the
        // limit is passed and waiting for more would not help.
        if (text.size() > kMaxHeadBytes)
            answer(socket, statusText(HttpStatus::HeadersTooLarge), {}, {});
        return;
    }
    const auto head = readRequestHead(text.substr(0, end));
    if (const auto* status = std::get_if<HttpStatus>(&head)) {
        answer(socket, statusText(*status), {}, {});
        return;
    }
    const RequestHead& request = std::get<RequestHead>(head);
    if (request.target == kLivePath) {
        if (!request.wantsWebSocket()) {
            answer(socket, statusText(HttpStatus::BadRequest), {}, {});
            return;
        }
        // From here on the socket is no longer tracked: its timer, entries and signal connections
        // go before upgrade_() is called, so that neither drop() nor readHead() acts on it again.
        // A read buffer size of 0 lifts the limit set in accept().
        QTimer* timer = pending_.take(socket);
        std::erase(arrival_, socket);
        delete timer;
        socket->disconnect(this);
        socket->setReadBufferSize(0);
        upgrade_(socket);
        return;
    }
    const auto file = resolveServedPath(root_, request.target);
    if (const auto* status = std::get_if<HttpStatus>(&file)) {
        answer(socket, statusText(*status), {}, {});
        return;
    }
    const ServedFile& served = std::get<ServedFile>(file);
    QFile content(QString::fromStdString(served.path.string()));
    if (!content.open(QIODevice::ReadOnly)) {
        answer(socket, statusText(HttpStatus::NotFound), {}, {});
        return;
    }
    answer(socket, QByteArrayLiteral("200 OK"),
           QByteArray(served.contentType.data(), static_cast<qsizetype>(served.contentType.size())),
           content.readAll(), request.headersOnly());
}

void PageServer::answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type,
                        const QByteArray& body, bool headersOnly) {
    QByteArray text = "HTTP/1.1 " + status + "\r\n";
    if (status == statusText(HttpStatus::MethodNotAllowed))
        text += "Allow: GET, HEAD\r\n";
    if (!type.isEmpty())
        text += "Content-Type: " + type + "\r\n";
    text += "Content-Length: " + QByteArray::number(body.size()) +
            "\r\nCache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\n"
            "Referrer-Policy: no-referrer\r\nConnection: close\r\n\r\n";
    QTimer* timer = pending_.value(socket);
    if (timer != nullptr)
        timer->start(headTimeout_); // the answer, too, must be taken within the time
    // Further bytes from the client must not start a second answer.
    socket->disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->write(headersOnly ? text : text + body);
    // The connection closes once the written bytes have gone out; the disconnected signal then
    // leads to drop().
    socket->disconnectFromHost();
}

void PageServer::drop(QTcpSocket* socket) {
    if (!pending_.contains(socket))
        return;
    // Entries and connections go before abort(), which can emit disconnected at once and would
    // otherwise lead back here. deleteLater() is needed because drop() may be running inside a
    // signal of this socket or of its child timer.
    pending_.remove(socket);
    std::erase(arrival_, socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace kampf
