#include "tableserver/table_host.h"

#include "table/http_request.h"
#include "table/table_dice.h"
#include "table/table_message.h"
#include "table/table_replies.h"
#include "tableserver/page_server.h"

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>
#include <cstring>

namespace kampf {

using namespace table;

namespace {

void secureRandom(std::span<std::uint8_t> bytes) {
    QRandomGenerator* source = QRandomGenerator::system();
    for (std::size_t i = 0; i < bytes.size(); i += sizeof(quint32)) {
        const quint32 word = source->generate();
        std::memcpy(bytes.data() + i, &word, std::min(sizeof word, bytes.size() - i));
    }
}

std::string sha256(std::string_view token) {
    return QCryptographicHash::hash(
               QByteArrayView(token.data(), static_cast<qsizetype>(token.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString hostPart(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
               : address.toString();
}

} // namespace

TableHost::TableHost(std::filesystem::path site, QObject* parent)
    : QObject(parent), site_(std::move(site)),
      pages_(new PageServer(
          site_, [this](QTcpSocket* socket) { upgrade(socket); }, this)),
      live_(new QWebSocketServer(QStringLiteral("Kampfgenerator"), QWebSocketServer::NonSecureMode,
                                 this)),
      watch_(new QTimer(this)), clock_([] { return Clock::now(); }),
      registry_(secureRandom, sha256) {
    live_->setHandshakeTimeout(static_cast<int>(kJoinTimeout.count()));
    live_->setMaxPendingConnections(kMaxDevices);
    connect(live_, &QWebSocketServer::newConnection, this, &TableHost::acceptLive);
    // The handshake is refused outright when the page did not come from this program.
    connect(live_, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator* authenticator) {
                authenticator->setAllowed(
                    originAllowed(authenticator->origin().toStdString(), ownOrigins()));
            });
    watch_->setInterval(1000);
    connect(watch_, &QTimer::timeout, this, &TableHost::checkConnections);
}

TableHost::~TableHost() {
    stop();
}

bool TableHost::start(quint16 port, const QHostAddress& address) {
    stop();
    if (!pages_->listen(address, port, kPortTries))
        return false;
    registry_.startSession();
    lockout_.clear();
    serial_ = 0;
    rebuildFrames();
    watch_->start();
    emit sharingChanged(true);
    emit devicesChanged();
    return true;
}

void TableHost::stop() {
    const bool was = pages_->isListening();
    pages_->close();
    watch_->stop();
    const auto sockets = connections_.keys();
    for (QWebSocket* socket : sockets) {
        Connection& connection = *connections_.value(socket);
        sendText(connection, noticeFrame("abgelehnt", kSharingEnded));
        closeConnection(socket);
    }
    registry_.startSession(); // every token of the session ends with it
    dice_.reset();
    if (was) {
        emit sharingChanged(false);
        emit devicesChanged();
    }
}

bool TableHost::sharing() const {
    return pages_->isListening();
}

quint16 TableHost::port() const {
    return pages_->port();
}

int TableHost::pageConnections() const {
    return pages_->openConnections();
}

QString TableHost::link(const QString& host) const {
    QHostAddress address(host);
    const QString hostText = address.isNull() ? host : hostPart(address);
    return QStringLiteral("http://%1:%2/tisch.html#%3")
        .arg(hostText)
        .arg(port())
        .arg(QString::fromStdString(registry_.viewerToken()));
}

QString TableHost::linkHost() const {
    const QHostAddress bound = pages_->address();
    if (bound != QHostAddress::Any && bound != QHostAddress::AnyIPv4 &&
        bound != QHostAddress::AnyIPv6)
        return bound.toString();
    const QStringList addresses = ownAddresses();
    return addresses.isEmpty() ? QStringLiteral("127.0.0.1") : addresses.first();
}

QString TableHost::tableCode() const {
    return QString::fromStdString(registry_.tableCode());
}

QStringList TableHost::ownAddresses() {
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

std::vector<std::string> TableHost::ownOrigins() const {
    std::vector<std::string> origins;
    const QString port = QString::number(pages_->port());
    for (const QString& host : ownAddresses() + QStringList{QStringLiteral("localhost")})
        origins.push_back(
            (QStringLiteral("http://") + host + QLatin1Char(':') + port).toStdString());
    return origins;
}

void TableHost::publish(const TableFrameInput& input) {
    rounds_.assign(input.rounds.begin(), input.rounds.end());
    input_ = input;
    input_.rounds = rounds_;
    if (!sharing())
        return;
    scheduleSend();
}

void TableHost::setOptions(const TableOptions& options) {
    if (options == options_)
        return;
    options_ = options;
    scheduleSend();
}

void TableHost::openDice(const std::string& codeText1, const std::string& codeText2) {
    dice_ = DiceRequest{++diceNumber_, codeText1, codeText2};
    scheduleSend();
}

void TableHost::closeDice() {
    if (!dice_)
        return;
    dice_.reset();
    scheduleSend();
}

void TableHost::scheduleSend() {
    if (dirty_)
        return;
    dirty_ = true;
    // Built and sent once the window's event is done: changes that come together (the dice
    // dialog closing, then the round) make one frame, and the click does not wait for it.
    QTimer::singleShot(0, this, [this] {
        if (!dirty_)
            return;
        rebuildFrames();
        sendToAll();
    });
}

void TableHost::dropConnections() {
    const auto sockets = connections_.keys();
    for (QWebSocket* socket : sockets) {
        socket->abort();
        closeConnection(socket);
    }
}

void TableHost::allow(DeviceId id) {
    const std::optional<std::string> token = registry_.allow(id);
    if (Connection* connection = connectionOf(id)) {
        if (token) {
            sendText(*connection, deviceTokenFrame(*token, registry_.find(id)->fighter));
            connection->frameWaiting = false;
            sendView(*connection);
        } else if (const DeviceEntry* device = registry_.find(id)) {
            sendText(*connection, noticeFrame("bescheid", kDenied));
            (void)device;
        }
    }
    emit devicesChanged();
}

void TableHost::deny(DeviceId id) {
    registry_.deny(id);
    if (Connection* connection = connectionOf(id))
        sendText(*connection, noticeFrame("bescheid", kDenied));
    emit devicesChanged();
}

void TableHost::remove(DeviceId id) {
    Connection* connection = connectionOf(id);
    registry_.remove(id);
    if (connection != nullptr) {
        connection->device = 0; // gone from the list already
        sendText(*connection, noticeFrame("abgelehnt", kRemoved));
        closeConnection(connection->socket);
    }
    emit devicesChanged();
}

void TableHost::upgrade(QTcpSocket* socket) {
    const QString address = socket->peerAddress().toString();
    if (connections_.size() >= kMaxDevices) {
        // Full: the oldest connection that has not joined makes room, never a device.
        QWebSocket* oldest = nullptr;
        Instant opened = Instant::max();
        for (const auto& connection : std::as_const(connections_)) {
            if (connection->device == 0 && connection->opened < opened) {
                opened = connection->opened;
                oldest = connection->socket;
            }
        }
        if (oldest != nullptr) {
            oldest->abort();
            closeConnection(oldest);
        }
    }
    if (!sharing() || lockout_.locked(address.toStdString(), clock_()) ||
        connections_.size() >= kMaxDevices) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    live_->handleConnection(socket);
    // The head was only peeked at: the WebSocket server reads it as newly arrived.
    if (socket->bytesAvailable() > 0)
        emit socket->readyRead();
}

void TableHost::acceptLive() {
    while (QWebSocket* socket = live_->nextPendingConnection()) {
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        socket->setReadBufferSize(static_cast<qint64>(2 * kMaxMessageBytes));
        const Instant now = clock_();
        auto connection = std::make_shared<Connection>(Connection{
            socket, socket->peerAddress().toString(), 0, MessageRateLimit(now), now, now, false});
        connections_.insert(socket, connection);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { receive(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] {
            if (Connection* c = connections_.value(socket).get())
                refuse(*c, kTextOnly, false);
        });
        connect(socket, &QWebSocket::pong, this, [this, socket] {
            if (Connection* c = connections_.value(socket).get())
                c->lastHeard = clock_();
        });
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket] {
            Connection* c = connections_.value(socket).get();
            if (c != nullptr && c->frameWaiting && socket->bytesToWrite() < kBacklogLimit)
                sendView(*c);
        });
        connect(socket, &QWebSocket::disconnected, this,
                [this, socket] { closeConnection(socket); });
    }
}

void TableHost::receive(QWebSocket* socket, const QString& text) {
    const std::shared_ptr<Connection> held = connections_.value(socket);
    if (!held)
        return;
    Connection& connection = *held;
    const Instant now = clock_();
    connection.lastHeard = now;
    if (!connection.rate.allow(now)) {
        refuse(connection, kTooManyMessages, false);
        return;
    }
    const std::string bytes = text.toStdString();
    auto read = readDeviceMessage(bytes);
    if (const auto* error = std::get_if<MessageError>(&read)) {
        refuse(connection, error->message, false);
        return;
    }
    const DeviceMessage& message = std::get<DeviceMessage>(read);
    const std::string address = connection.address.toStdString();
    if (connection.device == 0) {
        if (lockout_.locked(address, now)) {
            refuse(connection, kLockedOut, false);
            return;
        }
        if (const auto* join = std::get_if<JoinMessage>(&message)) {
            if (!registry_.opensTable(join->viewerKey)) {
                refuse(connection, kWrongKey, true);
                return;
            }
            connection.device = registry_.join(join->name);
        } else if (const auto* back = std::get_if<ReturnMessage>(&message)) {
            const std::optional<DeviceId> id = registry_.resume(back->deviceToken, back->name);
            if (!id) {
                refuse(connection, kWrongDevice, true);
                return;
            }
            // The same device on a new connection: the old one, if still open, goes.
            if (Connection* old = connectionOf(*id)) {
                old->device = 0;
                closeConnection(old->socket);
            }
            connection.device = *id;
        } else {
            refuse(connection, kJoinFirst, false);
            return;
        }
        sendView(connection);
        emit devicesChanged();
        return;
    }
    const DeviceEntry* device = registry_.find(connection.device);
    if (device == nullptr) {
        refuse(connection, kRemoved, false);
        return;
    }
    if (const auto* seat = std::get_if<SeatRequestMessage>(&message)) {
        if (!registry_.askForSeat(connection.device, seat->fighter)) {
            sendText(connection,
                     noticeFrame("bescheid",
                                 device->fighter != 0 ? kNotSeated : seatTakenText(seat->fighter)));
            return;
        }
        sendText(connection, noticeFrame("bescheid", kAsked));
        emit devicesChanged();
        emit seatRequested(connection.device,
                           fromUtf8(seatRequestText(device->name, seat->fighter)));
        return;
    }
    if (const auto* dice = std::get_if<DiceMessage>(&message)) {
        if (device->fighter == 0) {
            sendText(connection, noticeFrame("fehler", kNotSeated));
            return;
        }
        if (!dice_ || dice->request != dice_->number) {
            sendText(connection, noticeFrame("fehler", kNoDiceAsked));
            return;
        }
        const int fighter = device->fighter;
        if (const auto error =
                checkFighterFaces(dice_->codeText1, dice_->codeText2, fighter, dice->texts)) {
            sendText(connection, diceErrorFrame(dice->request, error->field, error->message));
            return;
        }
        const FighterDice mine = fighterDice(dice_->codeText1, dice_->codeText2, fighter);
        QList<int> places;
        QStringList texts;
        for (std::size_t i = 0; i < mine.places.size(); ++i) {
            places << static_cast<int>(mine.places[i]);
            texts << fromUtf8(dice->texts[i]).trimmed();
        }
        sendText(connection, noticeFrame("wuerfe_angenommen", kDiceTaken));
        emit diceProposed(fighter, fromUtf8(device->name), places, texts);
        return;
    }
    // A second join on a joined connection changes nothing.
    sendText(connection, noticeFrame("fehler", kJoinFirst));
}

void TableHost::refuse(Connection& connection, std::string_view text, bool wrongToken) {
    if (wrongToken)
        lockout_.recordFailure(connection.address.toStdString(), clock_());
    sendText(connection, noticeFrame("abgelehnt", text));
    QWebSocket* socket = connection.socket;
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("abgelehnt"));
    closeConnection(socket);
}

void TableHost::closeConnection(QWebSocket* socket) {
    const std::shared_ptr<Connection> connection = connections_.take(socket);
    if (!connection)
        return;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    } else {
        // What was queued (a refusal, say) goes out before the close; a device that never
        // answers the close is cut off a little later.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kCloseGrace, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        socket->close();
    }
    if (connection->device != 0) {
        registry_.disconnect(connection->device);
        emit devicesChanged();
    }
}

void TableHost::rebuildFrames() {
    dirty_ = false;
    ++serial_;
    const std::array<std::string, 3> frames = tableFrames(input_, options_, dice_, serial_);
    // Turned into Qt's text once, not once for each device.
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames_[i] = fromUtf8(frames[i]);
}

void TableHost::sendView(Connection& connection) {
    const DeviceEntry* device = registry_.find(connection.device);
    if (device == nullptr)
        return;
    if (dirty_)
        rebuildFrames(); // a device that joins right now gets the newest view at once
    // A device that has not taken what it got so far gets the newest frame once it has.
    if (connection.socket->bytesToWrite() >= kBacklogLimit) {
        connection.frameWaiting = true;
        return;
    }
    connection.frameWaiting = false;
    connection.socket->sendTextMessage(frames_[static_cast<std::size_t>(device->fighter)]);
    ++framesSent_;
    emit frameSent(serial_);
}

void TableHost::sendText(Connection& connection, const std::string& text) {
    connection.socket->sendTextMessage(fromUtf8(text));
}

void TableHost::sendToAll() {
    for (const auto& connection : std::as_const(connections_))
        if (connection->device != 0)
            sendView(*connection);
}

void TableHost::checkConnections() {
    const Instant now = clock_();
    std::vector<QWebSocket*> silent;
    for (const auto& connection : std::as_const(connections_)) {
        const bool unjoined = connection->device == 0 && now - connection->opened >= kJoinTimeout;
        if (unjoined || now - connection->lastHeard >= kSilenceLimit)
            silent.push_back(connection->socket);
        else if (now - connection->lastHeard >= kPingInterval)
            connection->socket->ping();
    }
    for (QWebSocket* socket : silent) {
        socket->abort();
        closeConnection(socket);
    }
}

TableHost::Connection* TableHost::connectionOf(DeviceId id) {
    for (const auto& connection : std::as_const(connections_))
        if (connection->device == id)
            return connection.get();
    return nullptr;
}

} // namespace kampf
