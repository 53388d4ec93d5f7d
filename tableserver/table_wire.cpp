/*
 * Runs the table's pages and live channel over one port. A socket that the page server passes on
 * goes through the checks in upgrade(), then the WebSocket handshake, then acceptLive(), which
 * stores it under the id that later calls and signals use. It gets no view until admit() gives it
 * a kind from 0 to 2. show() keeps the newest frame for each kind, and sendFrame() writes it or
 * leaves the device waiting while its socket is behind. Entries leave connections_ through drop(),
 * which also reports the end.
 */
#include "tableserver/table_wire.h"

#include "table/http_request.h"
#include "table/table_message.h"
#include "table/table_replies.h"
#include "tableserver/page_server.h"

#include <QNetworkInterface>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>
#include <algorithm>

namespace kampf {

namespace {

// The length goes along because a string_view need not end in a null character.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// live_ opens no port of its own: its sockets come from upgrade(), which is how the pages and the
// live channel share one.
TableWire::TableWire(std::filesystem::path site, std::function<bool(const std::string&)> lockedOut,
                     int maxConnections, std::chrono::milliseconds joinTimeout,
                     std::chrono::milliseconds closeGrace)
    : pages_(new PageServer(
          std::move(site), [this](QTcpSocket* socket) { upgrade(socket); }, this)),
      live_(new QWebSocketServer(QStringLiteral("Kampfgenerator"), QWebSocketServer::NonSecureMode,
                                 this)),
      lockedOut_(std::move(lockedOut)), maxConnections_(maxConnections), closeGrace_(closeGrace) {
    live_->setHandshakeTimeout(static_cast<int>(joinTimeout.count()));
    live_->setMaxPendingConnections(maxConnections);
    connect(live_, &QWebSocketServer::newConnection, this, &TableWire::acceptLive);
    // The handshake is refused outright when the page did not come from this program.
    connect(live_, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator* authenticator) {
                // The origins are collected anew for each handshake, as the computer's addresses
                // can change while the table is shared.
                authenticator->setAllowed(
                    table::originAllowed(authenticator->origin().toStdString(), ownOrigins()));
            });
}

TableWire::~TableWire() = default;

bool TableWire::listen(const QHostAddress& address, quint16 port, int tries) {
    return pages_->listen(address, port, tries);
}

void TableWire::stop(const QString& farewell) {
    pages_->close();
    std::vector<ConnectionId> ids;
    // The ids are copied first because drop() erases from connections_, which must not happen
    // inside a loop over it.
    for (const Connection& connection : connections_)
        ids.push_back(connection.id);
    for (const ConnectionId id : ids) {
        send(id, farewell);
        drop(id, true);
    }
}

QString TableWire::hostPart(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
               : address.toString();
}

QStringList TableWire::ownAddresses() {
    QStringList v4;
    QStringList v6;
    QStringList loopback;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback())
            loopback << hostPart(address);
        else if (address.protocol() == QAbstractSocket::IPv4Protocol)
            v4 << address.toString();
        else if (!address.isLinkLocal())
            v6 << hostPart(address);
    }
    return v4 + v6 + loopback;
}

std::vector<std::string> TableWire::ownOrigins() const {
    std::vector<std::string> origins;
    const QString port = QString::number(pages_->port());
    for (const QString& host : ownAddresses() + QStringList{QStringLiteral("localhost")})
        origins.push_back(
            (QStringLiteral("http://") + host + QLatin1Char(':') + port).toStdString());
    return origins;
}

