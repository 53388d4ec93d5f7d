/*
 * Runs a sharing session: takes in devices, checks what they send and passes views of the fight to
 * them. The network side, TableWire, lives in its own thread; toWire() queues calls to it, and its
 * signals come back to this object's thread, where connections_, registry_ and dice_ are used.
 * lockout_ and clock_ are shared with the wire, so guard_ is held around them. A changed view goes
 * through scheduleSend() and handOver() as a snapshot. A connection passes from opened() through a
 * join in receive() to closeConnection().
 */
#include "tableserver/table_host.h"

#include "table/http_request.h"
#include "table/table_dice.h"
#include "table/table_message.h"
#include "table/table_replies.h"
#include "tableserver/page_server.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTimer>
#include <cstring>

namespace kampf {

using namespace table;

namespace {

// Each word gives four bytes, and the last copy is cut to what is left: 6 bytes take one whole
// word and two bytes of a second.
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

} // namespace

TableHost::TableHost(std::filesystem::path site, QObject* parent)
    : QObject(parent), site_(std::move(site)), watch_(new QTimer(this)),
      clock_([] { return Clock::now(); }), registry_(secureRandom, sha256) {
    // The wire gets no parent, because Qt does not move an object with a parent to another thread.
    // Its lockout callback can run on that thread, hence the lock.
    wire_ = new TableWire(
        site_,
        [this](const std::string& address) {
            const std::lock_guard locked(guard_);
            return lockout_.locked(address, clock_());
        },
        kMaxDevices, kJoinTimeout, kCloseGrace);
    wire_->moveToThread(&thread_);
    // The wire lives in the thread, so it is deleted as the thread finishes and not by the
    // destructor here.
    connect(&thread_, &QThread::finished, wire_, &QObject::deleteLater);
    connect(wire_, &TableWire::opened, this, &TableHost::opened);
    connect(wire_, &TableWire::received, this, &TableHost::receive);
    connect(wire_, &TableWire::binaryReceived, this,
            [this](ConnectionId id) { refuse(id, kTextOnly, false); });
    connect(wire_, &TableWire::ponged, this, [this](ConnectionId id) {
        const auto found = connections_.find(id);
        if (found != connections_.end())
            found->second.lastHeard = now();
    });
    connect(wire_, &TableWire::closed, this,
            [this](ConnectionId id) { closeConnection(id, false); });
    connect(wire_, &TableWire::frameSent, this, &TableHost::frameSent);
    thread_.setObjectName(QStringLiteral("Spieltisch"));
    thread_.start();
    watch_->setInterval(static_cast<int>(kWatchInterval.count()));
    connect(watch_, &QTimer::timeout, this, &TableHost::checkConnections);
}

TableHost::~TableHost() {
    // stop() makes a blocking call to the wire, so it must run while the thread's event loop still
    // does.
    stop();
    thread_.quit();
    thread_.wait();
}

// Without `wait` the call runs later on the wire's thread, in the order posted, so it must own
// what it captures. With `wait` the caller blocks until it is done and may capture locals by
// reference; made from the wire's own thread, that would deadlock.
void TableHost::toWire(std::function<void(TableWire&)> call, bool wait) const {
    QMetaObject::invokeMethod(
        wire_, [wire = wire_, call = std::move(call)] { call(*wire); },
        wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

// Takes guard_, so code that already holds it calls clock_() directly.
Instant TableHost::now() const {
    const std::lock_guard locked(guard_);
    return clock_();
}

void TableHost::setClock(std::function<Instant()> clock) {
    const std::lock_guard locked(guard_);
    clock_ = std::move(clock);
}

bool TableHost::start(quint16 port, const QHostAddress& address) {
    stop();
    bool listening = false;
    toWire(
        [&](TableWire& wire) {
            // This writes a local and members from the wire's thread; the blocking call makes them
            // readable here afterwards.
            listening = wire.listen(address, port, kPortTries);
            port_ = wire.pages().port();
            address_ = wire.pages().address();
        },
        true);
    if (!listening)
        return false;
    sharing_ = true;
    registry_.startSession();
    {
        const std::lock_guard locked(guard_);
        lockout_.clear();
    }
    // handOver() increments before use, so the first snapshot of a session has serial 1. It is
    // sent at once, without waiting for a change.
    serial_ = 0;
    dirty_ = true;
    handOver();
    watch_->start();
    emit sharingChanged(true);
    emit devicesChanged();
    return true;
}

void TableHost::stop() {
    const bool was = sharing_;
    // Cleared first, so that a connection the wire still reports is aborted in opened() and a
    // pending handOver() does nothing.
    sharing_ = false;
    watch_->stop();
    const QString farewell = fromUtf8(noticeFrame("abgelehnt", kSharingEnded));
    toWire([farewell](TableWire& wire) { wire.stop(farewell); }, true);
    connections_.clear();
    registry_.startSession(); // every token of the session ends with it
    dice_.reset();
    if (was) {
        emit sharingChanged(false);
        emit devicesChanged();
    }
}

bool TableHost::sharing() const {
    return sharing_;
}

quint16 TableHost::port() const {
    return port_;
}

int TableHost::pageConnections() const {
    int open = 0;
    toWire([&open](TableWire& wire) { open = wire.pages().openConnections(); }, true);
    return open;
}

QString TableHost::link(const QString& host) const {
    // Text that parses as an IP address goes through hostPart(); a host name is used as it is. The
    // viewer token stands after the #, a part browsers do not send with the page request, so it
    // reaches the host only in the page's join message.
    QHostAddress address(host);
    const QString hostText = address.isNull() ? host : TableWire::hostPart(address);
    return QStringLiteral("http://%1:%2/tisch.html#%3")
        .arg(hostText)
        .arg(port())
        .arg(QString::fromStdString(registry_.viewerToken()));
}

QString TableHost::linkHost() const {
    // An "any" address is nothing a phone could connect to, so the first own address stands in for
    // it, or loopback if there is none.
    const QHostAddress bound = address_;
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
    return TableWire::ownAddresses();
}

void TableHost::publish(const TableFrameInput& input) {
    // The rounds of a copied history are shared, not copied, and never change: the wire may
    // still be building frames from the last view.
    input_ = input;
    // The input is stored even while nothing is shared, so that start() has a view to send.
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
    // dirty_ also says that a hand-over is already due; it will pick up this change too.
    if (dirty_)
        return;
    dirty_ = true;
    // Handed over once the window's event is done: changes that come together (the dice
    // dialog closing, then the round) make one frame, and the click does not wait for it.
    QTimer::singleShot(0, this, [this] { handOver(); });
}

void TableHost::handOver() {
    if (!dirty_ || !sharing())
        return;
    dirty_ = false;
    // The snapshot holds its own copies and is const once handed over, so the wire can read it
    // while this thread changes its members.
    auto snapshot = std::make_shared<TableSnapshot>();
    snapshot->input = input_;
    snapshot->options = options_;
    snapshot->dice = dice_;
    snapshot->serial = ++serial_;
    toWire([shown = std::shared_ptr<const TableSnapshot>(std::move(snapshot))](TableWire& wire) {
        wire.show(shown);
    });
}

void TableHost::dropConnections() {
    toWire([](TableWire& wire) { wire.abortAll(); });
    std::vector<ConnectionId> ids;
    for (const auto& [id, connection] : connections_)
        ids.push_back(id);
    for (const ConnectionId id : ids)
        closeConnection(id, false);
}

void TableHost::allow(DeviceId id) {
    const std::optional<std::string> token = registry_.allow(id);
    if (const auto connection = connectionOf(id)) {
        // With a token the device is sent that first and then the view for its fighter. Without
        // one, a device that is still listed is told it was denied.
        if (token) {
            sendText(*connection, deviceTokenFrame(*token, registry_.find(id)->fighter));
            sendView(*connection, connections_.at(*connection));
        } else if (registry_.find(id) != nullptr) {
            sendText(*connection, noticeFrame("bescheid", kDenied));
        }
    }
    emit devicesChanged();
}

void TableHost::deny(DeviceId id) {
    registry_.deny(id);
    if (const auto connection = connectionOf(id))
        sendText(*connection, noticeFrame("bescheid", kDenied));
    emit devicesChanged();
}

void TableHost::remove(DeviceId id) {
    const std::optional<ConnectionId> connection = connectionOf(id);
    registry_.remove(id);
    if (connection) {
        connections_.at(*connection).device = 0; // gone from the list already
        sendText(*connection, noticeFrame("abgelehnt", kRemoved));
        closeConnection(*connection);
    }
    emit devicesChanged();
}

void TableHost::opened(ConnectionId id, const QString& address) {
    if (!sharing_) {
        toWire([id](TableWire& wire) { wire.abort(id); });
        return;
    }
    const Instant at = now();
    // A device of 0 marks a connection that has not joined yet.
    connections_.insert({id, Connection{address, 0, MessageRateLimit(at), at, at}});
}

void TableHost::receive(ConnectionId id, const QString& text) {
    const auto found = connections_.find(id);
    // Signals from the wire are queued, so a message can arrive after its connection was forgotten
    // here.
    if (found == connections_.end())
        return;
    Connection& connection = found->second;
    const Instant now = this->now();
    connection.lastHeard = now;
    // The rate is checked before parsing, so messages over the limit are not parsed at all.
    if (!connection.rate.allow(now)) {
        refuse(id, kTooManyMessages, false);
        return;
    }
    const std::string bytes = text.toStdString();
    auto read = readDeviceMessage(bytes);
    if (const auto* error = std::get_if<MessageError>(&read)) {
        refuse(id, error->message, false);
        return;
    }
    const DeviceMessage& message = std::get<DeviceMessage>(read);
    const std::string address = connection.address.toStdString();
    // An unjoined connection may send a join with the viewer key or a return with a device token;
    // anything else ends it. The lockout is checked for each such message, as other connections
    // from the same address may have locked it since this one opened. A wrong key or token counts
    // against the address, the other refusals do not.
    if (connection.device == 0) {
        bool locked = false;
        {
            const std::lock_guard guard(guard_);
            locked = lockout_.locked(address, now);
        }
        if (locked) {
            refuse(id, kLockedOut, false);
            return;
        }
        if (const auto* join = std::get_if<JoinMessage>(&message)) {
            if (!registry_.opensTable(join->viewerKey)) {
                refuse(id, kWrongKey, true);
                return;
            }
            connection.device = registry_.join(join->name);
        } else if (const auto* back = std::get_if<ReturnMessage>(&message)) {
            const std::optional<DeviceId> device = registry_.resume(back->deviceToken, back->name);
            if (!device) {
                refuse(id, kWrongDevice, true);
                return;
            }
            // The same device on a new connection: the old one, if still open, goes.
            if (const auto old = connectionOf(*device)) {
                // With its device set to 0, closing the old connection does not mark the device as
                // disconnected just after resume() took it back.
                connections_.at(*old).device = 0;
                closeConnection(*old);
            }
            connection.device = *device;
        } else {
            refuse(id, kJoinFirst, false);
            return;
        }
        sendView(id, connection);
        emit devicesChanged();
        return;
    }
    const DeviceEntry* device = registry_.find(connection.device);
    if (device == nullptr) {
        refuse(id, kRemoved, false);
        return;
    }
    if (const auto* seat = std::get_if<SeatRequestMessage>(&message)) {
        if (!registry_.askForSeat(connection.device, seat->fighter)) {
            sendText(id,
                     noticeFrame("bescheid",
                                 device->fighter != 0 ? kNotSeated : seatTakenText(seat->fighter)));
            return;
        }
        sendText(id, noticeFrame("anfrage", kAsked));
        emit devicesChanged();
        emit seatRequested(connection.device,
                           fromUtf8(seatRequestText(device->name, seat->fighter)));
        return;
    }
    if (const auto* dice = std::get_if<DiceMessage>(&message)) {
        if (device->fighter == 0) {
            sendText(id, noticeFrame("fehler", kNotSeated));
            return;
        }
        // Faces for request 4 are turned away once request 5 is open, and so are any that come
        // while no request is open.
        if (!dice_ || dice->request != dice_->number) {
            sendText(id, noticeFrame("fehler", kNoDiceAsked));
            return;
        }
        const int fighter = device->fighter;
        if (const auto error =
                checkFighterFaces(dice_->codeText1, dice_->codeText2, fighter, dice->texts)) {
            sendText(id, diceErrorFrame(dice->request, error->field, error->message));
            return;
        }
        const FighterDice mine = fighterDice(dice_->codeText1, dice_->codeText2, fighter);
        QList<int> places;
        QStringList texts;
        // One index runs through the places, the dice and the texts sent, so all three must have
        // the same order and length.
        for (std::size_t i = 0; i < mine.places.size(); ++i) {
            places << static_cast<int>(mine.places[i]);
            texts << fromUtf8(dice->texts[i]).trimmed();
        }
        const QString name = fromUtf8(device->name);
        const std::uint32_t request = dice->request;
        // The taker may call back into this object, and closeDice() would empty dice_; what is
        // needed afterwards is therefore held in locals. Without a taker nothing counts as kept.
        const QList<int> kept =
            diceTaker_ ? diceTaker_(fighter, name, places, texts) : QList<int>{};
        std::vector<std::string> keptNames;
        for (std::size_t i = 0; i < mine.places.size(); ++i)
            if (kept.contains(static_cast<int>(mine.places[i])))
                keptNames.push_back(mine.dice[i].name);
        sendText(id, diceTakenFrame(request, keptNames));
        emit diceProposed(fighter, name, places, texts);
        return;
    }
    // A second join on a joined connection changes nothing.
    sendText(id, noticeFrame("fehler", kJoinFirst));
}

void TableHost::refuse(ConnectionId id, std::string_view text, bool wrongToken) {
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return;
    if (wrongToken) {
        const std::lock_guard locked(guard_);
        lockout_.recordFailure(found->second.address.toStdString(), clock_());
    }
    const QString notice = fromUtf8(noticeFrame("abgelehnt", text));
    // `why` is a copy, since `text` may point at something gone by the time the queued call runs.
    toWire(
        [id, notice, why = std::string(text)](TableWire& wire) { wire.refuse(id, notice, why); });
    closeConnection(id, false);
}

// Forgets the connection and, if it had joined, reports its device to the registry as
// disconnected; `closeIt` also asks the wire to close it. A later closed signal for the same id
// finds nothing and returns, so a second call does no harm.
void TableHost::closeConnection(ConnectionId id, bool closeIt) {
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return;
    const DeviceId device = found->second.device;
    connections_.erase(found);
    if (closeIt)
        toWire([id](TableWire& wire) { wire.close(id); });
    if (device != 0) {
        registry_.disconnect(device);
        emit devicesChanged();
    }
}

void TableHost::sendView(ConnectionId id, const Connection& connection) {
    const DeviceEntry* device = registry_.find(connection.device);
    if (device == nullptr)
        return;
    // A device that joins right now gets the newest view at once.
    handOver();
    // Queued calls keep their order, so the wire has the snapshot from handOver() before admit()
    // runs. `kind` is the fighter number, 0 for a viewer.
    const int kind = device->fighter;
    toWire([id, kind](TableWire& wire) { wire.admit(id, kind); });
}

void TableHost::sendText(ConnectionId id, const std::string& text) {
    toWire([id, text = fromUtf8(text)](TableWire& wire) { wire.send(id, text); });
}

void TableHost::checkConnections() {
    const Instant now = this->now();
    const QString alive = fromUtf8(aliveFrame());
    std::vector<ConnectionId> silent;
    for (auto& [id, connection] : connections_) {
        // Sending messages does not save an unjoined connection: it goes once kJoinTimeout has
        // passed since it opened. A joined one goes only after kSilenceLimit without a message or
        // pong.
        const bool unjoined = connection.device == 0 && now - connection.opened >= kJoinTimeout;
        if (unjoined || now - connection.lastHeard >= kSilenceLimit) {
            silent.push_back(id);
        } else if (connection.device != 0 && now - connection.lastSign >= kPingInterval) {
            // A ping for the host to hear the device, a frame for the page to hear the host:
            // a page's script sees no pings.
            connection.lastSign = now;
            toWire([id, alive](TableWire& wire) {
                wire.ping(id);
                wire.send(id, alive);
            });
        }
    }
    // These are closed after the loop, as closeConnection() erases from the container walked
    // above.
    for (const ConnectionId id : silent) {
        toWire([id](TableWire& wire) { wire.abort(id); });
        closeConnection(id, false);
    }
}

// `id` must not be 0, which would match any connection that has not joined yet.
std::optional<TableHost::ConnectionId> TableHost::connectionOf(DeviceId id) const {
    for (const auto& [connectionId, connection] : connections_)
        if (connection.device == id)
            return connectionId;
    return std::nullopt;
}

} // namespace kampf
