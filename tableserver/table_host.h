#pragma once

#include "table/device_registry.h"
#include "table/limits.h"
#include "table/table_view.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace kampf {

class PageServer;

// The shared table's host: serves the page's files (PageServer) and the live channel (Qt
// WebSockets) on one port, and keeps who is at the table (table::DeviceRegistry). Nothing
// listens until start(); stop() closes every connection. Every update is the whole view,
// filtered here by table::tableFrame for each kind of device; the window never waits for a
// device: frames go out through Qt's asynchronous sockets, and a device that has not taken
// the last frame yet gets only the newest one once it has.
class TableHost : public QObject {
    Q_OBJECT

public:
    // The port saved links use; the next free one is taken when it is busy.
    static constexpr quint16 kDefaultPort = 47110;
    static constexpr int kPortTries = 20;
    // A connection must join within this time; a joined one is pinged, and one that has
    // answered nothing for kSilenceLimit is closed (a phone gone to sleep or out of the Wi-Fi).
    static constexpr std::chrono::milliseconds kJoinTimeout{10000};
    static constexpr std::chrono::milliseconds kPingInterval{10000};
    static constexpr std::chrono::milliseconds kSilenceLimit{30000};
    static constexpr std::chrono::milliseconds kCloseGrace{3000};
    // Unsent bytes a device may have before newer frames wait for it.
    static constexpr qint64 kBacklogLimit = 64 * 1024;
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

    // The window's buttons.
    void allow(table::DeviceId id);
    void deny(table::DeviceId id);
    void remove(table::DeviceId id);
    const std::vector<table::DeviceEntry>& devices() const { return registry_.devices(); }

    // The clock the limits use; a test may set its own.
    void setClock(std::function<table::Instant()> clock) { clock_ = std::move(clock); }
    // Open live connections, joined or not.
    int liveConnections() const { return static_cast<int>(connections_.size()); }
    int pageConnections() const;
    // The "stand" of the newest frames.
    std::uint64_t serial() const { return serial_ + (dirty_ ? 1 : 0); }
    // Frames sent so far, for tests and figures.
    std::uint64_t framesSent() const { return framesSent_; }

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
    struct Connection {
        QWebSocket* socket = nullptr;
        QString address;
        table::DeviceId device = 0; // 0 until joined
        table::MessageRateLimit rate;
        table::Instant lastHeard;
        table::Instant opened;
        bool frameWaiting = false; // a newer frame waits until the backlog is taken
    };

    void upgrade(QTcpSocket* socket);
    void acceptLive();
    void receive(QWebSocket* socket, const QString& text);
    void refuse(Connection& connection, std::string_view text, bool wrongToken);
    void closeConnection(QWebSocket* socket);
    void sendView(Connection& connection);
    void sendText(Connection& connection, const std::string& text);
    void rebuildFrames();
    void scheduleSend();
    void sendToAll();
    void checkConnections();
    Connection* connectionOf(table::DeviceId id);
    std::vector<std::string> ownOrigins() const;

    std::filesystem::path site_;
    PageServer* pages_;
    QWebSocketServer* live_;
    QTimer* watch_;
    std::function<table::Instant()> clock_;
    table::DeviceRegistry registry_;
    table::TokenLockout lockout_;
    table::TableOptions options_;
    std::optional<table::DiceRequest> dice_;
    std::uint32_t diceNumber_ = 0;
    QHash<QWebSocket*, std::shared_ptr<Connection>> connections_;
    // The last view as handed in, kept so that options, dice and joins can be answered at once.
    table::TableFrameInput input_;
    std::vector<PlayedRound> rounds_;
    // The frame for viewers, for fighter 1's and for fighter 2's device.
    std::array<QString, 3> frames_;
    std::uint64_t serial_ = 0;
    bool dirty_ = false; // the frames are older than what was handed in
    std::uint64_t framesSent_ = 0;
};

} // namespace kampf