// Works in this order: make room, count again, then decide. With a limit of 200 and 200 entries,
// one of them not joined, that one is aborted and the newcomer is no longer over the limit; with
// 200 joined devices `full` stays true.
void TableWire::upgrade(QTcpSocket* socket) {
    if (static_cast<int>(connections_.size()) >= maxConnections_) {
        // Full: the oldest connection that has not joined makes room, never a device.
        const auto oldest = std::find_if(connections_.begin(), connections_.end(),
                                         [](const Connection& c) { return c.kind < 0; });
        if (oldest != connections_.end())
            abort(oldest->id);
    }
    const bool full = static_cast<int>(connections_.size()) >= maxConnections_;
    const bool locked = lockedOut_(socket->peerAddress().toString().toStdString());
    // Sockets being turned away have no entry in connections_, so turningAway_ bounds them
    // separately; beyond that bound they are cut without a handshake.
    if (!pages_->isListening() || locked || (full && turningAway_ >= kTurnedAwayAtOnce)) {
        if (pages_->isListening())
            logRefusal(socket->peerAddress(), locked ? table::kAddressLockedOut : table::kNoRoom);
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The WebSocket server refuses a foreign Origin itself; only the log is written here, where
    // the address is known.
    const QByteArray peeked = socket->peek(static_cast<qint64>(table::kMaxHeadBytes));
    const std::string_view text(peeked.constData(), static_cast<std::size_t>(peeked.size()));
    // A head that is incomplete or unreadable only goes without this log line; it does not stop
    // the socket here.
    if (const std::size_t end = table::headEnd(text); end != std::string_view::npos) {
        const auto request = table::readRequestHead(text.substr(0, end));
        const auto* read = std::get_if<table::RequestHead>(&request);
        if (read != nullptr && !table::originAllowed(read->header("origin"), ownOrigins()))
            logRefusal(socket->peerAddress(), table::kForeignOrigin);
    }
    if (full) {
        // Still full: it is told so once its handshake is done (acceptLive).
        ++turningAway_;
        // Counting down on destruction covers every way the socket can end, a failed or timed-out
        // handshake included.
        connect(socket, &QObject::destroyed, this, [this] { --turningAway_; });
    }
    // The head was only peeked at: the WebSocket server finds it waiting and reads it at once.
    // (Announcing it once more made a refused handshake read its closed socket a second time,
    // a warning on the program's output for every connection.)
    live_->handleConnection(socket);
}

void TableWire::acceptLive() {
    while (QWebSocket* socket = live_->nextPendingConnection()) {
        socket->setParent(this);
        // Counted again because places can fill during the handshake: two sockets may both pass
        // upgrade() with one place left, and the second to finish is turned away here.
        if (static_cast<int>(connections_.size()) >= maxConnections_) {
            // Its page says why, where a bare close would leave it reconnecting in silence.
            logRefusal(socket->peerAddress(), table::kNoRoom);
            socket->sendTextMessage(fromUtf8(table::noticeFrame("voll", table::kTableFull)));
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("voll"));
            release(socket, true);
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(table::kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(table::kMaxMessageBytes);
        socket->setReadBufferSize(static_cast<qint64>(2 * table::kMaxMessageBytes));
        // Ids only count up, so a late call for a closed connection finds nothing instead of
        // reaching another device. The handlers below hold the id, not a pointer into
        // connections_, since entries can move.
        const ConnectionId id = ++lastId_;
        connections_.push_back({id, socket, -1, false});
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, id](const QString& text) { emit received(id, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, id] { emit binaryReceived(id); });
        connect(socket, &QWebSocket::pong, this, [this, id] { emit ponged(id); });
        // Picks up the frame that sendFrame() held back. It sends what frames_ holds by now: if 5
        // was held back and 6 and 7 followed, only 7 goes out.
        connect(socket, &QWebSocket::bytesWritten, this, [this, id] {
            Connection* c = find(id);
            if (c != nullptr && c->frameWaiting && c->socket->bytesToWrite() < kBacklogLimit)
                sendFrame(*c);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, id] { drop(id, false); });
        emit opened(id, socket->peerAddress().toString());
    }
}

void TableWire::show(const std::shared_ptr<const TableSnapshot>& snapshot) {
    const std::array<std::string, 3> frames =
        table::tableFrames(snapshot->input, snapshot->options, snapshot->dice, snapshot->serial);
    // Turned into Qt's text once, not once for each device.
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames_[i] = fromUtf8(frames[i]);
    // Must be set before the loop: sendFrame() sends nothing while it is 0 and reports it with
    // each frame.
    serial_ = snapshot->serial;
    for (Connection& connection : connections_)
        if (connection.kind >= 0)
            sendFrame(connection);
}

// The kind becomes an index into the three frames, hence the range check. An unknown id is
// ignored, as the connection may have ended in the meantime.
void TableWire::admit(ConnectionId id, int kind) {
    Connection* connection = find(id);
    if (connection == nullptr || kind < 0 || kind > 2)
        return;
    connection->kind = kind;
    connection->frameWaiting = false;
    sendFrame(*connection);
}

void TableWire::sendFrame(Connection& connection) {
    if (serial_ == 0)
        return; // nothing to show yet
    // A device that has not taken what it got so far gets the newest frame once it has.
    if (connection.socket->bytesToWrite() >= kBacklogLimit) {
        connection.frameWaiting = true;
        return;
    }
    connection.frameWaiting = false;
    connection.socket->sendTextMessage(frames_[static_cast<std::size_t>(connection.kind)]);
    ++framesSent_;
    emit frameSent(serial_);
}

// Unlike a frame, this text is neither held back by kBacklogLimit nor replaced by a newer one.
void TableWire::send(ConnectionId id, const QString& text) {
    if (Connection* connection = find(id))
        connection->socket->sendTextMessage(text);
}

// `text` goes to the device, `why` only to the log. `connection` must not be used after close():
// if the socket disconnects during that call, its handler has already erased the entry, and the
// drop() below finds nothing.
void TableWire::refuse(ConnectionId id, const QString& text, std::string_view why) {
    Connection* connection = find(id);
    if (connection == nullptr)
        return;
    logRefusal(connection->socket->peerAddress(), why);
    connection->socket->sendTextMessage(text);
    connection->socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                              QStringLiteral("abgelehnt"));
    drop(id, true);
}

