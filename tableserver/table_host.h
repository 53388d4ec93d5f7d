#pragma once

#include "table/device_registry.h"
#include "table/limits.h"
#include "table/table_view.h"
#include "tableserver/table_service.h"
#include "tableserver/table_wire.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class QTimer;

namespace kampf {

// The shared table's host: serves the page's files (PageServer) and the live channel (Qt
// WebSockets) on one port, and keeps who is at the table (table::DeviceRegistry). Nothing
// listens until start(); stop() closes every connection. Every update is the whole view,
// filtered by table::tableFrame for each kind of device; the window never waits for a device.
// The sockets live on a thread of their own (TableWire): this object, on the window's thread,
// keeps who is at the table and every rule, and hands each new view over whole; the frames are
// built and written there, and a device that has not taken the last frame yet gets only the
// newest one once it has.
class TableHost : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = TableService::kDefaultPort;
    static constexpr int kPortTries = 20;
    // A connection must join within this time; a joined one is pinged (and told that the host
    // lives) every kPingInterval, and one that has answered nothing for kSilenceLimit is
    // closed (a phone gone to sleep or out of the Wi-Fi), so that the window says "getrennt"
    // within seconds. The page closes its side after the same silence.
    static constexpr std::chrono::milliseconds kJoinTimeout{10000};
    static constexpr std::chrono::milliseconds kPingInterval{1000};
    static constexpr std::chrono::milliseconds kSilenceLimit{4000};
    static constexpr std::chrono::milliseconds kWatchInterval{500};
    static constexpr std::chrono::milliseconds kCloseGrace{3000};
    // Unsent bytes a device may have before newer frames wait for it.
    static constexpr qint64 kBacklogLimit = TableWire::kBacklogLimit;
    static constexpr int kMaxDevices = 200;

    // `site` is the folder of the built page.
    explicit TableHost(std::filesystem::path site, QObject* parent = nullptr);
    ~TableHost() override;

    // Starts sharing on `address` (every interface by default): a new viewer token, table
    // code and device list. False when no port from `port` on could be had.
    bool start(quint16 port = kDefaultPort, const QHostAddress& address = QHostAddress::Any);
    // Stops sharing: every connection closed, nothing listens, every token void.
    void stop();
    bool sharing() const;
    quint16 port() const;

    // The link for the QR code: the page in "Tisch" mode with the viewer token in its fragment,
    // at `host` (a LAN address of this computer).
    QString link(const QString& host) const;
    QString tableCode() const;
    // The address phones reach this computer at: the one the host listens on, or the first
    // LAN address when it listens on every interface.
    QString linkHost() const;
    // The LAN addresses this computer has, IPv4 first, loopback last.
    static QStringList ownAddresses();

    // The whole view as the window holds it now; sent to every device, filtered for each.
    void publish(const table::TableFrameInput& input);
    void setOptions(const table::TableOptions& options);
    const table::TableOptions& options() const { return options_; }

    // While "Würfe dieser Runde" is open: the devices of both fighters ask for their dice.
    void openDice(const std::string& codeText1, const std::string& codeText2);
    void closeDice();
    bool diceOpen() const { return dice_.has_value(); }

    // Cuts every live connection without ending the session, as a Wi-Fi that drops does; the
    // devices come back by themselves with the same link and tokens.
    void dropConnections();

    // Who takes a device's faces: fills the fields at `places` of "Würfe dieser Runde" with
    // `texts` and answers the places it kept as they were, because the game master typed them
    // himself. The device is told which. Without one every face counts as taken.
    using DiceTaker = std::function<QList<int>(int fighter, const QString& deviceName,
                                               const QList<int>& places, const QStringList& texts)>;
    void setDiceTaker(DiceTaker taker) { diceTaker_ = std::move(taker); }

    // The window's buttons.
    void allow(table::DeviceId id);
    void deny(table::DeviceId id);
    void remove(table::DeviceId id);
    const std::vector<table::DeviceEntry>& devices() const { return registry_.devices(); }

    // The clock the limits use; a test may set its own.
    void setClock(std::function<table::Instant()> clock);
    // Open live connections, joined or not.
    int liveConnections() const { return static_cast<int>(connections_.size()); }
    int pageConnections() const;
    // The "stand" of the newest frames.
    std::uint64_t serial() const { return serial_ + (dirty_ ? 1 : 0); }
    // Frames sent so far, for tests and figures.
    std::uint64_t framesSent() const { return wire_->framesSent(); }

signals:
    void devicesChanged();
    // A device asks to roll: "Anna möchte für Kämpfer 1 würfeln".
    void seatRequested(table::DeviceId id, const QString& text);
    // A device sent good faces for its fighter: the dialog's fields at `places` (in the round's
    // order) take `texts`; `deviceName` marks them.
    void diceProposed(int fighter, const QString& deviceName, const QList<int>& places,
                      const QStringList& texts);
    void sharingChanged(bool sharing);
    // A frame (of any kind) went to a device; `serial` is the frame's "stand".
    void frameSent(std::uint64_t serial);

private:
    using ConnectionId = TableWire::ConnectionId;
    struct Connection {
        QString address;
        table::DeviceId device = 0; // 0 until joined
        table::MessageRateLimit rate;
        table::Instant lastHeard;
        table::Instant opened;
        table::Instant lastSign{}; // the last ping and "lebt" sent
    };

    // Runs `call` on the wire's thread, in the order of the calls; `wait` for an answer.
    void toWire(std::function<void(TableWire&)> call, bool wait = false) const;
    table::Instant now() const;
    void opened(ConnectionId id, const QString& address);
    void receive(ConnectionId id, const QString& text);
    void refuse(ConnectionId id, std::string_view text, bool wrongToken);
    // Forgets the connection here; `closeIt` also closes it on the wire.
    void closeConnection(ConnectionId id, bool closeIt = true);
    void sendView(ConnectionId id, const Connection& connection);
    void sendText(ConnectionId id, const std::string& text);
    void handOver();
    void scheduleSend();
    void checkConnections();
    std::optional<ConnectionId> connectionOf(table::DeviceId id) const;

    std::filesystem::path site_;
    QThread thread_;
    TableWire* wire_; // lives on thread_
    QTimer* watch_;
    // The clock and the lockout are read on the wire's thread too (an address locked out is
    // turned away before its handshake).
    mutable std::mutex guard_;
    std::function<table::Instant()> clock_;
    table::TokenLockout lockout_;
    table::DeviceRegistry registry_;
    table::TableOptions options_;
    std::optional<table::DiceRequest> dice_;
    DiceTaker diceTaker_;
    std::uint32_t diceNumber_ = 0;
    std::unordered_map<ConnectionId, Connection> connections_;
    bool sharing_ = false;
    quint16 port_ = 0;
    QHostAddress address_;
    // The last view as handed in, kept so that options, dice and joins can be answered at once.
    table::TableFrameInput input_;
    std::uint64_t serial_ = 0;
    bool dirty_ = false; // the wire's frames are older than what was handed in
};

} // namespace kampf