void TableWire::close(ConnectionId id) {
    drop(id, true);
}

// The socket's disconnected signal may already drop the entry during abort(); the second drop()
// then does nothing, so closed is emitted once.
void TableWire::abort(ConnectionId id) {
    if (Connection* connection = find(id))
        connection->socket->abort();
    drop(id, false);
}

void TableWire::abortAll() {
    // Starts from the front each time, because each abort() removes its entry; that also ends the
    // loop.
    while (!connections_.empty())
        abort(connections_.front().id);
}

void TableWire::ping(ConnectionId id) {
    if (Connection* connection = find(id))
        connection->socket->ping();
}

void TableWire::drop(ConnectionId id, bool graceful) {
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [id](const Connection& c) { return c.id == id; });
    if (found == connections_.end())
        return;
    QWebSocket* socket = found->socket;
    connections_.erase(found);
    // Cut off before release(), so that closing the socket does not call back into handlers for an
    // id that is gone.
    socket->disconnect(this);
    release(socket, graceful);
    emit closed(id);
}

void TableWire::release(QWebSocket* socket, bool graceful) {
    // An unconnected socket emits no further disconnected signal, so waiting for one would leave
    // it undeleted.
    if (!graceful || socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    } else {
        // What was queued (a refusal, say) goes out before the close; a device that never
        // answers the close is cut off a little later.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context: if it is deleted earlier, the timer's call falls away
        // with it.
        QTimer::singleShot(closeGrace_, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        socket->close();
    }
}

void TableWire::logRefusal(const QHostAddress& address, std::string_view why) {
    const std::string text = address.toString().toStdString();
    // refusals_ decides by address and time whether this refusal gets a line.
    if (refusals_.write(text, table::Clock::now()))
        qWarning("%s", table::refusedConnectionLog(text, why).c_str());
}

// The pointer holds only until connections_ next changes; null means that the connection has
// ended.
TableWire::Connection* TableWire::find(ConnectionId id) {
    for (Connection& connection : connections_)
        if (connection.id == id)
            return &connection;
    return nullptr;
}

} // namespace kampf
